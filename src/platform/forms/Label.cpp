#include "platform/forms/Label.h"

#include <QLabel>

#include "platform/forms/Accessibility.h"
#include "platform/forms/ControlImpl.h"
#include "platform/desktop/Translations.h"

namespace forms {

namespace {
QLabel* labelOf(const ControlImpl& impl) { return static_cast<QLabel*>(impl.widget.data()); }
}  // namespace

Label::Label(ControlImplPtr impl) : Control(std::move(impl)) {}
Label::~Label() = default;
String Label::Caption() const { return impl().caption; }
void Label::SetCaption(const String& value) {
  impl().caption = value;
  labelOf(impl())->setText(Translated(value));
  DescribedByChanged(impl());
}

}  // namespace forms
