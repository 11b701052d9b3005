# GUI smoke test: the real program under Xvfb on a prepared save, a tap on a building, a
# screenshot after a few seconds; fails when the frame is blank, the building's window did not
# open or quitting did not save (tests/app_smoke/). The PNG stays in the build folder.
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
if(BRIGHTMILL_APP)
  add_executable(png_check ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_check.cpp)
  target_link_libraries(png_check PRIVATE PkgConfig::STB)
  add_executable(png_counter_check ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_counter_check.cpp)
  target_link_libraries(png_counter_check PRIVATE PkgConfig::STB)
  if(NOT XVFB_RUN_PROGRAM)
    message(WARNING "xvfb-run not found: the GUI smoke test is skipped (install xvfb and xauth)")
  endif()
endif()
set(gui_city ${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in)
brightmill_add_gui_test(gui_smoke ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_smoke.cmake
                        DEFINES CHECKER=$<TARGET_FILE:png_check> CITY=${gui_city} OUT=${CMAKE_BINARY_DIR}/gui_smoke.png)
# Mouse and keys through SDL's own queue: clicks within a frame, drags, taps and Escape.
brightmill_add_gui_test(gui_input ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_input.cmake
                        DEFINES CITY=${gui_city} EVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/input_events.txt)
# Windows below the money counter at four screen sizes in three cultures, mirrored in
# Arabic; the construction panel beside the menu.
brightmill_add_gui_test(gui_layout ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_layout.cmake TIMEOUT 600
                        DEFINES CITY=${gui_city}
                                WINDOW_EVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/layout_events.txt
                                PANEL_EVENTS=${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/panel_events.txt
                                COUNTER_CHECK=$<TARGET_FILE:png_counter_check>)
