#include "platform/forms/Form.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "platform/desktop/FormIcon.h"
#include "platform/desktop/HelpWindow.h"
#include "platform/desktop/OutsideText.h"
#include "platform/desktop/WindowMenu.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/Accessibility.h"
#include "platform/forms/App.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DesignColour.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/FormWidget.h"
#include "platform/forms/OpenForms.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/forms/Twips.h"
#include "platform/win32/WindowTable.h"

namespace forms {
namespace {

// Windows' style bits for a sizable window with a caption, which is what every form
// of this run time is.
constexpr win32::LONG WS_CAPTION = 0x00C00000;
constexpr win32::LONG WS_THICKFRAME = 0x00040000;
constexpr win32::LONG WS_MINIMIZEBOX = 0x00020000;
constexpr win32::LONG WS_MAXIMIZEBOX = 0x00010000;
constexpr win32::LONG kSizableStyle = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The form's own window procedure: what the window does with a message when nothing
// has been installed in front of it.
win32::LRESULT FormWindowProc(win32::HWND window, win32::UINT message, win32::WPARAM, win32::LPARAM) {
  // Every window this procedure is registered for is a form's.
  auto* form = static_cast<FormImpl*>(win32::WindowOf(window));
  if (!form) return 0;
  switch (message) {
    case win32::WM_SIZE: form->raiseResize(); return 0;
    case win32::WM_NCPAINT: form->paintNonClient(); return 0;
    case win32::WM_PAINT: form->paintClient(); return 0;
    default: return 0;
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

// The caption bar's look. Under a light palette, the run time's own greys; under a dark
// one, the palette's window shaded toward its text, as a light bar is shaded toward black.
struct CaptionLook {
  QColor bar, text;
};

QColor Mixed(const QColor& from, const QColor& toward, double share) {
  auto channel = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
  return QColor(channel(from.red(), toward.red()), channel(from.green(), toward.green()),
                channel(from.blue(), toward.blue()));
}

CaptionLook CaptionLookFor(const QPalette& palette, bool active) {
  if (SchemeOf(palette) == Scheme::Light)
    return active ? CaptionLook{QColor(0xC8, 0xC8, 0xC8), Qt::black}
                  : CaptionLook{QColor(0xD8, 0xD8, 0xD8), QColor(0x60, 0x60, 0x60)};
  const QColor window = palette.color(QPalette::Window), text = palette.color(QPalette::WindowText);
  const QColor bar = Mixed(window, text, active ? 0.16 : 0.08);
  const QColor wanted = active ? text : Mixed(text, bar, 0.3);
  return {bar, QColor::fromRgb(ReadableOn(bar.rgb() & 0xFFFFFF, wanted.rgb() & 0xFFFFFF))};
}

// A caption button's icon in the caption's text colour: the style's icons are drawn dark,
// for light bars.
QIcon CaptionIcon(QStyle* style, QStyle::StandardPixmap pixmap, const QColor& colour, int size) {
  const QIcon icon = style->standardIcon(pixmap);
  QIcon tinted;
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active}) {
    QPixmap shape = icon.pixmap(QSize(size, size), mode);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), colour);
    painter.end();
    tinted.addPixmap(shape, mode);
  }
  return tinted;
}

}  // namespace

FormImpl::FormImpl(Form& owner, FormDesign design)
    : owner_(owner), design_(std::move(design)), widget_(std::make_unique<FormWidget>(*this)) {
  ExposeFormsAsFrames();
  QWidget* w = widget_.get();
  w->setObjectName(QString::fromStdString(design_.name));
  w->setWindowIcon(FormIcon());
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  client_ = new QWidget(w);
  client_->setObjectName(QStringLiteral("client"));
  minimizeButton_ =
      captionButton(w, QStyle::SP_TitleBarMinButton, "minimizeButton", Translated(Quillory::Text("最小化")));
  maximizeButton_ =
      captionButton(w, QStyle::SP_TitleBarMaxButton, "maximizeButton", Translated(Quillory::Text("最大化")));
  closeButton_ = captionButton(w, QStyle::SP_TitleBarCloseButton, "closeButton", Translated(Quillory::Text("关闭")));
  QObject::connect(minimizeButton_, &QToolButton::clicked, w, &QWidget::showMinimized);
  QObject::connect(maximizeButton_, &QToolButton::clicked, w,
                   [w] { w->isMaximized() ? w->showNormal() : w->showMaximized(); });
  QObject::connect(closeButton_, &QToolButton::clicked, w, &QWidget::close);
  windowMenu_ = new WindowMenu(
      w, [this] { return (win32::StyleOf(hwnd_) & win32::WS_SYSMENU) != 0; },
      [this] { return widget_->mapToGlobal(iconRect().bottomLeft() + QPoint(0, 1)); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), w);
  help->setContext(Qt::WindowShortcut);
  QObject::connect(help, &QShortcut::activated, w, [w] {
    if (App::Help().empty()) return;
    QStringList texts;
    for (const std::string& text : App::Help()) texts << Translated(text);
    HelpWindow::Show(*w, texts.join(QString()).trimmed());
  });

  widthTwips_ = design_.clientWidth + ToTwips(2 * borderPx());
  heightTwips_ = design_.clientHeight + ToTwips(topPx() + borderPx());
  w->resize(ToPixels(widthTwips_), ToPixels(heightTwips_));
  layoutNonClient();

  controls_.reserve(design_.controls.size());
  for (const ControlDesign& entry : design_.controls) controls_.push_back(CreateControl(*this, entry));
  DescribeControls(controls_);
  placeLabels();

  // Tab order follows the design's tab indexes, whatever order the controls were built in.
  std::vector<Control*> byTab;
  for (auto& c : controls_) byTab.push_back(c.get());
  std::stable_sort(byTab.begin(), byTab.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
  QWidget* previous = nullptr;
  for (Control* c : byTab) {
    QWidget* next = c->impl().widget;
    if (!next || next->focusPolicy() == Qt::NoFocus) continue;
    if (previous)
      QWidget::setTabOrder(previous, next);
    else
      firstInTabOrder_ = next;
    previous = next;
  }

  // Last: nothing after this may throw, so the table never holds a form half built.
  hwnd_ = win32::RegisterWindow(this, kSizableStyle, &FormWindowProc);
}

QWidget* FormImpl::widget() { return widget_.get(); }
const QWidget* FormImpl::widget() const { return widget_.get(); }

FormImpl::~FormImpl() {
  win32::UnregisterWindow(hwnd_);
  controls_.clear();
}

int FormImpl::borderPx() const { return ToPixels(60); }
int FormImpl::topPx() const { return ToPixels(345); }

QRect FormImpl::clientRect() const {
  return QRect(borderPx(), topPx(), std::max(0, widget_->width() - 2 * borderPx()),
               std::max(0, widget_->height() - topPx() - borderPx()));
}

QRect FormImpl::iconRect() const {
  const int barHeight = topPx() - borderPx() - 1;
  return QRect(borderPx() + 2, borderPx() + (barHeight - 16) / 2, 16, 16);
}

void FormImpl::layoutNonClient() {
  if (!closeButton_) return;  // a state change while the widget is being built
  client_->setGeometry(clientRect());
  // The buttons stay inside the caption bar, clear of the outermost border pixels that
  // a frame may be painted over.
  const int size = topPx() - borderPx() - 2;
  int x = widget_->width() - borderPx() - 2;
  for (QToolButton* button : {closeButton_, maximizeButton_, minimizeButton_}) {
    x -= size + 2;
    button->setGeometry(x, borderPx() + 1, size + 2, size);
    button->setIconSize(QSize(size - 4, size - 4));
  }
  const bool maximized = widget_->isMaximized();
  // Under a dark palette drawn in the active caption's text colour (an inactive bar
  // differs little): the style's icons are dark, for light bars.
  QStyle* style = widget_->style();
  const bool light = SchemeOf(widget_->palette()) == Scheme::Light;
  const QColor colour = CaptionLookFor(widget_->palette(), true).text;
  auto icon = [&](QStyle::StandardPixmap pixmap) {
    return light ? style->standardIcon(pixmap) : CaptionIcon(style, pixmap, colour, size - 4);
  };
  minimizeButton_->setIcon(icon(QStyle::SP_TitleBarMinButton));
  maximizeButton_->setIcon(icon(maximized ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton));
  closeButton_->setIcon(icon(QStyle::SP_TitleBarCloseButton));
  const QString name = Translated(maximized ? Quillory::Text("还原") : Quillory::Text("最大化"));
  maximizeButton_->setAccessibleName(name);
  maximizeButton_->setToolTip(name);
  placeLabels();
}

void FormImpl::placeLabels() {
  for (const auto& c : controls_)
    if (c->impl().design.kind == ControlKind::Label) c->impl().place();
}

void FormImpl::sizeChanged(SizeDispatch when) {
  const QSize size = widget_->size();
  if (when == SizeDispatch::IfChanged && size == lastDispatched_) return;
  const bool resized = size != lastDispatched_;
  lastDispatched_ = size;
  if (resized) {
    resetFrameLayer();
    layoutNonClient();
  }
  const win32::WPARAM kind = widget_->isMinimized()   ? win32::SIZE_MINIMIZED
                             : widget_->isMaximized() ? win32::SIZE_MAXIMIZED
                                                      : win32::SIZE_RESTORED;
  const win32::LPARAM packed = (size.height() << 16) | (size.width() & 0xFFFF);
  win32::SendMessageA(hwnd_, win32::WM_SIZE, kind, packed);
}

void FormImpl::resetFrameLayer() {
  // Device pixels, so that the rings can be laid on whole ones (see FrameRect); the
  // size is the window's own on its device, rounded as Qt rounds it.
  const qreal ratio = widget_->devicePixelRatioF();
  frameLayer_ = QImage(widget_->size() * ratio, QImage::Format_ARGB32_Premultiplied);
  frameLayer_.setDevicePixelRatio(ratio);
  frameLayer_.fill(Qt::transparent);
}

void FormImpl::paint(const QRect& region) {
  // A window moved to a screen of another scale paints everything afresh, the frame too.
  if (frameLayer_.devicePixelRatio() != widget_->devicePixelRatioF()) resetFrameLayer();
  QPainter painter(widget_.get());
  painter.setClipRect(region);
  painter_ = &painter;
  win32::SendMessageA(hwnd_, win32::WM_NCPAINT, win32::NCPAINT_WHOLE_WINDOW, 0);
  win32::SendMessageA(hwnd_, win32::WM_PAINT, 0, 0);
  painter.drawImage(0, 0, frameLayer_);
  painter_ = nullptr;
  if (!painted_) {
    painted_ = true;
    // Queued behind this paint, so that it runs once the whole window has been flushed.
    QMetaObject::invokeMethod(
        widget_.get(),
        [] {
          fonts::FontSession::the().AfterFirstPaint();
          FormPainted();
        },
        Qt::QueuedConnection);
  }
}

void FormImpl::paintNonClient() {
  const QRect outer = widget_->rect();
  QRegion band = QRegion(outer).subtracted(clientRect());
  if (!frameLayer_.isNull()) {
    QPainter clear(&frameLayer_);
    clear.setCompositionMode(QPainter::CompositionMode_Clear);
    clear.setClipRegion(band);
    clear.fillRect(outer, Qt::transparent);
  }
  if (!painter_) return FrameLayerChanged(outer);
  QPainter& p = *painter_;
  p.save();
  p.setClipRegion(band, Qt::IntersectClip);
  p.fillRect(outer, DesignColour(design_.backColor, QPalette::Window, widget_->palette()));
  const QRect bar(borderPx(), borderPx(), outer.width() - 2 * borderPx(), topPx() - borderPx() - 1);
  const bool active = widget_->isActiveWindow();
  const CaptionLook look = CaptionLookFor(widget_->palette(), active);
  p.fillRect(bar, look.bar);
  p.drawPixmap(iconRect().topLeft(), widget_->windowIcon().pixmap(16, 16));
  const int textLeft = bar.left() + 22;
  const int textRight = minimizeButton_->geometry().left() - 4;
  QRect textRect(textLeft, bar.top(), std::max(0, textRight - textLeft), bar.height());
  p.setPen(look.text);
  p.setFont(widget_->font());
  const QString text = p.fontMetrics().elidedText(shownCaption(), Qt::ElideRight, textRect.width());
  p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
  p.restore();
}

void FormImpl::paintClient() {
  const QRect area = clientRect();
  if (!frameLayer_.isNull()) {
    QPainter clear(&frameLayer_);
    clear.setCompositionMode(QPainter::CompositionMode_Clear);
    clear.fillRect(area, Qt::transparent);
  }
  if (!painter_) return FrameLayerChanged(area);
  painter_->fillRect(area, DesignColour(design_.backColor, QPalette::Window, widget_->palette()));
}

void FormImpl::FrameLayerChanged(const QRect& rect) {
  if (!painting()) widget_->update(rect);
}

void FormImpl::SetTopmost(bool on) {
  const Qt::WindowFlags flags = widget_->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == widget_->windowFlags()) return;
  if (!widget_->windowHandle() || !widget_->isVisible()) {
    // Before the first show the flag goes out with the window's first mapping.
    widget_->setWindowFlags(flags);
    return;
  }
  // setWindowFlags on a shown window would hide it and make a new native window.
  widget_->overrideWindowFlags(flags);
  widget_->windowHandle()->setFlags(flags);
}

QRect FormImpl::OuterRect() const { return widget_->geometry(); }

void FormImpl::raiseResize() {
  if (owner_.Resize) owner_.Resize();
}

bool FormImpl::takesFiles() const { return static_cast<bool>(owner_.FilesDropped); }

void FormImpl::raiseFilesDropped(const std::vector<String>& paths) {
  if (owner_.FilesDropped) owner_.FilesDropped(paths);
}

QString FormImpl::shownCaption() const {
  // A caption may carry a font's name, whose control characters would otherwise reach
  // the window manager and the caption bar, and whose bidi controls what follows it.
  return ForWindow(QString::fromStdString(caption_));
}

void FormImpl::setCaption(const String& value) {
  caption_ = value;
  // Qt reads "[*]" in a title as the place of its modified mark and drops it; "[*][*]"
  // shows one "[*]".
  widget_->setWindowTitle(shownCaption().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
  widget_->update(0, 0, widget_->width(), topPx());
}

Single FormImpl::widthTwips() const {
  const int px = widget_->width();
  return ToPixels(widthTwips_) == px ? widthTwips_ : ToTwips(px);
}

Single FormImpl::heightTwips() const {
  const int px = widget_->height();
  return ToPixels(heightTwips_) == px ? heightTwips_ : ToTwips(px);
}

void FormImpl::setWidthTwips(Single value) {
  widthTwips_ = value;
  widget_->resize(std::max(1, ToPixels(value)), widget_->height());
  // A hidden widget, or one Qt has not resized at once, gets its message here.
  sizeChanged(SizeDispatch::IfChanged);
}

void FormImpl::setHeightTwips(Single value) {
  heightTwips_ = value;
  widget_->resize(widget_->width(), std::max(1, ToPixels(value)));
  sizeChanged(SizeDispatch::IfChanged);
}

void FormImpl::setMinimumTwips(Single width, Single height) {
  // Raises a smaller window to it at once, through resizeEvent like any change of size.
  widget_->setMinimumSize(ToPixels(width), ToPixels(height));
}

void FormImpl::show(const std::function<void()>& load) {
  if (!loaded_) {
    loaded_ = true;
    if (load) load();
  }
  QWidget* w = widget_.get();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    w->move(available.center() - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  sizeChanged(SizeDispatch::IfChanged);
  w->activateWindow();
  if (firstInTabOrder_) firstInTabOrder_->setFocus(Qt::TabFocusReason);
}

Control* FormImpl::control(const String& name) {
  for (const auto& c : controls_)
    if (c->Name() == name) return c.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------

Form::Form(FormDesign design) : impl_(std::make_unique<FormImpl>(*this, std::move(design))) { FormOpened(*this); }
Form::~Form() { FormClosed(*this); }

String Form::Caption() const { return impl_->caption(); }
void Form::SetCaption(const String& value) { impl_->setCaption(value); }
Single Form::Width() const { return impl_->widthTwips(); }
Single Form::Height() const { return impl_->heightTwips(); }
void Form::SetWidth(Single value) { impl_->setWidthTwips(value); }
void Form::SetHeight(Single value) { impl_->setHeightTwips(value); }
void Form::SetMinimumSize(Single width, Single height) { impl_->setMinimumTwips(width, height); }
Long Form::hWnd() const { return impl_->hwnd(); }
Integer Form::BorderStyle() const { return impl_->design().borderStyle; }

forms::WindowState Form::WindowState() const {
  if (impl_->widget()->isMinimized()) return WindowState::Minimized;
  if (impl_->widget()->isMaximized()) return WindowState::Maximized;
  return WindowState::Normal;
}

void Form::Show() { impl_->show(Load); }

Control& Form::control(const String& name) {
  if (Control* found = impl_->control(name)) return *found;
  throw RuntimeError("no control named " + name);
}

}  // namespace forms
