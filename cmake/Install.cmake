# Installation into any prefix and the Debian package (docs/packaging.md).
#   cmake --install build/release --prefix DIR
#   cpack --config build/release/CPackConfig.cmake -G DEB   (or scripts/package.sh)
include(GNUInstallDirs)

# One reverse-DNS application id names the desktop entry, the icon, the metainfo and the window
# class the desktop matches them by.
set(BRIGHTMILL_APP_ID "org.brightmill.Brightmill")
target_compile_definitions(brightmill PRIVATE BRIGHTMILL_APP_ID="${BRIGHTMILL_APP_ID}")

set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(generated_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(${packaging_dir}/brightmill.desktop.in ${generated_dir}/${BRIGHTMILL_APP_ID}.desktop @ONLY)
configure_file(${packaging_dir}/brightmill.metainfo.xml.in ${generated_dir}/${BRIGHTMILL_APP_ID}.metainfo.xml @ONLY)

# The man page is made from the command line's own help, so it never falls behind it.
add_custom_command(
  OUTPUT ${generated_dir}/brightmill.6
  COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:brightmill> -DOUTPUT=${generated_dir}/brightmill.6
          -DVERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS brightmill ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the man page from brightmill --help")
add_custom_target(brightmill_man ALL DEPENDS ${generated_dir}/brightmill.6)

install(TARGETS brightmill RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Assets go to share/brightmill/, where the game looks for them beside its bin/ folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brightmill)
install(FILES ${generated_dir}/${BRIGHTMILL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated_dir}/${BRIGHTMILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated_dir}/brightmill.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${packaging_dir}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BRIGHTMILL_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME brightmill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brightmill developers")
set(CPACK_PACKAGE_CONTACT "The Brightmill developers <games@brightmill.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle city-business game")
set(CPACK_PACKAGE_DESCRIPTION "Found a city, build and upgrade its buildings, run companies that make, store and sell products, trade shares and come back to what the city earned while away.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens the OpenGL driver at run time, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
