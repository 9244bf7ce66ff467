# The .deb: `cpack -G DEB` in the build folder. The libraries come from the binary
# (dpkg-shlibdeps); what the binary does not link but needs at run time is named here.

set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR "Quillory")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small font viewer with a Latin and Chinese sample text")
set(CPACK_PACKAGE_DESCRIPTION "Quillory lists every installed font family and shows a large preview of a sample text, Latin and Chinese, or characters of your own, in the picked family. The interface is in simplified Chinese.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quillory/quillory")
set(CPACK_PACKAGE_CONTACT "Quillory developers <quillory@users.noreply.github.com>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The preview's Song face and a Latin face; Qt's own texts in Chinese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-uming | fonts-noto-cjk, fonts-dejavu-core, qt6-translations-l10n")
# Native Wayland; without it Qt falls back to XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
