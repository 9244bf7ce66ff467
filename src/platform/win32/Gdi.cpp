#include "platform/win32/Gdi.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <unordered_map>

#include "platform/win32/BgrColour.h"
#include "platform/win32/CallLog.h"
#include "platform/win32/DeviceGrid.h"
#include "platform/win32/WindowTable.h"

namespace win32 {
namespace {

// Contexts and brushes share one counter, so a context's handle is never a brush's;
// handles are never reused, so a stale one is refused rather than aliasing a new one.
// They start far from window handles and small integers alike.
std::int32_t gNextHandle = 0x20001;
std::unordered_map<HDC, HWND>& theContextTable() {
  static std::unordered_map<HDC, HWND> table;
  return table;
}
std::unordered_map<HBRUSH, COLORREF>& theBrushTable() {
  static std::unordered_map<HBRUSH, COLORREF> table;
  return table;
}

std::int32_t newHandle() {
  const std::int32_t handle = gNextHandle;
  gNextHandle += 2;
  return handle;
}

// Fills the part of [left, right) x [top, bottom), in units, that lies on the layer. The
// sums stay 64-bit until clipped, so no rectangle a caller passes can overflow a QRect.
// The layer holds device pixels: units near the window's edges are whole device pixels
// of one width (see DeviceLine), so rings side by side stay equal and sharp at any scale.
void fillOnLayer(Window& window, QImage& layer, std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom, const QColor& colour) {
  const QSize units = window.OuterRect().size();
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, units.width());
  bottom = std::min<std::int64_t>(bottom, units.height());
  if (right <= left || bottom <= top) return;
  const double ratio = layer.devicePixelRatio();
  const int crisp = window.BorderWidth();
  auto x = [&](std::int64_t unit) {
    return DeviceLine(static_cast<int>(unit), units.width(), layer.width(), ratio, crisp);
  };
  auto y = [&](std::int64_t unit) {
    return DeviceLine(static_cast<int>(unit), units.height(), layer.height(), ratio, crisp);
  };
  const QRect device(QPoint(x(left), y(top)), QPoint(x(right) - 1, y(bottom) - 1));
  {
    // A painter on an image honours its device pixel ratio: at 1 it speaks device pixels.
    layer.setDevicePixelRatio(1);
    QPainter painter(&layer);
    painter.fillRect(device, colour);
    painter.end();
    layer.setDevicePixelRatio(ratio);
  }
  window.FrameLayerChanged(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                                 static_cast<int>(bottom - top)));
}

int frameRect(HDC context, const RECT* rect, HBRUSH brush) {
  auto dc = theContextTable().find(context);
  auto b = theBrushTable().find(brush);
  if (dc == theContextTable().end() || b == theBrushTable().end() || !rect) return 0;
  Window* window = WindowOf(dc->second);
  if (!window) return 0;  // the window went away while the context was out
  const std::int64_t left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  if (right <= left || bottom <= top || window->FrameLayer().isNull()) return 1;
  // Strips are filled rather than outlined, since an aliased pen lands beside the line.
  QImage& layer = window->FrameLayer();
  const QColor colour = FromBgr(b->second);
  fillOnLayer(*window, layer, left, top, right, top + 1, colour);
  fillOnLayer(*window, layer, left, bottom - 1, right, bottom, colour);
  fillOnLayer(*window, layer, left, top, left + 1, bottom, colour);
  fillOnLayer(*window, layer, right - 1, top, right, bottom, colour);
  return 1;
}

}  // namespace

HDC GetWindowDC(HWND window) {
  HDC context = 0;
  if (WindowOf(window)) {
    context = newHandle();
    theContextTable()[context] = window;
  }
  LogCall("GetWindowDC", {window}, context);
  return context;
}

int ReleaseDC(HWND window, HDC context) {
  auto it = theContextTable().find(context);
  const int released = it != theContextTable().end() && it->second == window;
  if (released) theContextTable().erase(it);
  LogCall("ReleaseDC", {window, context}, released);
  return released;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  const Window* known = WindowOf(window);
  const BOOL found = known && rect;
  if (found) {
    const QRect outer = known->OuterRect();
    *rect = RECT{outer.x(), outer.y(), outer.x() + outer.width(), outer.y() + outer.height()};
    LogCall("GetWindowRect", {window, rect->left, rect->top, rect->right, rect->bottom}, found);
  } else {
    LogCall("GetWindowRect", {window}, found);
  }
  return found;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  const HBRUSH brush = newHandle();
  theBrushTable()[brush] = colour;
  LogCall("CreateSolidBrush", {static_cast<LONG>(colour)}, brush);
  return brush;
}

int FrameRect(HDC context, const RECT* rect, HBRUSH brush) {
  const int result = frameRect(context, rect, brush);
  const RECT shown = rect ? *rect : RECT{0, 0, 0, 0};
  LogCall("FrameRect", {context, shown.left, shown.top, shown.right, shown.bottom, brush}, result);
  return result;
}

BOOL DeleteObject(HGDIOBJ object) {
  const BOOL deleted = theBrushTable().erase(object) == 1;
  LogCall("DeleteObject", {object}, deleted);
  return deleted;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* known = WindowOf(window);
  const bool zOrderOnly = flags == (SWP_NOSIZE | SWP_NOMOVE);
  const bool topmostChoice = insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST;
  const BOOL served = known && zOrderOnly && topmostChoice;
  if (served) known->SetTopmost(insertAfter == HWND_TOPMOST);
  LogCall("SetWindowPos", {window, insertAfter, x, y, cx, cy, static_cast<LONG>(flags)}, served);
  return served;
}

int LiveDeviceContexts() { return static_cast<int>(theContextTable().size()); }
int LiveBrushes() { return static_cast<int>(theBrushTable().size()); }

}  // namespace win32
