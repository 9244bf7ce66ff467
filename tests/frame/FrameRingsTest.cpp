/*
 * Checks the rectangles and colours that FrameRings gives for full-size, tiny, empty and
 * colourless windows. It also lets GoogleTest print a ring, so a mismatch shows each ring's
 * corners and colour.
 */
#include "frame/FrameRings.h"

#include <gtest/gtest.h>

#include "frame/FramePainter.h"

// Where GoogleTest looks for it, so that a failure shows the rings.
void PrintTo(const FrameRing& ring, std::ostream* out) {
  // The colour is printed in hex and the stream is set back to decimal, so later numbers in the
  // same message are not shown in hex.
  const PixelRect& r = ring.rectangle;
  *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ") 0x" << std::hex << ring.colour
       << std::dec;
}

namespace {

// The colours are written out here rather than taken from the lists, so that a wrong
// entry in either list fails too.
TEST(FrameRings, PutsRingKAtKPixelsInFromEachEdgeWithColourK) {
  struct Case {
    const char* what;
    std::int32_t width, height;
    std::span<const std::uint32_t> colours;
    std::vector<FrameRing> expected;
  };
  // Ring k is (k, k, width - k, height - k): at 5 x 3, ring 3 gives (3, 3, 2, 0), right before
  // left and bottom above top, and is expected as computed, with no clamping.
  const Case cases[] = {
      {"sizable, 200 x 100",
       200,
       100,
       Module1::SizableFrameColours,
       {{{0, 0, 200, 100}, 0x6C6C6C},
        {{1, 1, 199, 99}, 0xFFFFFF},
        {{2, 2, 198, 98}, 0xD0D0D0},
        {{3, 3, 197, 97}, 0x606060}}},
      {"fixed, 200 x 100: ring 2 is grey again",
       200,
       100,
       Module1::FixedFrameColours,
       {{{0, 0, 200, 100}, 0x6C6C6C}, {{1, 1, 199, 99}, 0xFFFFFF}, {{2, 2, 198, 98}, 0x6C6C6C}}},
      {"5 x 3: inverted rings are kept as they are",
       5,
       3,
       Module1::SizableFrameColours,
       {{{0, 0, 5, 3}, 0x6C6C6C}, {{1, 1, 4, 2}, 0xFFFFFF}, {{2, 2, 3, 1}, 0xD0D0D0}, {{3, 3, 2, 0}, 0x606060}}},
      {"7 x 20: the innermost ring is one column wide",
       7,
       20,
       Module1::SizableFrameColours,
       {{{0, 0, 7, 20}, 0x6C6C6C}, {{1, 1, 6, 19}, 0xFFFFFF}, {{2, 2, 5, 18}, 0xD0D0D0}, {{3, 3, 4, 17}, 0x606060}}},
      {"0 x 0: nothing is dropped",
       0,
       0,
       Module1::FixedFrameColours,
       {{{0, 0, 0, 0}, 0x6C6C6C}, {{1, 1, -1, -1}, 0xFFFFFF}, {{2, 2, -2, -2}, 0x6C6C6C}}},
      {"no colours, no rings", 200, 100, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole vectors are compared, so a missing, extra or reordered ring fails as well as a wrong
    // value.
    EXPECT_EQ(FrameRings(c.width, c.height, c.colours), c.expected);
  }
}

}  // namespace
