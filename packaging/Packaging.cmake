# Installable Debian package of the client: `cpack -G DEB` in the build tree.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tessary.desktop DESTINATION share/applications)
# The program's licence and those of the fonts compiled into it, where Debian looks.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/tessary-student)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/images/app_logo.png)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/images/app_logo.png
          DESTINATION share/icons/hicolor/256x256/apps RENAME tessary.png)
endif()

set(CPACK_PACKAGE_NAME "tessary-student")
set(CPACK_PACKAGE_VENDOR "${TESSARY_INSTALLER_PUBLISHER}")
set(CPACK_PACKAGE_VERSION "${TESSARY_CLIENT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Student client of an interview-preparation service")
set(CPACK_PACKAGE_CONTACT "Tessary Education <dev@tessary.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
# Library dependencies are worked out from the binary; fonts and the keyring library
# are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libsecret-1-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
