# Runs the program on the airport city (see tests/ctest/gui_smoke_airport.cmake).
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
file(REMOVE "${OUT}")
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_isolated(isolated "${WORK}")
file(READ "${CITY}" city)
brightmill_import_city("${city}" "${WORK}/data" ${isolated})
execute_process(
  COMMAND ${isolated} "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${BINARY}" --data-dir "${WORK}/data" --window 1280x720 --screenshot "${OUT}" --after 4 --tap "plot:Plot (110)" "AirportWindow/buttonClose"
  RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_errors TIMEOUT 90)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "brightmill exited with ${run_result}\n${run_errors}")
endif()
if(NOT run_errors MATCHES "Airport: 6 airplanes parked")
  message(FATAL_ERROR "the fleet of six was not parked:\n${run_errors}")
endif()
if(NOT run_errors MATCHES "Window requested: opened_airport_window for Plot \\(110\\)")
  message(FATAL_ERROR "the tap on the airport did not open its window:\n${run_errors}")
endif()
execute_process(COMMAND "${CHECKER}" "${OUT}" 1280 720 RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the screenshot ${OUT} failed the check")
endif()
