/*
 * Entries are appended into a PackedTexts store and stay hidden from the view until Publish moves
 * published_ up to the store's size. The view sees only rows below published_, or, while a filter
 * is on, the entry numbers listed in shown_; entryOf turns a view row into an entry for data.
 * Clear and Filter reset the whole model, and Publish resets it for the first batch and inserts
 * rows for later ones. UnpublishedCharacters scans from published_ upward, so it covers a batch
 * only when called before that batch's Publish.
 */
#include "platform/widgets/ListItems.h"

#include <algorithm>
#include <array>

namespace forms {
namespace {

// Flags each byte value seen; the unsigned cast keeps bytes 0x80 and above from indexing
// negatively.
void mark(std::string_view bytes, std::array<bool, 0x100>& seen) {
  for (const char c : bytes) seen[static_cast<unsigned char>(c)] = true;
}

}  // namespace

void ListItems::Append(std::string_view item) { items_.Append(item); }

void ListItems::Clear() {
  beginResetModel();
  items_ = fonts::PackedTexts();
  published_ = 0;
  filtered_ = false;
  shown_.clear();
  endResetModel();
}

void ListItems::Filter(const std::vector<char>* keep) {
  beginResetModel();
  filtered_ = keep != nullptr;
  shown_.clear();
  // Entries past published_ or past the end of keep are never shown: with 5 published and keep {1,
  // 0, 1}, only entries 0 and 2 are shown.
  if (keep)
    for (std::size_t entry = 0; entry < published_ && entry < keep->size(); ++entry)
      if ((*keep)[entry]) shown_.push_back(static_cast<std::uint32_t>(entry));
  endResetModel();
}

void ListItems::Publish() {
  if (!HasUnpublished()) return;
  // The first batch resets the view, which then lays out the rows lazily; later ones
  // are inserted, which keeps the current row and the selection.
  if (published_ == 0) {
    beginResetModel();
    published_ = items_.Size();
    endResetModel();
    return;
  }
  // New rows go after the last row the view has: with 3 rows shown, published_ 10 and 14 entries,
  // rows 3 to 6 are inserted.
  const std::size_t rows = filtered_ ? shown_.size() : published_;
  beginInsertRows(QModelIndex(), static_cast<int>(rows), static_cast<int>(rows + items_.Size() - published_ - 1));
  if (filtered_)
    for (std::size_t entry = published_; entry < items_.Size(); ++entry)
      shown_.push_back(static_cast<std::uint32_t>(entry));
  published_ = items_.Size();
  endInsertRows();
}

std::string ListItems::Item(std::size_t row) const {
  // Unfiltered, the bound is the store's size rather than published_, so unpublished entries are
  // returned too.
  if (filtered_) return row < shown_.size() ? std::string(items_.At(shown_[row])) : std::string();
  return row < items_.Size() ? std::string(items_.At(row)) : std::string();
}

QString ListItems::UnpublishedCharacters() const {
  // A batch of plain ASCII names, the usual one, is marked in one pass.
  std::array<bool, 0x100> seen{};
  items_.VisitFrom(published_, [&](std::string_view piece) { mark(piece, seen); });
  QString others;
  // A flag at 0x80 or above means some unpublished entry holds a non-ASCII byte.
  if (std::find(seen.begin() + 0x80, seen.end(), true) != seen.end()) {
    // Any other is gone through name by name, and a name with other bytes is decoded
    // whole, as the view decodes it.
    seen.fill(false);
    for (std::size_t row = published_; row < items_.Size(); ++row) {
      const std::string_view item = items_.At(row);
      if (std::all_of(item.begin(), item.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        mark(item, seen);
      else
        others += QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
    }
  }
  QString characters;
  // ASCII characters come out once each in byte order, followed by the non-ASCII names' texts in
  // entry order.
  for (std::size_t c = 0; c < 0x80; ++c)
    if (seen[c]) characters += QLatin1Char(static_cast<char>(c));
  return characters + others;
}

QModelIndex ListItems::index(int row, int column, const QModelIndex& parent) const {
  // The same bound as rowCount, so unpublished entries never get an index.
  const bool inside = row >= 0 && static_cast<std::size_t>(row) < (filtered_ ? shown_.size() : published_) &&
                      column == 0 && !parent.isValid();
  return inside ? createIndex(row, column) : QModelIndex();
}

int ListItems::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(filtered_ ? shown_.size() : published_);
}

QVariant ListItems::data(const QModelIndex& index, int role) const {
  // checkIndex rejects indexes of other models and rows at or past rowCount, so entryOf never
  // reads past shown_.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const std::string_view item = items_.At(entryOf(static_cast<std::size_t>(index.row())));
  return QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()));
}

}  // namespace forms
