#pragma once
// Qt's own texts (the entry's context menu, standard dialogs) in the language of the
// rest of the interface.

class QLocale;
class QTranslator;

namespace forms {

// Loads Debian's qt6-translations-l10n catalogue for `locale` into `translator`. False,
// with Qt's English left in place, when there is none for it.
bool LoadQtTranslations(QTranslator& translator, const QLocale& locale);

}  // namespace forms
