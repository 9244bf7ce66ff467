#pragma once
// A list box of texts, kept in the order they were added.

#include <functional>
#include <string_view>

#include "platform/forms/Control.h"

namespace forms {

class TextBox;

class ListBox : public Control {
 public:
  explicit ListBox(ControlImplPtr impl);
  ~ListBox() override;

  void AddItem(std::string_view item);
  // Empties the list. Filled again with the entry that was selected, that entry is
  // selected again, and Click is not raised for it.
  void Clear();
  // The entry at that index; "" for an index outside the list (-1 included).
  String List(Long index) const;
  Long ListCount() const;
  // The selected entry, from 0; -1 when none is selected.
  Long ListIndex() const;
  // Selects the entry and raises Click, as a pick of the user's does; an index outside
  // the list changes nothing.
  void SetListIndex(Long index);

  // Beyond a design's list: each row tells about its font family in its tooltip and
  // offers a context menu (copy the name, open its folder, install an opened file, show
  // only the families that cover the text of `customText`). While that filter is on,
  // the list holds only the entries shown: ListCount, List and ListIndex count those.
  void DescribeFonts(TextBox& customText);
  // Raised when the filter changes which entries the list holds.
  std::function<void()> ShownChange;

  // Raised once for each selection the user makes (mouse or keyboard), and again
  // when the user clicks the entry already selected.
  std::function<void()> Click;
};

}  // namespace forms
