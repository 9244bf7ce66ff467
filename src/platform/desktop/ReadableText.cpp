#include "platform/desktop/ReadableText.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/desktop/Contrast.h"

namespace forms {
namespace {

QColor Readable(const QColor& background, const QColor& preferred, double minimum) {
  return QColor::fromRgb(ReadableOn(background.rgb() & 0xFFFFFF, preferred.rgb() & 0xFFFFFF, minimum));
}

}  // namespace

ReadableText::ReadableText(QWidget* widget, QColor background, QPalette::ColorRole textRole)
    : QObject(widget), widget_(widget), background_(background), textRole_(textRole) {}

void ReadableText::Keep(QWidget* widget, QColor background, QPalette::ColorRole textRole) {
  auto* keeper = new ReadableText(widget, background, textRole);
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
  QPalette palette = widget_->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, textRole_, Readable(background_, theme.color(group, textRole_), kReadableContrast));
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
