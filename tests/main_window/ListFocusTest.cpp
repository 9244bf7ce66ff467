// The focus moving into the font list is no pick.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QTest>

#include "support/Support.h"

namespace {

TEST(ListFocus, TabIntoTheListPicksNothingAndArrowsStartAtTheTop) {
  auto w = ShowMainWindow({"Alpha", "Beta", "Gamma"});
  int clicks = 0;
  // The hook counts each Click but still runs the real handler, so a pick also updates the
  // preview.
  w->List1.Click = [&] {
    ++clicks;
    w->List1_Click();
  };
  auto* list = static_cast<QListView*>(WidgetOf(w->List1));
  // These are snapshots taken before the Tab, to prove that focusing the list alone changes
  // neither the caption nor the preview.
  const std::string caption = w->form.Caption(), preview = w->Text2.Text();
  ASSERT_EQ(QApplication::focusWidget(), WidgetOf(w->Text1));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), list) << "the designed tab order: entry, then list";
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(w->form.Caption(), caption);
  EXPECT_EQ(w->Text2.Text(), preview);
  EXPECT_EQ(w->List1.ListIndex(), -1);
  EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());

  // With no current row, the first Down lands on row 0 and raises exactly one Click.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w->List1.ListIndex(), 0) << "the first arrow press picks the first family";
  EXPECT_EQ(w->Text2.FontName(), "Alpha");

  // Back and forth again: the pick stays and raises nothing more.
  WidgetOf(w->Text1)->setFocus(Qt::BacktabFocusReason);
  // Refocusing by Tab must not raise Click again, so the count stays at 1 and row 0 stays picked.
  list->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w->List1.ListIndex(), 0);
}

}  // namespace
