# Runs the real program under Xvfb on a prepared city (six houses, the one on "Plot (5)" to be
# tapped), taps that house, takes a screenshot and checks that the frame is not blank, that the
# house's window is open and that quitting saved. The PNG stays in the build folder.
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
file(REMOVE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/gui_test_helpers.cmake)
brightmill_isolated(isolated "${WORK}")

file(READ "${CITY}" city)
brightmill_import_city("${city}" "${WORK}/data" ${isolated})

execute_process(
  COMMAND ${isolated} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}/data" --window 1280x720 --screenshot "${OUT}" --after 4 --click-plot "Plot (5)" --print-windows
  RESULT_VARIABLE run_result
  OUTPUT_VARIABLE run_output
  ERROR_VARIABLE run_errors
  TIMEOUT 90)
message("${run_output}")
if(NOT run_result EQUAL 0)
  message("${run_errors}")
  message(FATAL_ERROR "brightmill exited with ${run_result}")
endif()
if(NOT run_output MATCHES "Open windows: [^\n]*RealEstateWindow")
  message("${run_errors}")
  message(FATAL_ERROR "the tap on the house of Plot (5) did not open its window")
endif()

execute_process(COMMAND "${CHECKER}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} failed the check")
endif()

# Quitting is a loss of focus: the camera's record must now be stored.
execute_process(COMMAND ${isolated} "${BINARY}" save export --data-dir "${WORK}/data"
                RESULT_VARIABLE export_result OUTPUT_VARIABLE export_output ERROR_VARIABLE export_errors)
if(NOT export_result EQUAL 0 OR NOT export_output MATCHES "CameraProperties")
  message(FATAL_ERROR "quitting did not save the camera (${export_result}):\n${export_errors}")
endif()
