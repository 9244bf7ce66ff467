#include "platform/widgets/ControlWidgets.h"

#include <QKeyEvent>

#include "platform/fonts/FontPath.h"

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
    const qsizetype units = commit.at(i).isHighSurrogate() && i + 1 < commit.size() && commit.at(i + 1).isLowSurrogate() ? 2 : 1;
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
    if (current.isValid() && !focusArriving_ && onUserSelection) onUserSelection();
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == pressedCurrentRow_ && onUserSelection) onUserSelection();
  });
}

void ListWidget::append(std::string_view item) {
  model_->Append(item);
  if (isVisible()) flush();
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
  if (!model_->HasUnpublished()) return;
  // Every entry's characters get a face before the view draws them; one look-up for the
  // whole batch, as a name's characters are mostly those of the names before it.
  fonts::Cover(model_->UnpublishedCharacters());
  model_->Publish();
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
