// The design's colours under a light and a dark palette: kept under a light one, the
// palette's for the part they paint under a dark one; system colours always the palette's.

#include "platform/forms/DesignColour.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "support/Support.h"

namespace {

// The light palette's window, text and base are set here so the light cases do not rest on the
// application's default palette; the dark one comes from the support code.
TEST(DesignColour, KeptUnderALightPaletteThePalettesUnderADarkOne) {
  QPalette light = QApplication::palette();
  light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
  light.setColor(QPalette::WindowText, Qt::black);
  light.setColor(QPalette::Base, Qt::white);
  const QPalette dark = DarkPalette();
  // The palette is held by reference to the two palettes above, which outlive the cases array.
  struct Case {
    const char* what;
    forms::Long colour;
    QPalette::ColorRole part;
    const QPalette& palette;
    QColor expected;
  };
  // A colour with a zero high byte is a literal in blue-green-red order, so 0x00336699 gives red
  // 0x99, green 0x66, blue 0x33; one with the high bit set names a system colour and always takes
  // the palette's role for it, so COLOR_WINDOW gives Base even where the part is Window.
  const Case cases[] = {
      {"the form's grey, light", 0x00E0E0E0, QPalette::Window, light, QColor(0xE0, 0xE0, 0xE0)},
      {"a field's white, light", 0x00FFFFFF, QPalette::Base, light, Qt::white},
      {"blue-green-red order, light", 0x00336699, QPalette::Base, light, QColor(0x99, 0x66, 0x33)},
      {"the form's grey, dark: the window's", 0x00E0E0E0, QPalette::Window, dark, dark.color(QPalette::Window)},
      {"a field's white, dark: the base's", 0x00FFFFFF, QPalette::Base, dark, dark.color(QPalette::Base)},
      {"COLOR_WINDOW, light: the base's", static_cast<forms::Long>(0x80000005), QPalette::Window, light,
       light.color(QPalette::Base)},
      {"COLOR_WINDOW, dark: the base's", static_cast<forms::Long>(0x80000005), QPalette::Window, dark,
       dark.color(QPalette::Base)},
      {"COLOR_HIGHLIGHT", static_cast<forms::Long>(0x8000000D), QPalette::Base, dark, dark.color(QPalette::Highlight)},
      {"COLOR_WINDOWTEXT", static_cast<forms::Long>(0x80000008), QPalette::Base, light,
       light.color(QPalette::WindowText)},
      {"COLOR_INACTIVEBORDER, no role of its own: the part's", static_cast<forms::Long>(0x8000000B), QPalette::Window,
       light, light.color(QPalette::Window)},
  };
  // The part only decides the result for design colours under a dark palette and for a system
  // colour with no role of its own.
  for (const Case& c : cases) EXPECT_EQ(forms::DesignColour(c.colour, c.part, c.palette), c.expected) << c.what;
}

}  // namespace
