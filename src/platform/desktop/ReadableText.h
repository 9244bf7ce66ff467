#pragma once
// Keeps a control's colours in step with the desktop's palette: the background its owner
// chooses for that palette, and text readable on it, the theme's own text and selection
// colours where they stand out enough, black or white where they do not.

#include <QColor>
#include <QObject>
#include <QPalette>
#include <functional>

class QWidget;

namespace forms {

class ReadableText : public QObject {
 public:
  // What the text stands on under the theme's palette.
  using Background = std::function<QColor(const QPalette& theme)>;

  // Paints the background with `backgroundRole` (QPalette::NoRole: the widget paints none
  // and stands on its parent, which shows `background`); `textRole`: what the widget
  // writes with. Lives as long as the widget and follows every later change of palette.
  static void Keep(QWidget* widget, Background background, QPalette::ColorRole backgroundRole,
                   QPalette::ColorRole textRole);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ReadableText(QWidget* widget, Background background, QPalette::ColorRole backgroundRole,
               QPalette::ColorRole textRole);
  void apply();

  QWidget* widget_;
  Background background_;
  QPalette::ColorRole backgroundRole_;
  QPalette::ColorRole textRole_;
};

}  // namespace forms
