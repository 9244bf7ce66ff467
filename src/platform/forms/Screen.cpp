#include "platform/forms/Screen.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QString>

#include "platform/fonts/FontPath.h"

namespace forms {
namespace {

// Ordered as the installed list is (see FontCatalog::Families).
bool before(const String& a, const String& b) {
  const int byCase = QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive);
  return byCase != 0 ? byCase < 0 : a < b;
}

class InstalledFonts : public FontSource {
 public:
  std::vector<String> Families() override {
    std::vector<String> families = fonts::InstalledFamilies();
    // An opened family that is installed too is listed once; the others take their
    // places in the order.
    for (String& opened : fonts::OpenedFamilies()) {
      const auto at = std::lower_bound(families.begin(), families.end(), opened, before);
      if (at == families.end() || *at != opened) families.insert(at, std::move(opened));
    }
    return families;
  }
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

void Screen::ReadAgain() { cached().reset(); }

void Screen::SetFontSource(std::shared_ptr<FontSource> replacement) {
  source() = replacement ? std::move(replacement) : std::make_shared<InstalledFonts>();
  cached().reset();
}

}  // namespace forms
