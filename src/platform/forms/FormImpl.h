#pragma once
// The Qt side of a form: the frameless top-level widget, its non-client area, its
// frame layer and the delivery of its size and paint messages.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Design.h"
#include "platform/win32/Win32.h"
#include "platform/win32/Window.h"

class QPainter;
class QToolButton;

namespace forms {

class Control;
class Form;
class FormWidget;
class WindowMenu;

// Which window messages the run time sends when the size may have changed.
enum class SizeDispatch { IfChanged, Always };

class FormImpl : public win32::Window {
 public:
  // Registers the window only once everything else is built: a design that cannot be
  // built (an unregistered user control) throws and leaves nothing behind.
  FormImpl(Form& owner, FormDesign design);
  ~FormImpl() override;
  FormImpl(const FormImpl&) = delete;
  FormImpl& operator=(const FormImpl&) = delete;

  Form& owner() const { return owner_; }
  const FormDesign& design() const { return design_; }
  QWidget* widget();
  const QWidget* widget() const;
  QWidget* client() { return client_; }
  win32::HWND hwnd() const { return hwnd_; }

  const String& caption() const { return caption_; }
  void setCaption(const String& value);
  // The caption as the title and the caption bar show it.
  QString shownCaption() const;

  // Outer size in twips: a value set reads back as it was while the widget keeps the
  // pixel size it gave. A set sends WM_SIZE before it returns.
  Single widthTwips() const;
  Single heightTwips() const;
  void setWidthTwips(Single value);
  void setHeightTwips(Single value);
  // The widget's minimum size, which Qt hands the window manager as a hint.
  void setMinimumTwips(Single width, Single height);

  // Runs `load` before the first showing only, then shows the window centred and
  // focuses the first control of the tab order.
  void show(const std::function<void()>& load);

  // The control of that name, nullptr for none.
  Control* control(const String& name);

  // Non-client metrics in pixels: border on the left, right and bottom, and the top
  // band (border and caption bar).
  int borderPx() const;
  int topPx() const;
  QRect clientRect() const;  // in window pixels
  QRect iconRect() const;    // the caption bar's icon, in window pixels

  // Called for every size Qt reports; sends WM_SIZE unless that size was sent already.
  void sizeChanged(SizeDispatch when);
  // Places the client area and the caption buttons; nothing before they are built.
  void layoutNonClient();
  // Places every label again: what lies around a label, its buddy's baseline and its
  // font decide how far its widget reaches (PlaceLabel).
  void placeLabels();

  // The own procedure's handling: Resize, the caption bar and border, the client
  // background. Both paints clear the frame layer under what they paint, as a window's
  // own paint covers whatever was drawn there before.
  void raiseResize();
  // The owner's FilesDropped: whether it is set, and raising it.
  bool takesFiles() const;
  void raiseFilesDropped(const std::vector<String>& paths);
  void paintNonClient();
  void paintClient();
  void paint(const QRect& region);  // the widget's paintEvent

  // What the window calls see of the form. The frame layer holds device pixels.
  QRect OuterRect() const override;
  int BorderWidth() const override { return borderPx(); }
  QImage& FrameLayer() override { return frameLayer_; }
  const QImage& FrameLayer() const { return frameLayer_; }
  void FrameLayerChanged(const QRect& rect) override;
  void SetTopmost(bool on) override;

  WindowMenu* windowMenu() { return windowMenu_; }

 private:
  bool painting() const { return painter_ != nullptr; }
  void resetFrameLayer();

  Form& owner_;
  FormDesign design_;
  // Declared before the controls, which delete their widgets first.
  std::unique_ptr<FormWidget> widget_;
  QWidget* client_ = nullptr;              // the client area, parent of the controls; owned by widget_
  QToolButton* minimizeButton_ = nullptr;  // the caption buttons, owned by widget_
  QToolButton* maximizeButton_ = nullptr;
  QToolButton* closeButton_ = nullptr;
  WindowMenu* windowMenu_ = nullptr;  // owned by widget_
  std::vector<std::unique_ptr<Control>> controls_;
  QPointer<QWidget> firstInTabOrder_;  // the first control that takes the focus
  win32::HWND hwnd_ = 0;
  String caption_;
  Single widthTwips_ = 0, heightTwips_ = 0;  // as last set
  bool loaded_ = false;
  bool painted_ = false;
  QImage frameLayer_;
  QSize lastDispatched_;
  QPainter* painter_ = nullptr;
};

}  // namespace forms
