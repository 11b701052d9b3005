# Runs the program on the airport city (see tests/ctest/gui_smoke_airport.cmake).
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT, WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data" "${WORK}/home")
file(REMOVE "${OUT}")
set(isolated ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data
    XDG_CONFIG_HOME=${WORK}/home/config XDG_STATE_HOME=${WORK}/home/state)
string(TIMESTAMP now "%s" UTC)
file(READ "${CITY}" city)
string(REPLACE "@LAST_TIME_ONLINE@" "${now}" city "${city}")
file(WRITE "${WORK}/city.json" "${city}")
execute_process(COMMAND ${isolated} "${BINARY}" save import "${WORK}/city.json" --data-dir "${WORK}/data"
                RESULT_VARIABLE import_result ERROR_VARIABLE import_output)
if(NOT import_result EQUAL 0)
  message(FATAL_ERROR "the airport city was not imported (${import_result}):\n${import_output}")
endif()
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
