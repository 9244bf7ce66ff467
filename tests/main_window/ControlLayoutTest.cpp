#include "main_window/ControlLayout.h"

#include <gtest/gtest.h>

TEST(LayoutForSize, GivesEachControlItsPlaceForTheOuterSize) {
  struct Case {
    float width, height;
    ControlLayout expected;
  };
  const Case cases[] = {
      {7785, 5385, {4605, 4990, 4840, 4565, 3745, 4990}},  // the minimum size
      {12000, 9000, {8220, 9205, 9055, 8180, 7960, 9205}},
      {6000, 5000, {4220, 3205, 3055, 4180, 1960, 3205}},    // below the minimum: computed as it is
      {500, 300, {-480, -2295, -2445, -520, -3540, -2295}},  // negative sizes are not bounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(LayoutForSize(c.width, c.height, 2595, 945), c.expected);
  }
}
