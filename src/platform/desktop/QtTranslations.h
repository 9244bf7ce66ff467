#pragma once
// Qt's own texts (the entry's context menu, standard dialogs) in simplified Chinese like
// the rest of the interface, whatever the session's language.

class QTranslator;

namespace forms {

// Loads Debian's qt6-translations-l10n catalogue into `translator` and installs it on
// the running application. False, with Qt's English left in place, when it is missing.
bool InstallQtTranslations(QTranslator& translator);

}  // namespace forms
