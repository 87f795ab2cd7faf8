# Installed like a Linux program, and packaged as a .deb by CPack.
#
# `cmake --install` puts the programs (stripped: a RelWithDebInfo build's are several times their stripped
# size) in bin, the game's data in share/coilix (the program finds it from its own place), the desktop entry,
# the icon in the hicolor sizes, the AppStream metainfo and the man page coilix(6), made by help2man from
# `coilix --help`, so the page and the program's own help are one text. `cpack -G DEB` in the build
# directory makes the .deb from the same rules (tests/install/deb_test.sh checks it and runs the game from it).

# Set before the programs are installed, so that every install strips them, as `cmake --install --strip` would.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS coilix coilix-levels RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${COILIX_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/coilix)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/coilix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/packaging/org.coilix.Coilix.metainfo.xml.in ${CMAKE_BINARY_DIR}/org.coilix.Coilix.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.coilix.Coilix.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The page is made by running the program, which a fuzzing or cross build cannot do at build time.
if(NOT COILIX_FUZZ AND NOT CMAKE_CROSSCOMPILING)
  find_program(HELP2MAN help2man REQUIRED)
  set(COILIX_MAN_PAGE ${CMAKE_BINARY_DIR}/coilix.6)
  add_custom_command(OUTPUT ${COILIX_MAN_PAGE}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --name "a puzzle of coloured springs"
      --version-string=${PROJECT_VERSION} --output=${COILIX_MAN_PAGE} $<TARGET_FILE:coilix>
    COMMAND gzip -9nf ${COILIX_MAN_PAGE}
    DEPENDS coilix COMMENT "Making the man page coilix(6) from coilix --help")
  add_custom_target(coilix_man ALL DEPENDS ${COILIX_MAN_PAGE}.gz)
  install(FILES ${COILIX_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

set(CPACK_PACKAGE_NAME coilix)
set(CPACK_PACKAGE_VENDOR "Coilix")
set(CPACK_PACKAGE_CONTACT "Coilix developers <developers@coilix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D puzzle of coloured springs")
set(CPACK_PACKAGE_DESCRIPTION "Tap coloured springs into a row of holder slots; three of a colour merge. With coins, lives, boosters, a shop, daily rewards and a race.")
# A Debian version has no hyphen in its upstream part (git describe's "-dirty" would read as a revision).
string(REPLACE "-" "." CPACK_PACKAGE_VERSION "${COILIX_VERSION_STRING}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is read at run time; Mesa's drivers draw the window (a headless run needs neither).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, libegl-mesa0")
include(CPack)
