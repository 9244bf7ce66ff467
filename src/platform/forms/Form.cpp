#include "platform/forms/Form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "platform/forms/Accessibility.h"
#include "platform/forms/BgrColour.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FormIcon.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/FormWidget.h"
#include "platform/forms/Twips.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/WindowMenu.h"
#include "platform/win32/WindowTable.h"

namespace forms {
namespace {

// Windows' style bits for a sizable window with a caption, which is what every form
// of this run time is.
constexpr win32::LONG kSizableStyle = 0x00C00000 /*WS_CAPTION*/ | 0x00040000 /*WS_THICKFRAME*/ |
                                      0x00020000 /*WS_MINIMIZEBOX*/ | 0x00010000 /*WS_MAXIMIZEBOX*/;

// The form's own window procedure: what the window does with a message when nothing
// has been installed in front of it.
win32::LRESULT FormWindowProc(win32::HWND window, win32::UINT message, win32::WPARAM, win32::LPARAM) {
  FormImpl* form = win32::FormOf(window);
  if (!form) return 0;
  switch (message) {
    case win32::WM_SIZE:
      if (form->owner.Resize) form->owner.Resize();
      return 0;
    case win32::WM_NCPAINT:
      form->paintNonClient();
      return 0;
    case win32::WM_PAINT:
      form->paintClient();
      return 0;
    default:
      return 0;
  }
}

QToolButton* captionButton(QWidget* parent, QStyle::StandardPixmap pixmap, const char* objectName,
                           const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(objectName));
  button->setAccessibleName(name);
  button->setToolTip(name);
  button->setIcon(parent->style()->standardIcon(pixmap));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

FormImpl::FormImpl(Form& owner_, const FormDesign& design_) : owner(owner_), design(design_) {
  ExposeFormsAsFrames();
  widget = new FormWidget(*this);
  widget->setObjectName(QString::fromStdString(design.name));
  widget->setWindowIcon(FormIcon());
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  client = new QWidget(widget);
  client->setObjectName(QStringLiteral("client"));
  minimizeButton = captionButton(widget, QStyle::SP_TitleBarMinButton, "minimizeButton", QStringLiteral("最小化"));
  maximizeButton = captionButton(widget, QStyle::SP_TitleBarMaxButton, "maximizeButton", QStringLiteral("最大化"));
  closeButton = captionButton(widget, QStyle::SP_TitleBarCloseButton, "closeButton", QStringLiteral("关闭"));
  QObject::connect(minimizeButton, &QToolButton::clicked, widget, &QWidget::showMinimized);
  QObject::connect(maximizeButton, &QToolButton::clicked, widget,
                   [this] { widget->isMaximized() ? widget->showNormal() : widget->showMaximized(); });
  QObject::connect(closeButton, &QToolButton::clicked, widget, &QWidget::close);

  hwnd = win32::RegisterWindow(this, kSizableStyle, &FormWindowProc);
  windowMenu = new WindowMenu(
      widget, [this] { return (win32::StyleOf(hwnd) & win32::WS_SYSMENU) != 0; },
      [this] { return widget->mapToGlobal(iconRect().bottomLeft() + QPoint(0, 1)); });

  widthTwips = design.clientWidth + ToTwips(2 * borderPx());
  heightTwips = design.clientHeight + ToTwips(topPx() + borderPx());
  widget->resize(ToPixels(widthTwips), ToPixels(heightTwips));
  layoutNonClient();

  for (const ControlDesign& entry : design.controls) controls.push_back(CreateControl(*this, entry));
  DescribeControls(controls);

  // Tab order follows the design's tab indexes, whatever order the controls were built in.
  std::vector<Control*> byTab;
  for (auto& c : controls) byTab.push_back(c.get());
  std::stable_sort(byTab.begin(), byTab.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  QWidget* previous = nullptr;
  for (Control* c : byTab) {
    QWidget* w = c->impl().widget;
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    else firstInTabOrder = w;
    previous = w;
  }
}

FormImpl::~FormImpl() {
  controls.clear();
  win32::UnregisterWindow(hwnd);
  delete widget;
}

int FormImpl::borderPx() const { return ToPixels(60); }
int FormImpl::topPx() const { return ToPixels(345); }

QRect FormImpl::clientRect() const {
  return QRect(borderPx(), topPx(), std::max(0, widget->width() - 2 * borderPx()),
               std::max(0, widget->height() - topPx() - borderPx()));
}

QRect FormImpl::iconRect() const {
  const int barHeight = topPx() - borderPx() - 1;
  return QRect(borderPx() + 2, borderPx() + (barHeight - 16) / 2, 16, 16);
}

void FormImpl::layoutNonClient() {
  client->setGeometry(clientRect());
  // The buttons stay inside the caption bar, clear of the outermost border pixels that
  // a frame may be painted over.
  const int size = topPx() - borderPx() - 2;
  int x = widget->width() - borderPx() - 2;
  for (QToolButton* button : {closeButton, maximizeButton, minimizeButton}) {
    x -= size + 2;
    button->setGeometry(x, borderPx() + 1, size + 2, size);
    button->setIconSize(QSize(size - 4, size - 4));
  }
  const bool maximized = widget->isMaximized();
  maximizeButton->setIcon(widget->style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton
                                                                   : QStyle::SP_TitleBarMaxButton));
  const QString name = maximized ? QStringLiteral("还原") : QStringLiteral("最大化");
  maximizeButton->setAccessibleName(name);
  maximizeButton->setToolTip(name);
}

void FormImpl::sizeChanged(SizeDispatch when) {
  const QSize size = widget->size();
  if (when == SizeDispatch::IfChanged && size == lastDispatched_) return;
  const bool resized = size != lastDispatched_;
  lastDispatched_ = size;
  if (resized) {
    resetFrameLayer();
    layoutNonClient();
  }
  const win32::WPARAM kind = widget->isMinimized() ? 1 /*SIZE_MINIMIZED*/ : widget->isMaximized() ? 2 : 0;
  const win32::LPARAM packed = (size.height() << 16) | (size.width() & 0xFFFF);
  win32::SendMessageA(hwnd, win32::WM_SIZE, kind, packed);
}

void FormImpl::resetFrameLayer() {
  // Device pixels, so that the rings can be laid on whole ones (see FrameRect); the
  // size is the window's own on its device, rounded as Qt rounds it.
  const qreal ratio = widget->devicePixelRatioF();
  frameLayer = QImage(widget->size() * ratio, QImage::Format_ARGB32_Premultiplied);
  frameLayer.setDevicePixelRatio(ratio);
  frameLayer.fill(Qt::transparent);
}

void FormImpl::paint(const QRect& region) {
  // A window moved to a screen of another scale paints everything afresh, the frame too.
  if (frameLayer.devicePixelRatio() != widget->devicePixelRatioF()) resetFrameLayer();
  QPainter painter(widget);
  painter.setClipRect(region);
  painter_ = &painter;
  win32::SendMessageA(hwnd, win32::WM_NCPAINT, 1, 0);
  win32::SendMessageA(hwnd, win32::WM_PAINT, 0, 0);
  painter.drawImage(0, 0, frameLayer);
  painter_ = nullptr;
}

void FormImpl::paintNonClient() {
  const QRect outer = widget->rect();
  QRegion band = QRegion(outer).subtracted(clientRect());
  if (!frameLayer.isNull()) {
    QPainter clear(&frameLayer);
    clear.setCompositionMode(QPainter::CompositionMode_Clear);
    clear.setClipRegion(band);
    clear.fillRect(outer, Qt::transparent);
  }
  if (!painter_) return frameLayerChanged(outer);
  QPainter& p = *painter_;
  p.save();
  p.setClipRegion(band, Qt::IntersectClip);
  p.fillRect(outer, FromBgr(design.backColor));
  const QRect bar(borderPx(), borderPx(), outer.width() - 2 * borderPx(), topPx() - borderPx() - 1);
  const bool active = widget->isActiveWindow();
  p.fillRect(bar, active ? QColor(0xC8, 0xC8, 0xC8) : QColor(0xD8, 0xD8, 0xD8));
  p.drawPixmap(iconRect().topLeft(), widget->windowIcon().pixmap(16, 16));
  const int textLeft = bar.left() + 22;
  const int textRight = minimizeButton->geometry().left() - 4;
  QRect textRect(textLeft, bar.top(), std::max(0, textRight - textLeft), bar.height());
  p.setPen(active ? Qt::black : QColor(0x60, 0x60, 0x60));
  p.setFont(widget->font());
  const QString text = p.fontMetrics().elidedText(QString::fromStdString(caption), Qt::ElideRight, textRect.width());
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
  p.restore();
}

void FormImpl::paintClient() {
  const QRect area = clientRect();
  if (!frameLayer.isNull()) {
    QPainter clear(&frameLayer);
    clear.setCompositionMode(QPainter::CompositionMode_Clear);
    clear.fillRect(area, Qt::transparent);
  }
  if (!painter_) return frameLayerChanged(area);
  painter_->fillRect(area, FromBgr(design.backColor));
}

void FormImpl::frameLayerChanged(const QRect& rect) {
  if (!painting()) widget->update(rect);
}

void FormImpl::setTopmost(bool on) {
  const Qt::WindowFlags flags = widget->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == widget->windowFlags()) return;
  if (!widget->windowHandle() || !widget->isVisible()) {
    // Before the first show the flag goes out with the window's first mapping.
    widget->setWindowFlags(flags);
    return;
  }
  // setWindowFlags on a shown window would hide it and make a new native window.
  widget->overrideWindowFlags(flags);
  widget->windowHandle()->setFlags(flags);
}

// ---------------------------------------------------------------------------------

Form::Form(const FormDesign& design) : impl_(std::make_unique<FormImpl>(*this, design)) {}
Form::~Form() = default;

String Form::Caption() const { return impl_->caption; }

void Form::SetCaption(const String& value) {
  impl_->caption = value;
  // Qt reads "[*]" in a title as the place of its modified mark and drops it; "[*][*]"
  // shows one "[*]".
  impl_->widget->setWindowTitle(QString::fromStdString(value).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  impl_->widget->update(0, 0, impl_->widget->width(), impl_->topPx());
}

Single Form::Width() const {
  const int px = impl_->widget->width();
  return ToPixels(impl_->widthTwips) == px ? impl_->widthTwips : ToTwips(px);
}

Single Form::Height() const {
  const int px = impl_->widget->height();
  return ToPixels(impl_->heightTwips) == px ? impl_->heightTwips : ToTwips(px);
}

void Form::SetWidth(Single value) {
  impl_->widthTwips = value;
  impl_->widget->resize(std::max(1, ToPixels(value)), impl_->widget->height());
  // A hidden widget, or one Qt has not resized at once, gets its message here.
  impl_->sizeChanged(SizeDispatch::IfChanged);
}

void Form::SetHeight(Single value) {
  impl_->heightTwips = value;
  impl_->widget->resize(impl_->widget->width(), std::max(1, ToPixels(value)));
  impl_->sizeChanged(SizeDispatch::IfChanged);
}

Long Form::hWnd() const { return impl_->hwnd; }
Integer Form::BorderStyle() const { return impl_->design.borderStyle; }

forms::WindowState Form::WindowState() const {
  if (impl_->widget->isMinimized()) return WindowState::Minimized;
  if (impl_->widget->isMaximized()) return WindowState::Maximized;
  return WindowState::Normal;
}

void Form::Show() {
  if (!impl_->loaded) {
    impl_->loaded = true;
    if (Load) Load();
  }
  QWidget* w = impl_->widget;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect available = screen->availableGeometry();
    w->move(available.center() - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  impl_->sizeChanged(SizeDispatch::IfChanged);
  w->activateWindow();
  if (impl_->firstInTabOrder) impl_->firstInTabOrder->setFocus(Qt::TabFocusReason);
}

Control& Form::control(const String& name) const {
  for (auto& c : impl_->controls)
    if (c->Name() == name) return *c;
  throw RuntimeError("no control named " + name);
}

}  // namespace forms
