#pragma once
// The Qt side of a form: the frameless top-level widget, its non-client area, its
// frame layer and the delivery of its size and paint messages.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/forms/Design.h"
#include "platform/win32/Win32.h"

class QPainter;
class QToolButton;

namespace forms {

class Control;
class Form;
class FormWidget;
class WindowMenu;

// Which window messages the run time sends when the size may have changed.
enum class SizeDispatch { IfChanged, Always };

class FormImpl {
 public:
  FormImpl(Form& owner, const FormDesign& design);
  ~FormImpl();

  Form& owner;
  FormDesign design;
  FormWidget* widget = nullptr;  // owned; deleted with the form
  QWidget* client = nullptr;  // the client area, parent of the controls
  std::vector<std::unique_ptr<Control>> controls;
  QPointer<QWidget> firstInTabOrder;  // the first control that takes the focus
  win32::HWND hwnd = 0;
  String caption;
  Single widthTwips = 0, heightTwips = 0;  // as last set
  bool loaded = false;

  // Non-client metrics in pixels: border on the left, right and bottom, and the top
  // band (border and caption bar).
  int borderPx() const;
  int topPx() const;
  QRect clientRect() const;  // in window pixels
  QRect iconRect() const;  // the caption bar's icon, in window pixels

  // Called for every size Qt reports; sends WM_SIZE unless that size was sent already.
  void sizeChanged(SizeDispatch when);
  void layoutNonClient();

  // The own procedure's painting: the caption bar and border, the client background.
  // Both clear the frame layer under what they paint, as a window's own paint covers
  // whatever was drawn there before.
  void paintNonClient();
  void paintClient();
  void paint(const QRect& region);  // the widget's paintEvent

  // The frame layer: an image of the whole window drawn over the form's own painting,
  // in device pixels.
  QImage frameLayer;
  void resetFrameLayer();
  bool painting() const { return painter_ != nullptr; }
  // Drawing outside a paint schedules a repaint of what changed.
  void frameLayerChanged(const QRect& rect);

  void setTopmost(bool on);

  QToolButton* minimizeButton = nullptr;
  QToolButton* maximizeButton = nullptr;
  QToolButton* closeButton = nullptr;
  WindowMenu* windowMenu = nullptr;  // owned by the widget

 private:
  QSize lastDispatched_;
  QPainter* painter_ = nullptr;
};

}  // namespace forms
