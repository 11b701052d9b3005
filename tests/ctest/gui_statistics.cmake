# The statistics window under Xvfb: a grown city with a week of generated history, the main
# menu's statistics item, a screenshot of the money graph; fails when the frame is blank or the
# window did not open (tests/ctest/scripts/statistics_gui_check.cmake). The PNG stays in the
# build folder.
add_executable(statistics_history_writer ${CMAKE_CURRENT_LIST_DIR}/tools/statistics_history_writer.cpp)
target_link_libraries(statistics_history_writer PRIVATE brightmill_core)
brightmill_warnings(statistics_history_writer)
if(BRIGHTMILL_APP AND TARGET png_check)
  find_program(STATISTICS_XVFB_RUN xvfb-run)
  if(STATISTICS_XVFB_RUN)
    add_test(NAME gui_statistics
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DCHECKER=$<TARGET_FILE:png_check>
                     -DHISTORY=$<TARGET_FILE:statistics_history_writer>
                     -DXVFB_RUN=${STATISTICS_XVFB_RUN}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/full_city.json.in
                     -DOUT=${CMAKE_BINARY_DIR}/gui_statistics.png
                     -DWORK=${CMAKE_BINARY_DIR}/gui_statistics_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/statistics_gui_check.cmake)
    set_tests_properties(gui_statistics PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
  endif()
endif()
