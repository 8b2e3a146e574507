# Installs the programs like a desktop program: menu entry, icons, AppStream metadata, the host's
# D-Bus service file and man pages; CPack makes a Debian package of the same tree.
include(GNUInstallDirs)

set(brisolux_app_id org.brisolux.Brisolux)
set(brisolux_resources ${PROJECT_SOURCE_DIR}/resources)

install(TARGETS brisolux brisolux-cli quorva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
# service file for other books, which the session bus prefers to this one. The file names the
# installed host by its absolute path, so it is made at install time, when the prefix is known
# (`cmake --install --prefix`, CPack's /usr).
# The same books for a systemd user service, for scheduled jobs that need the host running
# (`systemctl --user enable --now quorva`); systemd reads user units under <prefix>/lib/systemd/user
# for /usr and /usr/local alike.
install(CODE "set(resources \"${brisolux_resources}\")
  set(made \"${PROJECT_BINARY_DIR}/install-time\")
  set(bindir \"${CMAKE_INSTALL_BINDIR}\")
  set(servicedir \"${CMAKE_INSTALL_DATADIR}/dbus-1/services\")
  set(unitdir \"lib/systemd/user\")")
install(CODE [[
  set(QUORVA_PROGRAM "${CMAKE_INSTALL_PREFIX}/${bindir}/quorva")
  configure_file("${resources}/Quorva.Document.service.in" "${made}/Quorva.Document.service" @ONLY)
  configure_file("${resources}/quorva.service.in" "${made}/quorva.service" @ONLY)
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${servicedir}" TYPE FILE
    FILES "${made}/Quorva.Document.service")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${unitdir}" TYPE FILE
    FILES "${made}/quorva.service")
]])

install(FILES ${PROJECT_SOURCE_DIR}/docs/man/brisolux.1 ${PROJECT_SOURCE_DIR}/docs/man/brisolux-cli.1
  ${PROJECT_SOURCE_DIR}/docs/man/quorva.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's name, lower case, as Debian names documentation folders.
set(brisolux_docdir ${CMAKE_INSTALL_DATADIR}/doc/brisolux)
install(FILES ${PROJECT_SOURCE_DIR}/docs/benutzerhandbuch.md
  ${PROJECT_SOURCE_DIR}/docs/paypal-export-heute.ini ${PROJECT_SOURCE_DIR}/docs/paypal-monatsauszug.ini
  DESTINATION ${brisolux_docdir})
# The guide's set-up ends by checking this statement (today's export layout, made-up rows dated
# 2026) against the demo books; the tests read the same file.
install(FILES ${PROJECT_SOURCE_DIR}/tests/data/paypal-export-heute.csv
  DESTINATION ${brisolux_docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/images DESTINATION ${brisolux_docdir})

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
