#pragma once
// The frameless top-level widget of a form: it hands size and paint to the form's
// message delivery and lets the caption bar move and the border resize the window.

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace forms {

class FormImpl;

class FormWidget : public QWidget {
  Q_OBJECT
 public:
  explicit FormWidget(FormImpl& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Local files dropped anywhere on the window go to its form's FilesDropped.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Qt::Edges edgesAt(QPoint pos) const;
  bool inCaption(QPoint pos) const;
  void toggleMaximized();

  enum class Drag { None, PendingMove, Move, Resize };
  FormImpl& form_;
  Drag drag_ = Drag::None;
  Qt::Edges dragEdges_;
  QPoint pressGlobal_;
  QRect pressGeometry_;
};

}  // namespace forms
