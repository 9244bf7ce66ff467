#pragma once
// A user control: a component that sits on a form and keeps properties in the form's
// design. It draws nothing of its own.

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/PropertyBag.h"
#include "platform/forms/RuntimeError.h"

namespace forms {

class Form;

class UserControl : public Control {
 public:
  explicit UserControl(ControlImplPtr impl);
  ~UserControl() override;

  // The form the control sits on; RuntimeError when it sits on none.
  Form& ParentForm() const;

  // The property-changed notice: marks a persisted property as changed.
  void PropertyChanged(const String& name);
  bool IsPropertyChanged(const String& name) const;
  int PropertyChangedCount() const { return changedCount_; }

  virtual void ReadProperties(PropertyBag& bag) = 0;
  virtual void WriteProperties(PropertyBag& bag) = 0;

  // Saves the control's design: runs WriteProperties on a fresh bag.
  PropertyBag SaveProperties();

  // Public methods that a form can call by name.
  void AddMethod(const String& name, std::function<void()> method);
  friend void CallByName(UserControl& control, const String& method);

  // Builds a control of a registered type for a design entry.
  using Factory = std::function<std::unique_ptr<UserControl>(ControlImplPtr)>;
  static void Register(const String& type, Factory factory);
  static std::unique_ptr<UserControl> Create(const String& type, ControlImplPtr impl);

 private:
  std::vector<String> changed_;
  std::vector<std::pair<String, std::function<void()>>> methods_;
  int changedCount_ = 0;
};

// Calls a public method of a control by name; RuntimeError for a name it has not.
void CallByName(UserControl& control, const String& method);

}  // namespace forms
