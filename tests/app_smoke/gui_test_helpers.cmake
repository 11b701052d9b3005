# What the scripts that run the real program under Xvfb share; include() it from a script run
# with cmake -P.

# Sets OUT_VAR to a command prefix that points HOME and the XDG folders into WORK_DIR/home, so
# the player's own files are never read or written. Further NAME=VALUE arguments are added.
function(brightmill_isolated out_var work_dir)
  set(${out_var} ${CMAKE_COMMAND} -E env HOME=${work_dir}/home XDG_DATA_HOME=${work_dir}/home/data
      XDG_CONFIG_HOME=${work_dir}/home/config XDG_STATE_HOME=${work_dir}/home/state ${ARGN} PARENT_SCOPE)
endfunction()

# Imports the save text CITY_TEXT into DATA_DIR with BINARY, run through the command prefix
# given as further arguments; the test stops when the import fails. "@LAST_TIME_ONLINE@" becomes
# now (a city left longer opens its welcome-back report, a later day its daily reward), and
# brightmill_now in the caller holds that moment.
function(brightmill_import_city city_text data_dir)
  string(TIMESTAMP now "%s" UTC)
  string(REPLACE "@LAST_TIME_ONLINE@" "${now}" city "${city_text}")
  file(MAKE_DIRECTORY "${data_dir}")
  file(WRITE "${data_dir}.json" "${city}")
  execute_process(COMMAND ${ARGN} "${BINARY}" save import "${data_dir}.json" --data-dir "${data_dir}"
                  RESULT_VARIABLE import_result OUTPUT_VARIABLE import_output ERROR_VARIABLE import_output)
  if(NOT import_result EQUAL 0)
    message(FATAL_ERROR "the prepared save was not imported (${import_result}):\n${import_output}")
  endif()
  set(brightmill_now ${now} PARENT_SCOPE)
endfunction()

# Runs BINARY (the game) under XVFB_RUN with the data folder DATA and the further ARGS, through
# the command prefix of the list PREFIX (brightmill_isolated's), on a screen of SCREEN (default
# 1280x720) in a window of WINDOW (default the screen's size), for at most TIMEOUT seconds
# (default 90). The test stops when the program fails, with LABEL (a case's name) before its
# exit code and errors; ECHO prints what it wrote first. brightmill_output and brightmill_errors
# in the caller hold what it wrote.
function(brightmill_run_gui)
  cmake_parse_arguments(PARSE_ARGV 0 run "ECHO" "DATA;SCREEN;WINDOW;TIMEOUT;LABEL" "PREFIX;ARGS")
  if(NOT run_SCREEN)
    set(run_SCREEN 1280x720)
  endif()
  if(NOT run_WINDOW)
    set(run_WINDOW ${run_SCREEN})
  endif()
  if(NOT run_TIMEOUT)
    set(run_TIMEOUT 90)
  endif()
  execute_process(
    COMMAND ${run_PREFIX} "${XVFB_RUN}" -a -s "-screen 0 ${run_SCREEN}x24"
            "${BINARY}" --data-dir "${run_DATA}" --window ${run_WINDOW} ${run_ARGS}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT ${run_TIMEOUT})
  if(run_ECHO)
    message("${run_LABEL}${output}")
  endif()
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run_LABEL}brightmill exited with ${result}\n${errors}")
  endif()
  set(brightmill_output "${output}" PARENT_SCOPE)
  set(brightmill_errors "${errors}" PARENT_SCOPE)
endfunction()

# Stops the test unless CHECKER (png_check) finds the picture FILE WIDTH x HEIGHT and not blank;
# a further argument names it in the message (default "the screenshot").
function(brightmill_check_png file width height)
  set(what "the screenshot")
  if(ARGC GREATER 3)
    set(what "${ARGV3}")
  endif()
  execute_process(COMMAND "${CHECKER}" "${file}" ${width} ${height} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} ${file} failed the check")
  endif()
endfunction()

# Starts a script's run afresh: WORK emptied with a data folder and a home in it, OUT (when set)
# removed, `isolated` in the caller set to brightmill_isolated's prefix and, when CITY names a
# save template, that city imported into WORK/data (brightmill_now in the caller: its moment).
function(brightmill_prepare_work)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
  if(DEFINED OUT)
    file(REMOVE "${OUT}")
  endif()
  brightmill_isolated(prefix "${WORK}")
  if(DEFINED CITY)
    file(READ "${CITY}" city)
    brightmill_import_city("${city}" "${WORK}/data" ${prefix})
    set(brightmill_now ${brightmill_now} PARENT_SCOPE)
  endif()
  set(isolated ${prefix} PARENT_SCOPE)
endfunction()

# Stops the test unless the run's --print-windows line lists WINDOW, with the run's errors and
# the message WHAT.
function(brightmill_expect_window window what)
  if(NOT brightmill_output MATCHES "Open windows: [^\n]*${window}")
    message("${brightmill_errors}")
    message(FATAL_ERROR "${what}")
  endif()
endfunction()
