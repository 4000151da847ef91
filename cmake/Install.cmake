# What `cmake --install` puts in place, and the Debian package CPack makes of it:
#   bin/twenty-tricks, share/twenty-tricks/ (the assets), the desktop entry, the icons in every
#   hicolor size and the AppStream metainfo.
set(TT_APP_ID org.twentytricks.TwentyTricks)
set(TT_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/platform/desktop)

install(TARGETS twenty-tricks RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/ DESTINATION ${TT_RESOURCES_INSTALL_DIR})
install(FILES ${TT_DESKTOP_DIR}/${TT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${TT_DESKTOP_DIR}/${TT_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${TT_DESKTOP_DIR}/icons/ DESTINATION share/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twenty-tricks)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The Twenty Tricks developers")
set(CPACK_PACKAGE_CONTACT "The Twenty Tricks developers <twenty-tricks@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Twenty comic puzzle rounds, each won by the trick the scene hides")
set(CPACK_PACKAGE_INSTALL_DIRECTORY twenty-tricks)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The library packages the executable needs, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Chinese texts need a CJK font; the game finds it through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
