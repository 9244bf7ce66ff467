/*
 * Turns a shown form into an image at one pixel per logical pixel and reads its pixels in the
 * COLORREF byte order. It checks each ring, side by side, against expected colours, and builds the
 * call names one paint should log, in order.
 */
#include "frame/FrameFixtures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>

#include "support/Support.h"

QImage Grab(forms::Form& form) {
  QWidget* window = WindowOf(form);
  QImage image = window->grab().toImage();
  // At a device pixel ratio above 1 a logical pixel is a block of device pixels.
  if (image.size() != window->size())
    image = image.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return image;
}

std::vector<std::string> PaintCalls(int rings) {
  std::vector<std::string> names{"GetWindowDC", "GetWindowRect"};
  // Three calls per ring, so 4 rings give 2 + 12 + 1 = 15 names.
  for (int k = 0; k < rings; ++k) names.insert(names.end(), {"CreateSolidBrush", "FrameRect", "DeleteObject"});
  names.push_back("ReleaseDC");
  return names;
}

std::uint32_t ColourAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  // Red goes in the low byte and blue in bits 16 to 23, the reverse of QColor's rgb().
  return static_cast<std::uint32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void ExpectRings(const QImage& image, std::span<const std::uint32_t> colours) {
  const int w = image.width(), h = image.height();
  struct Side {
    const char* name;
    std::function<QPoint(int k, int i)> at;  // the i-th pixel of ring k's side
    std::function<int(int k)> length;
  };
  // Ring k's sides start k in and run the full length minus 2k, so corners belong to two sides; at
  // 200 x 100, ring 1's left side is x = 1, y = 1 to 98.
  const Side sides[] = {
      {"left", [](int k, int i) { return QPoint(k, k + i); }, [h](int k) { return h - 2 * k; }},
      {"right", [w](int k, int i) { return QPoint(w - 1 - k, k + i); }, [h](int k) { return h - 2 * k; }},
      {"top", [](int k, int i) { return QPoint(k + i, k); }, [w](int k) { return w - 2 * k; }},
      {"bottom", [h](int k, int i) { return QPoint(k + i, h - 1 - k); }, [w](int k) { return w - 2 * k; }},
  };
  for (int k = 0; k < static_cast<int>(colours.size()); ++k) {
    for (const Side& side : sides) {
      for (int i = 0; i < side.length(k); ++i) {
        const QPoint p = side.at(k, i);
        const std::uint32_t got = ColourAt(image, p.x(), p.y());
        if (got != colours[k]) {
          ADD_FAILURE() << "ring " << k << ", " << side.name << " side, pixel (" << p.x() << ", " << p.y() << "): 0x"
                        << std::hex << got << " instead of 0x" << colours[k];
          // Stops at a side's first bad pixel, so one wrong side gives one failure rather than
          // hundreds.
          break;
        }
      }
    }
  }
}
