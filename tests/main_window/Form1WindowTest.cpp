// The main window's frame of reference: its size in twips, its place and its focus.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QtMath>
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
  enum class Kind { Box, Label, Prompt };
  struct Case {
    const forms::Control& control;
    QRect pixels;
    float heightTwips;
    Kind kind;
  };
  // After the first layout pass: the list, preview, entry and count label follow the
  // window; the prompt keeps its design place.
  const Case cases[] = {
      {w->Text2, QRect(8, 24, 323, 304), 4565, Kind::Box},    // 120, 360, 4840 wide
      {w->List1, QRect(333, 24, 173, 307), 4605, Kind::Box},  // 4990, 360, 2595 wide
      {w->Text1, QRect(76, 2, 250, 18), 270, Kind::Box},      // 1140, 30, 3745 wide
      {w->Label2, QRect(8, 6, 63, 15), 225, Kind::Prompt},    // 120, 90, 945 wide
      {w->Label3, QRect(333, 6, 165, 13), 195, Kind::Label},  // 4990, 90, 2475 wide
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.Name());
    const QWidget* widget = WidgetOf(c.control);
    QRect expected = c.pixels;
    // A label shorter than its text's line gets the whole line (a fallback face for its
    // characters may make it taller than its font's); its twips stay.
    if (c.kind == Kind::Label) {
      const QString text = static_cast<const QLabel*>(widget)->text();
      const QRectF line = QFontMetricsF(widget->font()).boundingRect(text);
      expected.setHeight(std::max(c.pixels.height(), qCeil(line.height())));
    }
    if (c.kind == Kind::Prompt) {
      // Its line stands on the entry's baseline, reaching above its design place where
      // it must (EntryPromptTest); across, it stays.
      EXPECT_TRUE(widget->geometry().contains(expected));
      EXPECT_EQ(widget->x(), expected.x());
      EXPECT_EQ(widget->width(), expected.width());
    } else {
      EXPECT_EQ(widget->geometry(), expected);
    }
    EXPECT_EQ(c.control.Height(), c.heightTwips);
  }
}

}  // namespace
