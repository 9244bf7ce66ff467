#include "platform/forms/FormIcon.h"

#include <QImage>
#include <QPixmap>

namespace forms {

// 16 x 16, 24-bit colour with a one-bit mask: a page with a large "A" and a stroke of a
// brush, for a font viewer. '.' is transparent.
QIcon FormIcon() {
  static const char* const rows[16] = {
      "................", ".wwwwwwwwwwww...", ".wbbbbbbbbbbwk..", ".wb....rr..bwk..",
      ".wb...rrrr.bwk..", ".wb...r..r.bwk..", ".wb..rr..rrbwk..", ".wb..rrrrrrbwk..",
      ".wb.rr....rrwk..", ".wb.r......rwk..", ".wbbbbbbbbbbwk..", ".wb.kkkkkk.bwk..",
      ".wb........bwk..", ".wbbbbbbbbbbwk..", ".wwwwwwwwwwwwk..", "..kkkkkkkkkkkk..",
  };
  QImage image(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      QRgb colour = 0;
      switch (rows[y][x]) {
        case 'w': colour = qRgb(0xFF, 0xFF, 0xFF); break;
        case 'b': colour = qRgb(0x6C, 0x6C, 0x6C); break;
        case 'k': colour = qRgb(0x30, 0x30, 0x30); break;
        case 'r': colour = qRgb(0xB0, 0x20, 0x20); break;
        default: colour = qRgba(0, 0, 0, 0); break;
      }
      image.setPixel(x, y, colour);
    }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace forms
