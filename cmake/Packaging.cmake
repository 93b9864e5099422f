# The Debian package: `cpack -G DEB` (or plain `cpack`) in a build folder gives
# brindle_<version>_<arch>.deb holding what the install rules install under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brindle developers")
set(BRINDLE_PACKAGE_MAINTAINER "Brindle developers <brindle-developers@example.org>"
    CACHE STRING "The Maintainer field of the Debian package: name <address>")
set(CPACK_PACKAGE_CONTACT "${BRINDLE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRINDLE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "make a placeholder file for every file of a folder, or rename them")
# CPack puts the summary in front as the first line of the Description field.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brindle is a small desktop tool with a Japanese user interface. For every file
of a chosen source folder it writes one small placeholder text file into a
destination folder, named after the source file with optional additions (a
leading word, the file's date, its size, a media name, a separator, an
extension) and holding a comment. Catalogues of discs and drives made this way
can be searched like any other files. In its second mode it renames the source
files in place by the same rules.

Every run is journaled and can be undone. The package holds the window program,
brindle, and its command-line twin, brindle-batch, which repeats a run set up
in the window without a display.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)

# Depends comes from the libraries the programs link, through dpkg-shlibdeps. That covers the
# X11 platform plugin too: in Debian 12 libqxcb.so ships in libqt6gui6 itself (qt6-qpa-plugins
# holds only the VNC one), and libQt6Gui links it in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linker cannot see. Japanese fonts are needed: without one every label of the window
# is a row of boxes; libcrypto is opened at its first use, not linked. CPack adds the libraries
# that dpkg-shlibdeps finds to this field.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-japanese-gothic | fonts-ipafont-gothic, libssl3")
# Worth having: a whole input method for typing Japanese, Fcitx 5 with Mozc and its Qt 6 front
# end or IBus with Mozc (IBus's Qt plugin is in libqt6gui6); Debian's fields have no "and"
# inside an "or", so (A and B) or C is written (A or C), (B or C). Then the Wayland platform
# plugin (without it Qt falls back to X11 through XWayland) and Qt's Japanese translations for
# the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fcitx5-mozc | ibus-mozc, fcitx5-frontend-qt6 | ibus-mozc, qt6-wayland, qt6-translations-l10n")

# Refuses a package that picked up files of the test suite, the benchmark or the fuzz targets,
# or whose programs are built with sanitizers or fuzzer instrumentation.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageContents.cmake)
if(BRINDLE_SANITIZE OR BRINDLE_BUILD_FUZZ)
    set(CPACK_BRINDLE_INSTRUMENTED ON)
else()
    set(CPACK_BRINDLE_INSTRUMENTED OFF)
endif()

include(CPack)
