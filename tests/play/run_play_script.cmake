# Runs one golden play test: cmake -DBRIGHTMILL=... -DSCRIPT=tests/play/NAME.script
# -DWORK_DIR=... -P run_play_script.cmake. HOME and the XDG folders point into WORK_DIR and TZ
# is UTC, so runs are repeatable and the player's own files are never touched.
#
# Comment lines at the top of a script steer the run:
#   # save: FILE     a save (as written by "brightmill save export") imported first
#   # exit: CODE     the exit code expected (default 0)
#   # stderr: TEXT   a text the log and messages on stderr must contain
#   # saved: KEY VALUE  after the run, "save export" holds this value under the key
#   # device: SCREEN the headless screen (portrait, landscape or WIDTHxHEIGHT; default portrait)
#   # seed: N        the seed of the game's random source (default 1)
# The dumps on stdout must equal NAME.json beside the script. With -DUPDATE=ON the file is
# written from this run instead (review the difference before keeping it).
cmake_minimum_required(VERSION 3.25)

get_filename_component(folder "${SCRIPT}" DIRECTORY)
get_filename_component(name "${SCRIPT}" NAME_WE)
set(expected_file "${folder}/${name}.json")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data" "${WORK_DIR}/home")
# 2023-11-14 22:13:20 UTC, the moment the sample saves are written against.
set(NOW 1700000000)

set(save "")
set(expected_exit 0)
set(expected_errors "")
set(expected_saved "")
set(device portrait)
set(seed 1)
file(STRINGS "${SCRIPT}" directives REGEX "^# (save|exit|stderr|saved|device|seed): ")
foreach(line IN LISTS directives)
  if(line MATCHES "^# save: (.+)$")
    set(save "${folder}/${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# exit: ([0-9]+)$")
    set(expected_exit "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# stderr: (.+)$")
    list(APPEND expected_errors "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# saved: ([^ ]+) (.+)$")
    list(APPEND expected_saved "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  elseif(line MATCHES "^# device: (.+)$")
    set(device "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^# seed: ([0-9]+)$")
    set(seed "${CMAKE_MATCH_1}")
  endif()
endforeach()

function(run prefix)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK_DIR}/home XDG_DATA_HOME=${WORK_DIR}/home/data
            XDG_CONFIG_HOME=${WORK_DIR}/home/config XDG_STATE_HOME=${WORK_DIR}/home/state TZ=UTC
            "${BRIGHTMILL}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${prefix}_RC "${rc}" PARENT_SCOPE)
  set(${prefix}_OUT "${out}" PARENT_SCOPE)
  set(${prefix}_ERR "${err}" PARENT_SCOPE)
endfunction()

if(save)
  run(import save import "${save}" --data-dir "${WORK_DIR}/data")
  if(NOT import_RC EQUAL 0)
    message(FATAL_ERROR "save import ${save}: exit ${import_RC}:\n${import_ERR}")
  endif()
endif()

run(play simulate --data-dir "${WORK_DIR}/data" --now ${NOW} --seconds 0 --culture en-US --device ${device}
    --seed ${seed} --script "${SCRIPT}")
if(NOT play_RC STREQUAL expected_exit)
  message(FATAL_ERROR "${name}: exit ${play_RC}, expected ${expected_exit}:\n${play_ERR}")
endif()
foreach(fragment IN LISTS expected_errors)
  string(FIND "${play_ERR}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: \"${fragment}\" missing from stderr:\n${play_ERR}")
  endif()
endforeach()

if(expected_saved)
  run(export save export --data-dir "${WORK_DIR}/data")
  foreach(pair IN LISTS expected_saved)
    string(FIND "${pair}" "=" split)
    string(SUBSTRING "${pair}" 0 ${split} key)
    math(EXPR split "${split} + 1")
    string(SUBSTRING "${pair}" ${split} -1 value)
    if(NOT export_OUT MATCHES "\"${key}\": {[^}]*\"value\": ${value}[,}]")
      message(FATAL_ERROR "${name}: the saved game does not hold ${value} under ${key}:\n${export_OUT}")
    endif()
  endforeach()
endif()

if(UPDATE)
  if(play_OUT STREQUAL "")
    file(REMOVE "${expected_file}")
  else()
    file(WRITE "${expected_file}" "${play_OUT}")
    message(STATUS "wrote ${expected_file}")
  endif()
elseif(EXISTS "${expected_file}")
  file(READ "${expected_file}" expected)
  if(NOT play_OUT STREQUAL expected)
    file(WRITE "${WORK_DIR}/actual.json" "${play_OUT}")
    message(FATAL_ERROR "${name}: the dumps differ from ${expected_file}; this run's are in "
                        "${WORK_DIR}/actual.json (compare them, rerun with -DUPDATE=ON to accept)")
  endif()
elseif(NOT play_OUT STREQUAL "")
  message(FATAL_ERROR "${name}: dumped, but ${expected_file} does not exist (run with -DUPDATE=ON)")
endif()
