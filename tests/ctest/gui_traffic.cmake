# Busy streets under Xvfb: the frame benchmark with 150 cars spread over the streets; fails when
# the cars were not put on the streets or when they are drawn one call per car (instanced, the
# whole street takes a handful of calls; one call per body, wheel and shadow would be thousands)
# (tests/ctest/scripts/traffic_gui_check.cmake).
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
brightmill_add_gui_test(gui_traffic ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/traffic_gui_check.cmake)
