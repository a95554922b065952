# SPDX-License-Identifier: MIT
# make package: a Debian package of the installed files.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessalu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tessalu developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "work out blends of two colours (Japanese interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessalu shows two colours, given by their red, green and blue levels, and a
strip of 201 steps between them; pressing or dragging on the strip reads off
the blend there and the share of each colour.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first Debian revision of the upstream 1.0; its change log is data/debian/changelog.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Debug information stays out of the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessalu developers <tessalu@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSALU_HOMEPAGE})
# The Qt runtime (and the C++ runtime) as dpkg-shlibdeps finds them, and any of the proportional
# Japanese Gothic faces the window is tested with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic | fonts-vlgothic | fonts-takao-gothic | fonts-noto-cjk")
# qt6-wayland is recommended, not required: without it a Wayland session gets a blurry XWayland window (or none without XWayland), but it pulls ~17 MB of Qt Quick/QML libraries an X11 desktop never uses, and apt installs recommends by default.
# Qt's own ibus plugin is part of libqt6gui6; fcitx5 needs its front end for Qt 6.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, fcitx5-frontend-qt6 | ibus")
include(CPack)
