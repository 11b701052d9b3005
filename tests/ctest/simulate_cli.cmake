# Command-line checks of "brightmill simulate" and "brightmill save inspect" that run the real
# binary in a fresh data folder (tests/ctest/scripts/simulate_cli_check.cmake does the work).
# Lays down saves the import refuses (a damaged list, as a crash or an older build may leave).
add_executable(damaged_save_writer ${CMAKE_CURRENT_LIST_DIR}/tools/damaged_save_writer.cpp)
target_link_libraries(damaged_save_writer PRIVATE brightmill_core)
brightmill_warnings(damaged_save_writer)

foreach(simulate_cli_case IN ITEMS first_launch catch_up daily_ticket corrupt_list bad_arguments clean_log)
  add_test(NAME simulate_cli.${simulate_cli_case}
    COMMAND ${CMAKE_COMMAND}
      -DBRIGHTMILL=$<TARGET_FILE:brightmill>
      -DDAMAGED_SAVE_WRITER=$<TARGET_FILE:damaged_save_writer>
      -DCASE=${simulate_cli_case}
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/simulate_cli/${simulate_cli_case}
      -DDATA_FILES=${CMAKE_CURRENT_LIST_DIR}/data
      -P ${CMAKE_CURRENT_LIST_DIR}/scripts/simulate_cli_check.cmake)
endforeach()
