#include "platform/desktop/ReadableText.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

#include "platform/desktop/Contrast.h"

namespace forms {
namespace {

QColor Readable(const QColor& background, const QColor& preferred, double minimum) {
  return QColor::fromRgb(ReadableOn(background.rgb() & 0xFFFFFF, preferred.rgb() & 0xFFFFFF, minimum));
}

}  // namespace

ReadableText::ReadableText(QWidget* widget, Background background, QPalette::ColorRole backgroundRole,
                           QPalette::ColorRole textRole)
    : QObject(widget),
      widget_(widget),
      background_(std::move(background)),
      backgroundRole_(backgroundRole),
      textRole_(textRole) {}

void ReadableText::Keep(QWidget* widget, Background background, QPalette::ColorRole backgroundRole,
                        QPalette::ColorRole textRole) {
  auto* keeper = new ReadableText(widget, std::move(background), backgroundRole, textRole);
  widget->installEventFilter(keeper);
  keeper->apply();
}

bool ReadableText::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) apply();
  return false;
}

void ReadableText::apply() {
  // The theme's wishes are what the widget would inherit: once a colour is set here it
  // is the widget's own, so its own palette no longer tells what the theme wants.
  const QPalette theme = widget_->parentWidget() ? widget_->parentWidget()->palette() : QApplication::palette(widget_);
  const QColor background = background_(theme);
  QPalette palette = widget_->palette();
  if (backgroundRole_ != QPalette::NoRole) palette.setColor(backgroundRole_, background);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, textRole_, Readable(background, theme.color(group, textRole_), kReadableContrast));
    palette.setColor(group, QPalette::HighlightedText,
                     Readable(theme.color(group, QPalette::Highlight), theme.color(group, QPalette::HighlightedText),
                              kSelectionContrast));
  }
  // Setting an equal palette would still mark its roles as set; and a set palette sends
  // PaletteChange back here.
  if (palette == widget_->palette()) return;
  widget_->setPalette(palette);
}

}  // namespace forms
