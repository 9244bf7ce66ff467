#pragma once
// The window calls the frame code speaks: 32-bit handles, window longs and window
// procedures, kept in tables of this layer and backed by the forms run time.

#include <cstdint>

namespace win32 {

using LONG = std::int32_t;
using UINT = std::uint32_t;
using WPARAM = std::int32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using HWND = std::int32_t;

// A window procedure. Its "address" at the interface is the 32-bit id that AddressOf
// gives, so window longs stay 32-bit values.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_STYLE = -16;

inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;

inline constexpr LONG WS_SYSMENU = 0x00080000;

// WM_NCPAINT's wParam for the whole non-client area rather than a region.
inline constexpr WPARAM NCPAINT_WHOLE_WINDOW = 1;

// WM_SIZE's wParam: what kind of size change it reports.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// The id under which a procedure can be installed; the same procedure always gets the
// same id. Never 0: 0 means "no procedure".
LONG AddressOf(WNDPROC procedure);

// 0 for an unknown window or index.
LONG GetWindowLongA(HWND window, int index);
// Returns the previous value; 0 and no change for an unknown window or index, or for
// a procedure id that names no procedure.
LONG SetWindowLongA(HWND window, int index, LONG value);
// Runs the procedure with that id; 0 when the id names no procedure.
LRESULT CallWindowProcA(LONG procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32
