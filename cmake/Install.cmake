# Installs the two programs like a desktop program: menu entry, icons, AppStream metadata, the
# host's D-Bus service file and man pages; CPack makes a Debian package of the same tree.
include(GNUInstallDirs)

set(brisolux_app_id org.brisolux.Brisolux)
set(brisolux_resources ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS brisolux quorva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${brisolux_resources}/${brisolux_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${brisolux_resources}/${brisolux_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 256)
  install(FILES ${brisolux_resources}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${brisolux_app_id}.png)
endforeach()

# Activation serves the books in the user's data folder; `quorva register BOOKS` writes a user
# service file for other books, which the session bus prefers to this one.
configure_file(${brisolux_resources}/Quorva.Document.service.in
  ${PROJECT_BINARY_DIR}/Quorva.Document.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/Quorva.Document.service
  DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)

install(FILES ${PROJECT_SOURCE_DIR}/docs/man/brisolux.1 ${PROJECT_SOURCE_DIR}/docs/man/quorva.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/benutzerhandbuch.md ${PROJECT_SOURCE_DIR}/docs/paypal-export-heute.ini
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisolux)
set(CPACK_PACKAGE_VENDOR "Brisolux")
set(CPACK_PACKAGE_CONTACT "Brisolux maintainers <maintainers@brisolux.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PayPal statement import into the booking batch of quorva")
set(CPACK_PACKAGE_DESCRIPTION
  "Brisolux reads a PayPal account statement (CSV), proposes booking cases and accounts,\n"
  "lets the user review them and posts them to the bookkeeping host quorva, which keeps its\n"
  "books in SQLite and serves them on the D-Bus session bus.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries come from dpkg-shlibdeps; Qt's platform plugins are loaded at run time and a
# session bus is what both programs talk over, so neither shows up in the ELF dependencies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "default-dbus-session-bus | dbus-session-bus, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
