#include "platform/forms/Label.h"

#include <QLabel>

#include "platform/forms/Accessibility.h"
#include "platform/forms/ControlImpl.h"

namespace forms {

Label::Label(ControlImplPtr impl) : Control(std::move(impl)) {}
Label::~Label() = default;
String Label::Caption() const { return static_cast<QLabel*>(impl().widget.data())->text().toStdString(); }
void Label::SetCaption(const String& value) {
  static_cast<QLabel*>(impl().widget.data())->setText(QString::fromStdString(value));
  DescribedByChanged(impl());
}

}  // namespace forms
