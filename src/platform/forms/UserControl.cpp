/*
 * Keeps bookkeeping for each user control: the names of changed properties, a count of notices,
 * and named methods. It also holds a process-wide table of factories keyed by type name. Register
 * fills the table; Create looks the type up and throws RuntimeError for a type never registered.
 */
#include "platform/forms/UserControl.h"

#include <algorithm>
#include <map>

#include "platform/forms/ControlImpl.h"
#include "platform/forms/FormImpl.h"

namespace forms {
namespace {
std::map<String, UserControl::Factory>& theFactoryTable() {
  static std::map<String, UserControl::Factory> table;
  return table;
}
}  // namespace

UserControl::UserControl(ControlImplPtr impl) : Control(std::move(impl)) {}
UserControl::~UserControl() = default;

Form& UserControl::ParentForm() const {
  if (!impl().form) throw RuntimeError("the control '" + Name() + "' sits on no form");
  return impl().form->owner();
}

void UserControl::PropertyChanged(const String& name) {
  // Every notice counts, repeats included, but the name list keeps each name once: two notices for
  // "Value" give a count of 2 and one entry.
  ++changedCount_;
  if (std::find(changed_.begin(), changed_.end(), name) == changed_.end()) changed_.push_back(name);
}

bool UserControl::IsPropertyChanged(const String& name) const {
  return std::find(changed_.begin(), changed_.end(), name) != changed_.end();
}

PropertyBag UserControl::SaveProperties() {
  PropertyBag bag;
  WriteProperties(bag);
  return bag;
}

void UserControl::AddMethod(const String& name, std::function<void()> method) {
  // Duplicate names are appended; CallByName runs the first entry whose name matches exactly, case
  // included.
  methods_.emplace_back(name, std::move(method));
}

void CallByName(UserControl& control, const String& method) {
  for (auto& [name, fn] : control.methods_)
    if (name == method) return fn();
  throw RuntimeError("the control '" + control.Name() + "' has no method '" + method + "'");
}

// A second registration for a type replaces the first.
void UserControl::Register(const String& type, Factory factory) { theFactoryTable()[type] = std::move(factory); }

std::unique_ptr<UserControl> UserControl::Create(const String& type, ControlImplPtr impl) {
  auto it = theFactoryTable().find(type);
  if (it == theFactoryTable().end()) throw RuntimeError("no user control of type '" + type + "'");
  return it->second(std::move(impl));
}

}  // namespace forms
