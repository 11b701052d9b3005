# The installed game: cmake --install into a temporary prefix, the desktop entry and metainfo
# validated, and the installed binary run with the source tree out of its sight; plus the asset
# folder errors (tests/ctest/scripts/install_check.sh does the work).
foreach(install_case IN ITEMS installed_run missing_assets incomplete_assets)
  add_test(NAME install.${install_case}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/scripts/install_check.sh ${install_case}
      ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} $<TARGET_FILE:brightmill>
      ${CMAKE_CURRENT_BINARY_DIR}/install/${install_case})
endforeach()
# Installing needs the man page, which the build makes; the installing test runs alone so a
# parallel test never sees a half-written prefix.
set_tests_properties(install.installed_run PROPERTIES RUN_SERIAL TRUE)
