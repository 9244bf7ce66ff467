#include "frame/Module1.h"

#include <algorithm>

namespace Module1 {
namespace {

win32::LONG savedProcedure = 0;
// The window whose procedure HookFrame replaced, until UnhookFrame gives it back. The
// one saved procedure is that window's: handing it to any other window, or saving a
// second one over it, would leave a window forwarding to a procedure not its own, or
// to itself.
win32::HWND hookedWindow = 0;

// Every live window has a procedure, and an unknown handle reads 0. Handles are never
// reused, so a hooked window that has gone away frees the hook for another.
bool WindowExists(win32::HWND hWnd) { return win32::GetWindowLongA(hWnd, win32::GWL_WNDPROC) != 0; }

using Painter = void (*)(win32::HWND);

// The frame goes on after the window's own handling, never before or instead of it,
// and the message's result is the previous procedure's, unchanged.
win32::LRESULT ForwardThenPaint(Painter paint, win32::HWND hWnd, win32::UINT uMsg, win32::WPARAM wParam,
                                win32::LPARAM lParam) {
  const win32::LRESULT result = win32::CallWindowProcA(prevWndProc, hWnd, uMsg, wParam, lParam);
  if (std::ranges::find(FrameRepaintMessages, uMsg) != FrameRepaintMessages.end()) paint(hWnd);
  return result;
}

}  // namespace

const win32::LONG& prevWndProc = savedProcedure;

void HookFrame(const forms::Form& form) {
  if (hookedWindow != 0 && WindowExists(hookedWindow)) return;
  const win32::HWND hWnd = form.hWnd();
  const win32::LONG style = win32::GetWindowLongA(hWnd, win32::GWL_STYLE);
  win32::SetWindowLongA(hWnd, win32::GWL_STYLE, style | win32::WS_SYSMENU);
  const win32::WNDPROC procedure = form.BorderStyle() == forms::kSizableBorder ? &SizableFrameProc : &FixedFrameProc;
  savedProcedure = win32::SetWindowLongA(hWnd, win32::GWL_WNDPROC, win32::AddressOf(procedure));
  hookedWindow = hWnd;
}

void UnhookFrame(const forms::Form& form) {
  const win32::HWND hWnd = form.hWnd();
  if (hWnd == 0 || hWnd != hookedWindow) return;
  win32::SetWindowLongA(hWnd, win32::GWL_WNDPROC, prevWndProc);
  hookedWindow = 0;
}

win32::LRESULT SizableFrameProc(win32::HWND hWnd, win32::UINT uMsg, win32::WPARAM wParam, win32::LPARAM lParam) {
  return ForwardThenPaint(&PaintSizableFrame, hWnd, uMsg, wParam, lParam);
}

win32::LRESULT FixedFrameProc(win32::HWND hWnd, win32::UINT uMsg, win32::WPARAM wParam, win32::LPARAM lParam) {
  return ForwardThenPaint(&PaintFixedFrame, hWnd, uMsg, wParam, lParam);
}

}  // namespace Module1
