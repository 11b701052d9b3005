# Imports the grown city, writes a week of statistics into its save, opens the statistics
# window from the main menu and takes a screenshot; checks that the window is open, that the
# launch's catch-up added its sample and that the frame is not blank.
# Variables: BINARY, CHECKER, HISTORY, XVFB_RUN, CITY (save template), OUT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_prepare_work()
execute_process(COMMAND "${HISTORY}" "${WORK}/data" "${brightmill_now}" RESULT_VARIABLE history_result
                ERROR_VARIABLE history_output)
if(NOT history_result EQUAL 0)
  message(FATAL_ERROR "the history was not written (${history_result}):\n${history_output}")
endif()

brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data" ECHO
                   ARGS --screenshot "${OUT}" --after 5 --tap Menu/MenuButton --tap Menu/OpenStatistics --print-windows)
brightmill_expect_window(StatisticsWindow "the main menu's statistics item did not open the statistics window")
brightmill_check_png("${OUT}" 1280 720)
