#pragma once
// The border component: once made, gives its form a flat painted frame and sets
// whether the form stays above ordinary windows.

#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

class MyBorder : public forms::UserControl {
 public:
  explicit MyBorder(forms::ControlImplPtr impl);

  // Lets forms build "MyBorder" entries of their designs.
  static void RegisterType();

  void Make();

  forms::Boolean SetAlwaysOnTop() const { return setAlwaysOnTop_; }
  void SetSetAlwaysOnTop(forms::Boolean NewValue);

  void ReadProperties(forms::PropertyBag& PropBag) override;
  void WriteProperties(forms::PropertyBag& PropBag) override;

  forms::Form* TForm = nullptr;  // the hosting form, set by Make; not owned

 private:
  forms::Boolean setAlwaysOnTop_ = forms::False;
};
