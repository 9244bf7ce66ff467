#pragma once
// Twips (1/1440 inch) against pixels at the screen's logical DPI.

#include "platform/forms/Types.h"

namespace forms {

// 15 at 96 DPI.
Single TwipsPerPixel();
// The nearest whole pixel.
int ToPixels(Single twips);
Single ToTwips(int pixels);

}  // namespace forms
