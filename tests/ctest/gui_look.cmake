# The settings window under Xvfb in the white and the dark look (the automatic theme, the night
# mode from BRIGHTMILL_COLOR_SCHEME): both screenshots must show it, the dark one clearly darker
# (tests/app_smoke/run_gui_look.cmake). The PNGs stay in the build folder.
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
if(BRIGHTMILL_APP AND XVFB_RUN_PROGRAM)
  add_executable(png_darker ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_darker.cpp)
  target_link_libraries(png_darker PRIVATE PkgConfig::STB)
endif()
brightmill_add_gui_test(gui_look ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_look.cmake TIMEOUT 200
                        DEFINES CHECKER=$<TARGET_FILE:png_check> COMPARER=$<TARGET_FILE:png_darker>
                                CITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                                OUT=${CMAKE_BINARY_DIR}/gui_look)
