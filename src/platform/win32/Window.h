#pragma once
// What the window and drawing calls need of a window behind a handle: its outer
// rectangle, its frame layer and its place in the z-order. The run time's forms give it.

class QImage;
class QRect;

namespace win32 {

class Window {
 public:
  virtual ~Window() = default;

  // The whole window, caption bar and border included, in screen pixels.
  virtual QRect OuterRect() const = 0;
  // The width of the border along each edge, in units (logical pixels).
  virtual int BorderWidth() const = 0;
  // An image of the whole window drawn over the window's own painting, in device pixels
  // (its device pixel ratio says how many to a unit).
  virtual QImage& FrameLayer() = 0;
  // Drawing on the layer outside a paint schedules a repaint of what changed.
  virtual void FrameLayerChanged(const QRect& rect) = 0;
  // Whether the window stays above ordinary windows.
  virtual void SetTopmost(bool on) = 0;
};

}  // namespace win32
