// The steps a box's text size goes through.

#include "platform/forms/TextSizes.h"

#include <gtest/gtest.h>

namespace {

TEST(SteppedSize, GoesToTheNextStepAndHoldsAtTheEnds) {
  struct Case {
    double points;
    int steps;
    double expected;
  };
  // A size between steps moves to its neighbouring step: 25 goes up to 26.25 and down to 24. Zero
  // steps keeps the size, and beyond 8 or 288 the size holds at that end.
  const Case cases[] = {
      {26.25, 1, 36}, {26.25, -1, 24}, {26.25, 0, 26.25}, {24, 2, 36},      {36, -2, 24},
      {288, 1, 288},  {8, -1, 8},      {8, 20, 288},      {288, -20, 8},    {25, 1, 26.25},
      {25, -1, 24},   {300, -1, 288},  {5, 1, 8},         {26.2501, 1, 36}, {144, 1, 288},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " by " << c.steps);
    EXPECT_DOUBLE_EQ(forms::SteppedSize(c.points, c.steps), c.expected);
  }
}

}  // namespace
