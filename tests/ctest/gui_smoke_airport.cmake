# The airport under Xvfb: a city whose fleet of six stands parked, a tap on the airport (which
# brings the camera to it) and on the window's close button, a screenshot of the parked fleet;
# fails when the frame is blank, the airplanes were not parked or the airport's window did not
# open (tests/ctest/scripts/airport_gui_check.cmake). The PNG stays in the build folder.
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
brightmill_add_gui_test(gui_airport ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/airport_gui_check.cmake
                        DEFINES CHECKER=$<TARGET_FILE:png_check>
                                CITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/airport_city.json.in
                                OUT=${CMAKE_BINARY_DIR}/gui_airport.png)
