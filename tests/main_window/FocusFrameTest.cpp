// Where the keyboard is: after Tab into the list (no row current yet) and into the
// read-only preview, the window shows a frame in the theme's highlight colour around
// that control, under a light and a dark palette; the control left shows none.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "support/Support.h"

namespace {

enum class Theme { Light, Dark };

// The middle pixel of each side of `area`'s viewport, just inside it, in the window's grab.
std::vector<QPoint> EdgePoints(QAbstractScrollArea* area, QWidget* window) {
  const QRect r(area->viewport()->mapTo(window, QPoint(0, 0)), area->viewport()->size());
  const QPoint c = r.center();
  return {{c.x(), r.top()}, {c.x(), r.bottom()}, {r.left(), c.y()}, {r.right(), c.y()}};
}

int FramedSides(const QImage& shot, QAbstractScrollArea* area, QWidget* window) {
  const QRgb highlight = area->palette().color(QPalette::Active, QPalette::Highlight).rgb();
  int sides = 0;
  for (const QPoint& p : EdgePoints(area, window)) sides += shot.pixel(p) == highlight ? 1 : 0;
  return sides;
}

TEST(FocusFrame, TabIntoTheListAndThePreviewShowsWhereTheKeyboardIs) {
  for (Theme theme : {Theme::Light, Theme::Dark}) {
    SCOPED_TRACE(theme == Theme::Dark ? "dark" : "light");
    std::unique_ptr<AppPalette> dark;
    if (theme == Theme::Dark) dark = std::make_unique<AppPalette>(DarkPalette());
    auto w = ShowMainWindow({"Alpha", "Beta", "Gamma"});
    QWidget* window = WindowOf(w->form);
    auto* list = static_cast<QAbstractScrollArea*>(WidgetOf(w->List1));
    auto* preview = static_cast<QAbstractScrollArea*>(WidgetOf(w->Text2));
    ASSERT_EQ(QApplication::focusWidget(), WidgetOf(w->Text1));
    const QImage before = window->grab().toImage();
    EXPECT_EQ(FramedSides(before, list, window), 0);
    EXPECT_EQ(FramedSides(before, preview, window), 0);

    // The designed tab order: entry, list, preview.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    const QImage inList = window->grab().toImage();
    EXPECT_EQ(FramedSides(inList, list, window), 4);
    EXPECT_EQ(FramedSides(inList, preview, window), 0);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), preview);
    const QImage inPreview = window->grab().toImage();
    EXPECT_EQ(FramedSides(inPreview, preview, window), 4);
    EXPECT_EQ(FramedSides(inPreview, list, window), 0);

    // A picked row is where the list shows its focus: the frame around it goes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(FramedSides(window->grab().toImage(), list, window), 0);
  }
}

}  // namespace
