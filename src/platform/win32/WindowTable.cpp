#include "platform/win32/WindowTable.h"

#include <unordered_map>
#include <vector>

#include "platform/win32/CallLog.h"

namespace win32 {
namespace {

struct WindowRecord {
  Window* window;
  LONG style;
  LONG procedure;
};

// Handles start at an odd, non-zero value so that a stray 0 or small integer is never
// a live window.
HWND gNextHandle = 0x10001;
std::unordered_map<HWND, WindowRecord>& theWindowTable() {
  static std::unordered_map<HWND, WindowRecord> table;
  return table;
}
std::vector<WNDPROC>& theProcedureTable() {
  static std::vector<WNDPROC> table;
  return table;
}

WNDPROC procedureOf(LONG id) {
  auto& table = theProcedureTable();
  if (id <= 0 || static_cast<std::size_t>(id) > table.size()) return nullptr;
  return table[static_cast<std::size_t>(id) - 1];
}

LONG windowLong(HWND window, int index) {
  auto it = theWindowTable().find(window);
  if (it == theWindowTable().end()) return 0;
  switch (index) {
    case GWL_STYLE: return it->second.style;
    case GWL_WNDPROC: return it->second.procedure;
    default: return 0;
  }
}

LONG setWindowLong(HWND window, int index, LONG value) {
  auto it = theWindowTable().find(window);
  if (it == theWindowTable().end()) return 0;
  LONG previous = 0;
  switch (index) {
    case GWL_STYLE:
      previous = it->second.style;
      it->second.style = value;
      return previous;
    case GWL_WNDPROC:
      // A window must always have a procedure to run: an id naming none is refused.
      if (!procedureOf(value)) return 0;
      previous = it->second.procedure;
      it->second.procedure = value;
      return previous;
    default: return 0;
  }
}

LRESULT callWindowProc(LONG procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC fn = procedureOf(procedure);
  return fn ? fn(window, message, wParam, lParam) : 0;
}

}  // namespace

LONG AddressOf(WNDPROC procedure) {
  auto& table = theProcedureTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] == procedure) return static_cast<LONG>(i + 1);
  table.push_back(procedure);
  return static_cast<LONG>(table.size());
}

LONG GetWindowLongA(HWND window, int index) {
  const LONG value = windowLong(window, index);
  LogCall("GetWindowLongA", {window, index}, value);
  return value;
}

LONG SetWindowLongA(HWND window, int index, LONG value) {
  const LONG previous = setWindowLong(window, index, value);
  LogCall("SetWindowLongA", {window, index, value}, previous);
  return previous;
}

LRESULT CallWindowProcA(LONG procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = callWindowProc(procedure, window, message, wParam, lParam);
  LogCall("CallWindowProcA", {procedure, window, static_cast<LONG>(message), wParam, lParam}, result);
  return result;
}

HWND RegisterWindow(Window* window, LONG style, WNDPROC ownProcedure) {
  HWND handle = gNextHandle;
  gNextHandle += 2;
  theWindowTable()[handle] = WindowRecord{window, style, AddressOf(ownProcedure)};
  return handle;
}

void UnregisterWindow(HWND window) { theWindowTable().erase(window); }

Window* WindowOf(HWND window) {
  auto it = theWindowTable().find(window);
  return it == theWindowTable().end() ? nullptr : it->second.window;
}

LONG StyleOf(HWND window) { return windowLong(window, GWL_STYLE); }

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The run time's own delivery is not one of the application's calls: it stays out
  // of a call log, where it would bury the calls a test looks for.
  return callWindowProc(windowLong(window, GWL_WNDPROC), window, message, wParam, lParam);
}

}  // namespace win32
