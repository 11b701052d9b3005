# Golden play tests: every tests/play/*.script runs through "brightmill simulate --script" against
# the save it names, and its dumps must equal the .json beside it (tests/play/run_play_script.cmake).
file(GLOB play_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/play/*.script)
foreach(play_script IN LISTS play_scripts)
  get_filename_component(play_name "${play_script}" NAME_WE)
  add_test(NAME play_script.${play_name}
    COMMAND ${CMAKE_COMMAND}
      -DBRIGHTMILL=$<TARGET_FILE:brightmill>
      -DSCRIPT=${play_script}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/play_scripts/${play_name}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/play/run_play_script.cmake)
endforeach()
