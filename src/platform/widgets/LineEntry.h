#pragma once
// A one-line text entry that lays out only the stretch of its text in view, so that a
// pasted text of megabytes stays cheap to draw, blink and edit.

#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <vector>

class QMenu;

namespace forms {

// QLineEdit shapes its whole text on every change and keeps the glyphs of all of it: a
// paste of 10 MB took minutes and hundreds of megabytes. This entry keeps the text as a
// string and shapes a window of a few thousand characters around the part it shows.
class LineEntry : public QWidget {
  Q_OBJECT
 public:
  explicit LineEntry(QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  void setText(const QString& text);
  void clear() { setText(QString()); }
  bool isReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly);

  // Positions count UTF-16 units, as QLineEdit's do.
  int cursorPosition() const { return cursor_; }
  void setCursorPosition(int position);
  bool hasSelectedText() const { return anchor_ != cursor_; }
  int selectionStart() const { return std::min(anchor_, cursor_); }
  int selectionLength() const { return std::abs(anchor_ - cursor_); }
  QString selectedText() const { return text_.mid(selectionStart(), selectionLength()); }
  // Selects from start, length units on; the cursor ends at the far end.
  void setSelection(int start, int length);
  void selectAll() { setSelection(0, length()); }

  // Characters shaped since construction: a paint shapes a window, never the whole text.
  qint64 charactersLaidOut() const { return laidOut_; }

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
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The text's length as the int positions count it (QLineEdit's own limit).
  int length() const { return static_cast<int>(text_.size()); }
  // One edit, kept to be undone: at `at`, `removed` gave way to `added`.
  struct Edit {
    int at;
    QString removed, added;
  };

  QRect contentsRect() const;
  // The layout of text around the view, with the view's left edge and the cursor in it.
  const QTextLayout& layoutAround(int from, int to) const;
  qreal xOf(int position) const;  // in the window's layout
  int inLayout(int position) const;  // the position in the window's layout, past any preedit
  int caretInLayout() const;
  int positionAt(int x) const;    // x in widget coordinates
  // Whether text [from, to) is narrower than `width`; false when it is too long to measure.
  bool fits(int from, int to, int width) const;
  // The view's first position that puts `position` at the right edge.
  int viewStartEndingAt(int position, int width) const;
  void ensureCursorVisible();
  // Whether a move takes the anchor along or selects up to the new position.
  enum class Mark { Move, Select };
  enum class Target { NextCharacter, PreviousCharacter, NextWord, PreviousWord, Start, End };
  int target(Target where, Mark mark) const;
  void moveCursor(int position, Mark mark);
  enum class Replay { Undo, Redo };

  // An edit by the user, kept to be undone.
  void edit(int at, int length, const QString& added);
  void replace(int at, int length, const QString& added);
  void replay(std::vector<Edit>& from, std::vector<Edit>& to, Replay way);
  void insert(const QString& piece);
  void removeSelection();
  void deleteTo(int position);
  int nextCharacter(int position, int direction) const;
  int nextWord(int position, int direction) const;
  void copy() const;
  void paste();
  void undo();
  void redo();
  void restartBlink();
  void cursorMoved();

  QString text_;
  int cursor_ = 0, anchor_ = 0;
  int viewStart_ = 0;  // the first position at the left edge
  bool readOnly_ = false;
  bool caretShown_ = false;
  int blinkTimer_ = 0;
  std::vector<Edit> undo_, redo_;
  QString preedit_;  // what an input method is composing, shown at the cursor
  int preeditCursor_ = 0;

  // The shaped window: text [windowStart_, windowStart_ + length), valid until the text,
  // the font or the window changes.
  mutable QTextLayout layout_;
  mutable int windowStart_ = -1, windowEnd_ = -1;
  mutable qint64 laidOut_ = 0;
};

}  // namespace forms
