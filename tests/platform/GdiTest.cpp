/*
 * Tests the emulated GDI calls against a bare form's window. They cover FrameRect painting into
 * the form's layer image, GetWindowRect in screen coordinates, counting of device contexts and
 * brushes, refusal of bad handles, and SetWindowPos limited to z-order. Each test takes a context
 * with GetWindowDC, draws or queries, then returns the context with ReleaseDC and the brush with
 * DeleteObject; LiveDeviceContexts and LiveBrushes count whatever has not been returned. OnFrame
 * and PaintedOnlyOnFrame check the layer pixel by pixel against the one-unit outline FrameRect
 * should leave.
 */
#include "platform/win32/Gdi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <functional>

#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

using win32::LONG;
using win32::RECT;

// The rectangle is half-open, so right and bottom lie outside it, and a pixel is on the frame if
// it lies on the first or last row or column inside. For {10,10,20,15} that means x = 10 or 19, or
// y = 10 or 14. An inverted rectangle contains no pixel, so the result is false.
bool OnFrame(const RECT& r, int x, int y) {
  // The values are widened to 64 bits so that rr - 1 and b - 1 cannot overflow when the edges are
  // INT_MIN or INT_MAX.
  const std::int64_t l = r.left, t = r.top, rr = r.right, b = r.bottom;
  if (x < l || x >= rr || y < t || y >= b) return false;
  return x == l || x == rr - 1 || y == t || y == b - 1;
}

// Whether `layer` is painted in `drawn` on the frame of `r` and nowhere else; counts the
// painted pixels and names the first one that is wrong.
testing::AssertionResult PaintedOnlyOnFrame(const QImage& layer, const RECT& r, const QColor& drawn, int& pixels) {
  for (int y = 0; y < layer.height(); ++y) {
    for (int x = 0; x < layer.width(); ++x) {
      const QColor got = layer.pixelColor(x, y);
      // Any nonzero alpha counts as painted, so a faint stray pixel also fails the check.
      const bool painted = got.alpha() != 0;
      pixels += painted;
      // The check stops at the first pixel that is painted off the frame, missing from the frame,
      // or painted in another colour.
      if (painted != OnFrame(r, x, y) || (painted && got != drawn))
        return testing::AssertionFailure()
               << (painted ? "painted " : "not painted ") << got.name().toStdString() << " at " << x << ", " << y;
    }
  }
  return testing::AssertionSuccess();
}

// FrameRect: draws one unit just inside the rectangle and nothing for an empty one.
TEST(FrameRect, DrawsJustInside) {
  struct Case {
    const char* what;
    RECT rect;
    int pixels;
  };
  // Expected counts are for the 200 x 100 window. 10 x 5 gives 2·10 + 2·3 = 26, and the whole
  // window gives 2·200 + 2·98 = 596. For {-5,-5,3,3} only the right column x = 2 and the bottom
  // row y = 2 fall inside the window, making 3 + 3 − 1 = 5 pixels. For the INT_MIN to INT_MAX
  // rectangle every edge lies off the window, so the count is 0.
  const Case cases[] = {
      {"10 x 5", {10, 10, 20, 15}, 26},
      {"one column wide: both sides on one column", {3, 3, 4, 17}, 14},
      {"one row high", {1, 1, 4, 2}, 3},
      {"one pixel", {7, 7, 8, 8}, 1},
      {"the whole window", {0, 0, 200, 100}, 596},
      {"inverted both ways", {20, 20, 10, 10}, 0},
      {"inverted across only", {20, 10, 10, 15}, 0},
      {"exactly empty", {5, 5, 5, 10}, 0},
      {"partly off the window", {-5, -5, 3, 3}, 5},
      {"as wide as 32 bits go", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
  };
  auto small = BareForm(Showing::Shown);
  const QColor drawn(0x99, 0x66, 0x33);  // 0x00336699 is blue 0x33, green 0x66, red 0x99
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayerOf(*small).fill(Qt::transparent);
    const win32::HDC dc = win32::GetWindowDC(small->hWnd());
    const win32::HBRUSH brush = win32::CreateSolidBrush(0x00336699);
    // FrameRect returns 1 even when the rectangle is empty or inverted and nothing is drawn.
    EXPECT_EQ(win32::FrameRect(dc, &c.rect, brush), 1);
    win32::DeleteObject(brush);
    win32::ReleaseDC(small->hWnd(), dc);

    int pixels = 0;
    EXPECT_TRUE(PaintedOnlyOnFrame(LayerOf(*small), c.rect, drawn, pixels));
    EXPECT_EQ(pixels, c.pixels);
  }
}

// A context's unit is the window's logical pixel, however many device pixels that is.
TEST(FrameRect, AtADevicePixelRatioOfTwoAUnitIsTwoDevicePixels) {
  auto small = BareForm(Showing::Shown);
  // The layer is replaced by a 400 x 200 device-pixel image at ratio 2, which is still 200 x 100
  // logical pixels.
  LayerOf(*small) = QImage(400, 200, QImage::Format_ARGB32_Premultiplied);
  LayerOf(*small).setDevicePixelRatio(2);
  LayerOf(*small).fill(Qt::transparent);
  // The right edge at 200 puts the frame's last column at logical 199, which is device columns 398
  // and 399.
  const RECT rect{190, 10, 200, 15};  // reaches the window's right edge
  const win32::HDC dc = win32::GetWindowDC(small->hWnd());
  const win32::HBRUSH brush = win32::CreateSolidBrush(0x00336699);
  win32::FrameRect(dc, &rect, brush);
  win32::DeleteObject(brush);
  win32::ReleaseDC(small->hWnd(), dc);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x)
      ASSERT_EQ(LayerOf(*small).pixelColor(x, y).alpha() != 0, OnFrame(rect, x / 2, y / 2)) << "at " << x << ", " << y;
}

// Outside a paint nothing would show the drawing until something else repainted there.
TEST(FrameRect, DrawingOutsideAPaintAsksForARepaintOfWhatChanged) {
  auto small = BareForm(Showing::Shown);
  struct PaintWatch : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      // Paint regions are added together, so several partial repaints can together cover the
      // rectangle.
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } watch;
  WindowOf(*small)->installEventFilter(&watch);

  const win32::HDC dc = win32::GetWindowDC(small->hWnd());
  const win32::HBRUSH brush = win32::CreateSolidBrush(0x00336699);
  const RECT rect{10, 10, 20, 15};
  win32::FrameRect(dc, &rect, brush);
  win32::DeleteObject(brush);
  win32::ReleaseDC(small->hWnd(), dc);
  // QRect(10, 10, 10, 5) is the same area as RECT{10,10,20,15} written as position and size.
  EXPECT_TRUE(QTest::qWaitFor([&] { return watch.painted.contains(QRect(10, 10, 10, 5)); }));
}

// GetWindowRect: gives the outer rectangle in screen pixels wherever the window is.
TEST(GetWindowRect, OuterRectangleInScreenPixels) {
  struct Case {
    QPoint place;
    RECT expected;
  };
  // With a 200 x 100 window, right is left + 200 and bottom is top + 100; the negative place shows
  // that screen coordinates are not clamped.
  const Case cases[] = {{{300, 200}, {300, 200, 500, 300}}, {{-250, -80}, {-250, -80, -50, 20}}};
  auto small = BareForm(Showing::Shown);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.place.x() << ", " << c.place.y());
    WindowOf(*small)->move(c.place);
    // The event loop runs once so the move has taken effect before the rectangle is read.
    QApplication::processEvents();
    RECT rect{0, 0, 0, 0};
    EXPECT_EQ(win32::GetWindowRect(small->hWnd(), &rect), 1);
    EXPECT_EQ(rect, c.expected);
  }
}

// Gdi: contexts and brushes are counted until given back and refused after.
TEST(Gdi, HandlesCountedUntilGivenBack) {
  auto small = BareForm(Showing::Hidden);
  const win32::HWND h = small->hWnd();
  // Counts are taken relative to their starting values, since other forms may already hold
  // handles.
  const int contexts = win32::LiveDeviceContexts(), brushes = win32::LiveBrushes();
  const win32::HDC first = win32::GetWindowDC(h), second = win32::GetWindowDC(h);
  const win32::HBRUSH grey = win32::CreateSolidBrush(0x6C6C6C), white = win32::CreateSolidBrush(0xFFFFFF);
  EXPECT_NE(first, second);
  EXPECT_NE(grey, white);
  EXPECT_EQ(win32::LiveDeviceContexts(), contexts + 2);
  EXPECT_EQ(win32::LiveBrushes(), brushes + 2);

  EXPECT_EQ(win32::ReleaseDC(h, first), 1);
  EXPECT_EQ(win32::DeleteObject(grey), 1);
  // Returning the same handle a second time gives 0 and changes no count.
  EXPECT_EQ(win32::ReleaseDC(h, first), 0);
  EXPECT_EQ(win32::DeleteObject(grey), 0);
  EXPECT_EQ(win32::LiveDeviceContexts(), contexts + 1);
  EXPECT_EQ(win32::LiveBrushes(), brushes + 1);
  win32::ReleaseDC(h, second);
  win32::DeleteObject(white);
  EXPECT_EQ(win32::LiveDeviceContexts(), contexts);
  EXPECT_EQ(win32::LiveBrushes(), brushes);
}

// Gdi: handles that name nothing or the wrong thing are refused and change nothing.
TEST(Gdi, BadHandlesAreRefused) {
  auto small = BareForm(Showing::Shown);
  auto other = BareForm(Showing::Hidden);
  const win32::HWND h = small->hWnd();
  win32::HWND gone = 0;
  win32::HDC orphan = 0;  // a context that outlives its window
  {
    // The form is destroyed at the end of this block, leaving gone as a dead window handle and
    // orphan as a context still counted for it.
    auto brief = BareForm(Showing::Hidden);
    gone = brief->hWnd();
    orphan = win32::GetWindowDC(gone);
  }
  const win32::HDC dc = win32::GetWindowDC(h);
  const win32::HBRUSH brush = win32::CreateSolidBrush(0x336699);
  constexpr win32::HGDIOBJ kNothing = 0x7FFF0001;
  const RECT rect{10, 10, 20, 15};
  RECT untouched{1, 2, 3, 4};
  LayerOf(*small).fill(Qt::transparent);
  // This snapshot shows afterwards that none of the refused calls drew anything.
  const QImage layerBefore = LayerOf(*small).copy();
  const bool topmostBefore = WindowOf(*small)->windowFlags().testFlag(Qt::WindowStaysOnTopHint);

  struct Case {
    const char* what;
    // Each call is wrapped to return LONG so that every result can be compared with 0 in the same
    // way.
    std::function<LONG()> call;
  };
  const Case cases[] = {
      {"GetWindowDC of a window that has gone", [&] { return win32::GetWindowDC(gone); }},
      {"GetWindowRect of a window that has gone", [&] { return win32::GetWindowRect(gone, &untouched); }},
      {"GetWindowRect with nowhere to put it", [&] { return win32::GetWindowRect(h, nullptr); }},
      {"ReleaseDC of an unknown context", [&] { return win32::ReleaseDC(h, kNothing); }},
      {"ReleaseDC of a context of another window", [&] { return win32::ReleaseDC(other->hWnd(), dc); }},
      {"FrameRect on an unknown context", [&] { return win32::FrameRect(kNothing, &rect, brush); }},
      {"FrameRect on the context of a window that has gone", [&] { return win32::FrameRect(orphan, &rect, brush); }},
      {"FrameRect with an unknown brush", [&] { return win32::FrameRect(dc, &rect, kNothing); }},
      {"FrameRect with a context for a brush", [&] { return win32::FrameRect(dc, &rect, dc); }},
      {"FrameRect with no rectangle", [&] { return win32::FrameRect(dc, nullptr, brush); }},
      {"DeleteObject of a context", [&] { return win32::DeleteObject(dc); }},
      {"DeleteObject of 0", [&] { return win32::DeleteObject(0); }},
      {"SetWindowPos of a window that has gone", [&] { return win32::SetWindowPos(gone, -1, 0, 0, 0, 0, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int contexts = win32::LiveDeviceContexts(), brushes = win32::LiveBrushes();
    // A refused call returns 0 and leaves both counts exactly where they were.
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(win32::LiveDeviceContexts(), contexts);
    EXPECT_EQ(win32::LiveBrushes(), brushes);
  }
  // GetWindowRect on the vanished window must not write into its output.
  EXPECT_EQ(untouched, (RECT{1, 2, 3, 4}));
  EXPECT_EQ(LayerOf(*small), layerBefore);
  EXPECT_EQ(WindowOf(*small)->windowFlags().testFlag(Qt::WindowStaysOnTopHint), topmostBefore);

  // Everything that was handed out can still be given back.
  EXPECT_EQ(win32::ReleaseDC(gone, orphan), 1);
  EXPECT_EQ(win32::ReleaseDC(h, dc), 1);
  EXPECT_EQ(win32::DeleteObject(brush), 1);
}

// -1 and -2 with flags 3 set the z-order and nothing else; any other use is refused
// rather than half served.
TEST(SetWindowPos, ChangesOnlyTheZOrder) {
  struct Step {
    const char* what;
    LONG insertAfter;
    int x, y, cx, cy;
    win32::UINT flags;
    win32::BOOL result;
    bool topmostAfter;
  };
  // Steps run in order, each starting from the state the previous one left. Refused steps leave
  // the window topmost. HWND_NOTOPMOST with flags 3 is served even though a place and size are
  // given, because those flags keep both.
  const Step steps[] = {
      {"topmost", win32::HWND_TOPMOST, 0, 0, 0, 0, 3, 1, true},
      {"topmost again", win32::HWND_TOPMOST, 0, 0, 0, 0, 3, 1, true},
      {"HWND_TOP is not served", 0, 0, 0, 0, 0, 3, 0, true},
      {"HWND_BOTTOM is not served", 1, 0, 0, 0, 0, 3, 0, true},
      {"a move and resize is not served", win32::HWND_NOTOPMOST, 10, 10, 50, 50, 0, 0, true},
      {"flags beyond keep-place-and-size are not served", win32::HWND_NOTOPMOST, 0, 0, 0, 0, 3 | 0x0040, 0, true},
      {"not topmost, place and size given but kept", win32::HWND_NOTOPMOST, 10, 10, 50, 50, 3, 1, false},
      {"topmost from ordinary", win32::HWND_TOPMOST, 0, 0, 0, 0, 3, 1, true},
  };
  // Both states are run, since the native window handle exists only once the form is shown;
  // windowHandle is therefore checked only in the shown case.
  for (Showing showing : {Showing::Hidden, Showing::Shown}) {
    const bool shown = showing == Showing::Shown;
    SCOPED_TRACE(shown ? "shown" : "before the first show");
    auto small = BareForm(showing);
    QWidget* window = WindowOf(*small);
    const QRect geometry = window->geometry();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      EXPECT_EQ(win32::SetWindowPos(small->hWnd(), step.insertAfter, step.x, step.y, step.cx, step.cy, step.flags),
                step.result);
      QApplication::processEvents();
      EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), step.topmostAfter);
      if (shown) {
        EXPECT_EQ(window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), step.topmostAfter);
      }
      // No step, served or refused, may move or resize the window.
      EXPECT_EQ(window->geometry(), geometry);
      // A z-order change must not show a hidden window or hide a shown one.
      EXPECT_EQ(window->isVisible(), shown);
    }
  }
}

}  // namespace
