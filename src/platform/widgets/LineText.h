#pragma once
// The text a one-line entry edits, with its cursor, selection and undo history, apart from
// how the entry shows it and which input drives it.

#include <QObject>
#include <QString>
#include <algorithm>
#include <vector>

namespace forms {

// Edits as QLineEdit's own control (QWidgetLineControl) does: its cursor steps and word
// moves, which are QTextLayout's, and its grouping of edits into undo steps. Steps look
// at a bounded stretch around a position, never the whole text, so that a text of
// megabytes edits as cheaply as a short one. Positions are int UTF-16 offsets, as
// QLineEdit's are. Each change is announced as it happens, in the order a view needs:
// the text, then the selection, then the cursor.
class LineText : public QObject {
  Q_OBJECT
 public:
  // Whether a move takes the anchor along or selects up to the new position.
  enum class Mark { Move, Select };
  // QTextLayout's own cursor steps: graphemes, or words and the blanks after them.
  enum class Step { Character, Word };

  const QString& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  // The direction the text runs in: its first strong character's, as QLineEdit takes it.
  Qt::LayoutDirection direction() const { return direction_; }

  int cursor() const { return cursor_; }
  int anchor() const { return anchor_; }
  bool hasSelection() const { return anchor_ != cursor_; }
  int selectionStart() const { return std::min(anchor_, cursor_); }
  int selectionEnd() const { return std::max(anchor_, cursor_); }
  int selectionLength() const { return selectionEnd() - selectionStart(); }
  QString selectedText() const { return text_.mid(selectionStart(), selectionLength()); }

  // A new text, without history, the cursor at its end.
  void setText(const QString& text);
  void moveCursor(int position, Mark mark);
  // Selects from start, length units on; the cursor ends at the far end.
  void setSelection(int start, int length);
  void deselect();
  // Selects QLineEdit's word at `position`: from the start of the word there to the next
  // word's start, less the blanks before it.
  void selectWordAt(int position);

  // Replaces the selection (or inserts at the cursor), as typing does.
  void insert(const QString& piece);
  // Removes [from, from + count) as one edit of its own.
  void remove(int from, int count);
  void removeSelection();
  // The selection, or else one code point before the cursor (a combining mark goes on its
  // own), as QLineEdit's Backspace.
  void backspace();
  // The selection, or else the character after the cursor with its marks.
  void deleteForward();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }
  void undo();
  void redo();
  // The next edit starts an undo step of its own, as a paste or a drop does.
  void separate() { separated_ = true; }

  // The position one step after or before `position`, in logical order.
  int next(int position, Step unit) const;
  int previous(int position, Step unit) const;

 signals:
  // The whole text was set.
  void reset();
  // At `at`, `removed` gave way to `added`; the cursor is already past `added`.
  void replaced(int at, const QString& removed, const QString& added);
  // The selection's start or end moved (not sent when it stays put).
  void selectionChanged();
  // The cursor may have moved; sent after any change of text or selection.
  void cursorMoved();

 private:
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
  enum class Replay { Undo, Redo };

  void edit(Kind kind, int at, int count, const QString& added);
  void replace(int at, const QString& removed, const QString& added);
  void replay(std::vector<Edit>& from, std::vector<Edit>& to, Replay way);
  void deleteTo(Kind kind, int position);
  int step(int position, Step unit, int direction) const;
  // Announces the selection when it is no longer [oldStart, oldEnd).
  void selectionFrom(int oldStart, int oldEnd);

  QString text_;
  Qt::LayoutDirection direction_ = Qt::LeftToRight;
  int cursor_ = 0, anchor_ = 0;
  std::vector<Edit> undo_, redo_;
  bool separated_ = true;  // the next edit starts an undo step of its own
};

// `position`, or the start of the surrogate pair it would split.
int SafeEdge(const QString& text, int position);

}  // namespace forms
