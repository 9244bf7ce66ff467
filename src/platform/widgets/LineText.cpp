/*
 * Implements the model behind the entry. Every text change goes through edit(), which files it in
 * the undo history, and then through replace(); undo and redo call replace() as well. Before
 * changing anything, each mutator saves the old selection bounds, so selectionFrom() emits
 * selectionChanged only when they really moved, and cursorMoved comes last. The separated_ flag
 * decides whether the next edit may merge into the last undo step: moves, removals and replays set
 * it. Cursor steps shape only a short stretch of text around the position in a temporary
 * QTextLayout.
 */
#include "platform/widgets/LineText.h"

#include <QTextLayout>

namespace forms {

namespace {

// How far character and word steps look for a boundary.
constexpr int kCharacterReach = 64;
// A step never lands farther than its reach from the position, since the probe layout holds only
// that stretch.
constexpr int kWordReach = 256;

int sizeOf(const QString& text) { return static_cast<int>(text.size()); }

}  // namespace

// For "a" followed by a surrogate pair (units 0, 1, 2), position 2 splits the pair and becomes 1.
int SafeEdge(const QString& text, int position) {
  if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
      text.at(position - 1).isHighSurrogate())
    return position - 1;
  return position;
}

// Comparing against the old bounds means a selection that existed before the reset still gets its
// selectionChanged.
void LineText::setText(const QString& text) {
  const int oldStart = selectionStart(), oldEnd = selectionEnd();
  text_ = text;
  direction_ = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  undo_.clear();
  redo_.clear();
  separated_ = true;
  cursor_ = anchor_ = length();
  emit reset();
  selectionFrom(oldStart, oldEnd);
  emit cursorMoved();
}

void LineText::moveCursor(int position, Mark mark) {
  position = std::clamp(position, 0, length());
  const int oldStart = selectionStart(), oldEnd = selectionEnd();
  // Only a real move breaks a typing run, so a no-op move keeps the next keystroke in the same
  // undo step.
  if (position != cursor_) separated_ = true;
  cursor_ = position;
  if (mark == Mark::Move) anchor_ = position;
  selectionFrom(oldStart, oldEnd);
  emit cursorMoved();
}

void LineText::setSelection(int start, int length) {
  const int oldStart = selectionStart(), oldEnd = selectionEnd(), oldCursor = cursor_;
  anchor_ = std::clamp(start, 0, this->length());
  cursor_ = std::clamp(start + length, 0, this->length());
  if (cursor_ != oldCursor) separated_ = true;
  selectionFrom(oldStart, oldEnd);
  emit cursorMoved();
}

void LineText::deselect() {
  const int oldStart = selectionStart(), oldEnd = selectionEnd();
  anchor_ = cursor_;
  selectionFrom(oldStart, oldEnd);
}

void LineText::selectWordAt(int position) {
  // Starting from position + 1 makes a position at a word's first character find that word rather
  // than the one before.
  const int start = previous(std::min(position + 1, length()), Step::Word);
  int end = next(start, Step::Word);
  while (end > position && end > 0 && text_.at(end - 1).isSpace()) --end;
  // The trim loop above never goes below position.
  setSelection(start, end - start);
}

void LineText::selectionFrom(int oldStart, int oldEnd) {
  if (selectionStart() != oldStart || selectionEnd() != oldEnd) emit selectionChanged();
}

void LineText::edit(Kind kind, int at, int count, const QString& added) {
  const QString removed = text_.mid(at, count);
  // Joined to the step before it, as QLineEdit joins its one-character commands: a run
  // of the same kind that continues where the last left off, or anything that follows
  // the removal of a selection.
  if (!separated_ && !undo_.empty()) {
    Edit& last = undo_.back();
    const int lastEnd = last.at + sizeOf(last.added);
    const bool joins = last.kind == kind || last.kind == Kind::Selection;
    // Typing joins when it removes nothing and starts where the last step's text ended: last at 5
    // adding "ab" ends at 7, so typing at 7 appends. Taking the new kind lets later keystrokes
    // after a selection removal keep joining.
    if (joins && kind == Kind::Typing && count == 0 && at == lastEnd) {
      last.added += added;
      last.kind = kind;
    } else if (joins && kind == Kind::Backspace && added.isEmpty() && last.added.isEmpty() && at + count == last.at) {
      // A Backspace run grows leftward: after removing at 7, removing [6, 7) moves the step to 6
      // and puts the new text in front.
      last.at = at;
      last.removed.prepend(removed);
    } else if (joins && kind == Kind::Delete && added.isEmpty() && last.added.isEmpty() && at == last.at) {
      // Delete keeps removing at the same place, so its text adds on at the end.
      last.removed += removed;
    } else {
      undo_.push_back({kind, at, removed, added, anchor_, cursor_});
    }
  } else {
    undo_.push_back({kind, at, removed, added, anchor_, cursor_});
  }
  // Only Other edits force the next edit into a step of its own.
  separated_ = kind == Kind::Other;
  redo_.clear();
  replace(at, removed, added);
}

// `removed` must be the text now at `at`, since only its size is used to cut.
void LineText::replace(int at, const QString& removed, const QString& added) {
  const int oldStart = selectionStart(), oldEnd = selectionEnd();
  text_.replace(at, removed.size(), added);
  direction_ = text_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  cursor_ = anchor_ = at + sizeOf(added);
  emit replaced(at, removed, added);
  selectionFrom(oldStart, oldEnd);
  emit cursorMoved();
}

void LineText::insert(const QString& piece) { edit(Kind::Typing, selectionStart(), selectionLength(), piece); }

void LineText::remove(int from, int count) {
  from = std::clamp(from, 0, length());
  count = std::clamp(count, 0, length() - from);
  if (count == 0) return;
  // Setting this first keeps the removal out of any earlier run.
  separated_ = true;
  edit(Kind::Other, from, count, QString());
}

void LineText::removeSelection() {
  if (hasSelection()) edit(Kind::Selection, selectionStart(), selectionLength(), QString());
}

void LineText::deleteTo(Kind kind, int position) {
  // With a selection the requested kind is dropped and the selection goes as a Selection edit.
  if (hasSelection()) return removeSelection();
  const int from = std::min(cursor_, position), to = std::max(cursor_, position);
  if (from != to) edit(kind, from, to - from, QString());
}

void LineText::backspace() {
  // Only a surrogate pair goes in one press; unlike deleteForward, it does not step by grapheme.
  const bool pair = cursor_ >= 2 && text_.at(cursor_ - 1).isLowSurrogate() && text_.at(cursor_ - 2).isHighSurrogate();
  deleteTo(Kind::Backspace, std::max(0, cursor_ - (pair ? 2 : 1)));
}

void LineText::deleteForward() { deleteTo(Kind::Delete, next(cursor_, Step::Character)); }

void LineText::undo() { replay(undo_, redo_, Replay::Undo); }
void LineText::redo() { replay(redo_, undo_, Replay::Redo); }

void LineText::replay(std::vector<Edit>& from, std::vector<Edit>& to, Replay way) {
  if (from.empty()) return;
  Edit edit = std::move(from.back());
  from.pop_back();
  const QString& now = way == Replay::Undo ? edit.added : edit.removed;
  const QString& then = way == Replay::Undo ? edit.removed : edit.added;
  // Replace leaves the cursor after the restored text, which is where a redo keeps it.
  replace(edit.at, now, then);
  if (way == Replay::Undo) {
    // Where the cursor and selection were before the step, as QLineEdit puts them back.
    const int oldStart = selectionStart(), oldEnd = selectionEnd();
    anchor_ = std::clamp(edit.anchorBefore, 0, length());
    cursor_ = std::clamp(edit.cursorBefore, 0, length());
    selectionFrom(oldStart, oldEnd);
    emit cursorMoved();
  }
  // The next edit must not merge into a step that has just moved to the other stack.
  separated_ = true;
  to.push_back(std::move(edit));
}

int LineText::next(int position, Step unit) const { return step(position, unit, 1); }
int LineText::previous(int position, Step unit) const { return step(position, unit, -1); }

int LineText::step(int position, Step unit, int direction) const {
  const int reach = unit == Step::Word ? kWordReach : kCharacterReach;
  // Both ends are moved off split surrogate pairs; positions are taken relative to `low` and
  // shifted back afterwards.
  const int low = SafeEdge(text_, std::max(0, position - reach));
  const int high = SafeEdge(text_, std::min(length(), position + reach));
  QTextLayout probe(text_.mid(low, high - low));
  const QTextLayout::CursorMode mode = unit == Step::Word ? QTextLayout::SkipWords : QTextLayout::SkipCharacters;
  const int at = direction > 0 ? probe.nextCursorPosition(position - low, mode)
                               : probe.previousCursorPosition(position - low, mode);
  return low + at;
}

}  // namespace forms
