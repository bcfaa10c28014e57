# `cpack -G DEB` in the build folder makes the Debian package of everything `cmake --install`
# lays out, under /usr: the program folder /usr/lib/kestro, links in /usr/bin, desktop files in
# /usr/share.
set(CPACK_PACKAGE_NAME "kestro")
set(CPACK_PACKAGE_VENDOR "Kestro")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workstation for a three-channel stripping voltammetric analyser")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestro drives a three-channel stripping voltammetric analyser over Bluetooth, a serial port or TCP,\n"
    "records and evaluates voltammograms, computes concentrations by standard addition, writes RTF\n"
    "protocols, prints charts and result tables, archives experiments and keeps a results journal.\n"
    "Includes the command-line tool kestro and a built-in simulated analyser.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Kestro developers <kestro@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# KestroMet lies in the program folder beside the programs (found through $ORIGIN).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, bluez")
set(CPACK_DEBIAN_COMPRESSION_TYPE "gzip")
set(CPACK_GENERATOR "DEB")
include(CPack)
