# The Debian packages (cpack -G DEB, made by scripts/package from a Release build): ovenda, the
# app, and ovenda-service, the service, one a component. Their library dependencies are read
# from the programs by dpkg-shlibdeps; the rest are what they load at run time: QML modules,
# the SQLite driver, the SVG image plugin, the keyring and the fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ovenda)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL app service)
set(CPACK_DEBIAN_APP_PACKAGE_NAME ovenda)
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME ovenda-service)
set(CPACK_PACKAGE_VENDOR "Ovenda developers")
set(CPACK_PACKAGE_CONTACT "Ovenda developers <ovenda@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for games themselves, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/ovenda/ovenda)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, qml6-module-qtwebview, qml6-module-qtwebengine, qml6-module-qt5compat-graphicaleffects, qt6-webview-plugins, libqt6sql6-sqlite, libqt6svg6, libsecret-1-0, fonts-noto-cjk")
# Launched from the menu with nothing at its default address, the app starts the service
# installed beside it in /usr/bin.
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS "ovenda-service, gnome-keyring")
# Each package's summary line, then the paragraph under it, as dpkg shows them (with no
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, which CPack would put above both).
set(CPACK_DEBIAN_APP_DESCRIPTION "catalogue of discounted mobile games and H5 games
Ovenda lists downloadable mobile games with their discounts, gift packs and
server openings, and plays H5 mini-games in a window of its own. It comes with
ovenda-cli, a command-line caller of the catalogue service's operations.")

# The service draws its catalogue's pictures with the CJK fonts and keeps it in SQLite, or in
# PostgreSQL through Qt's driver for it.
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-noto-cjk")
set(CPACK_DEBIAN_SERVICE_PACKAGE_SUGGESTS "libqt6sql6-psql, postgresql")
set(CPACK_DEBIAN_SERVICE_DESCRIPTION "game-catalogue service for Ovenda
ovenda-service answers the Ovenda app's catalogue operations from a catalogue
kept in SQLite or PostgreSQL, and serves the pictures, H5 games and download
pages its replies point to. It comes with a systemd unit running it as a
sandboxed user of its own, configured in /etc/ovenda/service.conf.")
# Files in /etc are the administrator's: dpkg keeps their changes across upgrades.
set(service_conffiles ${CMAKE_BINARY_DIR}/desktop/service-control/conffiles)
file(WRITE ${service_conffiles} "/etc/ovenda/service.conf\n")
# Its maintainer scripts tell systemd of the unit, stop it on removal and clear its data on purge.
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA ${service_conffiles} ${PROJECT_SOURCE_DIR}/server/system/debian/postinst
    ${PROJECT_SOURCE_DIR}/server/system/debian/prerm ${PROJECT_SOURCE_DIR}/server/system/debian/postrm)

# Debian wants the changelog compressed (each package has its copy), without a timestamp in the gzip header.
find_program(GZIP gzip REQUIRED)
set(changelog ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/desktop/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/desktop/changelog)
add_custom_target(ovenda-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION share/doc/ovenda)

include(CPack)
