/*
 * Checks GrownSpan, which widens a label's design span so its text fits, without leaving the room
 * span. A span the text already fits stays as it is. Centred text grows alike on both sides, up to
 * the nearer edge of the room. Left-aligned text grows to the right and right-aligned text to the
 * left, up to the room's end or start.
 */
#include "platform/forms/LabelSpan.h"

#include <gtest/gtest.h>

namespace {

using forms::Alignment;
using forms::GrownSpan;
using forms::Span;

TEST(LabelSpan, GrowsOnTheSidesItsAlignmentAllowsWithinTheRoom) {
  struct Case {
    const char* what;
    int textWidth;
    Span room;
    Alignment alignment;
    Span expected;
  };
  // Spans read as start then width, so {100, 50} covers 100 to 150. Centred text 70 wide adds 10
  // on each side, giving {90, 70}.
  const Span design{100, 50};
  const Case cases[] = {
      {"fits: stays", 50, {0, 400}, Alignment::Center, design},
      {"narrower: stays", 10, {100, 50}, Alignment::Left, design},
      {"centred: both sides alike", 70, {0, 400}, Alignment::Center, {90, 70}},
      {"centred, odd: the pixel over goes on both sides", 71, {0, 400}, Alignment::Center, {89, 72}},
      {"centred: the nearer edge of the room bounds both sides", 90, {95, 400}, Alignment::Center, {95, 60}},
      {"centred: no room on one side, no growth", 90, {100, 400}, Alignment::Center, design},
      {"left: to the right", 80, {0, 400}, Alignment::Left, {100, 80}},
      {"left: up to the room's end", 80, {0, 170}, Alignment::Left, {100, 70}},
      {"right: to the left", 80, {0, 400}, Alignment::Right, {70, 80}},
      {"right: down to the room's start", 80, {90, 400}, Alignment::Right, {90, 60}},
      {"a design past its room is left as it is", 90, {120, 10}, Alignment::Center, design},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GrownSpan(design, c.textWidth, c.room, c.alignment), c.expected);
  }
}

}  // namespace
