/*
 * Keeps one catalogue for the process, made from the system locale at first use or replaced by
 * UseLanguageOf, that says whether a marked text stays as written or is looked up in the English
 * translator. Translated asks InEnglish about the reader, then Lookup tries the text whole and
 * then as a count. InstallTranslations puts the catalogue's translators into the running
 * application; UseLanguageOf takes them out first, and the new ones go in only at another
 * InstallTranslations.
 */
#include "platform/desktop/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>

#include "platform/desktop/QtTranslations.h"

namespace forms {
namespace {

constexpr char kContext[] = "Quillory";

// The process's catalogue and whom it is for.
struct Catalogue {
  QLocale locale;
  bool chinese = false;  // the design's language
  bool plainC = false;   // C or POSIX
  std::unique_ptr<QTranslator> english = std::make_unique<QTranslator>();
  std::unique_ptr<QTranslator> qtTexts = std::make_unique<QTranslator>();
};

// The first of the user's languages that is Chinese or English decides; a language with
// no catalogue of its own gets English.
bool PrefersChinese(const QLocale& locale) {
  // Languages are tried in the user's order: ["de", "zh-CN"] gives true, ["fr"] gives false.
  for (const QString& language : locale.uiLanguages()) {
    if (language.startsWith(QLatin1String("zh"))) return true;
    if (language.startsWith(QLatin1String("en"))) return false;
  }
  return false;
}

std::unique_ptr<Catalogue> Load(const QLocale& locale) {
  auto catalogue = std::make_unique<Catalogue>();
  catalogue->locale = locale;
  catalogue->plainC = locale.language() == QLocale::C;
  // Under C or POSIX the catalogue is never Chinese, whatever the language list holds.
  catalogue->chinese = !catalogue->plainC && PrefersChinese(locale);
  // The English translator is loaded only where it may be used; under a Chinese locale it stays
  // empty.
  if (!catalogue->chinese && !catalogue->english->load(QStringLiteral(":/translations/quillory_en.qm")))
    qWarning("quillory: the English texts are missing from the binary");
  return catalogue;
}

std::unique_ptr<Catalogue>& theCatalogue() {
  static std::unique_ptr<Catalogue> current;
  if (!current) current = Load(QLocale::system());
  return current;
}

bool InEnglish(const Catalogue& catalogue, Reader reader) {
  if (catalogue.chinese) return false;
  // Under C or POSIX only the terminal gets English; the window keeps the texts as written.
  return reader == Reader::Terminal || !catalogue.plainC;
}

QString Lookup(const QTranslator& english, const QString& text) {
  const QByteArray source = text.toUtf8();
  QString found = english.translate(kContext, source.constData());
  if (!found.isEmpty()) return found;
  // A count: the first run of digits stands for %n.
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  const QRegularExpressionMatch number = digits.match(text);
  // With no direct translation and no digits, or a number too large for an int, the text comes
  // back as written. For "x 12 y" the pattern "x %n y" is looked up with n = 12, and 12 is put
  // back into the answer.
  if (!number.hasMatch()) return text;
  bool fits = false;
  const int n = number.captured().toInt(&fits);
  if (!fits) return text;
  QString pattern = text;
  pattern.replace(number.capturedStart(), number.capturedLength(), QStringLiteral("%n"));
  found = english.translate(kContext, pattern.toUtf8().constData(), nullptr, n);
  if (found.isEmpty()) return text;
  return found.replace(QStringLiteral("%n"), QString::number(n));
}

}  // namespace

void UseLanguageOf(const QLocale& locale) {
  std::unique_ptr<Catalogue>& current = theCatalogue();
  if (QCoreApplication::instance()) {
    // Taken out before Load replaces the catalogue, since the old translators are destroyed with
    // it.
    QCoreApplication::removeTranslator(current->english.get());
    QCoreApplication::removeTranslator(current->qtTexts.get());
  }
  current = Load(locale);
}

QString Translated(const std::string& text, Reader reader) {
  const Catalogue& catalogue = *theCatalogue();
  const QString source = QString::fromStdString(text);
  return InEnglish(catalogue, reader) ? Lookup(*catalogue.english, source) : source;
}

std::string TranslatedUtf8(const std::string& text, Reader reader) { return Translated(text, reader).toStdString(); }

void InstallTranslations() {
  Catalogue& catalogue = *theCatalogue();
  if (InEnglish(catalogue, Reader::Window)) QCoreApplication::installTranslator(catalogue.english.get());
  // Under C or POSIX, Qt's own texts are loaded for Chinese, to match the window's texts as
  // written.
  if (LoadQtTranslations(*catalogue.qtTexts,
                         catalogue.plainC ? QLocale(QLocale::Chinese, QLocale::China) : catalogue.locale))
    QCoreApplication::installTranslator(catalogue.qtTexts.get());
}

}  // namespace forms
