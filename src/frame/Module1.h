#pragma once
// The frame hook of Module1: a window procedure put in front of a form's own, which
// lets the form handle each message first and repaints the flat frame after paint,
// size and non-client paint.

#include <array>

#include "frame/FramePainter.h"
#include "platform/forms/Form.h"
#include "platform/win32/Win32.h"

namespace Module1 {

// Compared with a message number on all its 32 bits.
inline constexpr std::array<win32::UINT, 3> FrameRepaintMessages{win32::WM_PAINT, win32::WM_SIZE, win32::WM_NCPAINT};

// The procedure the hooked window had before HookFrame replaced it; 0 until then. One
// for the whole process, written only by HookFrame, never cleared.
extern const win32::LONG& prevWndProc;

// Adds WS_SYSMENU to the form's style and installs SizableFrameProc (border style 2)
// or FixedFrameProc (any other) in front of its procedure. While a window it hooked
// still exists and has not been unhooked, a further call does nothing.
void HookFrame(const forms::Form& form);
// Gives the window HookFrame hooked its saved procedure back; does nothing for any
// other window, or for one already unhooked.
void UnhookFrame(const forms::Form& form);

win32::LRESULT SizableFrameProc(win32::HWND hWnd, win32::UINT uMsg, win32::WPARAM wParam, win32::LPARAM lParam);
win32::LRESULT FixedFrameProc(win32::HWND hWnd, win32::UINT uMsg, win32::WPARAM wParam, win32::LPARAM lParam);

}  // namespace Module1
