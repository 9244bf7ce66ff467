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
  };
  // After the first layout pass: the list, preview, entry and count label follow the
  // window; the prompt keeps its design place.
  const Case cases[] = {
      {w->Text2, QRect(8, 24, 323, 304)},   // 120, 360, 4840 x 4565
      {w->List1, QRect(333, 24, 173, 307)}, // 4990, 360, 2595 x 4605
      {w->Text1, QRect(76, 2, 250, 18)},    // 1140, 30, 3745 x 270
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.Name());
    EXPECT_EQ(WidgetOf(c.control)->geometry(), c.pixels);
  }
}

TEST(MainWindow, LabelsShowTheirWholeLineWhereTheDesignIsShorter) {
  auto w = ShowMainWindow({"Alpha"});
  struct Case {
    const forms::Label& label;
    QRect designPixels;
  };
  const Case cases[] = {
      {w->Label2, QRect(8, 6, 63, 15)},     // 120, 90, 945 x 225
      {w->Label3, QRect(333, 6, 165, 13)},  // 4990, 90, 2475 x 195
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.Name());
    const QWidget* widget = WidgetOf(c.label);
    EXPECT_EQ(widget->pos(), c.designPixels.topLeft());
    EXPECT_EQ(widget->width(), c.designPixels.width());
    EXPECT_EQ(widget->height(), std::max(c.designPixels.height(), widget->fontMetrics().height()));
    EXPECT_EQ(c.label.Height(), c.designPixels.height() * 15) << "the twips read back as designed";
  }
}

}  // namespace
