// The main window as it opens: what the load sequence leaves in each control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include "platform/widgets/LineEntry.h"
#include "support/Support.h"

namespace {

// More families than a 16-bit counter reaches, each name distinct.
std::vector<std::string> manyFamilies(int count) {
  // For 40000 this yields "Family 0" through "Family 39999"; the index in each name keeps every
  // name distinct, and reserving first avoids regrowing the vector while filling it.
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) names.push_back("Family " + std::to_string(i));
  return names;
}

// One load scenario: the label becomes the test's name, the families are what the fake font source
// reports, and countCaption is the exact text Label3 must show afterwards.
struct LoadCase {
  const char* label;
  std::vector<std::string> families;
  const char* countCaption;
};
// Names the case in test listings, which would otherwise show its bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.label; }

class LoadSequence : public testing::TestWithParam<LoadCase> {};

// The Unsorted case shows that the order is kept as given: Zeta, Alpha, Mu stay in that order
// rather than being sorted.
TEST_P(LoadSequence, FillsTheListInSourceOrderAndCountsIt) {
  const LoadCase& c = GetParam();
  auto window = ShowMainWindow(c.families);
  Form1& w = *window;

  ASSERT_EQ(w.List1.ListCount(), static_cast<int>(c.families.size()));
  for (std::size_t i = 0; i < c.families.size(); ++i) EXPECT_EQ(w.List1.List(static_cast<int>(i)), c.families[i]);
  EXPECT_EQ(w.List1.ListIndex(), -1) << "the loop selects no entry";
  // After loading, fontIndex equals the number of families (3 for Unsorted, 0 for Empty), not a
  // row; a later pick overwrites it with the picked row.
  EXPECT_EQ(w.fontIndex, static_cast<int>(c.families.size()));
  EXPECT_EQ(w.Label3.Caption(), c.countCaption);

  // The form's caption and the native window title must agree, both ending in the design font,
  // since nothing has been picked yet.
  EXPECT_EQ(w.form.Caption(), CaptionPrefix() + "宋体");
  EXPECT_EQ(WindowOf(w.form)->windowTitle().toStdString(), CaptionPrefix() + "宋体");
  EXPECT_EQ(w.Text1.Text(), "");
  EXPECT_EQ(w.Text2.Text(), kSampleText);
  EXPECT_EQ(w.Text2.FontName(), "宋体") << "the preview keeps its design font until a pick";
}

// The name generator returns each label as the test name, so labels must be unique and made only
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lists, LoadSequence,
    testing::Values(LoadCase{"Empty", {}, "字体列表（共有0种字体）"},
                    LoadCase{"Unsorted", {"Zeta", "Alpha", "Mu"}, "字体列表（共有3种字体）"},
                    // Names from outside are texts, never markup or format strings.
                    LoadCase{"OddNames", {"<b>Bold</b>", "%s%n", "", "  ", "字体 & Co."}, "字体列表（共有5种字体）"},
                    LoadCase{"PastSixteenBits", manyFamilies(40000), "字体列表（共有40000种字体）"}),
    [](const testing::TestParamInfo<LoadCase>& param) { return param.param.label; });

// The last of more than 32 767 entries is picked like any other.
TEST(LoadSequence, TheLastOfManyFamiliesCanBePicked) {
  // Row 39999 is the last of 40000, past the 32767 that a signed 16-bit index can hold.
  const std::vector<std::string> families = manyFamilies(40000);
  auto w = ShowMainWindow(families);
  auto* list = static_cast<QListView*>(WidgetOf(w->List1));
  // The hook forwards to the real handler, so the click on the row updates ListIndex, fontIndex
  // and the preview font.
  w->List1.Click = [&] { w->List1_Click(); };
  ClickRow(*list, 39999);
  EXPECT_EQ(w->List1.ListIndex(), 39999);
  EXPECT_EQ(w->fontIndex, 39999);
  EXPECT_EQ(w->Text2.FontName(), families.back());
}

TEST(LoadSequence, SampleTextIsTheDesignedOne) {
  // The length is checked in UTF-16 units: 105 in all, the ten digits first, and from unit 85 the
  // twenty-character poem that ends it (85 + 20 = 105).
  const std::u16string sample = QString::fromUtf8(kSampleText).toStdU16String();
  EXPECT_EQ(sample.size(), 105u);
  EXPECT_EQ(QString::fromStdU16String(sample.substr(0, 10)), "0123456789");
  EXPECT_EQ(QString::fromStdU16String(sample.substr(85)), "白日依山尽黄河入海流欲穷千里目更上一层楼");
}

// LoadSequence: runs before the first showing so no placeholder is ever seen.
TEST(LoadSequence, RunsBeforeFirstShowing) {
  FakeFonts fonts({"Alpha"});
  Form1 w;
  bool visibleDuringLoad = true;
  // visibleDuringLoad starts true, so a Load that never runs also fails the check; the real
  // Form_Load still runs inside the hook.
  w.form.Load = [&] {
    visibleDuringLoad = WindowOf(w.form)->isVisible();
    w.Form_Load();
  };
  w.form.Show();
  EXPECT_FALSE(visibleDuringLoad);
  const QWidget* top = WindowOf(w.form);
  // Each child control is checked against its design placeholder text, which would show if Load
  // had not replaced it.
  for (const forms::LineEntry* edit : top->findChildren<forms::LineEntry*>()) EXPECT_NE(edit->text(), "Text1");
  for (const QPlainTextEdit* box : top->findChildren<QPlainTextEdit*>()) EXPECT_NE(box->toPlainText(), "Text2");
  for (const QLabel* label : top->findChildren<QLabel*>()) EXPECT_NE(label->text(), "Label3");
}

TEST(LoadSequence, PromptAndTooltipAreTheDesignedTexts) {
  auto w = ShowMainWindow({"Alpha"});
  EXPECT_EQ(w->Label2.Caption(), "自定义字符");
  EXPECT_EQ(WidgetOf(w->List1)->toolTip(), "单击字体查看");
}

}  // namespace
