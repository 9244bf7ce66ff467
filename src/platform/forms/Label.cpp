#include "platform/forms/Label.h"

#include <QLabel>

#include "platform/forms/ControlImpl.h"

namespace forms {

Label::Label(ControlImplPtr impl) : Control(std::move(impl)) {}
Label::~Label() = default;
String Label::Caption() const { return static_cast<QLabel*>(impl().widget.data())->text().toStdString(); }
void Label::SetCaption(const String& value) {
  const QString text = QString::fromStdString(value);
  static_cast<QLabel*>(impl().widget.data())->setText(text);
  for (QWidget* described : impl().describes)
    if (described) described->setAccessibleDescription(text);
}

}  // namespace forms
