# What a desktop tool owes its users beside its window: the command line's conventions,
# the icon (one SVG drawn into every size, the window's own icon included), the menu entry,
# AppStream data, the man page and the install rules.

include(GNUInstallDirs)

# The desktop id names the menu entry, the icons, the AppStream component and, through
# the window, the Wayland app id.
set(QUILLORY_DESKTOP_ID io.github.quillory.Quillory)
set(QUILLORY_RELEASE_DATE 2026-12-13)
set_property(SOURCE src/platform/forms/Application.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS QUILLORY_DESKTOP_ID="${QUILLORY_DESKTOP_ID}")

target_sources(quillory PRIVATE src/app/CommandLine.cpp src/app/CommandLine.h)

# Every edge of the design lies on its 16-unit grid, so only multiples of 16 stay crisp.
set(QUILLORY_ICON_SIZES 16 32 48 64 128 256)
set(QUILLORY_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/${QUILLORY_DESKTOP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_pngs)
foreach(size IN LISTS QUILLORY_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/icons/quillory-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${QUILLORY_ICON_SVG}
    DEPENDS ${QUILLORY_ICON_SVG} VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QUILLORY_DESKTOP_ID}.png)
endforeach()
# The window's icon: the same pictures, inside the binary.
qt_add_resources(quillory_desktop quillory_icons PREFIX /icons BASE ${PROJECT_BINARY_DIR}/icons
                 FILES ${icon_pngs})

configure_file(data/${QUILLORY_DESKTOP_ID}.metainfo.xml.in ${QUILLORY_DESKTOP_ID}.metainfo.xml @ONLY)
# The man page in English, and in simplified Chinese where man looks for a zh_CN reader's.
configure_file(data/quillory.1.in quillory.1 @ONLY)
configure_file(data/quillory.zh_CN.1.in man/zh_CN/quillory.1 @ONLY)
# Debian wants man pages compressed, without a time stamp that would change each build.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/quillory.1.gz ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/quillory.1 > ${PROJECT_BINARY_DIR}/quillory.1.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1 > ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/quillory.1 ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1)
add_custom_target(quillory_man ALL DEPENDS ${PROJECT_BINARY_DIR}/quillory.1.gz
                  ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1.gz)

install(TARGETS quillory RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${QUILLORY_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/${QUILLORY_DESKTOP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_BINARY_DIR}/${QUILLORY_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/quillory.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/man/zh_CN/quillory.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
