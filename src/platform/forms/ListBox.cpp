#include "platform/forms/ListBox.h"

#include <algorithm>
#include <limits>

#include "platform/fonts/FontPath.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/ControlWidgets.h"

namespace forms {

namespace {
ListWidget* listOf(const ControlImpl& impl) { return static_cast<ListWidget*>(impl.widget.data()); }
}  // namespace

ListBox::ListBox(ControlImplPtr impl) : Control(std::move(impl)) {
  listOf(this->impl())->onUserSelection = [this] {
    if (Click) Click();
  };
}
ListBox::~ListBox() = default;

void ListBox::AddItem(const String& item) {
  const QString text = QString::fromStdString(item);
  fonts::Cover(text);
  listOf(impl())->append(item, text);
}

String ListBox::List(Long index) const { return listOf(impl())->item(static_cast<int>(index)); }

Integer ListBox::ListCount() const {
  return static_cast<Integer>(std::min(listOf(impl())->count(), int(std::numeric_limits<Integer>::max())));
}

Integer ListBox::ListIndex() const {
  // The current row: on a mouse press it moves before the selection does, and Click is
  // raised in between.
  return static_cast<Integer>(listOf(impl())->currentRow());
}

}  // namespace forms
