// The caption bar's look follows activation, on screen and not only in a fresh grab.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/Support.h"

namespace {

// What the window shows now: its backing store, as the screen has it, not a fresh paint.
QImage CaptionBarOnScreen(QWidget* top) {
  QApplication::processEvents();
  const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
  return shot.copy(0, 0, shot.width(), 20 * shot.height() / top->height());
}

TEST(CaptionBar, FollowsActivation) {
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  ASSERT_TRUE(top->isActiveWindow());
  const QImage active = CaptionBarOnScreen(top);

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_FALSE(top->isActiveWindow());
  const QImage inactive = CaptionBarOnScreen(top);
  EXPECT_NE(active, inactive) << "active and inactive look alike";

  QApplication::setActiveWindow(top);
  EXPECT_EQ(CaptionBarOnScreen(top), active) << "the active look comes back";
}

}  // namespace
