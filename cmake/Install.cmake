# Installing and packaging: the program, its content (authored and generated, merged into one
# folder it finds from where it is installed), a desktop entry and an icon; `make package` builds
# a .deb of it. Saved progress never goes here: the program keeps it under the XDG data folder.
include(GNUInstallDirs)

# A game's program goes where games go; the content sits beside it under share/.
install(TARGETS wildscope RUNTIME DESTINATION games)
install(DIRECTORY "${WILDSCOPE_SOURCE_CONTENT}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/wildscope/content")
install(DIRECTORY "${WILDSCOPE_BUILD_CONTENT}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/wildscope/content"
        PATTERN "*.stamp" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/wildscope.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/wildscope.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# What a Debian package carries beside the program: its copyright, its changelog and a manual page,
# the last two compressed the reproducible way (no name or time stamp in the gzip header).
set(WILDSCOPE_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${WILDSCOPE_PACKAGING_OUT}")
foreach(doc changelog wildscope.6)
  add_custom_command(OUTPUT "${WILDSCOPE_PACKAGING_OUT}/${doc}.gz"
                     COMMAND gzip -9nc "${CMAKE_SOURCE_DIR}/packaging/${doc}" > "${WILDSCOPE_PACKAGING_OUT}/${doc}.gz"
                     DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${doc}" VERBATIM)
endforeach()
add_custom_target(wildscope_packaging_docs ALL
                  DEPENDS "${WILDSCOPE_PACKAGING_OUT}/changelog.gz" "${WILDSCOPE_PACKAGING_OUT}/wildscope.6.gz")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/wildscope")
install(FILES "${WILDSCOPE_PACKAGING_OUT}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/wildscope"
        RENAME changelog.gz)
install(FILES "${WILDSCOPE_PACKAGING_OUT}/wildscope.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "wildscope")
set(CPACK_PACKAGE_VERSION "0.1.0")
set(CPACK_PACKAGE_VENDOR "Wildscope")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person sniper hunting game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "wildscope")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wildscope developers <wildscope@example.org>")
set(CPACK_PACKAGE_DESCRIPTION "Stalk wild animals across an open forest or snow landscape against a clock
and a kill target, and shoot with a scoped bolt-action rifle. A shot is a real
bullet in flight; when the crosshair rests on a hit zone the world nearly stops
and a camera rides the bullet to the animal. Where it strikes decides damage,
rating and coins; coins buy rifles.")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# The libraries the program links are found by dpkg-shlibdeps from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
