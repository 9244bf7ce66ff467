#include "frame/MyBorder.h"

#include "frame/Module1.h"
#include "platform/win32/Gdi.h"

MyBorder::MyBorder(forms::ControlImplPtr impl) : forms::UserControl(std::move(impl)) {
  AddMethod("Make", [this] { Make(); });
}

void MyBorder::RegisterType() {
  forms::UserControl::Register("MyBorder",
                               [](forms::ControlImplPtr impl) { return std::make_unique<MyBorder>(std::move(impl)); });
}

void MyBorder::Make() {
  TForm = &ParentForm();
  Module1::HookFrame(*TForm);
  // Only True itself asks for topmost; any other value held, 1 included, places the
  // window among the ordinary ones, which is a call too, not a skipped one.
  const win32::HWND insertAfter = SetAlwaysOnTop() == forms::True ? win32::HWND_TOPMOST : win32::HWND_NOTOPMOST;
  win32::SetWindowPos(TForm->hWnd(), insertAfter, 0, 0, 0, 0, win32::SWP_NOSIZE | win32::SWP_NOMOVE);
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
