#include "platform/widgets/LineEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <algorithm>
#include <memory>

#include "platform/widgets/AccessibleText.h"

namespace forms {

namespace {

// Shaped on each side of what is shown, so that joining scripts and kerning at the
// edges of the view come out as they would in the whole line.
constexpr int kContext = 64;
// Characters shaped to fill the view at first; doubled while they do not fill it
// (narrow or invisible characters).
constexpr int kSpan = 1024;
constexpr int kWidestSpan = 64 * kSpan;  // beyond this, a view of invisible characters stays blank
// The text input methods get on each side of the cursor: they ask often.
constexpr int kAroundCursor = 256;
// QLineEdit's own margins around its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Each window of text shaped, with its length: what a paint costs, to see that it never
// shapes the whole text.
Q_LOGGING_CATEGORY(shaping, "quillory.widgets.entry", QtWarningMsg)

int sizeOf(const QString& text) { return static_cast<int>(text.size()); }

// As QLineEdit shows it: control characters and separators take the room of a space.
QString displayed(QStringView text) {
  QString shown = text.toString();
  for (QChar& ch : shown) {
    const char16_t u = ch.unicode();
    if ((u < 0x20 && u != 0x09) || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator ||
        ch == QChar::ObjectReplacementCharacter)
      ch = QLatin1Char(' ');
  }
  return shown;
}

// What screen readers see of the entry: an editable text that reads, follows and edits as
// QLineEdit's does.
class AccessibleEntry : public AccessibleText {
 public:
  explicit AccessibleEntry(LineEntry* entry) : AccessibleText(entry, QAccessible::EditableText) {}

  LineEntry* entry() const { return static_cast<LineEntry*>(widget()); }
  QString wholeText() const override { return entry()->text(); }
  bool isReadOnly() const override { return entry()->isReadOnly(); }
  std::pair<int, int> selectionRange() const override { return {entry()->selectionStart(), entry()->selectionEnd()}; }
  QRect characterBox(int offset) const override { return entry()->characterRect(offset); }
  int offsetAt(QPoint point) const override { return entry()->positionAt(point); }
  std::pair<int, int> lineAround(int) const override { return {0, characterCount()}; }
  void replace(int startOffset, int endOffset, const QString& text) override {
    if (text.isEmpty()) return entry()->remove(startOffset, endOffset - startOffset);
    entry()->setSelection(startOffset, endOffset - startOffset);
    entry()->insert(text);
  }
  int cursorPosition() const override { return entry()->cursorPosition(); }
  void setCursorPosition(int position) override { entry()->setCursorPosition(position); }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) entry()->setSelection(startOffset, endOffset - startOffset);
  }
};

QAccessibleInterface* accessibleEntry(const QString& className, QObject* object) {
  auto* entry = qobject_cast<LineEntry*>(object);
  return entry && className == QLatin1String(LineEntry::staticMetaObject.className()) ? new AccessibleEntry(entry)
                                                                                      : nullptr;
}

// As QLineEdit decides: a key that types its text. Ctrl and Ctrl+Shift are shortcuts; AltGr
// (Ctrl+Alt) types on some keyboards.
bool typesText(const QKeyEvent& event) {
  const QString text = event.text();
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (first.category() == QChar::Other_Format) return true;  // joiners and direction marks
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) return false;
  return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
         (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// Qt's own text for a standard key, as QLineEdit's menu shows it after a tab where the
// desktop shows shortcuts in context menus.
QString withShortcut(const QString& label, QKeySequence::StandardKey key) {
  if (key == QKeySequence::UnknownKey || QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) ||
      !QGuiApplication::styleHints()->showShortcutsInContextMenus())
    return label;
  return label + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

LineEntry::LineEntry(QWidget* parent) : QWidget(parent) {
  static const bool accessible = (QAccessible::installFactory(accessibleEntry), true);
  (void)accessible;
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression);
  setCursor(Qt::IBeamCursor);
  setBackgroundRole(QPalette::Base);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAcceptDrops(true);
  layout_.setCacheEnabled(true);
  connect(&model_, &LineText::reset, this, &LineEntry::reset);
  connect(&model_, &LineText::replaced, this, &LineEntry::replaced);
  connect(&model_, &LineText::selectionChanged, this, &LineEntry::selectionChanged);
  connect(&model_, &LineText::cursorMoved, this, &LineEntry::cursorMoved);
}

void LineEntry::reset() {
  windowStart_ = windowEnd_ = -1;
  viewStart_ = 0;
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent changed(this, 0, QString(), text());
    QAccessible::updateAccessibility(&changed);
  }
  if (!text().isEmpty()) emit inserted(text());
}

void LineEntry::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  restartBlink();
  update();
}

QRect LineEntry::frameInside() const {
  QStyleOptionFrame option;
  option.initFrom(this);
  option.rect = rect();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

QRect LineEntry::contentsRect() const {
  return frameInside().adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

int LineEntry::baseline() const {
  // QLineEdit centres the font's whole line in its contents. A CJK face's ascent leaves
  // room for marks far above its letters, so in an entry of a tight height that line
  // overflows and the clip takes the descenders: the line is centred as QLineEdit
  // centres it, but never lower than where the font's descent still fits inside the
  // frame. What the line then loses is the empty top of its ascent.
  const QFontMetrics metrics(font());
  const QRect area = contentsRect();
  const int centred = area.y() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
  return std::min(centred, frameInside().bottom() + 1 - metrics.descent());
}

const QTextLayout& LineEntry::layoutAround(int from, int to) const {
  if (windowStart_ >= 0 && windowStart_ <= std::max(0, from - kContext) &&
      windowEnd_ >= std::min(length(), to + kContext))
    return layout_;
  windowStart_ = SafeEdge(text(), std::max(0, from - kContext));
  windowEnd_ = SafeEdge(text(), std::min(length(), to + kContext));
  layout_.setText(displayed(QStringView(text()).mid(windowStart_, windowEnd_ - windowStart_)));
  layout_.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(textDirection());
  // x counts from the layout's left in either direction; the view places it.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  layout_.setTextOption(option);
  if (!preedit_.isEmpty() && cursor() >= windowStart_ && cursor() <= windowEnd_)
    layout_.setPreeditArea(cursor() - windowStart_, preedit_);
  else
    layout_.setPreeditArea(-1, QString());
  layout_.beginLayout();
  layout_.createLine();
  layout_.endLayout();
  qCDebug(shaping, "shaped %d characters from %d", windowEnd_ - windowStart_, windowStart_);
  return layout_;
}

int LineEntry::inLayout(int position) const {
  return position - windowStart_ + (position > cursor() ? sizeOf(layout_.preeditAreaText()) : 0);
}

int LineEntry::caretInLayout() const { return cursor() - windowStart_ + preeditCursor_; }

qreal LineEntry::xOf(int position) const { return layout_.lineAt(0).cursorToX(inLayout(position)); }

QPointF LineEntry::origin() const {
  // The view's starting edge is its left for text running left to right, its right for
  // text running right to left.
  const QRect area = contentsRect();
  const qreal x = textDirection() == Qt::RightToLeft ? area.x() + area.width() - viewX() : area.x() - viewX();
  // The baseline stays where it is whatever the text: a fallback face with a taller
  // ascent would otherwise push the line down as its characters are typed.
  return QPointF(x, baseline() - layout_.lineAt(0).ascent());
}

int LineEntry::positionAt(QPoint point) const {
  layoutAround(std::max(0, viewStart_ - kSpan), std::min(length(), viewStart_ + kSpan));
  const int at = layout_.lineAt(0).xToCursor(point.x() - origin().x(), QTextLine::CursorBetweenCharacters);
  // Inside the text being composed: at the cursor.
  const int caret = cursor() - windowStart_, composed = sizeOf(layout_.preeditAreaText());
  return std::clamp(windowStart_ + (at <= caret ? at : std::max(caret, at - composed)), 0, length());
}

QRect LineEntry::characterRect(int position) const {
  if (position < 0 || position > length() || std::abs(position - viewStart_) > kSpan) return QRect();
  layoutAround(std::min(viewStart_, position), std::max(viewStart_, position + 1));
  const qreal left = xOf(position), right = position < length() ? xOf(position + 1) : left;
  const QPointF at = origin();
  const QRect area = contentsRect();
  return QRect(qRound(at.x() + std::min(left, right)), area.y(), std::max(1, qRound(std::abs(right - left))),
               area.height());
}

bool LineEntry::fits(int from, int to, int width) const {
  if (to - from > kSpan) return false;
  layoutAround(from, to);
  return std::abs(xOf(to) - xOf(from)) < width;
}

int LineEntry::viewStartEndingAt(int position, int width) const {
  const int from = SafeEdge(text(), std::max(0, position - kSpan));
  layoutAround(from, position);
  const qreal forward = textDirection() == Qt::RightToLeft ? -1 : 1;
  const qreal edge = xOf(position) - forward * (width - 1);
  int start = windowStart_ + layout_.lineAt(0).xToCursor(edge, QTextLine::CursorBetweenCharacters);
  if (start < position && forward * (xOf(start) - edge) < 0) start = model_.next(start, Step::Character);
  return std::clamp(start, from, position);
}

// FIXME: the view is placed from logical positions; in a line of mixed directions longer
// than the box, the far edge can sit a few pixels off where QLineEdit, which scrolls by
// the caret's x, puts it.
void LineEntry::ensureCursorVisible() {
  const int width = std::max(1, contentsRect().width());
  if (cursor() < viewStart_)
    viewStart_ = cursor();
  else if (!fits(viewStart_, cursor(), width))
    viewStart_ = viewStartEndingAt(cursor(), width);
  // No room left blank at the far edge while text is hidden at the start, as after
  // deleting at the end.
  if (viewStart_ > 0 && fits(viewStart_, length(), width)) viewStart_ = viewStartEndingAt(length(), width);
}

void LineEntry::cursorMoved() {
  ensureCursorVisible();
  restartBlink();
  update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent moved(this, cursor());
    QAccessible::updateAccessibility(&moved);
  }
}

void LineEntry::selectionChanged() {
  if (QAccessible::isActive()) {
    QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionEnd());
    selected.setCursorPosition(cursor());
    QAccessible::updateAccessibility(&selected);
  }
}

void LineEntry::moveCursor(int position, Mark mark) {
  model_.moveCursor(position, mark);
  if (mark == Mark::Select) copy(QClipboard::Selection);
}

void LineEntry::replaced(int at, const QString& removed, const QString& added) {
  windowStart_ = windowEnd_ = -1;
  viewStart_ = std::min(viewStart_, length());
  if (QAccessible::isActive()) {
    if (!removed.isEmpty()) {
      QAccessibleTextRemoveEvent gone(this, at, removed);
      QAccessible::updateAccessibility(&gone);
    }
    if (!added.isEmpty()) {
      QAccessibleTextInsertEvent put(this, at, added);
      QAccessible::updateAccessibility(&put);
    }
  }
  if (!added.isEmpty()) emit inserted(added);
}

void LineEntry::copy(QClipboard::Mode mode) const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (hasSelectedText() && (mode == QClipboard::Clipboard || clipboard->supportsSelection()))
    clipboard->setText(selectedText(), mode);
}

void LineEntry::paste(QClipboard::Mode mode) {
  const QString pasted = QGuiApplication::clipboard()->text(mode);
  if (pasted.isEmpty() && !hasSelectedText()) return;
  // A paste is an undo step of its own.
  model_.separate();
  insert(pasted);
  model_.separate();
}

void LineEntry::restartBlink() {
  if (blinkTimer_) killTimer(blinkTimer_);
  blinkTimer_ = 0;
  caretShown_ = (hasFocus() && !readOnly_) || dropCursor_ >= 0;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (caretShown_ && dropCursor_ < 0 && flash >= 2) blinkTimer_ = startTimer(flash / 2);
}

void LineEntry::timerEvent(QTimerEvent* event) {
  if (event->timerId() != blinkTimer_) return QWidget::timerEvent(event);
  caretShown_ = !caretShown_;
  update();
}

void LineEntry::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionFrame panel;
  panel.initFrom(this);
  panel.rect = rect();
  panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  if (readOnly_) panel.state |= QStyle::State_ReadOnly;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const QRect area = contentsRect();
  // Across, the text stops at the margins; up and down it may use them, so that a
  // tight entry shows its descenders.
  const QRect inside = frameInside();
  painter.setClipRect(QRect(area.x(), inside.y(), area.width(), inside.height()));
  // Enough text to fill the view: more when the characters are narrow.
  for (int span = kSpan;; span *= 2) {
    layoutAround(viewStart_, std::min(length(), viewStart_ + span));
    const qreal shown = textDirection() == Qt::RightToLeft ? viewX() : layout_.lineAt(0).naturalTextWidth() - viewX();
    if (windowEnd_ >= length() || span >= kWidestSpan || shown >= area.width()) break;
  }
  const QPointF at = origin();

  QList<QTextLayout::FormatRange> selections;
  if (!layout_.preeditAreaText().isEmpty()) {
    QTextLayout::FormatRange composed;
    composed.start = cursor() - windowStart_;
    composed.length = sizeOf(layout_.preeditAreaText());
    composed.format.setFontUnderline(true);
    selections.append(composed);
  }
  if (hasSelectedText() && selectionEnd() > windowStart_ && selectionStart() < windowEnd_) {
    QTextLayout::FormatRange range;
    range.start = inLayout(std::max(selectionStart(), windowStart_));
    range.length = inLayout(std::min(selectionEnd(), windowEnd_)) - range.start;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    range.format.setBackground(palette().brush(group, QPalette::Highlight));
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    selections.append(range);
  }
  painter.setPen(palette().color(QPalette::Text));
  layout_.draw(&painter, at, selections, area);
  const int caret = dropCursor_ >= 0 ? dropCursor_ : cursor();
  if (caretShown_ && caret >= windowStart_ && caret <= windowEnd_)
    layout_.drawCursor(&painter, at, dropCursor_ >= 0 ? inLayout(caret) : caretInLayout(),
                       style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

int LineEntry::target(Target where) const {
  // QLineEdit steps in logical order from the cursor, a selection or not, its arrows
  // mirrored in text that runs right to left.
  const bool mirrored = textDirection() == Qt::RightToLeft;
  auto ahead = [&](Step unit) { return mirrored ? model_.previous(cursor(), unit) : model_.next(cursor(), unit); };
  auto back = [&](Step unit) { return mirrored ? model_.next(cursor(), unit) : model_.previous(cursor(), unit); };
  switch (where) {
    case Target::NextCharacter: return ahead(Step::Character);
    case Target::PreviousCharacter: return back(Step::Character);
    case Target::NextWord: return ahead(Step::Word);
    case Target::PreviousWord: return back(Step::Word);
    case Target::Start: return 0;
    case Target::End: return length();
  }
  return cursor();
}

void LineEntry::keyPressEvent(QKeyEvent* event) {
  struct Move {
    QKeySequence::StandardKey key;
    Target where;
    Mark mark;
  };
  static constexpr Move moves[] = {
      {QKeySequence::MoveToNextChar, Target::NextCharacter, Mark::Move},
      {QKeySequence::MoveToPreviousChar, Target::PreviousCharacter, Mark::Move},
      {QKeySequence::SelectNextChar, Target::NextCharacter, Mark::Select},
      {QKeySequence::SelectPreviousChar, Target::PreviousCharacter, Mark::Select},
      {QKeySequence::MoveToNextWord, Target::NextWord, Mark::Move},
      {QKeySequence::MoveToPreviousWord, Target::PreviousWord, Mark::Move},
      {QKeySequence::SelectNextWord, Target::NextWord, Mark::Select},
      {QKeySequence::SelectPreviousWord, Target::PreviousWord, Mark::Select},
      {QKeySequence::MoveToStartOfLine, Target::Start, Mark::Move},
      {QKeySequence::MoveToStartOfBlock, Target::Start, Mark::Move},
      {QKeySequence::MoveToStartOfDocument, Target::Start, Mark::Move},
      {QKeySequence::MoveToEndOfLine, Target::End, Mark::Move},
      {QKeySequence::MoveToEndOfBlock, Target::End, Mark::Move},
      {QKeySequence::MoveToEndOfDocument, Target::End, Mark::Move},
      {QKeySequence::SelectStartOfLine, Target::Start, Mark::Select},
      {QKeySequence::SelectStartOfBlock, Target::Start, Mark::Select},
      {QKeySequence::SelectStartOfDocument, Target::Start, Mark::Select},
      {QKeySequence::SelectEndOfLine, Target::End, Mark::Select},
      {QKeySequence::SelectEndOfBlock, Target::End, Mark::Select},
      {QKeySequence::SelectEndOfDocument, Target::End, Mark::Select},
  };
  for (const Move& move : moves) {
    if (!(event == move.key)) continue;
    moveCursor(target(move.where), move.mark);
    return event->accept();
  }

  const bool editable = !readOnly_;
  if (event == QKeySequence::SelectAll) {
    selectAll();
    copy(QClipboard::Selection);
  } else if (event == QKeySequence::Copy)
    copy();
  else if (event == QKeySequence::Cut && editable)
    copy(), model_.removeSelection();
  else if (event == QKeySequence::Paste && editable)
    paste();
  else if (event == QKeySequence::Undo && editable)
    model_.undo();
  else if (event == QKeySequence::Redo && editable)
    model_.redo();
  else if (event == QKeySequence::DeleteEndOfWord && editable) {
    // As QLineEdit: select to the word's end, then delete the selection.
    if (!hasSelectedText()) moveCursor(model_.next(cursor(), Step::Word), Mark::Select);
    model_.removeSelection();
  } else if (event == QKeySequence::DeleteStartOfWord && editable) {
    if (!hasSelectedText()) moveCursor(model_.previous(cursor(), Step::Word), Mark::Select);
    model_.removeSelection();
  } else if (event == QKeySequence::Delete && editable)
    model_.deleteForward();
  else if (event->key() == Qt::Key_Backspace && editable)
    model_.backspace();
  else if (editable && typesText(*event))
    insert(event->text());
  else
    return event->ignore();
  event->accept();
}

void LineEntry::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) return event->ignore();
  if (!event->commitString().isEmpty() || (!event->preeditString().isEmpty() && hasSelectedText()))
    insert(event->commitString());
  preedit_ = event->preeditString();
  preeditCursor_ = sizeOf(preedit_);
  for (const QInputMethodEvent::Attribute& a : event->attributes())
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = std::clamp(a.start, 0, sizeOf(preedit_));
  windowStart_ = windowEnd_ = -1;
  cursorMoved();
  event->accept();
}

QVariant LineEntry::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The text around the cursor, not all of it: input methods ask often.
  const int around = std::max(0, cursor() - kAroundCursor);
  switch (query) {
    case Qt::ImEnabled: return isEnabled() && !readOnly_;
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: {
      // The cursor is kept in view, so this shapes no more than a paint does.
      const QRect area = contentsRect();
      layoutAround(std::min(viewStart_, cursor()), std::max(viewStart_, cursor()));
      const qreal caret = layout_.lineAt(0).cursorToX(caretInLayout());
      return QRect(qRound(origin().x() + caret), area.y(), 1, area.height());
    }
    case Qt::ImAbsolutePosition: return cursor();
    case Qt::ImCursorPosition: return cursor() - around;
    case Qt::ImAnchorPosition: return std::clamp(model_.anchor(), around, around + 2 * kAroundCursor) - around;
    case Qt::ImSurroundingText: return text().mid(around, 2 * kAroundCursor);
    case Qt::ImCurrentSelection: return selectionLength() <= 2 * kAroundCursor ? selectedText() : QString();
    case Qt::ImTextBeforeCursor: return text().mid(around, cursor() - around);
    case Qt::ImTextAfterCursor: return text().mid(cursor(), kAroundCursor);
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QWidget::inputMethodQuery(query);
  }
}

void LineEntry::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  mayDrag_ = false;
  if (event->button() == Qt::RightButton) return QWidget::mousePressEvent(event);
  // A third click soon after a double click, where it was: the whole line.
  if (event->button() == Qt::LeftButton &&
      event->timestamp() - doubleClickAt_ < static_cast<quint64>(QApplication::doubleClickInterval()) &&
      (at - doubleClickPoint_).manhattanLength() < QApplication::startDragDistance()) {
    selectAll();
    copy(QClipboard::Selection);
    return;
  }
  const int position = positionAt(at);
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  // A press in the selection may start dragging it out; a click there without a drag
  // places the cursor when the button comes up.
  if (event->button() == Qt::LeftButton && !extend && hasSelectedText() && position > selectionStart() &&
      position < selectionEnd()) {
    mayDrag_ = true;
    pressedAt_ = at;
    return;
  }
  moveCursor(position, extend ? Mark::Select : Mark::Move);
}

void LineEntry::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  if (mayDrag_) {
    if ((at - pressedAt_).manhattanLength() > QApplication::startDragDistance()) startDrag();
    return;
  }
  const int position = positionAt(at);
  // Selecting as the mouse goes; the selection is the primary one once the button is up.
  if (position != cursor()) model_.moveCursor(position, Mark::Select);
}

void LineEntry::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (mayDrag_) moveCursor(positionAt(at), Mark::Move);
    mayDrag_ = false;
    copy(QClipboard::Selection);
  } else if (event->button() == Qt::MiddleButton && !readOnly_ && QGuiApplication::clipboard()->supportsSelection()) {
    moveCursor(positionAt(at), Mark::Move);
    paste(QClipboard::Selection);
  }
}

void LineEntry::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  model_.selectWordAt(positionAt(event->position().toPoint()));
  copy(QClipboard::Selection);
  doubleClickAt_ = event->timestamp();
  doubleClickPoint_ = event->position().toPoint();
}

void LineEntry::startDrag() {
  mayDrag_ = false;
  const int start = selectionStart(), count = selectionLength();
  const QString dragged = selectedText();
  auto* carried = new QMimeData;
  carried->setText(dragged);
  auto* drag = new QDrag(this);
  drag->setMimeData(carried);
  const Qt::DropAction done = drag->exec(readOnly_ ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction);
  // Moved out to another place: gone from here. A move within the entry is the drop's.
  if (done == Qt::MoveAction && !readOnly_ && drag->target() != this && text().mid(start, count) == dragged)
    remove(start, count);
}

void LineEntry::dragEnterEvent(QDragEnterEvent* event) {
  if (!readOnly_ && event->mimeData()->hasText()) event->acceptProposedAction();
}

void LineEntry::dragMoveEvent(QDragMoveEvent* event) {
  if (readOnly_ || !event->mimeData()->hasText()) return event->ignore();
  dropCursor_ = positionAt(event->position().toPoint());
  event->acceptProposedAction();
  restartBlink();
  update();
}

void LineEntry::dragLeaveEvent(QDragLeaveEvent*) {
  dropCursor_ = -1;
  restartBlink();
  update();
}

void LineEntry::dropEvent(QDropEvent* event) {
  dropCursor_ = -1;
  const QString dropped = event->mimeData()->text();
  if (readOnly_ || dropped.isEmpty()) {
    event->ignore();
    return restartBlink();
  }
  int at = positionAt(event->position().toPoint());
  const bool ownMove = event->source() == this && event->dropAction() == Qt::MoveAction;
  if (event->source() == this && at >= selectionStart() && at <= selectionEnd()) {
    // Dropped onto itself: nothing moves.
    event->ignore();
    return restartBlink();
  }
  if (ownMove) {
    const int start = selectionStart(), count = selectionLength();
    remove(start, count);
    if (at > start) at -= count;
    event->setDropAction(Qt::CopyAction);  // removed here already
  }
  event->accept();
  moveCursor(at, Mark::Move);
  model_.separate();
  insert(dropped);
  // As QLineEdit: what was dragged within the entry stays selected.
  if (event->source() == this) setSelection(at, sizeOf(dropped));
  if (!hasFocus()) setFocus(Qt::OtherFocusReason);
}

void LineEntry::focusInEvent(QFocusEvent* event) {
  // As QLineEdit: reached by the keyboard, the entry selects all of its text.
  const Qt::FocusReason reason = event->reason();
  if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) &&
      !hasSelectedText())
    selectAll();
  restartBlink();
  update();
  QWidget::focusInEvent(event);
}

void LineEntry::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) model_.deselect();
  restartBlink();
  update();
  QWidget::focusOutEvent(event);
}

void LineEntry::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::LayoutDirectionChange) {
    windowStart_ = windowEnd_ = -1;
    ensureCursorVisible();
    update();
  }
  QWidget::changeEvent(event);
}

void LineEntry::resizeEvent(QResizeEvent* event) {
  ensureCursorVisible();
  QWidget::resizeEvent(event);
}

QMenu* LineEntry::createContextMenu() {
  // QLineEdit's menu, under its translated labels and object names; a read-only entry
  // offers only what does not edit.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("qt_edit_menu"));
  const bool editable = !readOnly_;
  auto add = [&](const char* label, QKeySequence::StandardKey key, const char* name, bool enabled, auto act) {
    QAction* action = menu->addAction(withShortcut(QCoreApplication::translate("QLineEdit", label), key));
    action->setObjectName(QLatin1String(name));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, act);
  };
  if (editable) {
    add("&Undo", QKeySequence::Undo, "edit-undo", model_.canUndo(), [this] { model_.undo(); });
    add("&Redo", QKeySequence::Redo, "edit-redo", model_.canRedo(), [this] { model_.redo(); });
    menu->addSeparator();
    add("Cu&t", QKeySequence::Cut, "edit-cut", hasSelectedText(), [this] { copy(), model_.removeSelection(); });
  }
  add("&Copy", QKeySequence::Copy, "edit-copy", hasSelectedText(), [this] { copy(); });
  if (editable) {
    add("&Paste", QKeySequence::Paste, "edit-paste", !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { paste(); });
    add("Delete", QKeySequence::UnknownKey, "edit-delete", hasSelectedText(), [this] { model_.removeSelection(); });
  }
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, "select-all", !text().isEmpty() && selectionLength() != length(),
      [this] { selectAll(); });
  return menu;
}

void LineEntry::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(createContextMenu());
  menu->exec(event->globalPos());
}

QSize LineEntry::sizeHint() const {
  const QFontMetrics metrics(font());
  QStyleOptionFrame option;
  option.initFrom(this);
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * kHorizontalMargin,
                   std::max(metrics.height(), 14) + 2 * kVerticalMargin);
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize LineEntry::minimumSizeHint() const { return QSize(sizeHint().height(), sizeHint().height()); }

}  // namespace forms
