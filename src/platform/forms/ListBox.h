#pragma once
// A list box of texts, kept in the order they were added.

#include <functional>
#include <string_view>

#include "platform/forms/Control.h"

namespace forms {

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

  // Beyond a design's list: its owner may put a filter on its widget (the font list's
  // rows do). While a filter is on, the list holds only the entries shown: ListCount,
  // List and ListIndex count those. Raised when a filter changes which entries the list
  // holds.
  std::function<void()> ShownChange;

  // Raised once for each selection the user makes (mouse or keyboard), and again
  // when the user clicks the entry already selected.
  std::function<void()> Click;
};

}  // namespace forms
