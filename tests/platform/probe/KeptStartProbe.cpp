// A start of the font path as the program makes it, kept start included, and nothing
// else: the tests run it in surroundings of their own (cache folder, fontconfig file) and
// look at what it prints and what it keeps. It prints the count of the list and the count
// of grey pixels in a line of text in the interface's font (none when the rules turn
// antialiasing off), then picks the first family and draws with it. Given a text, it
// covers it before its first paint, as the design's text is, and prints the missing
// glyphs and grey pixels of it in the interface's font; last, the font files it maps.
// With `--pick-at-once FAMILY TEXT` it picks FAMILY before its first paint, as a click the
// moment the window appears does, and prints the fontconfig caches mapped by then and the
// family of each run of TEXT drawn in the pick.

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "platform/fonts/session/FontSession.h"

namespace {

int greyPixels(const QFont& font, const QString& text = QStringLiteral("AbcXyz0")) {
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    // Turned, so that the edges of the fixture's box glyphs cross pixels.
    painter.rotate(3);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 30), text);
  }
  int grey = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      grey += pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255);
    }
  return grey;
}

int missingGlyphs(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int missing = 0;
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 glyph : run.glyphIndexes()) missing += glyph == 0;
  return missing;
}

// The font files this process maps (FreeType maps those it opens).
std::set<std::string> mappedFontFiles() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path == std::string::npos) continue;
    const std::string file = line.substr(path);
    for (const char* end : {".ttf", ".otf", ".ttc"})
      if (file.ends_with(end)) files.insert(file);
  }
  return files;
}

// The fontconfig caches this process maps.
std::size_t mappedCaches() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> caches;
  for (std::string line; std::getline(maps, line);)
    if (const auto path = line.find('/'); path != std::string::npos && line.find(".cache-", path) != std::string::npos)
      caches.insert(line.substr(path));
  return caches.size();
}

// Each run of `text` in `font`: the family of the face that draws it and its glyphs.
std::string runs(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  std::set<std::string> each;  // Qt gives them in no set order
  for (const QGlyphRun& run : layout.glyphRuns())
    each.insert(run.rawFont().familyName().toStdString() + "x" + std::to_string(run.glyphIndexes().size()) + "|");
  std::string out;
  for (const std::string& run : each) out += run;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  fonts::FontSession fontSession(fonts::KeptStartUse::Use);
  QApplication app(argc, argv);
  fonts::FontSession::the().InstallForQt();
  const std::vector<std::string> families = fonts::FontSession::the().InstalledFamilies().Strings();
  QFont font = QApplication::font();
  font.setPixelSize(24);
  const bool atOnce = argc > 3 && std::string(argv[1]) == "--pick-at-once";
  const QString text = argc > 1 ? QString::fromUtf8(argv[atOnce ? 3 : 1]) : QString();
  if (!text.isEmpty()) fonts::FontSession::the().Cover(text);
  if (atOnce) {
    const QFont picked = fonts::FontSession::the().WithFamily(font, argv[2]);
    std::printf("caches %zu runs %s\n", mappedCaches(), runs(picked, text).c_str());
  }
  const int grey = greyPixels(font);
  const int textGrey = text.isEmpty() ? 0 : greyPixels(font, text);
  fonts::FontSession::the().AfterFirstPaint();
  std::printf("families %zu grey %d\n", families.size(), grey);
  if (!text.isEmpty()) std::printf("text missing %d grey %d\n", missingGlyphs(font, text), textGrey);
  if (!families.empty()) greyPixels(fonts::FontSession::the().WithFamily(font, families.front()));
  for (const std::string& file : mappedFontFiles()) std::printf("mapped %s\n", file.c_str());
  return 0;
}
