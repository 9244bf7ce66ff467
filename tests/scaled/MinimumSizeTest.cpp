// The main window's least size on screens of other scales and densities: the design's
// outer size (7785 x 5385 twips) in the screen's pixels, one pixel being 1440 / logical DPI
// twips. CTest runs these once per scale factor (QT_SCALE_FACTOR) and once on a screen of
// 120 logical DPI; each run checks its own row of the table.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

#include "support/Support.h"

namespace {

TEST(MinimumSize, IsTheDesignSizeInTheScreensPixels) {
  struct Case {
    double logicalDpi;
    QSize least;  // logical pixels, whatever the device pixel ratio
  };
  const Case cases[] = {{96, {519, 359}}, {120, {649, 449}}};
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
  const Case* c = nullptr;
  for (const Case& row : cases)
    if (std::abs(row.logicalDpi - dpi) < 1e-6) c = &row;
  if (!c) GTEST_SKIP() << "no row for " << dpi << " logical DPI";

  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  EXPECT_EQ(top->minimumSize(), c->least) << "at " << dpi << " DPI, ratio " << top->devicePixelRatioF();
  EXPECT_EQ(top->windowHandle()->minimumSize(), c->least) << "the hint a window manager reads";
  EXPECT_EQ(top->size(), c->least) << "the window as the design makes it";

  top->resize(c->least - QSize(100, 100));
  EXPECT_EQ(top->size(), c->least) << "a smaller size set is held to it";
}

}  // namespace
