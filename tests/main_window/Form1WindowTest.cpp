// The main window's frame of reference: its size in twips, its place and its focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "support/Support.h"

namespace {

TEST(MainWindow, OpensAtItsDesignSizeCentredWithTheEntryFocused) {
  auto w = ShowMainWindow({"Alpha", "Beta"});
  const QWidget* top = WindowOf(w->form);

  EXPECT_EQ(w->form.Width(), 7785);
  EXPECT_EQ(w->form.Height(), 5385);
  EXPECT_EQ(top->size(), QSize(519, 359));
  const QWidget* client = top->findChild<QWidget*>("client");
  ASSERT_TRUE(client);
  EXPECT_EQ(client->size(), QSize(511, 332)) << "7665 x 4980 twips";

  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  EXPECT_LE((top->geometry().center() - centre).manhattanLength(), 2);

  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(w->Text1));
  EXPECT_EQ(w->Text1.SelStart(), 0);
  EXPECT_EQ(w->Text1.SelLength(), 0);
}

TEST(MainWindow, ControlsSitAtTheirDesignPixels) {
  auto w = ShowMainWindow({"Alpha"});
  struct Case {
    const forms::Control& control;
    QRect pixels;
    float heightTwips;
    bool label;
  };
  // After the first layout pass: the list, preview, entry and count label follow the
  // window; the prompt keeps its design place.
  const Case cases[] = {
      {w->Text2, QRect(8, 24, 323, 304), 4565, false},    // 120, 360, 4840 wide
      {w->List1, QRect(333, 24, 173, 307), 4605, false},  // 4990, 360, 2595 wide
      {w->Text1, QRect(76, 2, 250, 18), 270, false},      // 1140, 30, 3745 wide
      {w->Label2, QRect(8, 6, 63, 15), 225, true},        // 120, 90, 945 wide
      {w->Label3, QRect(333, 6, 165, 13), 195, true},     // 4990, 90, 2475 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.Name());
    const QWidget* widget = WidgetOf(c.control);
    QRect expected = c.pixels;
    // A label shorter than its font's line gets the whole line; its twips stay.
    if (c.label) expected.setHeight(std::max(c.pixels.height(), widget->fontMetrics().height()));
    EXPECT_EQ(widget->geometry(), expected);
    EXPECT_EQ(c.control.Height(), c.heightTwips);
  }
}

}  // namespace
