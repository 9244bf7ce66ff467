// Where a family's faces are, as a start keeps it for the next: every folder of the name
// read, never one less, and nothing where the entries say the name has no home or do not
// make sense.

#include "platform/fonts/FamilyHomes.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The entry of `name` in `place` as HomesOf writes it (the name's 32-bit FNV-1a hash).
std::string entry(std::string_view name, const char* place) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char text[9];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text + std::string(place);
}

TEST(FamilyHomesTest, FoldersOfAName) {
  using Folders = std::optional<std::vector<std::string>>;
  const std::vector<std::string> folders = {"/fonts/a", "/fonts/b", "/fonts/c"};
  struct Case {
    const char* what;
    std::vector<std::string> entries;  // sorted, as written
    Folders expected;
  };
  const std::string zeta = "Quill Zeta";
  const Case cases[] = {
      {"one folder", {entry(zeta, "0001")}, Folders({"/fonts/b"})},
      {"several, in the configuration's order",
       {entry(zeta, "0000"), entry(zeta, "0002")},
       Folders({"/fonts/a", "/fonts/c"})},
      {"no entry", {entry("Quill Thai", "0000")}, std::nullopt},
      {"no home", {entry(zeta, "0000"), entry(zeta, "ffff")}, std::nullopt},
      {"a place beyond the folders", {entry(zeta, "0003")}, std::nullopt},
      {"a place that is no number", {entry(zeta, "00x1")}, std::nullopt},
      {"entries cut short", {entry(zeta, "0001").substr(0, 11)}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> sorted = c.entries;
    std::sort(sorted.begin(), sorted.end());
    fonts::FamilyHomes homes{folders, {}};
    for (const std::string& e : sorted) homes.entries += e;
    EXPECT_EQ(fonts::FoldersOf(homes, zeta), c.expected) << c.what;
  }
}

}  // namespace
