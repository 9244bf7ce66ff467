#pragma once
// A one-line text entry that lays out only the stretch of its text in view, so that a
// pasted text of megabytes stays cheap to draw, blink and edit.

#include <QClipboard>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include "platform/widgets/LineText.h"

class QMenu;

namespace forms {

// QLineEdit shapes its whole text on every change and keeps the glyphs of all of it: a
// paste of 10 MB took minutes and hundreds of megabytes. This entry keeps the text as a
// string and shapes a window of a few thousand characters around the part it shows.
// Positions are int UTF-16 offsets, as QLineEdit's and QTextLayout's are. The text, cursor,
// selection and undo history are its LineText's; the entry shows them and drives them.
class LineEntry : public QWidget {
  Q_OBJECT
 public:
  explicit LineEntry(QWidget* parent = nullptr);

  const QString& text() const { return model_.text(); }
  void setText(const QString& text) { model_.setText(text); }
  void clear() { setText(QString()); }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  int cursorPosition() const { return model_.cursor(); }
  void setCursorPosition(int position) { model_.moveCursor(position, Mark::Move); }
  bool hasSelectedText() const { return model_.hasSelection(); }
  int selectionStart() const { return model_.selectionStart(); }
  int selectionEnd() const { return model_.selectionEnd(); }
  int selectionLength() const { return model_.selectionLength(); }
  QString selectedText() const { return model_.selectedText(); }
  // Selects from start, length units on; the cursor ends at the far end.
  void setSelection(int start, int length) { model_.setSelection(start, length); }
  void selectAll() { setSelection(0, length()); }
  // Replaces the selection (or inserts at the cursor), as typing does.
  void insert(const QString& piece) { model_.insert(piece); }
  // Removes [from, from + count) as one edit of its own.
  void remove(int from, int count) { model_.remove(from, count); }

  // The box of the character at `position` in widget coordinates, empty when it is far
  // out of view.
  QRect characterRect(int position) const;
  // The position nearest a point in widget coordinates.
  int positionAt(QPoint point) const;
  // The direction the text runs in: its first strong character's, as QLineEdit takes it.
  Qt::LayoutDirection textDirection() const { return model_.direction(); }

  // The entry's context menu (QLineEdit's actions), owned by the caller.
  QMenu* createContextMenu();

  // The y of the text's baseline, in widget coordinates: the same for any text, so that
  // a prompt beside the entry can stand on it.
  int baseline() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  // The characters an edit put in, for faces that must be found for them.
  void inserted(const QString& piece);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  using Mark = LineText::Mark;
  using Step = LineText::Step;
  int length() const { return model_.length(); }
  int cursor() const { return model_.cursor(); }

  QRect frameInside() const;   // inside the style's frame
  QRect contentsRect() const;  // where the text runs: the frame's inside less the margins
  // The layout of text around the view, with the view's edge and the cursor in it.
  const QTextLayout& layoutAround(int from, int to) const;
  qreal xOf(int position) const;     // in the window's layout
  int inLayout(int position) const;  // the position in the window's layout, past any preedit
  int caretInLayout() const;
  // The x of the view's edge in the window's layout, and where that edge is on screen.
  qreal viewX() const { return xOf(viewStart_); }
  QPointF origin() const;
  // Whether text [from, to) is narrower than `width`; false when it is too long to measure.
  bool fits(int from, int to, int width) const;
  // The view's first position that puts `position` at the far edge.
  int viewStartEndingAt(int position, int width) const;
  void ensureCursorVisible();
  enum class Target { NextCharacter, PreviousCharacter, NextWord, PreviousWord, Start, End };
  int target(Target where) const;
  // A move of the cursor; a selection made so is the primary one, as on any X11 desktop.
  void moveCursor(int position, Mark mark);
  // Following the model: the text set or edited, the cursor moved, the selection changed.
  void reset();
  void replaced(int at, const QString& removed, const QString& added);
  void cursorMoved();
  void selectionChanged();
  void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
  void paste(QClipboard::Mode mode = QClipboard::Clipboard);
  void restartBlink();
  void startDrag();

  LineText model_;
  int viewStart_ = 0;  // the first position at the view's starting edge
  bool readOnly_ = false;
  bool caretShown_ = false;
  int blinkTimer_ = 0;
  QString preedit_;  // what an input method is composing, shown at the cursor
  int preeditCursor_ = 0;
  // Mouse state: a press in the selection may start a drag; a third click selects all.
  QPoint pressedAt_;
  bool mayDrag_ = false;
  quint64 doubleClickAt_ = 0;  // the event time of the last double click
  QPoint doubleClickPoint_;
  int dropCursor_ = -1;  // where a drag over the entry would drop

  // The shaped window: text [windowStart_, windowEnd_), valid until the text, the font
  // or the window changes.
  mutable QTextLayout layout_;
  mutable int windowStart_ = -1, windowEnd_ = -1;
};

}  // namespace forms
