#pragma once
// The language the interface speaks: the design's simplified Chinese under a Chinese
// locale, English under any other. Under the C or POSIX locale the window keeps the
// design's texts, while what is written to a terminal (help, usage, errors) is English,
// as any command's is there.

#include <QString>
#include <string>

class QLocale;

namespace forms {

// Who reads a text: the window's user, or whoever runs the command in a terminal.
enum class Reader { Window, Terminal };

// Makes the catalogue for `locale` the process's. Until it is called, the system
// locale's catalogue is taken at the first translation. Usable before the application
// exists, as --help is answered without one.
void UseLanguageOf(const QLocale& locale);

// `text`, a text marked with Quillory::Text or Quillory::Count, in `reader`'s language;
// the text itself where the catalogue has no translation. A text with a number is looked
// up with "%n" in the number's place, and gets the plural form for that number.
QString Translated(const std::string& text, Reader reader = Reader::Window);
std::string TranslatedUtf8(const std::string& text, Reader reader);

// Puts the window's catalogue and Qt's own texts in the window's language into the
// running application, so that QCoreApplication::translate answers in that language too.
void InstallTranslations();

}  // namespace forms
