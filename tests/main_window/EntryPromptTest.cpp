// The entry and its prompt at the design's height under each language's interface font:
// nothing of the typed text is cut, and the prompt reads on the entry's baseline.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "platform/forms/Twips.h"
#include "support/Support.h"

namespace {

// The first and last rows of `area` with ink on `background`: a pixel of text,
// antialiased edges included. {-1, -1} for none.
struct Rows {
  int top = -1, bottom = -1;
  bool operator==(const Rows&) const = default;
};

Rows InkRows(const QImage& image, const QRect& area, QRgb background) {
  Rows rows;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      const int difference = std::max({std::abs(qRed(p) - qRed(background)), std::abs(qGreen(p) - qGreen(background)),
                                       std::abs(qBlue(p) - qBlue(background))});
      if (difference < 48) continue;
      if (rows.top < 0) rows.top = y;
      rows.bottom = y;
      break;
    }
  return rows;
}

// `text` in `font` drawn with nothing to cut it, its baseline on row 100: the oracle for
// how far its ink reaches above and below the baseline.
Rows FreeInk(const QString& text, const QFont& font) {
  QImage image(600, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(10, 100), text);
  }
  return InkRows(image, image.rect(), qRgb(255, 255, 255));
}

// The window's pixels, the entry showing `text` without a caret or a selection.
QImage ShowInEntry(Form1& w, const std::string& text) {
  WidgetOf(w.List1)->setFocus();
  w.Text1.SetText(text);
  QApplication::processEvents();
  return WindowOf(w.form)->grab().toImage();
}

TEST(EntryPrompt, TextIsWholeAndThePromptSharesItsBaselineUnderEachLanguagesFont) {
  for (const char* locale : {"zh_CN", "en_US", "C"}) {
    SCOPED_TRACE(locale);
    const QLocale language{QString::fromLatin1(locale)};
    InterfaceLanguage texts(language);
    InterfaceFont font(language);
    auto w = ShowMainWindow({"Alpha"});
    QWidget* window = WindowOf(w->form);
    QWidget* entry = WidgetOf(w->Text1);
    const auto* prompt = static_cast<const QLabel*>(WidgetOf(w->Label2));
    EXPECT_EQ(QFontInfo(entry->font()).family(), font.family());

    // The design's places and heights stay.
    EXPECT_EQ(entry->geometry(), QRect(76, 2, 250, 18));
    EXPECT_EQ(w->Text1.Top(), 30);
    EXPECT_EQ(w->Text1.Height(), 270);
    EXPECT_EQ(w->Label2.Top(), 90);
    EXPECT_EQ(w->Label2.Height(), 225);
    EXPECT_TRUE(prompt->geometry().contains(QRect(8, 6, 63, 15)));

    // Descenders and all: "Ag" reaches as far up and down as when nothing cuts it, and
    // stays off the entry's frame.
    const QRect box(entry->mapTo(window, QPoint(0, 0)), entry->size());
    const QRgb base = entry->palette().color(QPalette::Base).rgb();
    const QRect typed = box.adjusted(3, 1, -3, -1);  // inside the frame, clear of its sides
    const Rows ag = InkRows(ShowInEntry(*w, "Ag"), typed, base);
    const Rows agFree = FreeInk(QStringLiteral("Ag"), entry->font());
    ASSERT_GE(ag.top, 0) << "no ink";
    EXPECT_EQ(ag.bottom - ag.top, agFree.bottom - agFree.top) << "rows " << ag.top << "-" << ag.bottom;
    EXPECT_GT(ag.top, box.top());
    EXPECT_LT(ag.bottom, box.bottom());

    // The prompt's own text typed into the entry: its ink sits on the same rows as the
    // prompt's, which is one baseline for both; and the prompt's ink is whole.
    const QString shown = prompt->text();
    const QImage both = ShowInEntry(*w, shown.toStdString());
    const QRect label(prompt->mapTo(window, QPoint(0, 0)), prompt->size());
    const Rows promptInk = InkRows(both, label, both.pixel(label.topLeft()));
    const Rows typedInk = InkRows(both, typed, base);
    const Rows promptFree = FreeInk(shown, prompt->font());
    ASSERT_GE(promptInk.top, 0) << "no ink";
    EXPECT_EQ(promptInk, typedInk) << "prompt rows " << promptInk.top << "-" << promptInk.bottom << ", entry rows "
                                   << typedInk.top << "-" << typedInk.bottom;
    EXPECT_EQ(promptInk.bottom - promptInk.top, promptFree.bottom - promptFree.top);
    EXPECT_GT(promptInk.top, label.top());
    EXPECT_LT(promptInk.bottom, label.bottom());
  }
}

}  // namespace
