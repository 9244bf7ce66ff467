// The main window's rings on screens of whole and fractional scale. CTest runs these
// once per scale factor (QT_SCALE_FACTOR); each run checks its own row of the table.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cmath>

#include "support/Support.h"

namespace {

constexpr QRgb kRings[] = {0x6C6C6C, 0xFFFFFF, 0xD0D0D0, 0x606060};  // outermost first

// The device pixels of each ring, walking inward from `start` by `step`: the lengths of
// the runs of the ring colours in their order, until a pixel of none.
std::vector<int> RingWidths(const QImage& image, QPoint start, QPoint step) {
  std::vector<int> widths;
  QPoint at = start;
  for (QRgb colour : kRings) {
    int run = 0;
    while (image.rect().contains(at) && (image.pixel(at) & 0xFFFFFF) == colour) {
      ++run;
      at += step;
    }
    widths.push_back(run);
  }
  return widths;
}

TEST(RingScale, EveryRingIsTheSameWholeNumberOfDevicePixelsOnAllSides) {
  struct Case {
    double factor;
    int devicePixels;  // of every ring
  };
  const Case cases[] = {{1.0, 1}, {1.25, 1}, {1.5, 1}, {2.0, 2}};
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  const double ratio = top->devicePixelRatioF();
  const Case* c = nullptr;
  for (const Case& row : cases)
    if (std::abs(row.factor - ratio) < 1e-6) c = &row;
  if (!c) GTEST_SKIP() << "no row for device pixel ratio " << ratio;

  const QImage image = top->grab().toImage();
  const int right = image.width() - 1, bottom = image.height() - 1;
  EXPECT_EQ(image.size(), top->size() * ratio);
  struct Side {
    const char* name;
    QPoint start, step;
  };
  // Away from the corners and from the caption buttons.
  const Side sides[] = {
      {"left", {0, bottom / 2}, {1, 0}},
      {"right", {right, bottom / 2}, {-1, 0}},
      {"top", {right / 3, 0}, {0, 1}},
      {"bottom", {right / 3, bottom}, {0, -1}},
  };
  const std::vector<int> expected(std::size(kRings), c->devicePixels);
  for (const Side& s : sides) EXPECT_EQ(RingWidths(image, s.start, s.step), expected) << s.name << " at " << ratio;
}

}  // namespace
