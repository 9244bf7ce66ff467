/*
 * Implements Qt's text and editable-text accessibility interfaces over a few pure virtuals that
 * each widget supplies: its whole text, read-only flag, selection, character geometry, line range
 * and replace. Every read derives from wholeText at the time of the call. Edits go through replace
 * and are dropped when the widget is read-only. The boundary queries share segment. It handles
 * no-boundary, line and paragraph queries by direct search, and character, word and sentence
 * queries with a QTextBoundaryFinder over a window of the text, so the cost stays bounded for long
 * texts.
 */
#include "platform/widgets/AccessibleText.h"

#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>

namespace forms {

namespace {

// How far boundaries are looked for around an offset.
constexpr int kWordReach = 256;
// Sentences get the wider window.
constexpr int kSentenceReach = 4096;

// A window edge that does not split a surrogate pair.
int safeEdge(const QString& text, int position) {
  // An edge that lands between a high and a low surrogate moves back one. For "a" followed by an
  // emoji, edge 2 becomes 1.
  if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
      text.at(position - 1).isHighSurrogate())
    return position - 1;
  return position;
}

}  // namespace

void* AccessibleText::interface_cast(QAccessible::InterfaceType type) {
  // The casts yield the correct base-subobject pointer for each interface, which an unconverted
  // this would not.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString AccessibleText::text(QAccessible::Text t) const {
  return t == QAccessible::Value ? wholeText() : QAccessibleWidget::text(t);
}

QAccessible::State AccessibleText::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = !isReadOnly();
  s.readOnly = !s.editable;
  s.focusable = true;
  s.selectableText = true;
  // multiLine is decided by class: it is true only for widgets that inherit QPlainTextEdit.
  s.multiLine = widget()->inherits("QPlainTextEdit");
  return s;
}

void AccessibleText::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;  // none, as Qt's own interface for QLineEdit says
  const auto [start, end] = selectionRange();
  // There is at most one selection, at index 0; any other index, or an empty range, leaves both
  // offsets at -1.
  if (selectionIndex == 0 && start != end) {
    *startOffset = start;
    *endOffset = end;
  }
}

int AccessibleText::selectionCount() const {
  const auto [start, end] = selectionRange();
  return start != end ? 1 : 0;
}

// An added selection replaces the one already there.
void AccessibleText::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleText::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) setCursorPosition(cursorPosition());
}

QString AccessibleText::text(int startOffset, int endOffset) const {
  // A negative or reversed range gives an empty string; an end past the text is cut short by mid.
  if (startOffset < 0 || startOffset > endOffset) return QString();
  return wholeText().mid(startOffset, endOffset - startOffset);
}

int AccessibleText::characterCount() const { return static_cast<int>(wholeText().size()); }

QRect AccessibleText::characterRect(int offset) const {
  const QRect box = characterBox(offset);
  // An empty box stays empty instead of being mapped to global coordinates.
  return box.isEmpty() ? QRect() : QRect(widget()->mapToGlobal(box.topLeft()), box.size());
}

int AccessibleText::offsetAtPoint(const QPoint& point) const {
  const QPoint local = widget()->mapFromGlobal(point);
  // -1 for a point outside the widget.
  return widget()->rect().contains(local) ? offsetAt(local) : -1;
}

void AccessibleText::scrollToSubstring(int startIndex, int endIndex) {
  // As Qt's own: the cursor passes the end, then rests at the start.
  setCursorPosition(endIndex);
  setCursorPosition(startIndex);
}

QString AccessibleText::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  // There are no attributes: the whole text is reported as one run.
  return QString();
}

QString AccessibleText::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                     int* endOffset) const {
  return segment(offset, type, Which::At, startOffset, endOffset);
}

QString AccessibleText::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                         int* endOffset) const {
  return segment(offset, type, Which::Before, startOffset, endOffset);
}

QString AccessibleText::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                                        int* endOffset) const {
  return segment(offset, type, Which::After, startOffset, endOffset);
}

QString AccessibleText::segment(int offset, QAccessible::TextBoundaryType type, Which which, int* start,
                                int* end) const {
  const QString all = wholeText();
  const int length = static_cast<int>(all.size());
  *start = *end = -1;
  // An offset outside 0 through length gives an empty string with both ends at -1; the length
  // itself is allowed.
  if (offset < 0 || offset > length) return QString();
  if (type == QAccessible::NoBoundary) {
    // For NoBoundary, only At has a segment, and it is the whole text.
    if (which != Which::At) return QString();
    *start = 0;
    *end = length;
    return all;
  }
  if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
    auto around = [&](int at) {
      if (type == QAccessible::LineBoundary) return lineAround(at);
      // A paragraph runs from just after the previous newline up to and including its own. For
      // "ab\ncd", at 1 gives [0, 3) and at 4 gives [3, 5).
      const qsizetype from = at > 0 ? all.lastIndexOf(QLatin1Char('\n'), at - 1) + 1 : 0;
      const qsizetype to = all.indexOf(QLatin1Char('\n'), at);
      return std::pair<int, int>(static_cast<int>(from), to < 0 ? length : static_cast<int>(to) + 1);
    };
    std::pair<int, int> range = around(std::min(offset, length));
    if (which == Which::Before) {
      // There is nothing before the first piece; otherwise the result is the piece holding the
      // offset just before this one's start.
      if (range.first == 0) return QString();
      range = around(range.first - 1);
    } else if (which == Which::After) {
      // There is nothing after a piece that reaches the end; otherwise the result is the piece
      // starting at this one's end.
      if (range.second >= length) return QString();
      range = around(range.second);
    }
    *start = range.first;
    *end = range.second;
    return all.mid(range.first, range.second - range.first);
  }
  // Any type other than character or word, sentence included, maps to Sentence.
  const QTextBoundaryFinder::BoundaryType unit = type == QAccessible::CharBoundary   ? QTextBoundaryFinder::Grapheme
                                                 : type == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                                     : QTextBoundaryFinder::Sentence;
  const int reach = unit == QTextBoundaryFinder::Sentence ? kSentenceReach : kWordReach;
  // At offset 1000 in a 5000-unit text, a word query searches [744, 1256).
  const int low = safeEdge(all, std::max(0, offset - reach)), high = safeEdge(all, std::min(length, offset + reach));
  // The finder sees only the window, so its positions are relative to low, and low is added to
  // each one to get back to the text.
  QTextBoundaryFinder finder(unit, all.constData() + low, high - low);
  // As Qt's own interfaces: only boundaries that start or end an item count, so a word's
  // punctuation and the blank after it read as one piece.
  auto counts = [&] {
    return finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem);
  };
  auto back = [&] {
    // Steps back until it reaches a counted boundary, the window's start (0), or no boundary (-1).
    while (finder.toPreviousBoundary() > 0 && !counts()) {
    }
  };
  auto forth = [&] {
    for (;;) {
      const qsizetype next = finder.toNextBoundary();
      // Stops at a counted boundary, when no boundary is left (-1), or at the window's end.
      if (counts() || next < 0 || next >= high - low) return;
    }
  };
  finder.setPosition(offset - low);
  // An offset inside an item moves back to that item's start first.
  if (!counts() && finder.position() > 0) back();
  // A finder position of -1 is read as the window's start.
  int from = low + static_cast<int>(std::max<qsizetype>(finder.position(), 0)), to = 0;
  if (which == Which::Before) {
    // The previous piece ends where the current one starts.
    to = from;
    back();
    from = low + static_cast<int>(std::max<qsizetype>(finder.position(), 0));
  } else {
    if (which == Which::After) {
      // After: the segment starts at the current piece's end, which is found from the original
      // offset.
      finder.setPosition(offset - low);
      forth();
      from = low + static_cast<int>(finder.position() < 0 ? high - low : finder.position());
    }
    forth();
    // A finder position of -1 is read as the window's end.
    to = low + static_cast<int>(finder.position() < 0 ? high - low : finder.position());
  }
  *start = from;
  *end = to;
  return all.mid(from, to - from);
}

void AccessibleText::deleteText(int startOffset, int endOffset) {
  // Edits on a read-only widget are ignored without notice.
  if (!isReadOnly()) replace(startOffset, endOffset, QString());
}

void AccessibleText::insertText(int offset, const QString& text) {
  if (!isReadOnly()) replace(offset, offset, text);
}

void AccessibleText::replaceText(int startOffset, int endOffset, const QString& text) {
  if (!isReadOnly()) replace(startOffset, endOffset, text);
}

}  // namespace forms
