// Where the keyboard is: after Tab into the list (no row current yet) and into the
// read-only preview, the window shows a frame in the theme's highlight colour around
// that control, under a light and a dark palette; the control left shows none.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QRegion>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/forms/FontsChange.h"
#include "platform/widgets/FocusFrame.h"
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

// The list's frame seen as the difference it makes: the list grabbed with the keyboard in
// it and no row current, against the same list with the keyboard in the entry. Inside the
// viewport, the pixels that differ are the band along its edges, all of it and nothing
// else; for each way the keyboard comes to rest in the list with no row current.
TEST(FocusFrame, TheListWithTheKeyboardAndNoCurrentRowDiffersByItsFrame) {
  struct Case {
    const char* how;
    std::function<void(Form1&, QListView*)> reach;
  };
  const Case cases[] = {
      {"Tab from the entry", [](Form1&, QListView*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
      {"Shift+Tab from the preview",
       [](Form1& w, QListView*) {
         WidgetOf(w.Text2)->setFocus(Qt::TabFocusReason);
         QTest::keyClick(WidgetOf(w.Text2), Qt::Key_Tab, Qt::ShiftModifier);
       }},
      {"its picked family uninstalled",
       [](Form1&, QListView* list) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QTest::keyClick(list, Qt::Key_Down);
         ASSERT_TRUE(list->currentIndex().isValid());
         FakeFonts without({"Beta", "Gamma"});
         forms::RaiseFontsChange();
         QApplication::processEvents();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto w = ShowMainWindow({"Alpha", "Beta", "Gamma"});
    auto* list = static_cast<QListView*>(WidgetOf(w->List1));
    c.reach(*w, list);
    ASSERT_EQ(QApplication::focusWidget(), list);
    ASSERT_FALSE(list->currentIndex().isValid());
    const QImage focused = list->grab().toImage();
    WidgetOf(w->Text1)->setFocus(Qt::MouseFocusReason);
    ASSERT_NE(QApplication::focusWidget(), list);
    const QImage elsewhere = list->grab().toImage();
    ASSERT_EQ(focused.size(), elsewhere.size());

    const QRect viewport(list->viewport()->mapTo(list, QPoint(0, 0)), list->viewport()->size());
    const int k = forms::FocusFrame::kWidth;
    const QRegion band = QRegion(viewport).subtracted(viewport.adjusted(k, k, -k, -k));
    int bandSame = 0, insideDiffering = 0;
    for (int y = viewport.top(); y <= viewport.bottom(); ++y) {
      for (int x = viewport.left(); x <= viewport.right(); ++x) {
        const bool differs = focused.pixel(x, y) != elsewhere.pixel(x, y);
        if (band.contains(QPoint(x, y)))
          bandSame += differs ? 0 : 1;
        else
          insideDiffering += differs ? 1 : 0;
      }
    }
    EXPECT_EQ(bandSame, 0) << "pixels of the frame's band that the focus left as they were";
    EXPECT_EQ(insideDiffering, 0) << "pixels inside the frame that the focus changed";
  }
}

}  // namespace
