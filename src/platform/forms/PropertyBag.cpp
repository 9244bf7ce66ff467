/*
 * Holds integer properties under names matched without regard to ASCII case, in the order first
 * written.
 */
#include "platform/forms/PropertyBag.h"

#include <algorithm>
#include <cctype>

namespace forms {
namespace {
bool sameKey(const String& a, const String& b) {
  // Equal length and characters equal after tolower, so "Size" and "SIZE" match.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

Variant PropertyBag::ReadProperty(const String& name, const Variant& defaultValue) const {
  // The first matching entry wins; a name never written yields defaultValue.
  for (const auto& [key, value] : contents_)
    if (sameKey(key, name)) return value;
  return defaultValue;
}

void PropertyBag::WriteProperty(const String& name, const Variant& value, const Variant& defaultValue) {
  auto it =
      std::find_if(contents_.begin(), contents_.end(), [&](const auto& entry) { return sameKey(entry.first, name); });
  // A value equal to its default, or one that is not a Long, erases any entry, so the bag stores
  // only non-default Longs. An update keeps the name's case from its first write.
  if (value == defaultValue || !std::holds_alternative<Long>(value)) {
    if (it != contents_.end()) contents_.erase(it);
    return;
  }
  const Long stored = std::get<Long>(value);
  if (it != contents_.end())
    it->second = stored;
  else
    contents_.emplace_back(name, stored);
}

}  // namespace forms
