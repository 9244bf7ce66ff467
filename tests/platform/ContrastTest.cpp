// Contrast as WCAG measures it, and the text colour chosen for a background.

#include "platform/desktop/Contrast.h"

#include <gtest/gtest.h>

namespace {

using forms::ContrastRatio;
using forms::ReadableOn;

// Each pair's ratio must come within 0.01 of the listed value, and black and white appear in both
// orders with the same 21.0, so ContrastRatio has to give the same answer whichever colour comes
// first; two equal greys give the floor of 1.0.
TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    forms::Rgb a, b;
    double ratio;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 21.0},  {0xFFFFFF, 0x000000, 21.0},  // order plays no part
      {0x777777, 0x777777, 1.0},   {0x767676, 0xFFFFFF, 4.54},  // the lightest grey that passes on white
      {0xE0E0E0, 0x000000, 15.91}, {0xE0E0E0, 0xEEEEEC, 1.14},  // a dark theme's text on the design's grey
  };
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " " << c.b;
}

// ReadableOn keeps the preferred colour where it reaches the minimum on the background; otherwise
// these cases expect black on a light background and white on a dark one, and the 3.0 cases show
// the minimum is the caller's, not fixed at 4.5.
TEST(Contrast, ReadableOnKeepsAPassingColourAndReplacesAFailingOne) {
  struct Case {
    const char* what;
    forms::Rgb background, preferred, chosen;
    double minimum;
  };
  const Case cases[] = {
      {"light theme text on the design's grey", 0xE0E0E0, 0x000000, 0x000000, 4.5},
      {"dark theme text on the design's grey", 0xE0E0E0, 0xEEEEEC, 0x000000, 4.5},
      {"dark theme text on white", 0xFFFFFF, 0xFFFFFF, 0x000000, 4.5},
      {"light text on a dark background stays", 0x202020, 0xEEEEEC, 0xEEEEEC, 4.5},
      {"dark text on a dark background", 0x202020, 0x303030, 0xFFFFFF, 4.5},
      {"a light theme's selection keeps its white", 0x308CC6, 0xFFFFFF, 0xFFFFFF, 3.0},
      {"a selection as light as its text", 0xDDDDDD, 0xFFFFFF, 0x000000, 3.0},
  };
  // Both checks run for each case, so a replacement must also reach the minimum itself, not just
  // equal the listed colour.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const forms::Rgb chosen = ReadableOn(c.background, c.preferred, c.minimum);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_GE(ContrastRatio(c.background, chosen), c.minimum);
  }
}

// The same mid grey 0x808080 is light under black text and dark under white text, so SchemeOf must
// weigh the two colours against each other rather than judge the window alone.
TEST(Contrast, ASchemeIsDarkWhereItsTextIsLighterThanItsWindow) {
  struct Case {
    const char* what;
    forms::Rgb window, windowText;
    forms::Scheme scheme;
  };
  const Case cases[] = {
      {"Qt's own light palette", 0xEFEFEF, 0x000000, forms::Scheme::Light},
      {"Adwaita dark", 0x353535, 0xEEEEEC, forms::Scheme::Dark},
      {"a mid grey under black text", 0x808080, 0x000000, forms::Scheme::Light},
      {"a mid grey under white text", 0x808080, 0xFFFFFF, forms::Scheme::Dark},
      {"a coloured dark theme", 0x1E2A3A, 0xC0D0E0, forms::Scheme::Dark},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::SchemeOf(c.window, c.windowText), c.scheme) << c.what;
}

}  // namespace
