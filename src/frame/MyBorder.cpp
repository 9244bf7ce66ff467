#include "frame/MyBorder.h"

MyBorder::MyBorder(forms::ControlImplPtr impl) : forms::UserControl(std::move(impl)) {
  AddMethod("Make", [this] { Make(); });
}

void MyBorder::RegisterType() {
  forms::UserControl::Register("MyBorder", [](forms::ControlImplPtr impl) {
    return std::make_unique<MyBorder>(std::move(impl));
  });
}

void MyBorder::Make() {
  // FIXME: hooking and z-order come with the frame module.
  TForm = &ParentForm();
}

void MyBorder::SetSetAlwaysOnTop(forms::Boolean NewValue) {
  setAlwaysOnTop_ = NewValue;
  PropertyChanged("SetAlwaysOnTop");
}

void MyBorder::ReadProperties(forms::PropertyBag& PropBag) {
  const forms::Variant value = PropBag.ReadProperty("SetAlwaysOnTop", forms::Long{forms::False});
  const bool nonzero = std::holds_alternative<forms::Long>(value) && std::get<forms::Long>(value) != 0;
  SetSetAlwaysOnTop(nonzero ? forms::True : forms::False);
}

void MyBorder::WriteProperties(forms::PropertyBag& PropBag) {
  PropBag.WriteProperty("SetAlwaysOnTop", forms::Long{SetAlwaysOnTop()}, forms::Nothing{});
}
