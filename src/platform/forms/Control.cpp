/*
 * Control keeps each control's twip geometry in its ControlImpl. Each setter stores the value,
 * then calls place(), which turns the twips into pixels for the widget. Labels go through
 * PlaceLabel instead. Any other control sets its own geometry and then has its form place its
 * labels again.
 */
#include "platform/forms/Control.h"

#include <algorithm>

#include "platform/forms/ControlImpl.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/Twips.h"

namespace forms {

void ControlImpl::place() {
  if (!widget) return;
  // Only the size is held at zero; left and top may go negative.
  const QRect designed(ToPixels(left), ToPixels(top), std::max(0, ToPixels(width)), std::max(0, ToPixels(height)));
  if (design.kind == ControlKind::Label) {
    PlaceLabel(*this, designed);
    return;
  }
  widget->setGeometry(designed);
  // What lies around a label is the room its text may take.
  if (form) form->placeLabels();
}

void ControlImplDeleter::operator()(ControlImpl* impl) const { delete impl; }

Control::Control(ControlImplPtr impl) : impl_(std::move(impl)) {}
Control::~Control() {
  // The QPointer is null once Qt has deleted the widget, for example together with its parent, so
  // the widget is deleted here only if it is still alive.
  if (impl_->widget) delete impl_->widget.data();
}
const String& Control::Name() const { return impl_->design.name; }
Integer Control::TabIndex() const { return impl_->design.tabIndex; }
Single Control::Left() const { return impl_->left; }
Single Control::Top() const { return impl_->top; }
Single Control::Width() const { return impl_->width; }
Single Control::Height() const { return impl_->height; }
// The twips are stored before placing, so Left() returns the value as set, not the pixel it was
// rounded to.
void Control::SetLeft(Single v) {
  impl_->left = v;
  impl_->place();
}
void Control::SetTop(Single v) {
  impl_->top = v;
  impl_->place();
}
void Control::SetWidth(Single v) {
  impl_->width = v;
  impl_->place();
}
void Control::SetHeight(Single v) {
  impl_->height = v;
  impl_->place();
}

}  // namespace forms
