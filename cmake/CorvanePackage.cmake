# Installation and the Debian package (`cpack -G DEB` in the build folder).
#
# Linux layout, relative to the prefix (/usr in the package):
#   bin/corvane, bin/corvane-tool            the client and its companion
#   lib/corvane/libapp.so                     the application library
#   lib/corvane/qml/Corvane/                  the QML module's description
#   lib/corvane/xray/                         where a person puts an Xray release
#   share/applications/corvane.desktop, share/icons/hicolor/256x256/apps/corvane.png
# The executables find the library through a relative RUNPATH and the core
# folder relative to themselves, so the tree works under any prefix.
# Windows ships through the installer script (packaging/windows/).

if(WIN32)
    return()
endif()

include(GNUInstallDirs)

set(CORVANE_PRIVATE_DIR lib/corvane)
set_target_properties(corvane corvane-tool PROPERTIES INSTALL_RPATH "$ORIGIN/../${CORVANE_PRIVATE_DIR}")

install(TARGETS corvane corvane-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS app LIBRARY DESTINATION ${CORVANE_PRIVATE_DIR} NAMELINK_SKIP)
# The screens are compiled into the library; the module's qmldir and type
# description are installed for tools that read the module from outside.
install(FILES ${QT_QML_OUTPUT_DIRECTORY}/Corvane/qmldir ${QT_QML_OUTPUT_DIRECTORY}/Corvane/app.qmltypes
    DESTINATION ${CORVANE_PRIVATE_DIR}/qml/Corvane)
install(DIRECTORY DESTINATION ${CORVANE_PRIVATE_DIR}/xray)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/corvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/host/corvane.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.test>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "VPN client with a one-button connect")
set(CPACK_PACKAGE_DESCRIPTION
    "Signs in with an e-mail code, ranks the subscription's servers and connects with one button: the chosen\n\
server's share link becomes an Xray core configuration, the core runs as a child process and the desktop's\n\
proxy points at it. Put an Xray release (xray, geoip.dat, geosite.dat) into /usr/lib/corvane/xray; without\n\
one, Debian's v2ray is used for the server kinds it supports.")
set(CPACK_STRIP_FILES ON)
# The client's own version and build number (the ones it reports), so a
# later build always upgrades an earlier one: corvane_0.1.0+42_amd64.deb.
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}+${CORVANE_BUILD_NUMBER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# The libraries the binaries link come from dpkg-shlibdeps; what is loaded
# by name at run time is listed: the QML modules the screens import, and
# Mesa for a GL context on machines without a vendor driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qt6-qpa-plugins, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-color-emoji, gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "v2ray")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/linux/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
