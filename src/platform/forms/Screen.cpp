#include "platform/forms/Screen.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include <QString>

#include "platform/fonts/session/FontSession.h"

namespace forms {
namespace {

// Ordered as the installed list is (see FontCatalog::Families).
bool before(std::string_view a, std::string_view b) {
  const int byCase =
      QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                       QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive);
  return byCase != 0 ? byCase < 0 : a < b;
}

class InstalledFonts : public FontSource {
 public:
  fonts::PackedTexts Families() override {
    fonts::PackedTexts installed = fonts::FontSession::the().InstalledFamilies();
    std::vector<String> opened = fonts::FontSession::the().OpenedFamilies();
    if (opened.empty()) return installed;
    // An opened family that is installed too is listed once; the others take their
    // places in the order, each found by a binary search (a comparison converts both
    // names, too slow to make for each of 100 000 rows).
    std::sort(opened.begin(), opened.end(), [](const String& a, const String& b) { return before(a, b); });
    opened.erase(std::unique(opened.begin(), opened.end()), opened.end());
    const auto rows = std::views::iota(std::size_t{0}, installed.Size());
    std::vector<std::pair<std::size_t, const String*>> places;  // before which row
    for (const String& name : opened) {
      const std::size_t row =
          *std::ranges::partition_point(rows, [&](std::size_t r) { return before(installed.At(r), name); });
      if (row == installed.Size() || installed.At(row) != name) places.emplace_back(row, &name);
    }
    fonts::PackedTexts families;
    families.Reserve(installed.Size() + places.size());
    auto next = places.begin();
    for (std::size_t row = 0; row <= installed.Size(); ++row) {
      for (; next != places.end() && next->first == row; ++next) families.Append(*next->second);
      if (row < installed.Size()) families.Append(installed.At(row));
    }
    return families;
  }
};

std::shared_ptr<FontSource>& theFontSource() {
  static std::shared_ptr<FontSource> current = std::make_shared<InstalledFonts>();
  return current;
}

// The list is read once per source: a form reads the count and every name in turn.
std::optional<fonts::PackedTexts>& theCachedNames() {
  static std::optional<fonts::PackedTexts> names;
  return names;
}

const fonts::PackedTexts& names() {
  if (!theCachedNames()) theCachedNames() = theFontSource()->Families();
  return *theCachedNames();
}

}  // namespace

Long Screen::FontCount() {
  const auto count = names().Size();
  return static_cast<Long>(std::min<std::size_t>(count, std::numeric_limits<Long>::max()));
}

std::string_view Screen::Fonts(Long index) {
  const auto& list = names();
  if (index < 0 || static_cast<std::size_t>(index) >= list.Size()) return {};
  return list.At(static_cast<std::size_t>(index));
}

void Screen::ReadAgain() { theCachedNames().reset(); }

void Screen::SetFontSource(std::shared_ptr<FontSource> replacement) {
  theFontSource() = replacement ? std::move(replacement) : std::make_shared<InstalledFonts>();
  theCachedNames().reset();
}

}  // namespace forms
