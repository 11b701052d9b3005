# GUI smoke test: the real program under Xvfb on a prepared save, a tap on a building, a
# screenshot after a few seconds; fails when the frame is blank, the building's window did not
# open or quitting did not save (tests/app_smoke/). The PNG stays in the build folder.
if(BRIGHTMILL_APP)
  add_executable(png_check ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_check.cpp)
  target_link_libraries(png_check PRIVATE PkgConfig::STB)
  find_program(XVFB_RUN_PROGRAM xvfb-run)
  if(XVFB_RUN_PROGRAM)
    add_test(NAME gui_smoke
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DCHECKER=$<TARGET_FILE:png_check>
                     -DXVFB_RUN=${XVFB_RUN_PROGRAM}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                     -DOUT=${CMAKE_BINARY_DIR}/gui_smoke.png
                     -DWORK=${CMAKE_BINARY_DIR}/gui_smoke_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_smoke.cmake)
    set_tests_properties(gui_smoke PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
    # Mouse and keys through SDL's own queue: clicks within a frame, drags, taps and Escape.
    add_test(NAME gui_input
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DXVFB_RUN=${XVFB_RUN_PROGRAM}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                     -DEVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/input_events.txt
                     -DWORK=${CMAKE_BINARY_DIR}/gui_input_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_input.cmake)
    set_tests_properties(gui_input PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
    # Windows below the money counter at four screen sizes in three cultures, mirrored in
    # Arabic; the construction panel beside the menu.
    add_executable(png_counter_check ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_counter_check.cpp)
    target_link_libraries(png_counter_check PRIVATE PkgConfig::STB)
    add_test(NAME gui_layout
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DXVFB_RUN=${XVFB_RUN_PROGRAM}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                     -DWINDOW_EVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/layout_events.txt
                     -DPANEL_EVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/panel_events.txt
                     -DCOUNTER_CHECK=$<TARGET_FILE:png_counter_check>
                     -DWORK=${CMAKE_BINARY_DIR}/gui_layout_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_layout.cmake)
    set_tests_properties(gui_layout PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
  else()
    message(WARNING "xvfb-run not found: the GUI smoke test is skipped (install xvfb and xauth)")
  endif()
endif()
