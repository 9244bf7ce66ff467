#pragma once
// The frame painter of Module1: draws the rings of a sizable or a fixed frame over a
// window's outermost pixels, on whatever rectangle the window has at that moment.

#include <array>
#include <cstdint>

#include "platform/win32/Win32.h"

namespace Module1 {

// Outermost ring first.
inline constexpr std::array<std::uint32_t, 4> SizableFrameColours{0x6C6C6C, 0xFFFFFF, 0xD0D0D0, 0x606060};
inline constexpr std::array<std::uint32_t, 3> FixedFrameColours{0x6C6C6C, 0xFFFFFF, 0x6C6C6C};

void PaintSizableFrame(win32::HWND hWnd);
void PaintFixedFrame(win32::HWND hWnd);

}  // namespace Module1
