#pragma once
// Contrast between two colours as WCAG measures it, and the choice of a text colour
// that stays readable on a given background. Plain values, no toolkit.

#include <cstdint>

namespace forms {

// An opaque colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// WCAG's relative luminance, 0 for black to 1 for white.
double RelativeLuminance(Rgb colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(Rgb a, Rgb b);

// WCAG's threshold for body text.
inline constexpr double kReadableContrast = 4.5;
// WCAG's threshold for large text and for the parts of a control. The selections of
// common light themes (white on a mid blue, about 3.7:1) meet it but not the one above:
// held to this one, they keep their look.
inline constexpr double kSelectionContrast = 3.0;

// Whether a palette draws light on dark: its text lighter than the window it stands on,
// as Qt's own themes tell a dark scheme.
enum class Scheme { Light, Dark };
Scheme SchemeOf(Rgb window, Rgb windowText);

// `preferred` when it has at least `minimum` contrast against `background`; otherwise
// black or white, whichever stands out more from it.
Rgb ReadableOn(Rgb background, Rgb preferred, double minimum = kReadableContrast);

}  // namespace forms
