# The postcard: the real program shares it from the main menu and keeps it as a PNG in the
# pictures folder (tests/app_smoke/run_gui_postcard.cmake).
# png_check comes from gui_smoke.cmake.
find_program(XVFB_RUN_PROGRAM xvfb-run)
if(BRIGHTMILL_APP AND XVFB_RUN_PROGRAM)
  add_test(NAME gui_postcard
           COMMAND ${CMAKE_COMMAND}
                   -DBINARY=$<TARGET_FILE:brightmill>
                   -DCHECKER=$<TARGET_FILE:png_check>
                   -DXVFB_RUN=${XVFB_RUN_PROGRAM}
                   -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                   -DOUT=${CMAKE_BINARY_DIR}/gui_postcard.png
                   -DWORK=${CMAKE_BINARY_DIR}/gui_postcard_data
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_postcard.cmake)
  set_tests_properties(gui_postcard PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
endif()
