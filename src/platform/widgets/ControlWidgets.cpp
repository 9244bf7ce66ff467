#include "platform/widgets/ControlWidgets.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

#include "platform/fonts/session/FontSession.h"
#include "platform/widgets/WrappedLines.h"

namespace forms {

std::optional<KeyCode> KeyAsciiOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Backspace: return KeyBack;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Tab: return std::nullopt;  // moves the focus, as in any dialog
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<KeyCode>(text.at(0).unicode());
}

bool PassKey(const KeyFilter& filter, const QKeyEvent& event) {
  if (!filter) return true;
  std::optional<KeyCode> code = KeyAsciiOf(event);
  if (!code) return true;
  KeyCode k = *code;
  filter(k);
  return k != 0;
}

void PassCommit(const KeyFilter& filter, QInputMethodEvent& event) {
  if (!filter || event.commitString().isEmpty()) return;
  const QString commit = event.commitString();
  QString kept;
  // KeyPress is raised per UTF-16 unit, as Windows sends a pair; a pair stays whole or
  // goes whole, so that no lone half is left in the text.
  for (qsizetype i = 0; i < commit.size();) {
    const qsizetype units =
        commit.at(i).isHighSurrogate() && i + 1 < commit.size() && commit.at(i + 1).isLowSurrogate() ? 2 : 1;
    bool keep = true;
    for (qsizetype u = i; u < i + units; ++u) {
      KeyCode k = static_cast<KeyCode>(commit.at(u).unicode());
      filter(k);
      keep = keep && k != 0;
    }
    if (keep) kept += commit.mid(i, units);
    i += units;
  }
  if (kept != commit) event.setCommitString(kept, event.replacementStart(), event.replacementLength());
}

void TakeNewFaces(QWidget& widget) {
  QFont fresh;
  fresh.fromString(widget.font().toString());
  // Equal fonts are not set again: the widget's font changes twice.
  widget.setFont(QFont());
  widget.setFont(fresh);
}

ListWidget::ListWidget(QWidget* parent) : QListView(parent), model_(new ListItems(this)) {
  setModel(model_);
  // Mouse and keyboard selections both move the current row; nothing else moves it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && !focusArriving_ && !silent_ && onUserSelection) onUserSelection();
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == pressedCurrentRow_ && onUserSelection) onUserSelection();
  });
}

void ListWidget::append(std::string_view item) {
  model_->Append(item);
  if (isVisible() && !refilling_) flush();
}

void ListWidget::clear() {
  if (!refilling_) currentBeforeClear_ = currentIndex().isValid() ? std::optional(item(currentRow())) : hiddenCurrent_;
  hiddenCurrent_.reset();
  refilling_ = true;
  silent_ = true;
  model_->Clear();
  silent_ = false;
  // A refill reaches the view once the program's handler has appended everything.
  if (isVisible())
    QMetaObject::invokeMethod(
        this, [this] { flush(); }, Qt::QueuedConnection);
}

void ListWidget::restoreCurrent(const std::string& entry) {
  int row = -1;
  for (int r = 0, n = model_->rowCount(); r < n && row < 0; ++r)
    if (model_->Item(static_cast<std::size_t>(r)) == entry) row = r;
  silent_ = true;
  if (row >= 0) {
    selectionModel()->setCurrentIndex(model_->index(row), QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(row));
  } else {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
  }
  silent_ = false;
}

void ListWidget::pick(int row) {
  const QModelIndex at = model_->index(row);
  if (!at.isValid()) return;
  if (at == currentIndex()) {
    if (onUserSelection) onUserSelection();
    return;
  }
  selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
  scrollTo(at);
}

void ListWidget::filter(const std::vector<char>* keep) {
  flush();
  // A pick the filter hides is picked again once a filter shows it.
  const std::optional<std::string> current =
      currentIndex().isValid() ? std::optional(item(currentRow())) : hiddenCurrent_;
  silent_ = true;
  model_->Filter(keep);
  silent_ = false;
  if (current) restoreCurrent(*current);
  hiddenCurrent_ = current && !currentIndex().isValid() ? current : std::nullopt;
  emit shownChanged();
}

void ListWidget::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 asks for the context menu as the Menu key does (the platform turns that
  // one into a context menu event itself).
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && onContextMenu) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), event->modifiers());
    contextMenuEvent(&menu);
    return;
  }
  QListView::keyPressEvent(event);
}

int ListWidget::count() {
  flush();
  return model_->rowCount();
}

std::string ListWidget::item(int row) const {
  return row >= 0 ? model_->Item(static_cast<std::size_t>(row)) : std::string();
}

int ListWidget::currentRow() const { return currentIndex().row(); }

void ListWidget::flush() {
  if (model_->HasUnpublished()) {
    // Every entry's characters get a face before the view draws them; one look-up for
    // the whole batch, as a name's characters are mostly those of the names before it.
    fonts::FontSession::the().Cover(model_->UnpublishedCharacters());
    model_->Publish();
  }
  if (!refilling_) return;
  refilling_ = false;
  if (const std::optional<std::string> current = std::exchange(currentBeforeClear_, std::nullopt))
    restoreCurrent(*current);
  emit refilled();
}

void ListWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (!onContextMenu) {
    QListView::contextMenuEvent(event);
    return;
  }
  // From the keyboard (the Menu key, Shift+F10), the menu is for the current row and opens
  // beside it; from the mouse, for the row under the pointer.
  int row = -1;
  QPoint at = event->globalPos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    row = currentRow();
    const QRect rect = row >= 0 ? visualRect(currentIndex()) : QRect();
    at = viewport()->mapToGlobal(rect.isValid() ? rect.center() : QPoint(0, 0));
  } else {
    row = indexAt(viewport()->mapFromGlobal(event->globalPos())).row();
  }
  onContextMenu(row, at);
  event->accept();
}

bool ListWidget::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !rowNotes) return QListView::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex at = indexAt(help->pos());
  const QString notes = at.isValid() ? rowNotes(at.row()) : QString();
  if (notes.isEmpty()) return QListView::viewportEvent(event);
  // Names and notes come from font files: shown as plain text whatever they hold, broken
  // into lines by hand (a rich-text tooltip breaks only at spaces, and a long path or
  // licence would run off the screen), each line after the first of a note indented.
  const QFont font = QToolTip::font();
  const QString indent = QStringLiteral("    ");
  const int width = toolTipWidth();
  const int indentWidth = QFontMetrics(font).horizontalAdvance(indent);
  QStringList shown;
  for (const QString& line : QStringList{toolTip()} + notes.split(QLatin1Char('\n'))) {
    const QStringList pieces = WrappedLines(line, font, width, indentWidth);
    for (qsizetype i = 0; i < pieces.size(); ++i) shown << (i ? indent : QString()) + pieces[i].toHtmlEscaped();
  }
  const QString text =
      QStringLiteral("<p style='white-space:pre'>") + shown.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
  QToolTip::showText(help->globalPos(), text, viewport(), visualRect(at));
  return true;
}

int ListWidget::toolTipWidth() const {
  // 80 x as wide, where Qt itself stops a rich-text tooltip, and never wider than most of
  // the screen.
  int widest = QFontMetrics(QToolTip::font()).horizontalAdvance(QLatin1Char('x')) * 80;
  if (const QScreen* shown = screen()) widest = std::min(widest, shown->availableGeometry().width() * 3 / 4);
  return widest;
}

void ListWidget::showEvent(QShowEvent* event) {
  flush();
  QListView::showEvent(event);
}

void ListWidget::mousePressEvent(QMouseEvent* event) {
  // Seen before the press moves the current row: a click on this row is a re-pick.
  const QModelIndex at = indexAt(event->position().toPoint());
  pressedCurrentRow_ = (at.isValid() && at.row() == currentRow()) ? at.row() : -1;
  QListView::mousePressEvent(event);
}

void ListWidget::focusInEvent(QFocusEvent* event) {
  // The view makes its first row current when it gains the focus with none current:
  // the user has picked nothing, so the list stays without a current row, and the
  // arrow keys then start from the top.
  const bool noneCurrent = !currentIndex().isValid();
  focusArriving_ = true;
  QListView::focusInEvent(event);
  if (noneCurrent && currentIndex().isValid())
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  focusArriving_ = false;
}

}  // namespace forms
