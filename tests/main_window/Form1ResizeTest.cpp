// The layout on resize, driven through the real window: a user's drag is a resize of
// the top-level widget, which the run time reports like any size change. The window's
// least size is the design's: a drag stops there while the button is held, and a size a
// window manager imposes below it is raised back by the resize handler.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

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

// A size below the minimum, imposed past the window's size hints (as a window manager
// that ignores them, or `xdotool windowsize`, does), is raised, width first, through
// nested Resize passes; each size the handler sets is held to the minimum as it is set,
// so raising the width raises a height below it as well.
TEST_P(LayoutOnResize, RaisesTooSmallSizes) {
  const DragCase& c = GetParam();
  auto window = ShowMainWindow({"Alpha"});
  Form1& w = *window;
  std::vector<Pass> passes;
  w.form.Resize = [&] {
    passes.push_back({w.form.Width(), w.form.Height()});
    w.Form_Resize();
  };

  // The native window's own resize: a widget's resize would be held to its minimum.
  WindowOf(w.form)->windowHandle()->resize(c.draggedTo);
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
                    DragCase{"BothTooSmall", {400, 333}, {{6000, 4995}, {7785, 5385}}, {7785, 5385}},
                    // Negative computed sizes come and go without harm.
                    DragCase{"Tiny", {20, 10}, {{300, 150}, {7785, 5385}}, {7785, 5385}}),
    [](const testing::TestParamInfo<DragCase>& param) { return param.param.label; });

TEST(LayoutOnResize, TheMinimumSizeIsLaidOutAndLeftAlone) {
  auto w = ShowMainWindow({"Alpha"});
  EXPECT_EQ(LayoutOf(*w), (ControlLayout{4605, 4990, 4840, 4565, 3745, 4990}));
  EXPECT_EQ(w->form.Width(), 7785);
  EXPECT_EQ(w->form.Height(), 5385);
}

// The border dragged inwards far past the design's size, by the run time's own drag (the
// offscreen platform, like a bare X server, resizes nothing for us): while the button is
// still held the window is at its least size, the edges not dragged where they were, and
// no Resize pass has seen it any smaller.
TEST(LayoutOnResize, ADragStopsAtTheDesignSizeWhileTheButtonIsHeld) {
  struct Case {
    const char* edge;
    QPoint grip;  // where the button goes down, from the window's top-left (700 x 500)
    QPoint drag;
    QSize held;          // while the button is held
    Qt::Edges anchored;  // the edges that must not move
  };
  // QTest takes the point (0, 0) for "the middle": the grips keep clear of it.
  const Case cases[] = {
      {"right", {699, 250}, {-300, 0}, {519, 500}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge},
      {"left", {1, 250}, {300, 0}, {519, 500}, Qt::RightEdge | Qt::TopEdge | Qt::BottomEdge},
      {"bottom", {350, 499}, {0, -250}, {700, 359}, Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge},
      {"top", {350, 1}, {0, 250}, {700, 359}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge},
      {"top-left corner", {1, 1}, {400, 400}, {519, 359}, Qt::RightEdge | Qt::BottomEdge},
      {"bottom-right corner", {699, 499}, {-400, -400}, {519, 359}, Qt::LeftEdge | Qt::TopEdge},
  };
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  ASSERT_EQ(top->size(), QSize(519, 359)) << "as first shown: the design's outer size, its least";
  std::vector<Pass> passes;
  w->form.Resize = [&] {
    passes.push_back({w->form.Width(), w->form.Height()});
    w->Form_Resize();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    top->setGeometry(QRect(QPoint(300, 200), QSize(700, 500)));
    QApplication::processEvents();
    passes.clear();
    const QRect before = top->geometry();

    QTest::mousePress(top, Qt::LeftButton, {}, c.grip);
    QTest::mouseMove(top, c.grip + c.drag);
    const QRect held = top->geometry();
    QTest::mouseRelease(top, Qt::LeftButton, {}, c.grip + c.drag);

    EXPECT_EQ(held.size(), c.held);
    const std::pair<Qt::Edge, int (QRect::*)() const> sides[] = {{Qt::LeftEdge, &QRect::left},
                                                                 {Qt::RightEdge, &QRect::right},
                                                                 {Qt::TopEdge, &QRect::top},
                                                                 {Qt::BottomEdge, &QRect::bottom}};
    for (const auto& [edge, side] : sides) {
      if (c.anchored & edge) {
        EXPECT_EQ((held.*side)(), (before.*side)()) << "edge " << edge;
      }
    }
    EXPECT_FALSE(passes.empty());
    for (const Pass& p : passes) EXPECT_TRUE(p.width >= 7785 && p.height >= 5385) << "a pass at " << p;
    EXPECT_EQ(top->geometry(), held) << "the release leaves the window as the drag did";
  }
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
