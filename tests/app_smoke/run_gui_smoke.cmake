# Runs the real program under Xvfb on a prepared city (six houses, the one on "Plot (5)" to be
# tapped), taps that house, takes a screenshot and checks that the frame is not blank, that the
# house's window is open and that quitting saved. The PNG stays in the build folder.
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
brightmill_prepare_work()

brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data" ECHO
                   ARGS --screenshot "${OUT}" --after 4 --click-plot "Plot (5)" --print-windows)
brightmill_expect_window(RealEstateWindow "the tap on the house of Plot (5) did not open its window")

brightmill_check_png("${OUT}" 1280 720)

# Quitting is a loss of focus: the camera's record must now be stored.
execute_process(COMMAND ${isolated} "${BINARY}" save export --data-dir "${WORK}/data"
                RESULT_VARIABLE export_result OUTPUT_VARIABLE export_output ERROR_VARIABLE export_errors)
if(NOT export_result EQUAL 0 OR NOT export_output MATCHES "CameraProperties")
  message(FATAL_ERROR "quitting did not save the camera (${export_result}):\n${export_errors}")
endif()
