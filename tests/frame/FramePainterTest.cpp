/*
 * Drives the frame painter through real windows and the call log. Rings are checked on the grabbed
 * image after each change to a window, and the GetWindowRect and FrameRect arguments are checked
 * against where the window sits. The calls of a single paint are compared whole, handles and
 * results included, and no brush or context may stay live afterwards.
 */
#include "frame/FramePainter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <functional>

#include "frame/FrameFixtures.h"
#include "frame/Module1.h"
#include "platform/win32/CallLog.h"
#include "platform/win32/Gdi.h"
#include "support/Support.h"

namespace {

// The painter runs after the window's own painting, which covers the border again on
// every paint, so the rings must come back after whatever happens to the window.
TEST(FramePainter, MainWindowKeepsFourRingsOnAllFourSides) {
  auto window = ShowMainWindow({"Alpha", "Beta"});
  forms::Form& form = window->form;
  QWidget* top = WindowOf(form);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"as first shown", [] {}},
      {"widened", [&] { form.SetWidth(form.Width() + 1500); }},
      {"dragged below its minimum size", [&] { top->resize(300, 200); }},
      {"maximised", [&] { top->showMaximized(); }},
      {"restored", [&] { top->showNormal(); }},
      {"repainted after its caption changed", [&] { form.SetCaption("another caption"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Lets the resize, state change or caption repaint reach the window before it is grabbed.
    QApplication::processEvents();
    ExpectRings(Grab(form), kSizableRings);
    // Counted after every step, so a leak shows at the step that made it.
    EXPECT_EQ(win32::LiveBrushes(), 0);
    EXPECT_EQ(win32::LiveDeviceContexts(), 0);
  }
}

TEST(FramePainter, RingsFollowTheWindowsSizeWhereverItSits) {
  struct Case {
    QPoint place;
    win32::RECT screenRect;
  };
  // The second place lies above and left of the screen's origin, so negative coordinates must
  // reach GetWindowRect unchanged; both rectangles are 200 wide and 100 high.
  const Case cases[] = {
      {{300, 200}, {300, 200, 500, 300}},
      {{-250, -80}, {-250, -80, -50, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.place.x() << ", " << c.place.y());
    auto form = BareForm(Showing::Shown);
    Module1::HookFrame(*form);
    WindowOf(*form)->move(c.place);
    QApplication::processEvents();
    EXPECT_EQ(WindowOf(*form)->geometry().topLeft(), c.place);
    // When the move did not take, the checks below would only repeat that failure.
    if (WindowOf(*form)->geometry().topLeft() != c.place) continue;

    // Opened before the grab, whose paint makes the calls it records.
    win32::CallLog log;
    const QImage image = Grab(*form);
    ExpectRings(image, kSizableRings);
    std::vector<win32::LoggedCall> rectangles, frames;
    for (const win32::LoggedCall& call : log.Calls()) {
      if (call.name == "GetWindowRect") rectangles.push_back(call);
      // Only the first four FrameRect calls are kept, the rings of the first paint in the log.
      if (call.name == "FrameRect" && frames.size() < 4) frames.push_back(call);
    }
    EXPECT_FALSE(rectangles.empty());
    EXPECT_EQ(frames.size(), 4u);
    if (rectangles.empty() || frames.size() != 4) continue;
    const win32::RECT& r = c.screenRect;
    EXPECT_EQ(rectangles.front().arguments, (std::vector<win32::LONG>{form->hWnd(), r.left, r.top, r.right, r.bottom}));
    // FrameRect's arguments without the context first and the brush last: ring k lies k in from
    // each edge in window units, never at screen coordinates.
    for (win32::LONG k = 0; k < 4; ++k)
      EXPECT_EQ(std::vector<win32::LONG>(frames[k].arguments.begin() + 1, frames[k].arguments.end() - 1),
                (std::vector<win32::LONG>{k, k, 200 - k, 100 - k}))
          << "ring " << k;
  }
}

// One context, one rectangle query, a brush made and freed around each ring, and the
// context given back: exactly these calls, with each handle used where it belongs.
TEST(FramePainter, OneRepaintMakesTheseCallsInThisOrder) {
  struct Case {
    const char* what;
    void (*paint)(win32::HWND);
    std::vector<std::uint32_t> colours;
  };
  const Case cases[] = {
      {"sizable", &Module1::PaintSizableFrame, {std::begin(kSizableRings), std::end(kSizableRings)}},
      {"fixed", &Module1::PaintFixedFrame, {std::begin(kFixedRings), std::end(kFixedRings)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = BareForm(Showing::Hidden);
    WindowOf(*form)->move(300, 200);
    const win32::HWND h = form->hWnd();

    win32::CallLog log;
    c.paint(h);

    const auto& calls = log.Calls();
    const std::size_t n = c.colours.size();
    // Two calls before the rings, three per ring, and ReleaseDC after: 15 for the sizable frame's
    // four rings, 12 for the fixed frame's three.
    EXPECT_EQ(calls.size(), 3 + 3 * n) << testing::PrintToString(calls);
    if (calls.size() != 3 + 3 * n) continue;
    // Handles cannot be known beforehand, so the context and each brush are taken from the log's
    // results, and then required at every later use.
    const win32::HDC dc = calls[0].result;
    EXPECT_NE(dc, 0);
    std::vector<win32::LoggedCall> expected{{"GetWindowDC", {h}, dc}, {"GetWindowRect", {h, 300, 200, 500, 300}, 1}};
    for (std::size_t k = 0; k < n; ++k) {
      // Call 2 + 3k is ring k's CreateSolidBrush: GetWindowDC and GetWindowRect come first, then
      // three calls for each earlier ring.
      const win32::HBRUSH brush = calls[2 + 3 * k].result;
      const auto in = static_cast<win32::LONG>(k);
      expected.push_back({"CreateSolidBrush", {static_cast<win32::LONG>(c.colours[k])}, brush});
      expected.push_back({"FrameRect", {dc, in, in, 200 - in, 100 - in, brush}, 1});
      expected.push_back({"DeleteObject", {brush}, 1});
    }
    expected.push_back({"ReleaseDC", {h, dc}, 1});
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(win32::LiveBrushes(), 0);
    EXPECT_EQ(win32::LiveDeviceContexts(), 0);
  }
}

// A window that is gone gives no context and no rectangle; every step is still made,
// and nothing is left alive.
// FramePainter: a window that is gone still gets every step and keeps nothing.
TEST(FramePainter, GoneWindowKeepsNothing) {
  win32::HWND gone = 0;
  {
    auto form = BareForm(Showing::Hidden);
    // The form is destroyed at the end of the block, leaving a handle whose window is gone.
    gone = form->hWnd();
  }
  win32::CallLog log;
  Module1::PaintSizableFrame(gone);
  // PaintCalls(4) is the full sequence of a working paint, so a failed context must change none of
  // the steps.
  EXPECT_EQ(log.Names(), PaintCalls(4));
  EXPECT_EQ(win32::LiveBrushes(), 0);
  EXPECT_EQ(win32::LiveDeviceContexts(), 0);
}

}  // namespace
