#pragma once
// Keeps a control's text readable on the background its design fixes, whatever palette
// the desktop brings: the theme's own text and selection colours where they stand out
// enough, black or white where they do not.

#include <QColor>
#include <QObject>
#include <QPalette>

class QWidget;

namespace forms {

class ReadableText : public QObject {
 public:
  // `background`: what the text stands on; `textRole`: what the widget writes with.
  // Lives as long as the widget and follows every later change of palette.
  static void Keep(QWidget* widget, QColor background, QPalette::ColorRole textRole);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReadableText(QWidget* widget, QColor background, QPalette::ColorRole textRole);
  void apply();

  QWidget* widget_;
  QColor background_;
  QPalette::ColorRole textRole_;
};

}  // namespace forms
