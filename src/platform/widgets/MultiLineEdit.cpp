#include "platform/widgets/MultiLineEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/widgets/AccessibleText.h"

namespace forms {

namespace {

Q_LOGGING_CATEGORY(layouts, "quillory.widgets.preview", QtWarningMsg)

// The most a change event carries to screen readers, in UTF-16 units: the bus copies
// every event to every listener, and one that carried 10 MB at each pick held the
// accessibility bus past 25 s. Readers ask for the text they read through the box's
// text interface, which answers in windows.
constexpr qsizetype kAnnouncedAtMost = 64 * 1024;

bool endsParagraph(QChar ch) {
  return ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator;
}
bool startsNothing(QChar ch) { return ch.isLowSurrogate() || ch.isMark(); }

// A block's user state: the low bits say what break stands before it in the text (none
// when it continues the block before it), the bits above, the layout generation it was
// settled in. Qt gives new blocks -1: after a line feed, never settled.
enum Break { kContinues, kLineFeed, kCrLf, kReturn, kParagraphSeparator, kFrameStart, kFrameEnd };
constexpr int kBreakBits = 3;
int breakOf(int state) { return state < 0 ? kLineFeed : state & ((1 << kBreakBits) - 1); }
int generationOf(int state) { return state < 0 ? 0 : state >> kBreakBits; }
int stateOf(int breakKind, int generation) { return (generation << kBreakBits) | breakKind; }
bool continues(const QTextBlock& block) { return breakOf(block.userState()) == kContinues; }
// The break's length in the text, against one character in the document.
int breakLength(int breakKind) { return breakKind == kContinues ? 0 : breakKind == kCrLf ? 2 : 1; }
QString breakText(int breakKind) {
  switch (breakKind) {
    case kContinues: return QString();
    case kCrLf: return QStringLiteral("\r\n");
    case kReturn: return QStringLiteral("\r");
    case kParagraphSeparator: return QString(QChar::ParagraphSeparator);
    case kFrameStart: return QString(QChar(0xFDD0));
    case kFrameEnd: return QString(QChar(0xFDD1));
    default: return QStringLiteral("\n");
  }
}
// The break QTextCursor::insertText makes of the text at `i`, and how many units it takes.
int breakAt(const QString& text, qsizetype i, qsizetype* units) {
  *units = 1;
  switch (text.at(i).unicode()) {
    case u'\n': return kLineFeed;
    case u'\r':
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
        *units = 2;
        return kCrLf;
      }
      return kReturn;
    case 0x2029: return kParagraphSeparator;
    case 0xFDD0: return kFrameStart;
    case 0xFDD1: return kFrameEnd;
    default: return -1;
  }
}

// A piece shown on one line this long or longer takes in no more: see kLongestPiece.
constexpr int kLongestJoined = 4 * MultiLineEdit::kLongestPiece;

// What screen readers see of the box: its text as set, without the pieces' breaks.
class AccessiblePreview : public AccessibleText {
 public:
  explicit AccessiblePreview(MultiLineEdit* box) : AccessibleText(box, QAccessible::EditableText) {}

  MultiLineEdit* box() const { return static_cast<MultiLineEdit*>(widget()); }
  QString wholeText() const override { return box()->wholeText(); }
  bool isReadOnly() const override { return box()->isReadOnly(); }
  std::pair<int, int> selectionRange() const override { return box()->selection(); }
  QRect characterBox(int offset) const override {
    QTextCursor at(box()->document());
    at.setPosition(std::clamp(box()->documentPosition(offset), 0, box()->document()->characterCount() - 1));
    const QRect caret = box()->cursorRect(at);
    const QFontMetrics metrics(box()->font());
    const QChar ch = offset < characterCount() ? wholeText().at(offset) : QChar(QLatin1Char(' '));
    return QRect(caret.topLeft(), QSize(std::max(1, metrics.horizontalAdvance(ch)), caret.height()))
        .translated(box()->viewport()->pos());
  }
  int offsetAt(QPoint point) const override {
    return box()->textPosition(box()->cursorForPosition(box()->viewport()->mapFrom(box(), point)).position());
  }
  std::pair<int, int> lineAround(int offset) const override {
    const int inDocument = box()->documentPosition(offset);
    const QTextBlock block = box()->document()->findBlock(inDocument);
    int from = block.position(), to = block.position() + block.length();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
      const QTextLine line = layout->lineForTextPosition(inDocument - block.position());
      if (line.isValid()) {
        from = block.position() + line.textStart();
        to = from + line.textLength();
        if (line.lineNumber() == layout->lineCount() - 1) to = block.position() + block.length();
      }
    }
    return {box()->textPosition(from), std::min(box()->textPosition(to), characterCount())};
  }
  void replace(int startOffset, int endOffset, const QString& text) override {
    QTextCursor edit(box()->document());
    edit.setPosition(box()->documentPosition(startOffset));
    edit.setPosition(box()->documentPosition(endOffset), QTextCursor::KeepAnchor);
    edit.insertText(text);
  }
  int cursorPosition() const override { return box()->textPosition(box()->textCursor().position()); }
  void setCursorPosition(int position) override { box()->select(position, position); }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) box()->select(startOffset, endOffset);
  }
};

QAccessibleInterface* accessiblePreview(const QString& className, QObject* object) {
  auto* box = qobject_cast<MultiLineEdit*>(object);
  return box && className == QLatin1String(MultiLineEdit::staticMetaObject.className()) ? new AccessiblePreview(box)
                                                                                        : nullptr;
}

}  // namespace

std::vector<qsizetype> PieceCuts(const QString& text, int longest) {
  std::vector<qsizetype> cuts;
  qsizetype start = 0;  // of the paragraph or piece being measured
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (endsParagraph(text.at(i))) {
      start = i + 1;
      continue;
    }
    if (i - start < longest) continue;
    qsizetype cut = i;
    for (qsizetype j = i; j > i - longest / 4; --j)
      if (text.at(j - 1).isSpace()) {
        cut = j;
        break;
      }
    while (cut > start + 1 && startsNothing(text.at(cut))) --cut;
    cuts.push_back(cut);
    start = cut;
  }
  return cuts;
}

MultiLineEdit::MultiLineEdit(QWidget* parent) : TextBoxWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(accessiblePreview), true);
  (void)accessible;
  // Any change but the pieces' own moves (made with the document's signals blocked).
  connect(document(), &QTextDocument::contentsChange, this, &MultiLineEdit::edited);
}

bool MultiLineEdit::holds(const QString& text) const { return wholeText() == text; }

void MultiLineEdit::showFromStart() {
  setTextCursor(QTextCursor(document()));
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
}

void MultiLineEdit::setWholeText(const QString& text) {
  if (holds(text)) return showFromStart();
  const QString before = wholeText();
  const std::vector<qsizetype> cuts = PieceCuts(text, kLongestPiece);
  // FIXME: pieces move while they are shown, and undoing such a move would make a break
  // of it; a text held as pieces is edited without undo.
  document()->setUndoRedoEnabled(cuts.empty());
  // Qt's text control would hand screen readers the whole new text, twice, for each set
  // (announce says what changed instead); the blocks learn their breaks below.
  const QSignalBlocker quiet(document());
  if (cuts.empty()) {
    setPlainText(text);
  } else {
    QString pieces;
    pieces.reserve(text.size() + static_cast<qsizetype>(cuts.size()));
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
      pieces.append(QStringView(text).mid(from, cut - from)).append(QLatin1Char('\n'));
      from = cut;
    }
    setPlainText(pieces.append(QStringView(text).mid(from)));
  }
  // Each block learns what break stands before it: the text's own, or a piece's.
  states_.assign(static_cast<std::size_t>(document()->blockCount()), -1);
  QTextBlock block = document()->firstBlock();
  std::size_t k = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    for (; k < cuts.size() && cuts[k] == i; ++k) setState(block = block.next(), stateOf(kContinues, 0));
    qsizetype units = 1;
    const int kind = breakAt(text, i, &units);
    if (kind < 0) continue;
    setState(block = block.next(), stateOf(kind, 0));
    i += units - 1;
  }
  whole_ = text;
  wholeKnown_ = true;
  announce(before);
}

void MultiLineEdit::announce(const QString& before) const {
  if (!QAccessible::isActive()) return;
  // The part that changed, between what both texts start and end with.
  const qsizetype shorter = std::min(before.size(), whole_.size());
  qsizetype head = 0, tail = 0;
  while (head < shorter && before.at(head) == whole_.at(head)) ++head;
  while (tail < shorter - head && before.at(before.size() - 1 - tail) == whole_.at(whole_.size() - 1 - tail)) ++tail;
  // A surrogate pair stays whole on both sides of the change.
  if (head > 0 && before.at(head - 1).isHighSurrogate()) --head;
  if (tail > 0 && before.at(before.size() - tail).isLowSurrogate()) --tail;
  const QString removed = before.mid(head, before.size() - head - tail);
  const QString inserted = whole_.mid(head, whole_.size() - head - tail);
  // FIXME: a change longer than kAnnouncedAtMost is told as no change of text, only of
  // the caret (which setPlainText moves to the start): a change event has no way to give
  // a length without the text itself.
  if (removed.size() > kAnnouncedAtMost || inserted.size() > kAnnouncedAtMost) return;
  auto* self = const_cast<MultiLineEdit*>(this);
  const int at = static_cast<int>(head);
  if (removed.isEmpty() && inserted.isEmpty()) return;
  if (removed.isEmpty()) {
    QAccessibleTextInsertEvent event(self, at, inserted);
    QAccessible::updateAccessibility(&event);
  } else if (inserted.isEmpty()) {
    QAccessibleTextRemoveEvent event(self, at, removed);
    QAccessible::updateAccessibility(&event);
  } else {
    QAccessibleTextUpdateEvent event(self, at, removed, inserted);
    QAccessible::updateAccessibility(&event);
  }
}

QString MultiLineEdit::wholeText() const {
  if (wholeKnown_) return whole_;
  QString text;
  text.reserve(document()->characterCount());
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    if (block != document()->firstBlock()) text += breakText(breakOf(block.userState()));
    text += block.text();
  }
  whole_ = text;
  wholeKnown_ = true;
  return whole_;
}

// Past each block, a document position is off from the text's by what its break takes
// in the document (one character) less what it takes in the text.
int MultiLineEdit::documentPosition(int textPosition) const {
  int shift = 0;
  for (QTextBlock block = document()->firstBlock().next(); block.isValid(); block = block.next()) {
    const int past = shift + 1 - breakLength(breakOf(block.userState()));
    if (block.position() - past > textPosition) break;
    shift = past;
  }
  return std::clamp(textPosition + shift, 0, document()->characterCount() - 1);
}

int MultiLineEdit::textPosition(int documentPosition) const {
  int shift = 0;
  for (QTextBlock block = document()->firstBlock().next(); block.isValid() && block.position() <= documentPosition;
       block = block.next())
    shift += 1 - breakLength(breakOf(block.userState()));
  return documentPosition - shift;
}

std::pair<int, int> MultiLineEdit::selection() const {
  const QTextCursor c = textCursor();
  return {textPosition(c.selectionStart()), textPosition(c.selectionEnd())};
}

void MultiLineEdit::select(int start, int end) {
  const int length = static_cast<int>(wholeText().size());
  QTextCursor c = textCursor();
  c.setPosition(documentPosition(std::clamp(start, 0, length)));
  c.setPosition(documentPosition(std::clamp(end, 0, length)), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

QMimeData* MultiLineEdit::createMimeDataFromSelection() const {
  const auto [start, end] = selection();
  auto* copied = new QMimeData;
  copied->setText(wholeText().mid(start, end - start));
  return copied;
}

void MultiLineEdit::paintEvent(QPaintEvent* event) {
  settleInView();
  TextBoxWidget::paintEvent(event);
}

void MultiLineEdit::setState(const QTextBlock& block, int state) {
  QTextBlock(block).setUserState(state);
  const auto number = static_cast<std::size_t>(block.blockNumber());
  if (number >= states_.size()) states_.resize(number + 1, -1);
  states_[number] = state;
}

void MultiLineEdit::edited(int position, int removed, int added) {
  wholeKnown_ = false;
  if (states_.empty() || (removed == 0 && added == 0)) return;
  // Qt keeps a block's state with the last part of a block split, and with the block after
  // a removed break: the block where the edit starts has the break that stood before it,
  // and the blocks the edit made follow breaks typed or pasted (line feeds).
  const QTextBlock first = document()->findBlock(position);
  const QTextBlock last = document()->findBlock(position + added);
  const auto number = static_cast<std::size_t>(first.blockNumber());
  const int before = number < states_.size() ? states_[number] : -1;
  std::vector<int> states(states_.begin(),
                          states_.begin() + static_cast<std::ptrdiff_t>(std::min(number, states_.size())));
  states.reserve(static_cast<std::size_t>(document()->blockCount()));
  const int made = last.blockNumber() - first.blockNumber();
  int n = 0;
  for (QTextBlock block = first; block.isValid(); block = block.next(), ++n) {
    if (n == 0)
      block.setUserState(stateOf(breakOf(before), 0));
    else if (n <= made)
      block.setUserState(-1);
    states.push_back(block.userState());
  }
  states_ = std::move(states);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
  // The two sides of a piece's break are one place in the text: Backspace and Delete there
  // take the character beyond the break, and a step onto it goes on across.
  QTextCursor c = textCursor();
  const bool backspace = event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier;
  if (!c.hasSelection() && backspace && c.atBlockStart() && c.position() > 0 && continues(c.block())) {
    c.setPosition(c.position() - 1);
    setTextCursor(c);
  } else if (!c.hasSelection() && event == QKeySequence::Delete && c.atBlockEnd() && c.block().next().isValid() &&
             continues(c.block().next())) {
    c.setPosition(c.position() + 1);
    setTextCursor(c);
  }
  const int from = textCursor().position();
  TextBoxWidget::keyPressEvent(event);
  const bool step = event == QKeySequence::MoveToNextChar || event == QKeySequence::MoveToPreviousChar ||
                    event == QKeySequence::SelectNextChar || event == QKeySequence::SelectPreviousChar;
  QTextCursor to = textCursor();
  if (!step || to.position() == from) return;
  const QTextCursor::MoveMode mode = to.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
  if (to.position() > from && to.atBlockEnd() && to.block().next().isValid() && continues(to.block().next()))
    to.setPosition(to.position() + 1, mode);
  else if (to.position() < from && to.atBlockStart() && to.position() > 0 && continues(to.block()))
    to.setPosition(to.position() - 1, mode);
  else
    return;
  setTextCursor(to);
}

void MultiLineEdit::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || !onSizeSteps) return TextBoxWidget::wheelEvent(event);
  // A notch is 120; touchpads and fine wheels send less at a time.
  wheelGathered_ += event->angleDelta().y();
  const int steps = wheelGathered_ / 120;
  wheelGathered_ -= steps * 120;
  if (steps != 0) onSizeSteps(steps);
  event->accept();
}

void MultiLineEdit::settleInView() {
  if (lineWrapMode() == QPlainTextEdit::NoWrap) return;
  const int width = viewport()->width();
  const QString fontKey = font().key();
  if (width != settledWidth_ || fontKey != settledFont_) {
    settledWidth_ = width;
    settledFont_ = fontKey;
    generation_ = generation_ % (1 << 27) + 1;
  }
  const qreal bottom = viewport()->height();
  QTextBlock block = firstVisibleBlock();
  qreal y = block.isValid() ? blockBoundingGeometry(block).translated(contentOffset()).top() : bottom;
  int laidOut = 0, paragraphs = 0;
  while (block.isValid() && y < bottom) {
    const int at = block.position();
    // Settling lays the piece out, and a piece it moves is laid out anew.
    const bool fresh = !block.layout() || block.layout()->lineCount() == 0;
    // A piece that took in the next one whole is settled again.
    while (generationOf(block.userState()) != generation_ && settle(block)) block = document()->findBlock(at);
    if (fresh) {
      laidOut += block.length();
      ++paragraphs;
    }
    y += blockBoundingRect(block).height();
    block = block.next();
  }
  if (laidOut > 0)
    qCDebug(layouts, "laid out %d characters in %d paragraphs, in \"%s\" at %g pt", laidOut, paragraphs,
            qUtf8Printable(font().family()), font().pointSizeF());
}

bool MultiLineEdit::settle(const QTextBlock& block) {
  const int at = block.position();
  const int kind = breakOf(block.userState());
  const QTextBlock next = block.next();
  if (!next.isValid() || !continues(next)) {
    setState(block, stateOf(kind, generation_));
    return false;
  }
  document()->documentLayout()->blockBoundingRect(block);  // lays the piece out
  const QTextLayout* layout = block.layout();
  const int lines = layout ? layout->lineCount() : 0;
  const bool join = lines < 2;
  if (join && block.length() + next.length() > kLongestJoined) {
    setState(block, stateOf(kind, generation_));
    return false;
  }
  const int lastLine = join ? 0 : layout->lineAt(lines - 1).textStart();
  const auto number = static_cast<std::size_t>(block.blockNumber());
  {
    // Only the breaks move: no text changes, so nobody is told of a change.
    const QSignalBlocker quiet(document());
    QTextCursor move(document());
    move.setPosition(at + block.length() - 1);
    move.deleteChar();
    if (!join) {
      move.setPosition(at + lastLine);
      move.insertBlock();
    }
  }
  const QTextBlock settled = document()->findBlock(at);
  if (join && number + 1 < states_.size()) states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(number) + 1);
  setState(settled, stateOf(kind, join ? 0 : generation_));
  if (!join) setState(settled.next(), stateOf(kContinues, 0));
  return join;
}

}  // namespace forms
