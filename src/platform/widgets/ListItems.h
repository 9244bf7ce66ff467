#pragma once
// The entries of a list box as the model its view reads: the entries' bytes kept end to
// end, each turned into a QString only when the view asks for its row.

#include <QAbstractListModel>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/PackedTexts.h"

namespace forms {

// A list of tens of thousands of names is filled before the window first shows and
// mostly read a screenful at a time, so a name costs its packed bytes, not a String and
// a QString. Entries are held back from the view until Publish, so that the rows a
// form adds while it loads reach the view in one step. The rows are not editable (the
// base class's flags): what the list shows is what it was given.
class ListItems : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  void Append(std::string_view item);
  // Drops every entry (and the filter) at once, the view with them.
  void Clear();
  // Hands the entries appended since the last Publish to the view.
  void Publish();
  bool HasUnpublished() const { return published_ < items_.Size(); }

  // The entry's bytes as appended, published or not; "" outside the list. While a
  // filter is on, `row` counts the rows shown.
  std::string Item(std::size_t row) const;
  // Every entry published, filter or not.
  std::size_t EntryCount() const { return published_; }
  std::string Entry(std::size_t entry) const {
    return entry < published_ ? std::string(items_.At(entry)) : std::string();
  }

  // Shows only the published entries whose `keep` is set (one per entry); nullptr
  // shows them all again. Entries published later are shown.
  void Filter(const std::vector<char>* keep);
  bool Filtered() const { return filtered_; }
  // The characters the entries not yet published are drawn with: each ASCII one once,
  // then the others' texts in full. A name that is not valid UTF-8 is drawn with
  // replacement characters, as Qt decodes it; a run of them is decoded per entry, as
  // a view draws it.
  QString UnpublishedCharacters() const;

  // The view's layout asks for the index of every row when the list is first shown; this
  // one makes no virtual calls for it.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::size_t entryOf(std::size_t row) const { return filtered_ ? shown_[row] : row; }

  fonts::PackedTexts items_;
  std::size_t published_ = 0;
  bool filtered_ = false;
  std::vector<std::uint32_t> shown_;  // the entries shown while filtered
};

}  // namespace forms
