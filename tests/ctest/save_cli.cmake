# Command-line checks of "brightmill save export" and "brightmill save import" that run the
# real binary in a fresh data folder (tests/ctest/scripts/save_cli_check.cmake does the work).
foreach(save_cli_case IN ITEMS export_empty round_trip corrupt_import usage)
  add_test(NAME save_cli.${save_cli_case}
    COMMAND ${CMAKE_COMMAND}
      -DBRIGHTMILL=$<TARGET_FILE:brightmill>
      -DCASE=${save_cli_case}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/save_cli/${save_cli_case}
      -DSAMPLE=${CMAKE_CURRENT_LIST_DIR}/data/save_cli_sample.json
      -P ${CMAKE_CURRENT_LIST_DIR}/scripts/save_cli_check.cmake)
endforeach()
