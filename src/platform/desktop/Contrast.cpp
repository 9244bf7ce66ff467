/*
 * Computes WCAG luminance and contrast from 0xRRGGBB values and uses them to pick a scheme and a
 * readable text colour.
 */
#include "platform/desktop/Contrast.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

// Turns one 0–255 channel into linear light on the sRGB curve: 0 gives 0 and 255 gives 1, and the
// curve is a straight line below the 0.03928 knee.
double Linear(std::uint32_t channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF;

}  // namespace

double RelativeLuminance(Rgb colour) {
  return 0.2126 * Linear((colour >> 16) & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
         0.0722 * Linear(colour & 0xFF);
}

double ContrastRatio(Rgb a, Rgb b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Scheme SchemeOf(Rgb window, Rgb windowText) {
  // Equal luminance counts as Light.
  return RelativeLuminance(windowText) > RelativeLuminance(window) ? Scheme::Dark : Scheme::Light;
}

Rgb ReadableOn(Rgb background, Rgb preferred, double minimum) {
  if (ContrastRatio(background, preferred) >= minimum) return preferred;
  // On a tie, black wins.
  return ContrastRatio(background, kBlack) >= ContrastRatio(background, kWhite) ? kBlack : kWhite;
}

}  // namespace forms
