#include "platform/forms/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QString>

#include "platform/forms/Control.h"
#include "platform/forms/ControlImpl.h"
#include "platform/forms/FormWidget.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace forms {
namespace {

// Qt takes a bare top-level QWidget for a client area (a "filler" to AT-SPI); the
// widget's own interface names a window by its title.
QAccessibleInterface* FrameInterface(const QString&, QObject* object) {
  if (auto* form = qobject_cast<FormWidget*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
  return nullptr;
}

Control* Named(const std::vector<std::unique_ptr<Control>>& controls, const String& name) {
  for (const auto& c : controls)
    if (c->Name() == name) return c.get();
  return nullptr;
}

}  // namespace

void ExposeFormsAsFrames() {
  static const bool installed = [] {
    QAccessible::installFactory(&FrameInterface);
    return true;
  }();
  (void)installed;
}

void DescribeControls(const std::vector<std::unique_ptr<Control>>& controls) {
  for (const auto& c : controls) {
    const ControlDesign& d = c->impl().design;
    QWidget* widget = c->impl().widget;
    if (!widget) continue;
    if (!d.accessibleName.empty()) widget->setAccessibleName(Translated(d.accessibleName));
    // A label's buddy takes the label's text as its name, and the label relation.
    if (auto* label = qobject_cast<QLabel*>(widget); label && !d.labelFor.empty())
      if (Control* target = Named(controls, d.labelFor)) label->setBuddy(target->impl().widget);
    if (Control* label = d.describedBy.empty() ? nullptr : Named(controls, d.describedBy)) {
      label->impl().describes.push_back(widget);
      DescribedByChanged(label->impl());
    }
  }
}

void DescribedByChanged(const ControlImpl& label) {
  auto* caption = qobject_cast<QLabel*>(label.widget.data());
  if (!caption) return;
  for (QWidget* described : label.describes) {
    if (!described) continue;
    // Qt's list view tells assistive technology nothing of its tooltip, and its
    // description is all a reader hears besides the name: the hint goes after the label.
    QString text = caption->text();
    if (!described->toolTip().isEmpty()) text += Translated(Quillory::Text("。")) + described->toolTip();
    described->setAccessibleDescription(text);
  }
}

}  // namespace forms
