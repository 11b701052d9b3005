# "save export" and "save inspect" on a real read-only bind mount of a data folder leave no file
# and succeed (tests/ctest/scripts/readonly_mount_check.sh). Needs root and unshare -m for the
# private mount; elsewhere it reports itself skipped.
add_test(NAME save_cli.readonly_bind_mount
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scripts/readonly_mount_check.sh $<TARGET_FILE:brightmill>
    ${CMAKE_CURRENT_LIST_DIR}/data/save_cli_sample.json ${CMAKE_CURRENT_BINARY_DIR}/readonly_mount)
set_tests_properties(save_cli.readonly_bind_mount PROPERTIES SKIP_RETURN_CODE 77)
