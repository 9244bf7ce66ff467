// The window's icon: one design at the sizes desktops ask for.

#include "platform/desktop/FormIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

// A picture of that exact size, not one scaled from another, and not empty.
void ExpectDrawnAt(const QIcon& icon, int size) {
  SCOPED_TRACE(size);
  EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
  const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(size, size));
  int opaque = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
  EXPECT_GT(opaque, size * size / 2);
}

TEST(FormIcon, TheWindowCarriesEverySize) {
  forms::Form form(BareDesign());
  const QIcon icon = WindowOf(form)->windowIcon();
  for (int size : {16, 32, 48, 64, 256}) ExpectDrawnAt(icon, size);
}

// At 16 x 16 the outline lies on whole pixels: fully opaque or fully clear, as a
// one-bit mask gives.
TEST(FormIcon, SmallestHasAOneBitMask) {
  const QImage image = forms::FormIcon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int alpha = qAlpha(image.pixel(x, y));
      EXPECT_TRUE(alpha == 0 || alpha == 255) << x << "," << y << " alpha " << alpha;
    }
}

}  // namespace
