/*
 * Draws a focus frame over a scroll area's viewport from two event filters. The area's focus
 * changes repaint the viewport; a viewport paint is sent again with painting_ set, so the viewport
 * paints itself first, then the frame goes over its edges when shown_ says so.
 */
#include "platform/widgets/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace forms {

FocusFrame::FocusFrame(QAbstractScrollArea* area, std::function<bool()> shown)
    : QObject(area), area_(area), viewport_(area->viewport()), shown_(std::move(shown)) {
  area->installEventFilter(this);
  area->viewport()->installEventFilter(this);
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && viewport_) viewport_->update();
    return false;
  }
  // The paint sent again reaches this filter once more and passes through untouched.
  if (event->type() != QEvent::Paint || watched != viewport_ || painting_) return false;
  // The viewport paints itself first (through the area's own filter), then the frame
  // goes over the edge of what it painted.
  painting_ = true;
  QCoreApplication::sendEvent(watched, event);
  painting_ = false;
  if (shown_()) {
    QPainter painter(area_->viewport());
    const QColor colour = area_->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect edge = area_->viewport()->rect();
    painter.fillRect(edge.x(), edge.y(), edge.width(), kWidth, colour);
    // bottom() is y + height - 1: for a height of 100, rows 98 and 99.
    painter.fillRect(edge.x(), edge.bottom() - kWidth + 1, edge.width(), kWidth, colour);
    painter.fillRect(edge.x(), edge.y(), kWidth, edge.height(), colour);
    painter.fillRect(edge.right() - kWidth + 1, edge.y(), kWidth, edge.height(), colour);
  }
  // Stops the first paint event from reaching the viewport a second time.
  return true;
}

}  // namespace forms
