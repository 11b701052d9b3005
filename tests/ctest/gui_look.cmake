# The settings window under Xvfb in the white and the dark look (the automatic theme, the night
# mode from BRIGHTMILL_COLOR_SCHEME): both screenshots must show it, the dark one clearly darker
# (tests/app_smoke/run_gui_look.cmake). The PNGs stay in the build folder.
if(BRIGHTMILL_APP)
  find_program(XVFB_RUN_PROGRAM xvfb-run)
  if(XVFB_RUN_PROGRAM)
    add_executable(png_darker ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/png_darker.cpp)
    target_link_libraries(png_darker PRIVATE PkgConfig::STB)
    add_test(NAME gui_look
             COMMAND ${CMAKE_COMMAND}
                     -DBINARY=$<TARGET_FILE:brightmill>
                     -DCHECKER=$<TARGET_FILE:png_check>
                     -DCOMPARER=$<TARGET_FILE:png_darker>
                     -DXVFB_RUN=${XVFB_RUN_PROGRAM}
                     -DCITY=${CMAKE_CURRENT_SOURCE_DIR}/ctest/data/gui_smoke_city.json.in
                     -DOUT=${CMAKE_BINARY_DIR}/gui_look
                     -DWORK=${CMAKE_BINARY_DIR}/gui_look_data
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/app_smoke/run_gui_look.cmake)
    set_tests_properties(gui_look PROPERTIES TIMEOUT 200 ENVIRONMENT "SDL_AUDIODRIVER=dummy" RUN_SERIAL TRUE)
  endif()
endif()
