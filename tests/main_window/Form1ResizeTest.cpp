// The layout on resize, driven through the real window: a user's drag is a resize of
// the top-level widget, which the run time reports like any size change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "main_window/ControlLayout.h"
#include "support/Support.h"

namespace {

struct Pass {
  float width, height;
  bool operator==(const Pass&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Pass& p) { return os << p.width << "x" << p.height; }

ControlLayout LayoutOf(const Form1& w) {
  return {w.List1.Height(), w.List1.Left(), w.Text2.Width(), w.Text2.Height(), w.Text1.Width(), w.Label3.Left()};
}

struct DragCase {
  const char* label;
  QSize draggedTo;  // pixels, 15 twips each
  std::vector<Pass> passes;
  Pass final;
};
// Names the case in test listings, which would otherwise show its bytes.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.label; }

class LayoutOnResize : public testing::TestWithParam<DragCase> {};

// A size below the minimum is raised, width first, through nested Resize passes.
TEST_P(LayoutOnResize, RaisesTooSmallSizes) {
  const DragCase& c = GetParam();
  auto window = ShowMainWindow({"Alpha"});
  Form1& w = *window;
  std::vector<Pass> passes;
  w.form.Resize = [&] {
    passes.push_back({w.form.Width(), w.form.Height()});
    w.Form_Resize();
  };

  WindowOf(w.form)->resize(c.draggedTo);
  QApplication::processEvents();

  EXPECT_EQ(passes, c.passes);
  EXPECT_EQ((Pass{w.form.Width(), w.form.Height()}), c.final);
  EXPECT_EQ(LayoutOf(w), LayoutForSize(c.final.width, c.final.height, 2595, 945));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, LayoutOnResize,
    testing::Values(DragCase{"Larger", {800, 600}, {{12000, 9000}}, {12000, 9000}},
                    DragCase{"WidthTooSmall", {466, 400}, {{6990, 6000}, {7785, 6000}}, {7785, 6000}},
                    DragCase{"HeightTooSmall", {600, 333}, {{9000, 4995}, {9000, 5385}}, {9000, 5385}},
                    DragCase{"BothTooSmall", {400, 333}, {{6000, 4995}, {7785, 4995}, {7785, 5385}}, {7785, 5385}},
                    // Negative computed sizes come and go without harm.
                    DragCase{"Tiny", {20, 10}, {{300, 150}, {7785, 150}, {7785, 5385}}, {7785, 5385}}),
    [](const testing::TestParamInfo<DragCase>& param) { return param.param.label; });

TEST(LayoutOnResize, TheMinimumSizeIsLaidOutAndLeftAlone) {
  auto w = ShowMainWindow({"Alpha"});
  EXPECT_EQ(LayoutOf(*w), (ControlLayout{4605, 4990, 4840, 4565, 3745, 4990}));
  EXPECT_EQ(w->form.Width(), 7785);
  EXPECT_EQ(w->form.Height(), 5385);
}

TEST(LayoutOnResize, MaximisedAndRestoredWindowsAreLaidOutForTheirSize) {
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  top->showMaximized();
  QApplication::processEvents();
  ASSERT_EQ(w->form.WindowState(), forms::WindowState::Maximized);
  ASSERT_GT(w->form.Width(), 7785);
  EXPECT_EQ(LayoutOf(*w), LayoutForSize(w->form.Width(), w->form.Height(), 2595, 945));

  top->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(LayoutOf(*w), LayoutForSize(w->form.Width(), w->form.Height(), 2595, 945));
}

TEST(LayoutOnResize, AMinimisedWindowIsNeitherLaidOutNorResized) {
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  top->resize(700, 500);
  QApplication::processEvents();
  const ControlLayout before = LayoutOf(*w);
  int resizeCalls = 0;
  w->form.Resize = [&] {
    ++resizeCalls;
    w->Form_Resize();
  };

  top->showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(w->form.WindowState(), forms::WindowState::Minimized);
  EXPECT_EQ(top->size(), QSize(700, 500));
  EXPECT_EQ(LayoutOf(*w), before);

  top->showNormal();
  QApplication::processEvents();
  EXPECT_GT(resizeCalls, 0) << "the run time reports both changes of state";
  EXPECT_EQ(LayoutOf(*w), LayoutForSize(10500, 7500, 2595, 945));
}

}  // namespace
