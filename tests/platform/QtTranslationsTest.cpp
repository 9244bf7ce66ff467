// Qt's own texts in simplified Chinese: the entry's context menu.

#include "platform/desktop/QtTranslations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>
#include <memory>

#include "platform/widgets/LineEntry.h"

namespace {

QStringList MenuTexts() {
  forms::LineEntry entry;
  std::unique_ptr<QMenu> menu(entry.createContextMenu());
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST(QtTranslations, ContextMenuInChinese) {
  QTranslator translator;
  if (!forms::InstallQtTranslations(translator))
    GTEST_SKIP() << "no qtbase_zh_CN.qm in " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
                 << " (Debian's qt6-translations-l10n)";
  const QStringList texts = MenuTexts();
  QCoreApplication::removeTranslator(&translator);
  ASSERT_FALSE(texts.isEmpty());
  // Undo, Redo, Cut, Copy, Paste, Delete, Select All: none left in English.
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    bool han = false;
    for (QChar c : text) han = han || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
    EXPECT_TRUE(han);
  }
  EXPECT_TRUE(texts.filter(QStringLiteral("复制")).size() == 1) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.filter(QStringLiteral("粘贴")).size() == 1) << texts.join('|').toStdString();
}

}  // namespace
