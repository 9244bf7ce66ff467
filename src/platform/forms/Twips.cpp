/*
 * Converts between twips and pixels through the primary screen's logical DPI, and uses 96 when
 * there is no screen or it reports none.
 */
#include "platform/forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace forms {

Single TwipsPerPixel() {
  QScreen* screen = QGuiApplication::primaryScreen();
  qreal dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  if (dpi <= 0) dpi = 96.0;
  return static_cast<Single>(1440.0 / dpi);
}

int ToPixels(Single twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }

Single ToTwips(int pixels) { return static_cast<Single>(pixels) * TwipsPerPixel(); }

}  // namespace forms
