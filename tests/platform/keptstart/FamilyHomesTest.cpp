// Where a family's faces are, as a start keeps it for the next: every folder of the name
// read, never one less, and nothing where the entries say the name has no home or do not
// make sense.

#include "platform/fonts/keptstart/FamilyHomes.h"

#include "platform/fonts/FontCatalog.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The entry of `name` in `place` as HomesOf writes it.
std::string entry(std::string_view name, const char* place) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", fonts::FontCatalog::NameHash(name));
  return text + std::string(place);
}

fonts::FamilyHomes homes(std::vector<std::string> folders, std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  fonts::FamilyHomes out{std::move(folders), {}};
  for (const std::string& e : entries) out.entries += e;
  return out;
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
  for (const Case& c : cases) EXPECT_EQ(fonts::FoldersOf(homes(folders, c.entries), zeta), c.expected) << c.what;
  // ASCII case is ignored, as the catalog finds a name.
  EXPECT_EQ(fonts::FoldersOf(homes(folders, {entry(zeta, "0001")}), "quill zeta"), Folders({"/fonts/b"}));
}

// What a start kept of the homes holds after the fonts are read only while every home it
// gave is still one, with the same folders (the places may differ).
TEST(FamilyHomesTest, KeptHomesHoldWhileTheirFoldersDo) {
  const std::vector<std::string> ab = {"/fonts/a", "/fonts/b"};
  const fonts::FamilyHomes kept = homes(ab, {entry("Zeta", "0000"), entry("Thai", "ffff")});
  struct Case {
    const char* what;
    fonts::FamilyHomes now;
    bool holds;
  };
  const Case cases[] = {
      {"the same", kept, true},
      {"the same folder at another place",
       homes({"/fonts/b", "/fonts/a"}, {entry("Zeta", "0001"), entry("Thai", "ffff")}), true},
      {"a name without a home then has one now", homes(ab, {entry("Zeta", "0000"), entry("Thai", "0001")}), true},
      {"a home lost", homes(ab, {entry("Zeta", "ffff"), entry("Thai", "ffff")}), false},
      {"a folder more", homes(ab, {entry("Zeta", "0000"), entry("Zeta", "0001"), entry("Thai", "ffff")}), false},
      {"another folder", homes(ab, {entry("Zeta", "0001"), entry("Thai", "ffff")}), false},
      {"the name gone", homes(ab, {entry("Thai", "ffff")}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(fonts::HomesHold(kept, c.now), c.holds) << c.what;
}

}  // namespace
