// Draws a text in a plain Qt text box and writes the box's pixels to a PNG file, either
// with the font path's answer for a family (built as oracle_preview) or with QFont(family)
// as any other Qt program on the full fontconfig configuration would (oracle_plain); with
// a STYLE, in that style of the family (QFontDatabase::font, as a font dialog asks).
//
// Usage: <program> OUT.png FAMILY|--design=NAME|--interface PIXELS TEXT [STYLE]
//        oracle_preview OUT.txt --list    (the family list, one a line)

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPlainTextEdit>
#include <QFile>
#include <cstdio>
#include <string_view>

#ifdef ORACLE_THROUGH_FONT_PATH
#include "platform/fonts/session/FontSession.h"
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ORACLE_THROUGH_FONT_PATH
  if (argc == 3 && std::string_view(argv[2]) == "--list") {
    fonts::FontSession fontSession;
    QGuiApplication app(argc, argv);
    fonts::FontSession::the().InstallForQt();
    QFile out(QString::fromUtf8(argv[1]));
    if (!out.open(QIODevice::WriteOnly)) return 1;
    for (const fonts::String& family : fonts::FontSession::the().InstalledFamilies().Strings())
      out.write((family + "\n").c_str());
    return 0;
  }
#endif
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: %s OUT.png FAMILY|--design=NAME|--interface PIXELS TEXT [STYLE]\n", argv[0]);
    return 2;
  }
#ifdef ORACLE_THROUGH_FONT_PATH
  fonts::FontSession fontSession;
#endif
  QApplication app(argc, argv);
#ifdef ORACLE_THROUGH_FONT_PATH
  fonts::FontSession::the().InstallForQt();
#endif
  const QString what = QString::fromUtf8(argv[2]);
  const QString text = QString::fromUtf8(argv[4]);
  const QString style = argc == 6 ? QString::fromUtf8(argv[5]) : QString();
  QPlainTextEdit box;
  box.setFrameShape(QFrame::NoFrame);
  box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box.setFixedSize(640, 200);
  box.setReadOnly(true);  // no caret, as the preview
  QPalette palette = box.palette();
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  box.setPalette(palette);
  QFont font = box.font();
  const QString design = QStringLiteral("--design=");
#ifdef ORACLE_THROUGH_FONT_PATH
  // As the preview does: the design font, or a pick, with the text covered first.
  fonts::FontSession::the().Cover(text);
  if (what.startsWith(design)) {
    font = fonts::FontSession::the().WithDesignFamily(font, what.mid(design.size()).toStdString());
  } else if (what != QLatin1String("--interface")) {
    font = fonts::FontSession::the().WithFamily(font, what.toStdString());
    if (!style.isEmpty()) font = fonts::FontSession::the().WithStyle(font, style.toStdString());
  }
#else
  if (what.startsWith(design)) {
    font = QFont(what.mid(design.size()));
  } else if (what != QLatin1String("--interface")) {
    font = style.isEmpty() ? QFont(what) : QFontDatabase::font(what, style, 12);
  }
#endif
  font.setPixelSize(QString::fromUtf8(argv[3]).toInt());
  box.setFont(font);
  box.setPlainText(text);
  box.show();
  QApplication::processEvents();
  const QImage image = box.grab().toImage();
  return image.save(QString::fromUtf8(argv[1]), "PNG") ? 0 : 1;
}
