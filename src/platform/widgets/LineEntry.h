#pragma once
// A one-line text entry that lays out only the stretch of its text in view, so that a
// pasted text of megabytes stays cheap to draw, blink and edit.

#include <QClipboard>
#include <QPoint>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QMenu;

namespace forms {

// QLineEdit shapes its whole text on every change and keeps the glyphs of all of it: a
// paste of 10 MB took minutes and hundreds of megabytes. This entry keeps the text as a
// string and shapes a window of a few thousand characters around the part it shows.
// Positions are int UTF-16 offsets, as QLineEdit's and QTextLayout's are.
class LineEntry : public QWidget {
  Q_OBJECT
 public:
  explicit LineEntry(QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  void clear() { setText(QString()); }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  int cursorPosition() const { return cursor_; }
  void setCursorPosition(int position);
  bool hasSelectedText() const { return anchor_ != cursor_; }
  int selectionStart() const { return std::min(anchor_, cursor_); }
  int selectionEnd() const { return std::max(anchor_, cursor_); }
  int selectionLength() const { return selectionEnd() - selectionStart(); }
  QString selectedText() const { return text_.mid(selectionStart(), selectionLength()); }
  // Selects from start, length units on; the cursor ends at the far end.
  void setSelection(int start, int length);
  void selectAll() { setSelection(0, length()); }
  // Replaces the selection (or inserts at the cursor), as typing does.
  void insert(const QString& piece);
  // Removes [from, from + count) as one edit of its own.
  void remove(int from, int count);

  // Characters shaped since construction: a paint shapes a window, never the whole text.
  qint64 charactersLaidOut() const { return laidOut_; }
  // The box of the character at `position` in widget coordinates, empty when it is far
  // out of view.
  QRect characterRect(int position) const;
  // The position nearest a point in widget coordinates.
  int positionAt(QPoint point) const;
  // The direction the text runs in: its first strong character's, as QLineEdit takes it.
  Qt::LayoutDirection textDirection() const;

  // The entry's context menu (QLineEdit's actions), owned by the caller.
  QMenu* createContextMenu();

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
  int length() const { return static_cast<int>(text_.size()); }
  // What an edit was, for grouping edits into undo steps as QLineEdit does: typing runs,
  // Backspace runs and Delete runs each undo in one step, and whatever follows the
  // removal of a selection joins it.
  enum class Kind { Typing, Backspace, Delete, Selection, Other };
  // One undo step: at `at`, `removed` gave way to `added`; the selection before it.
  struct Edit {
    Kind kind;
    int at;
    QString removed, added;
    int anchorBefore, cursorBefore;
  };

  QRect contentsRect() const;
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
  // Whether a move takes the anchor along or selects up to the new position.
  enum class Mark { Move, Select };
  enum class Target { NextCharacter, PreviousCharacter, NextWord, PreviousWord, Start, End };
  int target(Target where) const;
  void moveCursor(int position, Mark mark);
  enum class Replay { Undo, Redo };

  void edit(Kind kind, int at, int count, const QString& added);
  void replace(int at, int count, const QString& added);
  void replay(std::vector<Edit>& from, std::vector<Edit>& to, Replay way);
  void removeSelection();
  void deleteTo(Kind kind, int position);
  // QTextLayout's own cursor steps (graphemes or words), found in a window of the text.
  enum class Step { Character, Word };
  int step(int position, Step unit, int direction) const;
  void copy(QClipboard::Mode mode = QClipboard::Clipboard) const;
  void paste(QClipboard::Mode mode = QClipboard::Clipboard);
  void undo();
  void redo();
  void restartBlink();
  void cursorMoved();
  void selectionChanged(int oldStart, int oldEnd);
  void startDrag();

  QString text_;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;  // textDirection(), kept
  int cursor_ = 0, anchor_ = 0;
  int viewStart_ = 0;  // the first position at the view's starting edge
  bool readOnly_ = false;
  bool caretShown_ = false;
  int blinkTimer_ = 0;
  std::vector<Edit> undo_, redo_;
  bool separated_ = true;  // the next edit starts an undo step of its own
  QString preedit_;        // what an input method is composing, shown at the cursor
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
  mutable qint64 laidOut_ = 0;
};

}  // namespace forms
