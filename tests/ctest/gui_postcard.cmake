# The postcard: the real program shares it from the main menu and keeps it as a PNG in the
# pictures folder (tests/app_smoke/run_gui_postcard.cmake).
# png_check comes from gui_smoke.cmake.
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
brightmill_add_gui_test(gui_postcard ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_postcard.cmake
                        DEFINES CHECKER=$<TARGET_FILE:png_check>
                                CITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                                OUT=${CMAKE_BINARY_DIR}/gui_postcard.png)
