# Imports the grown city, writes a week of statistics into its save, opens the statistics
# window from the main menu and takes a screenshot; checks that the window is open, that the
# launch's catch-up added its sample and that the frame is not blank.
# Variables: BINARY, CHECKER, HISTORY, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
file(REMOVE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_isolated(isolated "${WORK}")

file(READ "${CITY}" city)
brightmill_import_city("${city}" "${WORK}/data" ${isolated})
execute_process(COMMAND "${HISTORY}" "${WORK}/data" "${brightmill_now}" RESULT_VARIABLE history_result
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
