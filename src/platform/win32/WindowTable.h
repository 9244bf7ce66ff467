#pragma once
// The run time's side of the window calls: registering windows and delivering their
// messages through whatever procedure each window has now.

#include "platform/win32/Win32.h"

namespace forms { class FormImpl; }

namespace win32 {

// Registers a window whose own procedure is `ownProcedure`; returns its new handle.
HWND RegisterWindow(forms::FormImpl* form, LONG style, WNDPROC ownProcedure);
void UnregisterWindow(HWND window);
// The form behind a handle, or nullptr for an unknown one.
forms::FormImpl* FormOf(HWND window);

// The window's style as the run time itself reads it: not one of the application's
// calls, so it stays out of a call log. 0 for an unknown window.
LONG StyleOf(HWND window);

// Delivers a message through the window's current procedure, synchronously.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32
