# The statistics window under Xvfb: a grown city with a week of generated history, the main
# menu's statistics item, a screenshot of the money graph; fails when the frame is blank or the
# window did not open (tests/ctest/scripts/statistics_gui_check.cmake). The PNG stays in the
# build folder.
add_executable(statistics_history_writer ${CMAKE_CURRENT_LIST_DIR}/tools/statistics_history_writer.cpp)
target_link_libraries(statistics_history_writer PRIVATE brightmill_core)
brightmill_warnings(statistics_history_writer)
include(${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/gui_ctest.cmake)
brightmill_add_gui_test(gui_statistics ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/statistics_gui_check.cmake
                        DEFINES CHECKER=$<TARGET_FILE:png_check> HISTORY=$<TARGET_FILE:statistics_history_writer>
                                CITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/full_city.json.in
                                OUT=${CMAKE_BINARY_DIR}/gui_statistics.png)
