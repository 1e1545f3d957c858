# Installing and packaging: the program, its content (authored and generated, merged into one
# folder it finds from where it is installed), a desktop entry and an icon; `make package` builds
# a .deb of it. Saved progress never goes here: the program keeps it under the XDG data folder.
include(GNUInstallDirs)

install(TARGETS wildscope RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${WILDSCOPE_SOURCE_CONTENT}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/wildscope/content")
install(DIRECTORY "${WILDSCOPE_BUILD_CONTENT}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/wildscope/content"
        PATTERN "*.stamp" EXCLUDE)
install(FILES "${CMAKE_SOURCE_DIR}/packaging/wildscope.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_SOURCE_DIR}/packaging/wildscope.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "wildscope")
set(CPACK_PACKAGE_VERSION "0.1.0")
set(CPACK_PACKAGE_VENDOR "Wildscope")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "First-person sniper hunting game")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "wildscope")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wildscope developers <wildscope@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# The libraries the program links are found by dpkg-shlibdeps from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
