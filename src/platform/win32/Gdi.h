#pragma once
// The drawing and z-order calls: a context on a window's frame layer, the window's
// rectangle, solid brushes, FrameRect and SetWindowPos, with 32-bit handles from
// tables of this layer.

#include <cstdint>

#include "platform/win32/Win32.h"

namespace win32 {

using BOOL = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using HDC = std::int32_t;
using HGDIOBJ = std::int32_t;
using HBRUSH = HGDIOBJ;

// A rectangle in pixels; right and bottom lie one past the last pixel.
struct RECT {
  LONG left, top, right, bottom;
  bool operator==(const RECT&) const = default;
};

inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;

// A context for the whole window, caption bar and border included, with its origin
// at the outer top-left corner and one unit per (logical) pixel. 0 for an unknown
// window.
HDC GetWindowDC(HWND window);
// 1 when the context was the window's and is now given back; 0 otherwise.
int ReleaseDC(HWND window, HDC context);
// Fills the window's outer rectangle in screen pixels; 0 and `rect` untouched for an
// unknown window.
BOOL GetWindowRect(HWND window, RECT* rect);

HBRUSH CreateSolidBrush(COLORREF colour);
// A border one unit wide just inside `rect`, right and bottom edges excluded; nothing
// where right is not past left or bottom not past top. 0 for an unknown context or
// brush. On a scaled screen a unit next to the window's edges is a whole number of
// device pixels, the same for every unit there (DeviceLine), so rings stay sharp and
// equal at 1.25 or 1.5 as at 2.
int FrameRect(HDC context, const RECT* rect, HBRUSH brush);
// Frees a brush; 0 for anything that is not a live brush.
BOOL DeleteObject(HGDIOBJ object);

// Only the z-order use is served: insertAfter HWND_TOPMOST or HWND_NOTOPMOST with
// flags SWP_NOSIZE | SWP_NOMOVE. Anything else is refused with 0 and changes nothing.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// How many contexts and brushes have been handed out and not yet given back.
int LiveDeviceContexts();
int LiveBrushes();

}  // namespace win32
