# The Debian package (cpack -G DEB, made by scripts/package from a Release build). Its library
# dependencies are read from the programs by dpkg-shlibdeps; the rest are what they load at
# run time: QML modules, the SQLite driver, the SVG image plugin, the keyring and the fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ovenda)
set(CPACK_PACKAGE_VENDOR "Ovenda developers")
set(CPACK_PACKAGE_CONTACT "Ovenda developers <ovenda@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of discounted mobile games and H5 games")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for games themselves, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/ovenda/ovenda)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, qml6-module-qtwebview, qml6-module-qtwebengine, qml6-module-qt5compat-graphicaleffects, qt6-webview-plugins, libqt6sql6-sqlite, libqt6svg6, libsecret-1-0, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
# The paragraph under the summary line, as dpkg shows it.
set(CPACK_PACKAGE_DESCRIPTION "Ovenda lists downloadable mobile games with their discounts, gift packs and
server openings, and plays H5 mini-games in a window of its own. It comes with
ovenda-service, a small local catalogue service speaking the same protocol,
and ovenda-cli, a command-line caller of its operations.")

# Debian wants the changelog compressed, without a timestamp in the gzip header.
find_program(GZIP gzip REQUIRED)
set(changelog ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/desktop/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/desktop/changelog)
add_custom_target(ovenda-changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION share/doc/ovenda)

include(CPack)
