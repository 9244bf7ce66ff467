// The count above the list stays whole at every count, filtered or not, in each language:
// centred where the design centres it, and clear of the other controls and the edges.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "platform/forms/Twips.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/Support.h"

namespace {

enum class Filter { Off, On };

std::vector<std::string> Families(int count) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("Family " + std::to_string(i));
  return names;
}

// The label holds its whole text, centred on the design's centre, inside the client area
// and over no other control.
void ExpectWhole(Form1& w) {
  const auto* label = static_cast<const QLabel*>(WidgetOf(w.Label3));
  const QRect placed = label->geometry();
  const QFontMetrics metrics(label->font());
  SCOPED_TRACE(label->text().toStdString());
  EXPECT_LE(metrics.horizontalAdvance(label->text()), placed.width());
  EXPECT_LE(metrics.boundingRect(label->text()).height(), placed.height());
  EXPECT_EQ(label->contentsMargins(), QMargins()) << "the text starts at the label's top";

  const int designLeft = forms::ToPixels(w.Label3.Left()), designWidth = forms::ToPixels(w.Label3.Width());
  EXPECT_EQ(designLeft, WidgetOf(w.List1)->x()) << "the label follows the list";
  EXPECT_LE(std::abs((2 * placed.x() + placed.width()) - (2 * designLeft + designWidth)), 1) << "centred";
  EXPECT_GE(placed.width(), designWidth);

  const QWidget* client = label->parentWidget();
  EXPECT_TRUE(client->rect().contains(placed)) << "inside the client area, below the caption bar";
  const forms::Control* others[] = {&w.Text1, &w.Text2, &w.List1, &w.Label2};
  for (const forms::Control* other : others) {
    EXPECT_FALSE(placed.intersects(WidgetOf(*other)->geometry())) << "over " << other->Name();
  }
}

TEST(CountLabel, StaysWholeAtEveryCountFilteredOrNotInEachLanguage) {
  const int counts[] = {1, 2, 9, 10, 99, 100, 999, 1000, 9999, 10000, 99999, 100000};
  for (const char* locale : {"zh_CN", "en_US", "C"}) {
    SCOPED_TRACE(locale);
    const QLocale language{QString::fromLatin1(locale)};
    InterfaceLanguage texts(language);
    InterfaceFont font(language);
    for (int count : counts) {
      SCOPED_TRACE(count);
      const std::vector<std::string> families = Families(count);
      auto w = ShowMainWindow(families);
      FakeFonts screen(families);  // the count reads the screen's list
      for (Filter filter : {Filter::Off, Filter::On}) {
        SCOPED_TRACE(filter == Filter::On ? "filtered" : "all shown");
        // The widest filtered count: all but one shown.
        std::vector<char> keep(families.size(), 1);
        keep.front() = filter == Filter::On ? 0 : 1;
        static_cast<forms::ListWidget*>(WidgetOf(w->List1))->filter(&keep);
        w->List1_ShownChange();
        ASSERT_EQ(w->List1.ListCount(), filter == Filter::On ? count - 1 : count);
        ExpectWhole(*w);
        // Wider, the list and the entry move and stretch: the room stays.
        w->form.SetWidth(12000);
        ExpectWhole(*w);
        w->form.SetWidth(7785);
      }
    }
  }
}

}  // namespace
