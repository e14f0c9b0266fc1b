# cpack -G DEB: one package "torvik" with everything cmake --install puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvik)
set(CPACK_PACKAGE_VENDOR Velmor)
set(CPACK_PACKAGE_CONTACT "TORVIK Config developers <torvik@velmor.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for the TORVIK gaming mouse")
# The extended description of the Debian package, one line of the control file per line.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "TORVIK Config remaps the six buttons of the TORVIK gaming mouse, records\n"
    "keyboard macros, and sets its resolution steps, lift-off distance, lighting\n"
    "and five on-board profiles. It waits in the notification area.\n"
    "torvikctl does the same from scripts; torvik-sim is a virtual mouse to try\n"
    "everything without the hardware.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debug information stays in the build tree; the package carries stripped programs.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TORVIK_MAIN_SITE}")
# The libraries come from dpkg-shlibdeps (dpkg-dev; CPack picks the programs out with file). It
# cannot see what is loaded or started by name: Qt's window-system plugins (no window without
# them); and, for things that work less well without: the metric-compatible "Arial" the controls'
# text is laid out for, xdg-open for web addresses and gsettings for GNOME's pointer settings.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, xdg-utils, libglib2.0-bin")

# After an install the udev rule applies to a mouse that is plugged in already.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
