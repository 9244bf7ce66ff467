#include "platform/forms/ListBox.h"

#include "platform/forms/ControlImpl.h"
#include "platform/widgets/ControlWidgets.h"

namespace forms {

namespace {
ListWidget* listOf(const ControlImpl& impl) { return static_cast<ListWidget*>(impl.widget.data()); }
}  // namespace

ListBox::ListBox(ControlImplPtr impl) : Control(std::move(impl)) {
  ListWidget* list = listOf(this->impl());
  list->onUserSelection = [this] {
    if (Click) Click();
  };
  QObject::connect(list, &ListWidget::shownChanged, list, [this] {
    if (ShownChange) ShownChange();
  });
}
ListBox::~ListBox() = default;

void ListBox::AddItem(std::string_view item) { listOf(impl())->append(item); }

void ListBox::Clear() { listOf(impl())->clear(); }

void ListBox::SetListIndex(Long index) { listOf(impl())->pick(static_cast<int>(index)); }

String ListBox::List(Long index) const { return listOf(impl())->item(static_cast<int>(index)); }

Long ListBox::ListCount() const { return listOf(impl())->count(); }

Long ListBox::ListIndex() const {
  // The current row: on a mouse press it moves before the selection does, and Click is
  // raised in between.
  return listOf(impl())->currentRow();
}

}  // namespace forms
