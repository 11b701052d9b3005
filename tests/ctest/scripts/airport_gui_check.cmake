# Runs the program on the airport city (see tests/ctest/gui_smoke_airport.cmake).
# Variables: BINARY, CHECKER, XVFB_RUN, CITY (save template), OUT, WORK.
include(${CMAKE_CURRENT_LIST_DIR}/../../app_smoke/gui_test_helpers.cmake)
brightmill_prepare_work()
brightmill_run_gui(PREFIX ${isolated} DATA "${WORK}/data"
                   ARGS --screenshot "${OUT}" --after 4 --tap "plot:Plot (110)" "AirportWindow/buttonClose")
if(NOT brightmill_errors MATCHES "Airport: 6 airplanes parked")
  message(FATAL_ERROR "the fleet of six was not parked:\n${brightmill_errors}")
endif()
if(NOT brightmill_errors MATCHES "Window requested: opened_airport_window for Plot \\(110\\)")
  message(FATAL_ERROR "the tap on the airport did not open its window:\n${brightmill_errors}")
endif()
brightmill_check_png("${OUT}" 1280 720)
