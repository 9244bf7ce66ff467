// The whole window follows the desktop's palette: the design's own colours under a light
// one, dark throughout under a dark one (never a light window among dark scroll bars and
// menus), with every text readable on what it stands on.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <map>

#include "platform/desktop/Contrast.h"
#include "platform/forms/FormImpl.h"
#include "support/Support.h"

namespace {

forms::Rgb RgbOf(QRgb c) { return c & 0xFFFFFF; }

// The colour most pixels of `area` have: the background, whatever text is on it.
forms::Rgb Mode(const QImage& shot, const QRect& area) {
  std::map<forms::Rgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[RgbOf(shot.pixel(x, y))];
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// The strongest contrast any pixel of `area` makes with `background`: its text's core.
double StrongestContrast(const QImage& shot, const QRect& area, forms::Rgb background) {
  double strongest = 1;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      strongest = std::max(strongest, forms::ContrastRatio(RgbOf(shot.pixel(x, y)), background));
  return strongest;
}

QRect InWindow(const QWidget* widget, const QRect& rect) {
  return rect.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

struct Part {
  const char* name;
  QRect area;               // window pixels
  forms::Rgb design;        // what the design paints there, under a light palette
  const QWidget* writer;    // whose text stands on it; nullptr: the caption's own
  QPalette::ColorRole pen;  // what that text is written with
};

std::vector<Part> PartsOf(Form1& w) {
  forms::FormImpl& form = w.form.impl();
  const QWidget* preview = WidgetOf(w.Text2);
  const QWidget* entry = WidgetOf(w.Text1);
  const auto* list = static_cast<QAbstractScrollArea*>(WidgetOf(w.List1));
  const auto* previewBox = static_cast<const QAbstractScrollArea*>(preview);
  const QRect client = form.clientRect();
  // The client area's face: the strip below the preview, and the labels' text on it.
  const QRect strip(client.left(), InWindow(preview, preview->rect()).bottom() + 1, client.width(),
                    client.bottom() - InWindow(preview, preview->rect()).bottom());
  const QRect bar(form.borderPx(), form.borderPx(), client.width(), form.topPx() - form.borderPx() - 1);
  return {
      {"client", strip, 0xE0E0E0, WidgetOf(w.Label3), QPalette::WindowText},
      {"caption bar", bar, 0xC8C8C8, nullptr, QPalette::NoRole},
      {"list", InWindow(list->viewport(), list->viewport()->rect()), 0xE0E0E0, list, QPalette::Text},
      {"preview", InWindow(previewBox->viewport(), previewBox->viewport()->rect()), 0xE0E0E0, preview, QPalette::Text},
      {"entry", InWindow(entry, entry->rect().adjusted(2, 2, -2, -2)), 0xFFFFFF, entry, QPalette::Text},
  };
}

enum class Theme { Light, Dark };

void ExpectFollows(Form1& w, Theme theme) {
  QApplication::processEvents();
  QWidget* window = WindowOf(w.form);
  const QImage shot = window->grab().toImage();
  const QPalette palette = QApplication::palette();
  for (const Part& part : PartsOf(w)) {
    SCOPED_TRACE(part.name);
    const forms::Rgb face = Mode(shot, part.area);
    if (theme == Theme::Light) {
      EXPECT_EQ(face, part.design) << std::hex << face;
    } else {
      EXPECT_LT(forms::RelativeLuminance(face), 0.1) << std::hex << face;
    }
    if (part.writer) {
      EXPECT_GE(forms::ContrastRatio(RgbOf(part.writer->palette().color(part.pen).rgb()), face),
                forms::kReadableContrast);
    }
  }
  if (theme == Theme::Dark) {
    EXPECT_EQ(Mode(shot, PartsOf(w).front().area), RgbOf(palette.color(QPalette::Window).rgb()))
        << "the form's face is the palette's";
  }

  // What is drawn, not only what is meant: the caption, the labels' text and the caption
  // buttons' icons stand out from what they are drawn on.
  const Part bar = PartsOf(w)[1];
  const forms::Rgb barFace = Mode(shot, bar.area);
  const QRect caption(bar.area.left() + 22, bar.area.top(), 120, bar.area.height());
  EXPECT_GE(StrongestContrast(shot, caption, barFace), forms::kReadableContrast) << "caption";
  for (const char* name : {"minimizeButton", "maximizeButton", "closeButton"}) {
    const auto* button = window->findChild<QToolButton*>(QLatin1String(name));
    ASSERT_TRUE(button);
    EXPECT_GE(StrongestContrast(shot, InWindow(button, button->rect()), barFace), forms::kSelectionContrast) << name;
  }
  const forms::Rgb clientFace = Mode(shot, PartsOf(w).front().area);
  for (const forms::Control* label : {&w.Label2, &w.Label3}) {
    const QWidget* widget = WidgetOf(*label);
    EXPECT_GE(StrongestContrast(shot, InWindow(widget, widget->rect()), clientFace), forms::kReadableContrast)
        << label->Name();
  }
}

TEST(WindowScheme, TheWholeWindowFollowsALightOrADarkPalette) {
  enum class Switched { BeforeTheWindow, WhileShown };
  for (Switched when : {Switched::BeforeTheWindow, Switched::WhileShown}) {
    SCOPED_TRACE(when == Switched::WhileShown ? "switched while shown" : "dark from the start");
    std::unique_ptr<AppPalette> dark;
    if (when == Switched::BeforeTheWindow) dark = std::make_unique<AppPalette>(DarkPalette());
    auto w = ShowMainWindow({"Alpha", "Beta"});
    if (when == Switched::WhileShown) {
      {
        SCOPED_TRACE("light");
        ExpectFollows(*w, Theme::Light);
      }
      dark = std::make_unique<AppPalette>(DarkPalette());
    }
    {
      SCOPED_TRACE("dark");
      ExpectFollows(*w, Theme::Dark);
    }
    dark.reset();
    SCOPED_TRACE("light again");
    ExpectFollows(*w, Theme::Light);
  }
}

}  // namespace
