# The service's Debian package (component "service"): the program, its sample content, the
# systemd unit and its configuration file, and ovenda-admin, which works on its database.
install(TARGETS ovenda-service ovenda-admin RUNTIME DESTINATION bin COMPONENT service)
install(DIRECTORY ${OVENDA_SHARE_DIR}/service DESTINATION share/ovenda COMPONENT service
  PATTERN "*.py" EXCLUDE PATTERN ".keep" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ovenda-service.service DESTINATION lib/systemd/system COMPONENT service)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright DESTINATION share/doc/ovenda-service COMPONENT service)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION share/doc/ovenda-service COMPONENT service)

# /etc sits beside /usr, not in it: as GNUInstallDirs does, a prefix ending in usr (/usr in the
# package, <staging>/usr while CPack builds it) puts the file in the etc/ beside it; any other
# prefix (a test's throwaway one) in its own etc/.
install(CODE "set(ovenda_service_conf \"${CMAKE_CURRENT_LIST_DIR}/service.conf\")" COMPONENT service)
install(CODE [[
  get_filename_component(prefix_name "${CMAKE_INSTALL_PREFIX}" NAME)
  if(prefix_name STREQUAL "usr")
    get_filename_component(etc "${CMAKE_INSTALL_PREFIX}/../etc" ABSOLUTE)
  else()
    set(etc "${CMAKE_INSTALL_PREFIX}/etc")
  endif()
  file(INSTALL DESTINATION "${etc}/ovenda" TYPE FILE RENAME service.conf FILES "${ovenda_service_conf}")
]] COMPONENT service)
