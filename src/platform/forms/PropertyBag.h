#pragma once
// The stored properties of a user control: read with a default, written only when the
// value differs from the default.

#include <variant>

#include "platform/forms/Design.h"

namespace forms {

struct Nothing {  // an empty object reference: equal to no value
  bool operator==(const Nothing&) const = default;
};
using Variant = std::variant<Nothing, Long>;

class PropertyBag {
 public:
  explicit PropertyBag(StoredProperties contents = {}) : contents_(std::move(contents)) {}

  // Keys match without regard to (ASCII) case.
  Variant ReadProperty(const String& name, const Variant& defaultValue) const;
  void WriteProperty(const String& name, const Variant& value, const Variant& defaultValue);

  const StoredProperties& Contents() const { return contents_; }

 private:
  StoredProperties contents_;
};

}  // namespace forms
