// Qt's own texts (the entry's context menu) in the language of the rest of the interface.

#include "platform/desktop/QtTranslations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <memory>

#include "platform/widgets/LineEntry.h"
#include "support/Support.h"

namespace {

QStringList MenuTexts() {
  forms::LineEntry entry;
  std::unique_ptr<QMenu> menu(entry.createContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST(QtTranslations, TheContextMenuSpeaksTheInterfacesLanguage) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFile::exists(folder + QStringLiteral("/qtbase_zh_CN.qm")))
    GTEST_SKIP() << "no qtbase_zh_CN.qm in " << folder.toStdString() << " (Debian's qt6-translations-l10n)";
  struct Case {
    const char* locale;
    const char* copy;  // the Copy entry, access key and shortcut aside
  };
  const Case cases[] = {
      {"zh_CN", "复制"},
      {"C", "复制"},  // the window keeps the design's Chinese under C
      {"en_US", "Copy"},
      {"de_DE", "Kopieren"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
    const QStringList texts = MenuTexts();
    EXPECT_EQ(texts.filter(QString::fromUtf8(c.copy)).size(), 1) << texts.join('|').toStdString();
  }
}

}  // namespace
