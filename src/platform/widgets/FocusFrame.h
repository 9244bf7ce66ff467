#pragma once
// A frame in the theme's highlight colour along the inside of a scroll area's viewport
// while the area has the keyboard focus and shows it in no other way: a read-only text
// box has no caret, a list with no current row draws no focused row.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;

namespace forms {

class FocusFrame : public QObject {
 public:
  // `shown`: whether the frame is wanted now (asked at each paint; the area's focus
  // changes repaint it). Owned by `area`.
  FocusFrame(QAbstractScrollArea* area, std::function<bool()> shown);

  // The frame's width in pixels, that of the entry's focus outline and a pixel more.
  static constexpr int kWidth = 2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractScrollArea* area_;
  // Held apart from the area: while the area is being destroyed, its children and its
  // focus still send events here, and the area is no scroll area any more by then.
  QPointer<QWidget> viewport_;
  std::function<bool()> shown_;
  bool painting_ = false;  // the viewport's own paint, sent again from the filter
};

}  // namespace forms
