# The interface's texts in English. The texts are written in the design's simplified
# Chinese and marked (Quillory::Text, Quillory::Count); translations/quillory_en.ts holds
# their English. The .qm that the run time reads is made from it at build time and built
# into the binary, so that a build folder and an installed binary speak alike.
#
# After marking a new text: `./dev.sh translations` (the `translations` target) runs
# lupdate over src/, which adds the text to the .ts; write its English there.

find_program(QUILLORY_LRELEASE lrelease HINTS /usr/lib/qt6/bin REQUIRED)
find_program(QUILLORY_LUPDATE lupdate HINTS /usr/lib/qt6/bin REQUIRED)

set(QUILLORY_TS ${PROJECT_SOURCE_DIR}/translations/quillory_en.ts)
set(QUILLORY_QM ${PROJECT_BINARY_DIR}/translations/quillory_en.qm)
add_custom_command(OUTPUT ${QUILLORY_QM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
  COMMAND ${QUILLORY_LRELEASE} -silent -nounfinished ${QUILLORY_TS} -qm ${QUILLORY_QM}
  DEPENDS ${QUILLORY_TS} VERBATIM)
qt_add_resources(quillory_desktop quillory_translations PREFIX /translations
                 BASE ${PROJECT_BINARY_DIR}/translations FILES ${QUILLORY_QM})

# Qt's own markers stay recognised (code may also use QCoreApplication::translate with
# the context "Quillory"); ours are aliases of tr and QT_TR_N_NOOP, whose context lupdate
# takes from the qualifier.
set(QUILLORY_LUPDATE_OPTIONS -silent -locations none -no-obsolete -extensions cpp,h
    -tr-function-alias tr+=Text,QT_TR_N_NOOP+=Count -source-language zh_CN -target-language en)
add_custom_target(translations
  COMMAND ${QUILLORY_LUPDATE} ${QUILLORY_LUPDATE_OPTIONS} src -ts ${QUILLORY_TS}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
