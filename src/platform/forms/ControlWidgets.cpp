#include "platform/forms/ControlWidgets.h"

#include <QKeyEvent>

namespace forms {

std::optional<Integer> KeyAsciiOf(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return std::nullopt;  // moves the focus, as in any dialog
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  return static_cast<Integer>(text.at(0).unicode());
}

bool PassKey(const KeyFilter& filter, const QKeyEvent& event) {
  if (!filter) return true;
  std::optional<Integer> code = KeyAsciiOf(event);
  if (!code) return true;
  Integer k = *code;
  filter(k);
  return k != 0;
}

void PassCommit(const KeyFilter& filter, QInputMethodEvent& event) {
  if (!filter || event.commitString().isEmpty()) return;
  const QString commit = event.commitString();
  QString kept;
  for (QChar ch : commit) {
    Integer k = static_cast<Integer>(ch.unicode());
    filter(k);
    if (k != 0) kept += ch;
  }
  if (kept != commit) event.setCommitString(kept, event.replacementStart(), event.replacementLength());
}

ListWidget::ListWidget(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
  setModel(model_);
  // Mouse and keyboard selections both move the current row; nothing else moves it.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (current.isValid() && !focusArriving_ && onUserSelection) onUserSelection();
  });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.row() == pressedCurrentRow_ && onUserSelection) onUserSelection();
  });
}

void ListWidget::append(const QString& text) {
  pending_.append(text);
  if (isVisible()) flush();
}

int ListWidget::count() {
  flush();
  return model_->rowCount();
}

QString ListWidget::text(int row) {
  flush();
  return row >= 0 && row < model_->rowCount() ? model_->index(row).data().toString() : QString();
}

int ListWidget::currentRow() const { return currentIndex().row(); }

void ListWidget::flush() {
  if (pending_.isEmpty()) return;
  if (model_->rowCount() == 0) {
    model_->setStringList(std::exchange(pending_, {}));
    return;
  }
  const int first = model_->rowCount();
  model_->insertRows(first, static_cast<int>(pending_.size()));
  for (int i = 0; i < pending_.size(); ++i) model_->setData(model_->index(first + i), pending_.at(i));
  pending_.clear();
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
