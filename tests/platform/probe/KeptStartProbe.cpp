// A start of the font path as the program makes it, kept start included, and nothing
// else: the tests run it in surroundings of their own (cache folder, fontconfig file) and
// look at what it prints and what it keeps. It prints the count of the list and the count
// of grey pixels in a line of text in the interface's font (none when the rules turn
// antialiasing off), then picks the first family and draws with it.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "platform/fonts/FontPath.h"

namespace {

int greyPixels(const QFont& font) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    // Turned, so that the edges of the fixture's box glyphs cross pixels.
    painter.rotate(3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 30), QStringLiteral("AbcXyz0"));
  }
  int grey = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      grey += pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255);
    }
  return grey;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fonts::Prepare(fonts::KeptStart::Use);
  QApplication app(argc, argv);
  fonts::InstallForQt();
  const std::vector<std::string> families = fonts::InstalledFamilies();
  QFont font = QApplication::font();
  font.setPixelSize(24);
  const int grey = greyPixels(font);
  fonts::AfterFirstPaint();
  std::printf("families %zu grey %d\n", families.size(), grey);
  if (!families.empty()) greyPixels(fonts::WithFamily(font, families.front()));
  return 0;
}
