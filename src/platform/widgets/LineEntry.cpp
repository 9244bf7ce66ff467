#include "platform/widgets/LineEntry.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <memory>

namespace forms {

namespace {

// Shaped on each side of what is shown, so that joining scripts and kerning at the
// edges of the view come out as they would in the whole line.
constexpr int kContext = 64;
// Characters shaped to fill the view at first; doubled while they do not fill it
// (narrow or invisible characters).
constexpr int kSpan = 1024;
constexpr int kWidestSpan = 64 * kSpan;  // beyond this, a view of invisible characters stays blank
// How far character and word moves look for a boundary.
constexpr int kCharacterReach = 64;
constexpr int kWordReach = 256;
// QLineEdit's own margins around its text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// A window edge that does not split a surrogate pair.
int safeEdge(const QString& text, int position) {
  if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
      text.at(position - 1).isHighSurrogate())
    return position - 1;
  return position;
}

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

// What screen readers see of the entry: an editable text with its text as value, as
// QLineEdit shows itself.
class AccessibleEntry : public QAccessibleWidget {
 public:
  explicit AccessibleEntry(LineEntry* entry) : QAccessibleWidget(entry, QAccessible::EditableText) {}
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? static_cast<const LineEntry*>(widget())->text() : QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !static_cast<const LineEntry*>(widget())->isReadOnly();
    s.readOnly = !s.editable;
    s.focusable = true;
    return s;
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
  layout_.setCacheEnabled(true);
}

void LineEntry::setText(const QString& text) {
  text_ = text;
  undo_.clear();
  redo_.clear();
  windowStart_ = windowEnd_ = -1;
  viewStart_ = 0;
  cursor_ = anchor_ = text_.size();
  if (!text_.isEmpty()) emit inserted(text_);
  cursorMoved();
}

void LineEntry::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  restartBlink();
  update();
}

void LineEntry::setCursorPosition(int position) {
  moveCursor(std::clamp<int>(position, 0, text_.size()), Mark::Move);
}

void LineEntry::setSelection(int start, int length) {
  anchor_ = std::clamp<int>(start, 0, text_.size());
  cursor_ = std::clamp<int>(start + length, 0, text_.size());
  cursorMoved();
}

QRect LineEntry::contentsRect() const {
  QStyleOptionFrame option;
  option.initFrom(this);
  option.rect = rect();
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  const QRect inner = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  return inner.adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

const QTextLayout& LineEntry::layoutAround(int from, int to) const {
  if (windowStart_ >= 0 && windowStart_ <= std::max(0, from - kContext) &&
      windowEnd_ >= std::min<int>(text_.size(), to + kContext))
    return layout_;
  windowStart_ = safeEdge(text_, std::max(0, from - kContext));
  windowEnd_ = safeEdge(text_, std::min<int>(text_.size(), to + kContext));
  layout_.setText(displayed(QStringView(text_).mid(windowStart_, windowEnd_ - windowStart_)));
  layout_.setFont(font());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(layoutDirection());
  layout_.setTextOption(option);
  if (!preedit_.isEmpty() && cursor_ >= windowStart_ && cursor_ <= windowEnd_)
    layout_.setPreeditArea(cursor_ - windowStart_, preedit_);
  else
    layout_.setPreeditArea(-1, QString());
  layout_.beginLayout();
  layout_.createLine();
  layout_.endLayout();
  laidOut_ += windowEnd_ - windowStart_;
  return layout_;
}

int LineEntry::inLayout(int position) const {
  return position - windowStart_ + (position > cursor_ ? static_cast<int>(layout_.preeditAreaText().size()) : 0);
}

int LineEntry::caretInLayout() const { return cursor_ - windowStart_ + preeditCursor_; }

qreal LineEntry::xOf(int position) const { return layout_.lineAt(0).cursorToX(inLayout(position)); }

int LineEntry::positionAt(int x) const {
  const QRect area = contentsRect();
  layoutAround(viewStart_, std::min<int>(text_.size(), viewStart_ + kSpan));
  const int at = layout_.lineAt(0).xToCursor(x - area.x() + xOf(viewStart_), QTextLine::CursorBetweenCharacters);
  // Inside the text being composed: at the cursor.
  const int caret = cursor_ - windowStart_, composed = static_cast<int>(layout_.preeditAreaText().size());
  return windowStart_ + (at <= caret ? at : std::max(caret, at - composed));
}

bool LineEntry::fits(int from, int to, int width) const {
  if (to - from > kSpan) return false;
  layoutAround(from, to);
  return xOf(to) - xOf(from) < width;
}

int LineEntry::viewStartEndingAt(int position, int width) const {
  const int from = safeEdge(text_, std::max(0, position - kSpan));
  layoutAround(from, position);
  const qreal left = xOf(position) - width + 1;
  int start = windowStart_ + layout_.lineAt(0).xToCursor(left, QTextLine::CursorBetweenCharacters);
  if (start < position && xOf(start) < left) start = nextCharacter(start, 1);
  return std::clamp(start, from, position);
}

// FIXME: treats the line as running left to right; a long right-to-left run scrolls as
// if it did not.
void LineEntry::ensureCursorVisible() {
  const int width = std::max(1, contentsRect().width());
  if (cursor_ < viewStart_) viewStart_ = cursor_;
  else if (!fits(viewStart_, cursor_, width)) viewStart_ = viewStartEndingAt(cursor_, width);
  // No room left blank on the right while text is hidden on the left, as after deleting
  // at the end.
  const int end = static_cast<int>(text_.size());
  if (viewStart_ > 0 && fits(viewStart_, end, width)) viewStart_ = viewStartEndingAt(end, width);
}

void LineEntry::cursorMoved() {
  ensureCursorVisible();
  restartBlink();
  update();
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void LineEntry::moveCursor(int position, Mark mark) {
  cursor_ = position;
  if (mark == Mark::Move) anchor_ = position;
  cursorMoved();
}

void LineEntry::edit(int at, int length, const QString& added) {
  undo_.push_back({at, text_.mid(at, length), added});
  redo_.clear();
  replace(at, length, added);
}

void LineEntry::replace(int at, int length, const QString& added) {
  text_.replace(at, length, added);
  windowStart_ = windowEnd_ = -1;
  cursor_ = anchor_ = at + added.size();
  viewStart_ = std::min<int>(viewStart_, text_.size());
  if (!added.isEmpty()) emit inserted(added);
  cursorMoved();
}

void LineEntry::insert(const QString& piece) { edit(selectionStart(), selectionLength(), piece); }

void LineEntry::removeSelection() {
  if (hasSelectedText()) edit(selectionStart(), selectionLength(), QString());
}

void LineEntry::deleteTo(int position) {
  if (hasSelectedText()) return removeSelection();
  const int from = std::min(cursor_, position), to = std::max(cursor_, position);
  if (from != to) edit(from, to - from, QString());
}

int LineEntry::nextCharacter(int position, int direction) const {
  const int low = std::max(0, position - kCharacterReach);
  const int high = std::min<int>(text_.size(), position + kCharacterReach);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text_.constData() + low, high - low);
  finder.setPosition(position - low);
  const int next = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
  return next < 0 ? (direction > 0 ? high : low) : low + next;
}

int LineEntry::nextWord(int position, int direction) const {
  const int low = std::max(0, position - kWordReach);
  const int high = std::min<int>(text_.size(), position + kWordReach);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_.constData() + low, high - low);
  finder.setPosition(position - low);
  // As QLineEdit: a word move lands on the start of a word, over any blanks.
  for (;;) {
    const int next = direction > 0 ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (next < 0) return direction > 0 ? high : low;
    if (next == 0 || next == high - low || finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
      return low + next;
  }
}

void LineEntry::copy() const {
  if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

void LineEntry::paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  if (!pasted.isEmpty() || hasSelectedText()) insert(pasted);
}

void LineEntry::undo() { replay(undo_, redo_, Replay::Undo); }
void LineEntry::redo() { replay(redo_, undo_, Replay::Redo); }

void LineEntry::replay(std::vector<Edit>& from, std::vector<Edit>& to, Replay way) {
  if (from.empty()) return;
  Edit edit = std::move(from.back());
  from.pop_back();
  const QString& now = way == Replay::Undo ? edit.added : edit.removed;
  const QString& then = way == Replay::Undo ? edit.removed : edit.added;
  replace(edit.at, static_cast<int>(now.size()), then);
  to.push_back(std::move(edit));
}

void LineEntry::restartBlink() {
  if (blinkTimer_) killTimer(blinkTimer_);
  blinkTimer_ = 0;
  caretShown_ = hasFocus() && !readOnly_;
  const int flash = QGuiApplication::styleHints()->cursorFlashTime();
  if (caretShown_ && flash >= 2) blinkTimer_ = startTimer(flash / 2);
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
  painter.setClipRect(area);
  // Enough text to fill the view: more when the characters are narrow.
  for (int span = kSpan;; span *= 2) {
    layoutAround(viewStart_, std::min<int>(text_.size(), viewStart_ + span));
    if (windowEnd_ >= text_.size() || span >= kWidestSpan ||
        layout_.lineAt(0).naturalTextWidth() - xOf(viewStart_) >= area.width())
      break;
  }
  const QFontMetrics metrics(font());
  const QPointF origin(area.x() - xOf(viewStart_), area.y() + (area.height() - metrics.height() + 1) / 2);

  QList<QTextLayout::FormatRange> selections;
  if (!layout_.preeditAreaText().isEmpty()) {
    QTextLayout::FormatRange composed;
    composed.start = cursor_ - windowStart_;
    composed.length = static_cast<int>(layout_.preeditAreaText().size());
    composed.format.setFontUnderline(true);
    selections.append(composed);
  }
  const int selectionEnd = selectionStart() + selectionLength();
  if (hasSelectedText() && selectionEnd > windowStart_ && selectionStart() < windowEnd_) {
    QTextLayout::FormatRange range;
    range.start = inLayout(std::max(selectionStart(), windowStart_));
    range.length = inLayout(std::min(selectionEnd, windowEnd_)) - range.start;
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    range.format.setBackground(palette().brush(group, QPalette::Highlight));
    range.format.setForeground(palette().brush(group, QPalette::HighlightedText));
    selections.append(range);
  }
  painter.setPen(palette().color(QPalette::Text));
  layout_.draw(&painter, origin, selections, area);
  if (caretShown_ && cursor_ >= windowStart_ && cursor_ <= windowEnd_)
    layout_.drawCursor(&painter, origin, caretInLayout(),
                       style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

int LineEntry::target(Target where, Mark mark) const {
  const bool collapse = mark == Mark::Move && hasSelectedText();  // a plain arrow ends a selection
  switch (where) {
    case Target::NextCharacter: return collapse ? selectionStart() + selectionLength() : nextCharacter(cursor_, 1);
    case Target::PreviousCharacter: return collapse ? selectionStart() : nextCharacter(cursor_, -1);
    case Target::NextWord: return nextWord(cursor_, 1);
    case Target::PreviousWord: return nextWord(cursor_, -1);
    case Target::Start: return 0;
    case Target::End: return static_cast<int>(text_.size());
  }
  return cursor_;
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
    moveCursor(target(move.where, move.mark), move.mark);
    return event->accept();
  }

  const bool editable = !readOnly_;
  if (event == QKeySequence::SelectAll) selectAll();
  else if (event == QKeySequence::Copy) copy();
  else if (event == QKeySequence::Cut && editable) copy(), removeSelection();
  else if (event == QKeySequence::Paste && editable) paste();
  else if (event == QKeySequence::Undo && editable) undo();
  else if (event == QKeySequence::Redo && editable) redo();
  else if (event == QKeySequence::DeleteEndOfWord && editable) deleteTo(nextWord(cursor_, 1));
  else if (event == QKeySequence::DeleteStartOfWord && editable) deleteTo(nextWord(cursor_, -1));
  else if (event == QKeySequence::Delete && editable) deleteTo(nextCharacter(cursor_, 1));
  else if (event->key() == Qt::Key_Backspace && editable) {
    // One code point back, as QLineEdit: a combining mark goes on its own.
    const bool pair = cursor_ >= 2 && text_.at(cursor_ - 1).isLowSurrogate() && text_.at(cursor_ - 2).isHighSurrogate();
    deleteTo(std::max(0, cursor_ - (pair ? 2 : 1)));
  } else if (editable && typesText(*event))
    insert(event->text());
  else return event->ignore();
  event->accept();
}

void LineEntry::inputMethodEvent(QInputMethodEvent* event) {
  if (readOnly_) return event->ignore();
  if (!event->commitString().isEmpty() || (!event->preeditString().isEmpty() && hasSelectedText()))
    insert(event->commitString());
  preedit_ = event->preeditString();
  preeditCursor_ = static_cast<int>(preedit_.size());
  for (const QInputMethodEvent::Attribute& a : event->attributes())
    if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = std::clamp<int>(a.start, 0, preedit_.size());
  windowStart_ = windowEnd_ = -1;
  cursorMoved();
  event->accept();
}

QVariant LineEntry::inputMethodQuery(Qt::InputMethodQuery query) const {
  // The text around the cursor, not all of it: input methods ask often.
  const int around = std::max(0, cursor_ - kWordReach);
  switch (query) {
    case Qt::ImEnabled: return isEnabled() && !readOnly_;
    case Qt::ImFont: return font();
    case Qt::ImCursorRectangle: {
      // The cursor is kept in view, so this shapes no more than a paint does.
      const QRect area = contentsRect();
      layoutAround(std::min(viewStart_, cursor_), cursor_);
      const qreal caret = layout_.lineAt(0).cursorToX(caretInLayout());
      return QRect(area.x() + qRound(caret - xOf(viewStart_)), area.y(), 1, area.height());
    }
    case Qt::ImAbsolutePosition: return cursor_;
    case Qt::ImCursorPosition: return cursor_ - around;
    case Qt::ImAnchorPosition: return std::clamp(anchor_, around, around + 2 * kWordReach) - around;
    case Qt::ImSurroundingText: return text_.mid(around, 2 * kWordReach);
    case Qt::ImCurrentSelection: return selectionLength() <= 2 * kWordReach ? selectedText() : QString();
    case Qt::ImTextBeforeCursor: return text_.mid(around, cursor_ - around);
    case Qt::ImTextAfterCursor: return text_.mid(cursor_, kWordReach);
    case Qt::ImHints: return static_cast<int>(inputMethodHints());
    default: return QWidget::inputMethodQuery(query);
  }
}

void LineEntry::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  moveCursor(positionAt(event->position().toPoint().x()),
             event->modifiers() & Qt::ShiftModifier ? Mark::Select : Mark::Move);
}

void LineEntry::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) moveCursor(positionAt(event->position().toPoint().x()), Mark::Select);
}

void LineEntry::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const int at = positionAt(event->position().toPoint().x());
  const int end = nextWord(at, 1);
  anchor_ = nextWord(std::min<int>(at + 1, text_.size()), -1);
  cursor_ = end;
  cursorMoved();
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
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) anchor_ = cursor_;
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
  // QLineEdit's menu, under its translated labels.
  auto* menu = new QMenu(this);
  const bool editable = !readOnly_;
  auto add = [&](const char* label, bool enabled, auto act) {
    QAction* action = menu->addAction(QCoreApplication::translate("QLineEdit", label));
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, act);
  };
  add("&Undo", editable && !undo_.empty(), [this] { undo(); });
  add("&Redo", editable && !redo_.empty(), [this] { redo(); });
  menu->addSeparator();
  add("Cu&t", editable && hasSelectedText(), [this] { copy(), removeSelection(); });
  add("&Copy", hasSelectedText(), [this] { copy(); });
  add("&Paste", editable, [this] { paste(); });
  add("Delete", editable && hasSelectedText(), [this] { removeSelection(); });
  menu->addSeparator();
  add("Select All", !text_.isEmpty(), [this] { selectAll(); });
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
