# The airport under Xvfb: a city whose fleet of six stands parked, a tap on the airport (which
# brings the camera to it) and on the window's close button, a screenshot of the parked fleet;
# fails when the frame is blank, the airplanes were not parked or the airport's window did not
# open (tests/ctest/scripts/airport_gui_check.cmake). The PNG stays in the build folder.
if(BRIGHTMILL_APP AND TARGET png_check)
  find_program(AIRPORT_XVFB_RUN xvfb-run)
  if(AIRPORT_XVFB_RUN)
    add_test(NAME gui_airport
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DCHECKER=$<TARGET_FILE:png_check>
                     -DXVFB_RUN=${AIRPORT_XVFB_RUN}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/airport_city.json.in
                     -DOUT=${CMAKE_BINARY_DIR}/gui_airport.png
                     -DWORK=${CMAKE_BINARY_DIR}/gui_airport_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/airport_gui_check.cmake)
    set_tests_properties(gui_airport PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
  endif()
endif()
