// The font list's rows beyond the design: the filter by the entry's characters (on a
// worker, re-run as the entry changes, keeping the pick) and the context menu as the
// keyboard, the mouse and a screen reader reach it.

#include "platform/fontlist/FontRows.h"

#include <gtest/gtest.h>

#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QTest>

#include "platform/FontFixture.h"
#include "platform/fontlist/FontList.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

const std::vector<std::string> kFamilies = {FontFixture::kAlpha, FontFixture::kAstral, FontFixture::kThai,
                                            FontFixture::kZeta};

class FontRowsOnForm : public testing::Test {
 protected:
  void SetUp() override {
    fixtureFonts.emplace(FontFixture::Get().Catalog());
    forms::FormDesign design = BareDesign();
    design.controls.push_back({.kind = forms::ControlKind::TextBox,
                               .name = "Text1",
                               .left = 60,
                               .top = 60,
                               .width = 1300,
                               .height = 300,
                               .tabIndex = 0});
    design.controls.push_back({.kind = forms::ControlKind::ListBox,
                               .name = "List1",
                               .left = 60,
                               .top = 400,
                               .width = 1300,
                               .height = 300,
                               .tabIndex = 1,
                               .toolTip = "单击字体查看"});
    form = std::make_unique<forms::Form>(std::move(design));
    entry = &form->Controls<forms::TextBox>("Text1");
    box = &form->Controls<forms::ListBox>("List1");
    fontlist::DescribeFonts(*box, *entry);
    box->ShownChange = [this] { ++shownChanges; };
    box->Click = [this] { ++clicks; };
    for (const std::string& family : kFamilies) box->AddItem(family);
    form->Show();
    QApplication::setActiveWindow(WindowOf(*form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(*form)));
    list = static_cast<forms::ListWidget*>(WidgetOf(*box));
    rows = list->findChild<fontlist::FontRows*>();
    ASSERT_TRUE(rows);
  }
  void TearDown() override {
    form.reset();
    fixtureFonts.reset();
  }
  std::optional<fonts::FontSession> fixtureFonts;
  void settle() {
    QApplication::processEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] { return rows->settled(); }, 5000));
    QApplication::processEvents();
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> out;
    for (forms::Long i = 0; i < box->ListCount(); ++i) out.push_back(box->List(i));
    return out;
  }
  // How the user asks for the context menu.
  enum class Asked { MenuKey, ShiftF10, RightButton };
  // The Menu key reaches a widget as the context menu event the platform makes of it;
  // Shift+F10 as the key itself; the right button as a mouse context menu event on the
  // viewport, at the middle of `row`.
  QMenu* openMenu(Asked asked, int row) {
    list->setFocus();
    switch (asked) {
      case Asked::MenuKey: {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(list, &event);
        break;
      }
      case Asked::ShiftF10: QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); break;
      case Asked::RightButton: {
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        break;
      }
    }
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  std::unique_ptr<forms::Form> form;
  forms::TextBox* entry = nullptr;
  forms::ListBox* box = nullptr;
  forms::ListWidget* list = nullptr;
  fontlist::FontRows* rows = nullptr;
  int shownChanges = 0;
  int clicks = 0;
};

TEST_F(FontRowsOnForm, TheFilterKeepsTheFamiliesThatCoverTheEntryAndFollowsIt) {
  box->SetListIndex(2);  // Thai, which covers every text below
  const int picks = clicks;
  struct Case {
    const char* text;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"aZ", kFamilies},
      {"aก", {FontFixture::kThai}},
      {"", kFamilies},  // nothing to cover
      {"ก\u2603", {}},  // a snowman no family has: the pick is hidden, then comes back
      {"ขก", {FontFixture::kThai}},
  };
  entry->SetText(cases[0].text);
  rows->setFiltering(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    entry->SetText(c.text);
    WidgetOf(*entry)->repaint();  // the entry's repaint is what says it changed
    settle();
    EXPECT_EQ(listed(), c.shown);
    if (!c.shown.empty()) {
      EXPECT_EQ(box->List(box->ListIndex()), FontFixture::kThai);
    }
  }
  rows->setFiltering(false);
  EXPECT_EQ(listed(), kFamilies);
  EXPECT_GE(shownChanges, 2);
  EXPECT_EQ(clicks, picks);  // filtering never picks
}

TEST_F(FontRowsOnForm, TheMenuOpensForItsRowFromTheKeyboardAndTheMouseWithNamedEntries) {
  box->SetListIndex(3);
  struct Case {
    const char* what;
    Asked asked;
    int row;  // the row the menu is for: the current one from the keyboard, the pointer's
    const char* family;
  };
  const Case cases[] = {
      {"Menu", Asked::MenuKey, 3, FontFixture::kZeta},
      {"Shift+F10", Asked::ShiftF10, 3, FontFixture::kZeta},
      {"right button on another row", Asked::RightButton, 0, FontFixture::kAlpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QMenu* menu = openMenu(c.asked, c.row);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->accessibleName().isEmpty());
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    // Installed families offer no install.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("复制名称"), QStringLiteral("打开所在文件夹"),
                                  QStringLiteral("只显示能显示自定义字符的字体")}));
    // It opens at its row, for that row: copying copies its name.
    const QRect row = list->visualRect(list->model()->index(c.row, 0));
    EXPECT_TRUE(row.contains(list->viewport()->mapFromGlobal(menu->pos())));
    menu->findChild<QAction*>(QStringLiteral("copyName"))->trigger();
    menu->close();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.family);
  }
}

TEST_F(FontRowsOnForm, ARowTellsItsFilesAndStyles) {
  const QString notes = fontlist::FontRows::NotesOf(QString::fromUtf8(FontFixture::kZeta));
  EXPECT_TRUE(notes.contains(QStringLiteral("zeta-regular.ttf"))) << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral("zeta-bold.ttf"))) << notes.toStdString();
  EXPECT_TRUE(notes.contains(QStringLiteral("样式："))) << notes.toStdString();
  EXPECT_TRUE(fontlist::FontRows::NotesOf(QStringLiteral("Not Installed")).isEmpty());
}

}  // namespace
