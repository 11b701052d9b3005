# Golden saves: every tests/saves/*.save.json is imported, replayed with "simulate" at the time
# its .replay file names and inspected; the output must equal the .inspect.json beside it
# (tests/saves/run_golden_save.cmake; -DUPDATE=ON there writes it afresh).
file(GLOB golden_saves CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/saves/*.save.json)
foreach(golden_save IN LISTS golden_saves)
  get_filename_component(golden_name "${golden_save}" NAME)
  string(REGEX REPLACE "\\.save\\.json$" "" golden_name "${golden_name}")
  add_test(NAME golden_save.${golden_name}
    COMMAND ${CMAKE_COMMAND}
      -DBRIGHTMILL=$<TARGET_FILE:brightmill>
      -DSAVE=${golden_save}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/golden_saves/${golden_name}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/saves/run_golden_save.cmake)
endforeach()
