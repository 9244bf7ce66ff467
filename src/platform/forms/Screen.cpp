#include "platform/forms/Screen.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/fonts/FontPath.h"

namespace forms {
namespace {

class InstalledFonts : public FontSource {
 public:
  std::vector<String> Families() override { return fonts::InstalledFamilies(); }
};

std::shared_ptr<FontSource>& source() {
  static std::shared_ptr<FontSource> current = std::make_shared<InstalledFonts>();
  return current;
}

// The list is read once per source: a form reads the count and every name in turn.
std::optional<std::vector<String>>& cached() {
  static std::optional<std::vector<String>> names;
  return names;
}

const std::vector<String>& names() {
  if (!cached()) cached() = source()->Families();
  return *cached();
}

}  // namespace

Long Screen::FontCount() {
  const auto count = names().size();
  return static_cast<Long>(std::min<std::size_t>(count, std::numeric_limits<Long>::max()));
}

const String& Screen::Fonts(Long index) {
  static const String none;
  const auto& list = names();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return none;
  return list[static_cast<std::size_t>(index)];
}

void Screen::SetFontSource(std::shared_ptr<FontSource> replacement) {
  source() = replacement ? std::move(replacement) : std::make_shared<InstalledFonts>();
  cached().reset();
}

}  // namespace forms
