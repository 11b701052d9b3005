# Imports the grown city, writes a week of statistics into its save, opens the statistics
# window from the main menu and takes a screenshot; checks that the window is open, that the
# launch's catch-up added its sample and that the frame is not blank.
# Variables: BINARY, CHECKER, HISTORY, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
file(REMOVE "${OUT}")
set(isolated ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data
    XDG_CONFIG_HOME=${WORK}/home/config XDG_STATE_HOME=${WORK}/home/state)

# Last online now: no daily reward and no welcome-back report come up over the window.
string(TIMESTAMP now "%s" UTC)
file(READ "${CITY}" city)
string(REPLACE "@LAST_TIME_ONLINE@" "${now}" city "${city}")
file(WRITE "${WORK}/city.json" "${city}")
execute_process(COMMAND ${isolated} "${BINARY}" save import "${WORK}/city.json" --data-dir "${WORK}/data"
                RESULT_VARIABLE import_result OUTPUT_VARIABLE import_output ERROR_VARIABLE import_output)
if(NOT import_result EQUAL 0)
  message(FATAL_ERROR "the prepared save was not imported (${import_result}):\n${import_output}")
endif()
execute_process(COMMAND "${HISTORY}" "${WORK}/data" "${now}" RESULT_VARIABLE history_result
                ERROR_VARIABLE history_output)
if(NOT history_result EQUAL 0)
  message(FATAL_ERROR "the history was not written (${history_result}):\n${history_output}")
endif()

execute_process(
  COMMAND ${isolated} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}/data" --window 1280x720 --screenshot "${OUT}" --after 5
          --tap Menu/MenuButton --tap Menu/OpenStatistics --print-windows
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output
  ERROR_VARIABLE run_errors
  TIMEOUT 90)
message("${run_output}")
if(NOT run_result EQUAL 0)
  message("${run_errors}")
  message(FATAL_ERROR "brightmill exited with ${run_result}")
endif()
if(NOT run_output MATCHES "Open windows: [^\n]*StatisticsWindow")
  message("${run_errors}")
  message(FATAL_ERROR "the main menu's statistics item did not open the statistics window")
endif()
execute_process(COMMAND "${CHECKER}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} failed the check")
endif()
