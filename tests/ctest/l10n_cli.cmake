# `brightmill l10n` run as a player's shell would: the real binary and the shipped table.
# Included by tests/CMakeLists.txt to declare the tests; run with -P by each test to compare
# the binary's output with the expected text byte for byte.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: BINARY, ARGS (a list), EXPECTED (optional: the whole stdout but its last line
  # feed), EXPECTED_EXIT (exit code, default 0), EXPECTED_STDERR (optional: a regex on stderr).
  if(NOT DEFINED EXPECTED_EXIT)
    set(EXPECTED_EXIT 0)
  endif()
  # The arguments arrive joined with "|": CTest would split a list at its semicolons.
  string(REPLACE "|" ";" ARGS "${ARGS}")
  # cmake -D drops trailing blanks; the tests write them as <blank>.
  if(DEFINED EXPECTED)
    string(REPLACE "<blank>" " " EXPECTED "${EXPECTED}")
  endif()
  execute_process(COMMAND ${BINARY} ${ARGS}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE exit_code)
  if(NOT exit_code STREQUAL EXPECTED_EXIT)
    message(FATAL_ERROR "brightmill ${ARGS}: exit code ${exit_code}, expected ${EXPECTED_EXIT}\n${out}${err}")
  endif()
  if(DEFINED EXPECTED AND NOT out STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "brightmill ${ARGS}:\n got      [${out}]\n expected [${EXPECTED}\n]")
  endif()
  if(DEFINED EXPECTED_STDERR AND NOT err MATCHES "${EXPECTED_STDERR}")
    message(FATAL_ERROR "brightmill ${ARGS}: stderr lacks \"${EXPECTED_STDERR}\":\n${err}")
  endif()
  return()
endif()

set(l10n_cli_script ${CMAKE_CURRENT_LIST_FILE})

# brightmill_l10n_test(NAME ARGS <args...> [EXPECTED text] [EXIT code] [STDERR fragment] [ENV vars...])
function(brightmill_l10n_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "EXPECTED;EXIT;STDERR" "ARGS;ENV")
  string(REPLACE ";" "|" joined_args "${test_ARGS}")
  set(defines -DBINARY=$<TARGET_FILE:brightmill> "-DARGS=${joined_args}")
  if(DEFINED test_EXPECTED)
    list(APPEND defines "-DEXPECTED=${test_EXPECTED}")
  endif()
  if(DEFINED test_EXIT)
    list(APPEND defines -DEXPECTED_EXIT=${test_EXIT})
  endif()
  if(DEFINED test_STDERR)
    list(APPEND defines "-DEXPECTED_STDERR=${test_STDERR}")
  endif()
  add_test(NAME l10n_cli.${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${l10n_cli_script})
  # No locale from the machine running the tests, dates in UTC, the source tree's table.
  set_tests_properties(l10n_cli.${name} PROPERTIES ENVIRONMENT
    "TZ=UTC;LC_ALL=;LC_MESSAGES=;LANG=;BRIGHTMILL_ASSETS=${CMAKE_SOURCE_DIR}/assets;${test_ENV}")
endfunction()

# United States English: dollar forms, English unit words.
brightmill_l10n_test(en_money ARGS l10n format money 1234567 --culture en-US EXPECTED "$1,234,567")
brightmill_l10n_test(en_money_negative ARGS l10n format money -500 --culture en-US EXPECTED "-$500")
brightmill_l10n_test(en_money_sign ARGS l10n format money 0 --sign --culture en-US EXPECTED "+$0")
brightmill_l10n_test(en_money2 ARGS l10n format money2 1234.5 --culture en-US EXPECTED "$1,234.50")
brightmill_l10n_test(en_moneysuffix ARGS l10n format moneysuffix 1234567 --culture en-US EXPECTED "$1.2M")
brightmill_l10n_test(en_suffix ARGS l10n format suffix 2500000000 --culture en-US EXPECTED "2.5B")
brightmill_l10n_test(en_number ARGS l10n format number 1234.5 --digits 2 --culture en-US EXPECTED "1,234.50")
brightmill_l10n_test(en_percent ARGS l10n format percent 12.5 --digits 1 --sign --culture en-US EXPECTED "+12.5%")
brightmill_l10n_test(en_duration ARGS l10n format duration 3725 --culture en-US EXPECTED "1 hour 2 minutes 5 seconds")
brightmill_l10n_test(en_duration_hidden_seconds ARGS l10n format duration 3725 --max-minutes 4 --culture en-US
                     EXPECTED "1 hour 2 minutes<blank>")
brightmill_l10n_test(en_distance ARGS l10n format distance 1500 --culture en-US EXPECTED "2")
brightmill_l10n_test(en_date ARGS l10n format date 1678000000 --culture en-US EXPECTED "3/5/2023")

# German: euro after the amount with a no-break space, German suffixes and units.
brightmill_l10n_test(de_money ARGS l10n format money -500 --culture de-DE EXPECTED "-500 €")
brightmill_l10n_test(de_moneysuffix ARGS l10n format moneysuffix 1234567 --culture de-DE EXPECTED "1,2 Mio. €")
brightmill_l10n_test(de_duration ARGS l10n format duration 3725 --abbrev --culture de-DE EXPECTED "1 Std. 2 Min. 5 Sek.")
brightmill_l10n_test(de_date ARGS l10n format date 1678000000 --culture de-DE EXPECTED "5.3.2023")
brightmill_l10n_test(de_from_environment ARGS l10n format number 1234567 EXPECTED "1.234.567" ENV "LANG=de_DE.UTF-8")

# Egyptian Arabic: Arabic-Indic digits, in drawing order for the left-to-right renderer (the
# currency sign's letters reversed and shaped, the digits still reading left to right).
brightmill_l10n_test(ar_number ARGS l10n format number 12345 --culture ar-EG EXPECTED "١٢٬٣٤٥")
brightmill_l10n_test(ar_money ARGS l10n format money 1234567 --culture ar-EG EXPECTED ".ﻡ.ﺝ ١٬٢٣٤٬٥٦٧")
brightmill_l10n_test(ar_date ARGS l10n format date 1678000000 --culture ar-EG EXPECTED "٥/٣/٢٠٢٣")

# Unknown cultures, bad values and the table check.
brightmill_l10n_test(unknown_culture ARGS l10n format money 5 --culture xx-YY EXPECTED "$5" STDERR "using en-US")
brightmill_l10n_test(bad_value ARGS l10n format money 12abc --culture en-US EXIT 2 STDERR "is not a number")
brightmill_l10n_test(check_shipped_table ARGS l10n check EXIT 0)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/l10n-partial-table/Translation.txt
     "\"Key\",\"English\",\"German\"\n\"Yes\",\"Yes\",\"Ja\"\n")
brightmill_l10n_test(check_partial_table ARGS l10n check EXIT 1
                     ENV "BRIGHTMILL_ASSETS=${CMAKE_CURRENT_BINARY_DIR}/l10n-partial-table")
brightmill_l10n_test(check_without_table ARGS l10n check EXIT 8 STDERR "no-assets"
                     ENV "BRIGHTMILL_ASSETS=${CMAKE_CURRENT_BINARY_DIR}/no-assets")
