#include "platform/forms/FormWidget.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "platform/desktop/WindowMenu.h"
#include "platform/forms/FormImpl.h"

namespace forms {

FormWidget::FormWidget(FormImpl& form) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), form_(form) {
  setMouseTracking(true);
  setAcceptDrops(true);
}

namespace {

// The local files a drag carries; empty when it carries anything else as well.
std::vector<String> localFiles(const QMimeData* data) {
  std::vector<String> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) return {};
    files.push_back(url.toLocalFile().toStdString());
  }
  return files;
}

}  // namespace

void FormWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (form_.takesFiles() && !localFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void FormWidget::dropEvent(QDropEvent* event) {
  const std::vector<String> files = localFiles(event->mimeData());
  if (files.empty() || !form_.takesFiles()) return;
  event->acceptProposedAction();
  // Raised once the drop has ended: the source waits for the drop's answer.
  QMetaObject::invokeMethod(
      this, [this, files] { form_.raiseFilesDropped(files); }, Qt::QueuedConnection);
}

void FormWidget::paintEvent(QPaintEvent* event) { form_.paint(event->rect()); }

void FormWidget::resizeEvent(QResizeEvent*) { form_.sizeChanged(SizeDispatch::IfChanged); }

void FormWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Minimising keeps the widget's size, and so does restoring from it: only the
    // state tells the form that its layout may need a pass.
    if ((windowState() | change->oldState()) & Qt::WindowMinimized) form_.sizeChanged(SizeDispatch::Always);
    form_.layoutNonClient();
  }
  // Qt repaints on activation only where the palette's active and inactive colours
  // differ; the caption bar's look follows activation whatever the palette.
  if (event->type() == QEvent::ActivationChange) update(0, 0, width(), form_.topPx());
  // The caption buttons' icons take the caption's colours.
  if (event->type() == QEvent::PaletteChange) form_.layoutNonClient();
  // A new font changes the lines of the labels and the baselines they stand on; queued,
  // as the controls may get the font after the window.
  if (event->type() == QEvent::FontChange)
    QMetaObject::invokeMethod(
        this, [this] { form_.placeLabels(); }, Qt::QueuedConnection);
  QWidget::changeEvent(event);
}

Qt::Edges FormWidget::edgesAt(QPoint pos) const {
  if (isMaximized()) return {};
  const int grip = form_.borderPx();
  const int corner = 3 * grip;
  Qt::Edges edges;
  if (pos.x() < grip || (pos.x() < corner && (pos.y() < grip || pos.y() >= height() - grip))) edges |= Qt::LeftEdge;
  if (pos.x() >= width() - grip || (pos.x() >= width() - corner && (pos.y() < grip || pos.y() >= height() - grip)))
    edges |= Qt::RightEdge;
  if (pos.y() < grip || (pos.y() < corner && (pos.x() < grip || pos.x() >= width() - grip))) edges |= Qt::TopEdge;
  if (pos.y() >= height() - grip || (pos.y() >= height() - corner && (pos.x() < grip || pos.x() >= width() - grip)))
    edges |= Qt::BottomEdge;
  return edges;
}

bool FormWidget::inCaption(QPoint pos) const { return pos.y() < form_.topPx() && edgesAt(pos) == Qt::Edges{}; }

static Qt::CursorShape cursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    const bool mainDiagonal =
        ((edges & Qt::LeftEdge) && (edges & Qt::TopEdge)) || ((edges & Qt::RightEdge) && (edges & Qt::BottomEdge));
    return mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  if (vertical) return Qt::SizeVerCursor;
  return Qt::ArrowCursor;
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint pos = event->position().toPoint();
  pressGlobal_ = event->globalPosition().toPoint();
  pressGeometry_ = geometry();
  if (form_.iconRect().contains(pos) && form_.windowMenu()) {
    form_.windowMenu()->open();
  } else if (Qt::Edges edges = edgesAt(pos)) {
    // Window managers that support it resize for us; a bare X server or the offscreen
    // platform do not, so the drag is then followed by hand.
    if (windowHandle() && windowHandle()->startSystemResize(edges)) return;
    drag_ = Drag::Resize;
    dragEdges_ = edges;
  } else if (inCaption(pos)) {
    // The move starts only past the drag distance, or a double-click could not reach us.
    drag_ = Drag::PendingMove;
  }
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  const QPoint delta = global - pressGlobal_;
  switch (drag_) {
    case Drag::None: setCursor(cursorFor(edgesAt(event->position().toPoint()))); return;
    case Drag::PendingMove:
      if (delta.manhattanLength() < QApplication::startDragDistance() || isMaximized()) return;
      if (windowHandle() && windowHandle()->startSystemMove()) {
        drag_ = Drag::None;
        return;
      }
      drag_ = Drag::Move;
      [[fallthrough]];
    case Drag::Move: move(pressGeometry_.topLeft() + delta); return;
    case Drag::Resize: {
      // The dragged edge stops at the minimum size, as a window manager stops it: Qt
      // would raise a smaller size itself, but by moving the edge across from a left or
      // top drag, so the window would slide instead.
      const int leastWidth = std::max(1, minimumWidth()), leastHeight = std::max(1, minimumHeight());
      QRect g = pressGeometry_;
      if (dragEdges_ & Qt::LeftEdge) g.setLeft(std::min(g.left() + delta.x(), g.right() + 1 - leastWidth));
      if (dragEdges_ & Qt::RightEdge) g.setRight(std::max(g.right() + delta.x(), g.left() + leastWidth - 1));
      if (dragEdges_ & Qt::TopEdge) g.setTop(std::min(g.top() + delta.y(), g.bottom() + 1 - leastHeight));
      if (dragEdges_ & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + delta.y(), g.top() + leastHeight - 1));
      setGeometry(g);
      return;
    }
  }
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  drag_ = Drag::None;
  QWidget::mouseReleaseEvent(event);
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && inCaption(event->position().toPoint())) {
    drag_ = Drag::None;
    toggleMaximized();
  }
}

void FormWidget::toggleMaximized() { isMaximized() ? showNormal() : showMaximized(); }

}  // namespace forms
