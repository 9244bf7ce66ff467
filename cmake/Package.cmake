# The .deb: `cpack -G DEB` in the build folder. The libraries come from the binary
# (dpkg-shlibdeps); what the binary does not link but needs at run time is named here.
# `./dev.sh deb` holds it to lintian: no error, no warning.

set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR "Quillory")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small font viewer with a Latin and Chinese sample text")
# Below the summary, which CPack puts first; Debian wraps nothing itself, so lines of at
# most 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillory lists every installed font family and shows a large preview of a
sample text, Latin and Chinese, or characters of your own, in the picked
family. The interface is in simplified Chinese under a Chinese locale and in
English under others.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quillory/quillory")
set(CPACK_PACKAGE_CONTACT "Quillory developers <quillory@users.noreply.github.com>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Folders as Debian makes them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The preview's Song face and a Latin face; Qt's own texts in the session's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-uming | fonts-noto-cjk, fonts-dejavu-core, qt6-translations-l10n")
# Native Wayland; without it Qt falls back to XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# What Debian asks of every package: the machine-readable copyright and a changelog of
# the Debian revision, compressed without a time stamp.
execute_process(COMMAND date -u -R -d "${QUILLORY_RELEASE_DATE}"
                OUTPUT_VARIABLE QUILLORY_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(data/changelog.Debian.in changelog.Debian @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/changelog.Debian > ${PROJECT_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian)
add_custom_target(quillory_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES data/copyright ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The package is made outside the Debian archive, so its first changelog entry closes no
# "intent to package" bug; that one tag is overridden, with the reason in the file.
install(FILES data/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillory)

# A stripped install (cpack, `cmake --install --strip`) also drops the sections that only
# say which compiler built the binary, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillory\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
include(CPack)
