#pragma once
// A list box of texts, kept in the order they were added.

#include <functional>

#include "platform/forms/Control.h"

namespace forms {

class ListBox : public Control {
 public:
  explicit ListBox(ControlImplPtr impl);
  ~ListBox() override;

  void AddItem(const String& item);
  // The entry at that index; "" for an index outside the list (-1 included).
  String List(Long index) const;
  Long ListCount() const;
  // The selected entry, from 0; -1 when none is selected.
  Long ListIndex() const;

  // Raised once for each selection the user makes (mouse or keyboard), and again
  // when the user clicks the entry already selected.
  std::function<void()> Click;
};

}  // namespace forms
