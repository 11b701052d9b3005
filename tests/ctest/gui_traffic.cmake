# Busy streets under Xvfb: the frame benchmark with 150 cars spread over the streets; fails when
# the cars were not put on the streets or when they are drawn one call per car (instanced, the
# whole street takes a handful of calls; one call per body, wheel and shadow would be thousands)
# (tests/ctest/scripts/traffic_gui_check.cmake).
if(BRIGHTMILL_APP)
  find_program(TRAFFIC_XVFB_RUN xvfb-run)
  if(TRAFFIC_XVFB_RUN)
    add_test(NAME gui_traffic
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DXVFB_RUN=${TRAFFIC_XVFB_RUN}
                     -DWORK=${CMAKE_BINARY_DIR}/gui_traffic_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/ctest/scripts/traffic_gui_check.cmake)
    set_tests_properties(gui_traffic PROPERTIES TIMEOUT 150 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
  endif()
endif()
