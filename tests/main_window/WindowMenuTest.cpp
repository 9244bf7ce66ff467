// The window menu that the frame hook's system-menu style bit stands for.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "platform/desktop/WindowMenu.h"
#include "platform/forms/FormImpl.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

using Command = forms::WindowMenu::Command;

// Each test opens a one-family main window and finds its window menu by object name; SetUp stops
// the test if there is none.
class WindowMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    window = ShowMainWindow({"Alpha"});
    top = WindowOf(window->form);
    menu = top->findChild<QMenu*>("windowMenu");
    ASSERT_TRUE(menu);
  }
  // Hides the popup so a menu left open by a test does not outlive it.
  void TearDown() override { menu->hide(); }

  // Alt+Space goes to whichever widget has the focus; processing events lets the menu open before
  // the caller checks it.
  void altSpace() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::AltModifier);
    QApplication::processEvents();
  }
  QAction* action(Command c) const { return window->form.impl().windowMenu()->action(c); }
  // The popup is hidden before the action fires, so the command runs with no menu open; both
  // assertions stop the test if the menu is closed or the entry is disabled.
  void choose(Command c) {
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(action(c)->isEnabled());
    menu->hide();
    action(c)->trigger();
    QApplication::processEvents();
  }

  std::unique_ptr<Form1> window;
  QWidget* top = nullptr;
  QMenu* menu = nullptr;
};

// Each case lists whether its entry is enabled in the normal state and in the maximized state; the
// menu is reopened after Maximize so the entries are read again in the new state.
TEST_F(WindowMenuTest, AltSpaceOpensItWithTheEntriesTheStateAllows) {
  altSpace();
  ASSERT_TRUE(menu->isVisible());
  struct Case {
    Command command;
    const char* text;
    bool normal, maximized;  // enabled in that state
  };
  const Case cases[] = {
      {Command::Restore, "还原(&R)", false, true},    {Command::Move, "移动(&M)", true, false},
      {Command::Size, "大小(&S)", true, false},       {Command::Minimize, "最小化(&N)", true, true},
      {Command::Maximize, "最大化(&X)", true, false}, {Command::Close, "关闭(&C)", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(action(c.command)->text().toStdString(), c.text);
    EXPECT_EQ(action(c.command)->isEnabled(), c.normal);
  }
  choose(Command::Maximize);
  ASSERT_TRUE(top->isMaximized());
  altSpace();
  for (const Case& c : cases) EXPECT_EQ(action(c.command)->isEnabled(), c.maximized) << c.text;
  choose(Command::Restore);
  EXPECT_FALSE(top->isMaximized());
}

TEST_F(WindowMenuTest, ACaptionIconClickOpensIt) {
  // The click lands at the centre of the caption icon's rect, in the window's own coordinates.
  QTest::mouseClick(top, Qt::LeftButton, {}, window->form.impl().iconRect().center());
  EXPECT_TRUE(menu->isVisible());
}

TEST_F(WindowMenuTest, MinimisesAndClosesThroughIt) {
  altSpace();
  choose(Command::Minimize);
  EXPECT_TRUE(top->isMinimized());
  // Restores and reactivates the window so that Alt+Space has a focused widget to reach.
  top->showNormal();
  QApplication::setActiveWindow(top);
  altSpace();
  choose(Command::Close);
  EXPECT_FALSE(top->isVisible());
}

// Each arrow key moves or grows the window by 8 px: Right then Down moves it by (8, 8), and Return
// keeps that position. During sizing, Escape puts back the size from before the key.
TEST_F(WindowMenuTest, MoveAndSizeFollowTheArrowKeysAndEscGoesBack) {
  const QRect before = top->geometry();
  altSpace();
  choose(Command::Move);
  QTest::keyClick(top, Qt::Key_Right);
  QTest::keyClick(top, Qt::Key_Down);
  EXPECT_EQ(top->pos(), before.topLeft() + QPoint(8, 8));
  QTest::keyClick(top, Qt::Key_Return);

  altSpace();
  choose(Command::Size);
  QTest::keyClick(top, Qt::Key_Right);
  EXPECT_EQ(top->width(), before.width() + 8);
  // The form-level width is checked as well, so the form's layout saw the resize.
  EXPECT_GT(window->form.Width(), 7785) << "the layout followed";
  QTest::keyClick(top, Qt::Key_Escape);
  EXPECT_EQ(top->size(), before.size());
}

// A bare design has no system-menu bit, so Alt+Space leaves the menu hidden.
TEST(WindowMenu, AWindowWithoutTheSystemMenuBitHasNone) {
  forms::Form form(BareDesign());
  form.Show();
  QWidget* top = WindowOf(form);
  QApplication::setActiveWindow(top);
  QTest::keyClick(top, Qt::Key_Space, Qt::AltModifier);
  EXPECT_FALSE(form.impl().windowMenu()->menu()->isVisible()) << "the frame hook has not set the style bit";
}

}  // namespace
