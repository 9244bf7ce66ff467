#include "frame/FramePainter.h"

#include <span>

#include "frame/FrameRings.h"
#include "platform/win32/Gdi.h"

namespace Module1 {
namespace {

// No result is tested: a ring the platform gave no brush for is still framed and
// deleted with what it gave, and the context goes back whatever happened before.
void PaintFrame(win32::HWND hWnd, std::span<const std::uint32_t> colours) {
  const win32::HDC hdc = win32::GetWindowDC(hWnd);
  win32::RECT outer{0, 0, 0, 0};
  win32::GetWindowRect(hWnd, &outer);
  // Only the size counts; where the window sits on the screen plays no part.
  for (const FrameRing& ring : FrameRings(outer.right - outer.left, outer.bottom - outer.top, colours)) {
    const win32::RECT rectangle{ring.rectangle.left, ring.rectangle.top, ring.rectangle.right, ring.rectangle.bottom};
    const win32::HBRUSH brush = win32::CreateSolidBrush(ring.colour);
    win32::FrameRect(hdc, &rectangle, brush);
    win32::DeleteObject(brush);
  }
  win32::ReleaseDC(hWnd, hdc);
}

}  // namespace

void PaintSizableFrame(win32::HWND hWnd) { PaintFrame(hWnd, SizableFrameColours); }
void PaintFixedFrame(win32::HWND hWnd) { PaintFrame(hWnd, FixedFrameColours); }

}  // namespace Module1
