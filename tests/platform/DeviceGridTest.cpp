// Where unit lines fall on device pixels at whole and fractional scale.

#include "platform/win32/DeviceGrid.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceGrid, EdgeUnitsAreWholeEqualPixelsAndTheRestFollowsTheScale) {
  struct Case {
    double ratio;
    int units, devicePixels;
    std::vector<int> lines;  // lines 0, 1, ... units
  };
  // Windows 10 units wide with 3 crisp units at each edge.
  const Case cases[] = {
      {1.0, 10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {1.25, 10, 13, {0, 1, 2, 3, 5, 6, 8, 10, 11, 12, 13}},
      {1.5, 10, 15, {0, 1, 2, 3, 6, 8, 9, 12, 13, 14, 15}},
      {2.0, 10, 20, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}},
      {1.5, 4, 6, {0, 1, 2, 5, 6}},  // too small for both bands: each line goes with the nearer edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    std::vector<int> lines;
    for (int u = 0; u <= c.units; ++u) lines.push_back(win32::DeviceLine(u, c.units, c.devicePixels, c.ratio, 3));
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
