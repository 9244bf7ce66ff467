// Text on the backgrounds the window shows under the desktop's palette: readable under a
// dark theme, untouched under a light one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "platform/desktop/Contrast.h"
#include "support/Support.h"

namespace {

forms::Rgb RgbOf(const QColor& c) { return c.rgb() & 0xFFFFFF; }

struct Text {
  const forms::Control& control;
  QPalette::ColorRole role;
};

std::vector<Text> TextsOf(const Form1& w) {
  return {
      {w.Text2, QPalette::Text},        {w.List1, QPalette::Text},        {w.Text1, QPalette::Text},
      {w.Label2, QPalette::WindowText}, {w.Label3, QPalette::WindowText},
  };
}

// What a text stands on as the window shows it: a box's own background, the form's face
// behind a label (its corner in `shot`, where no text reaches).
forms::Rgb BackgroundOf(const Text& t, const QImage& shot) {
  const QWidget* widget = WidgetOf(t.control);
  if (t.role == QPalette::Text) return RgbOf(widget->palette().color(QPalette::Base));
  return shot.pixel(widget->mapTo(widget->window(), QPoint(0, 0))) & 0xFFFFFF;
}

enum class Switched { BeforeTheWindow, WhileShown };

TEST(ReadableText, ADarkPaletteKeepsEveryTextReadable) {
  for (Switched when : {Switched::BeforeTheWindow, Switched::WhileShown}) {
    SCOPED_TRACE(when == Switched::WhileShown ? "switched while shown" : "dark from the start");
    std::unique_ptr<AppPalette> dark;
    if (when == Switched::BeforeTheWindow) dark = std::make_unique<AppPalette>(DarkPalette());
    auto w = ShowMainWindow({"Alpha", "Beta"});
    if (when == Switched::WhileShown) dark = std::make_unique<AppPalette>(DarkPalette());
    QApplication::processEvents();
    const QImage shot = WindowOf(w->form)->grab().toImage();
    for (const Text& t : TextsOf(*w)) {
      SCOPED_TRACE(t.control.Name());
      const QPalette& p = WidgetOf(t.control)->palette();
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        EXPECT_GE(forms::ContrastRatio(RgbOf(p.color(group, t.role)), BackgroundOf(t, shot)), forms::kReadableContrast);
        EXPECT_GE(forms::ContrastRatio(RgbOf(p.color(group, QPalette::HighlightedText)),
                                       RgbOf(p.color(group, QPalette::Highlight))),
                  forms::kReadableContrast);
      }
    }
  }
}

TEST(ReadableText, TheDefaultPaletteIsLeftAsItIs) {
  auto w = ShowMainWindow({"Alpha"});
  for (const Text& t : TextsOf(*w)) {
    SCOPED_TRACE(t.control.Name());
    const QWidget* widget = WidgetOf(t.control);
    const QPalette theme = QApplication::palette(widget);
    for (QPalette::ColorRole role : {t.role, QPalette::HighlightedText, QPalette::Highlight})
      EXPECT_EQ(widget->palette().color(role), theme.color(role)) << role;
  }
}

}  // namespace
