/*
 * Lets a start reuse most of a kept font list when only some font folders changed. ListOrigins
 * records, for each list row, the places in `homes.folders` of the folders that list it. At a
 * later start, ChangedFontFolders finds which watched font folders differ and returns nullopt on
 * any other change, and ReadFolders reads those folders alone. ReuseList then merges kept rows
 * that still have an unchanged folder with the fresh names, and ForgetChangedHomes clears homes
 * that the changed folders touch. All four share one scheme: folder places are indexes into
 * `homes.folders`.
 */
#include "platform/fonts/keptstart/FolderReuse.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_set>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/keptstart/WatchedPaths.h"

namespace fonts {
namespace {

// Same layout that OriginsFit checks when a kept file is parsed: four hex digits per place, and
// kRowEnd after each row.
constexpr std::size_t kPlaceWidth = kOriginWidth;
constexpr char kRowEnd = kOriginRowEnd;
// One short of kNoHome's place, as in FamilyHomes.
constexpr std::size_t kMostFolders = 0xffff;

// The folder of a file's path; "" for a path without one.
std::string folderOf(std::string_view file) {
  // For example, "/usr/fonts/a.ttf" gives "/usr/fonts", and "/a.ttf" also gives "" because the
  // slash is at 0.
  const std::size_t slash = file.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash));
}

// The places in `homes.folders` of the `changed` folders, as flags by place.
std::vector<char> changedPlaces(const FamilyHomes& homes, const std::vector<std::string>& changed) {
  const std::unordered_set<std::string> paths(changed.begin(), changed.end());
  // A changed path that is not among `homes.folders` sets no flag.
  std::vector<char> flags(homes.folders.size());
  for (std::size_t place = 0; place < homes.folders.size(); ++place)
    flags[place] = paths.contains(homes.folders[place]);
  return flags;
}

}  // namespace

std::string ListOrigins(const FontCatalog& catalog, const FamilyHomes& homes) {
  // Places would point at the wrong folders if `homes.folders` differed from the catalog's. More
  // than 0xffff folders cannot be written in four digits without reaching kNoHome.
  if (catalog.ListInLocaleLanguage() || homes.folders.empty() || homes.folders != catalog.Folders() ||
      homes.folders.size() > kMostFolders)
    return {};
  std::string origins;
  std::size_t rows = 0;
  origins.reserve(catalog.Families().Size() * (kPlaceWidth + 1));
  std::size_t at = 0;  // where the current row's places begin
  // A row begins when `row` reaches the count so far, and the previous row's ';' is pushed then.
  // For example, row 0 in folders 2, 2, 5 and row 1 in folder 0 give "00020005;0000;".
  catalog.ForEachRowFolder([&](std::size_t row, std::uint32_t folder) {
    if (row == rows) {
      if (rows > 0) origins.push_back(kRowEnd);
      at = origins.size();
      ++rows;
    }
    char place[kPlaceWidth + 1];
    // The buffer has one byte more for snprintf's NUL, which is not appended.
    std::snprintf(place, sizeof place, "%04x", folder);
    // A row's faces in one folder name it once.
    const std::string_view rowPlaces = std::string_view(origins).substr(at);
    for (std::size_t i = 0; i < rowPlaces.size(); i += kPlaceWidth)
      if (rowPlaces.substr(i, kPlaceWidth) == std::string_view(place, kPlaceWidth)) return;
    origins.append(place, kPlaceWidth);
  });
  if (rows > 0) origins.push_back(kRowEnd);
  return origins;
}

std::optional<std::vector<std::string>> ChangedFontFolders(const KeptAnswers& kept) {
  // Without origins, no row can be tied to the folders that list it.
  if (kept.origins.empty()) return std::nullopt;
  std::unordered_set<std::string> watchedFolders;
  std::vector<std::string> changed;
  for (const WatchedPath& w : kept.watched) {
    if (w.kind == WatchedKind::FontFolder) watchedFolders.insert(w.path);
    if (PathState(w.path) == w.state) continue;
    // An unchanged path of any kind passes, but a changed configuration path ends reuse.
    if (w.kind != WatchedKind::FontFolder) return std::nullopt;
    changed.push_back(w.path);
  }
  // A list folder that is not watched could change unseen.
  for (const std::string& folder : kept.homes.folders)
    if (!watchedFolders.contains(folder)) return std::nullopt;
  const std::unordered_set<std::string> changedSet(changed.begin(), changed.end());
  std::vector<std::string> files{kept.refreshFile};
  for (const std::string& text : kept.faces) {
    FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    FcChar8* file = nullptr;
    if (!face || FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) {
      if (face) FcPatternDestroy(face);
      return std::nullopt;
    }
    files.emplace_back(reinterpret_cast<const char*>(file));
    FcPatternDestroy(face);
  }
  // Those faces are drawn before the fonts are read: their own files must be as they were.
  for (const std::string& file : files)
    if (!file.empty() && changedSet.contains(folderOf(file))) return std::nullopt;
  return changed;
}

std::optional<FolderReading> ReadFolders(const std::vector<std::string>& folders) {
  const std::unique_ptr<FontCatalog> catalog = FontCatalog::LoadFolders(folders);
  // A name in the locale's language shows only where no other family carries it, which
  // these folders alone cannot tell: such a list is read whole.
  if (!catalog || catalog->ListInLocaleLanguage()) return std::nullopt;
  FolderReading reading;
  reading.names.assign(catalog->ListedNames().begin(), catalog->ListedNames().end());
  catalog->ForEachNameFolder([&](std::uint32_t hash, std::uint32_t) { reading.hashes.push_back(hash); });
  return reading;
}

PackedTexts ReuseList(const PackedTexts& kept, const KeptAnswers& answers, const std::vector<std::string>& changed,
                      const std::vector<std::string>& read) {
  const std::vector<char> gone = changedPlaces(answers.homes, changed);
  std::vector<std::string_view> fresh(read.begin(), read.end());
  std::sort(fresh.begin(), fresh.end(), ListedBefore);
  fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
  PackedTexts list;
  list.Reserve(kept.Size() + fresh.size());
  auto next = fresh.begin();
  const std::string_view origins = answers.origins;
  std::size_t at = 0;
  for (std::size_t row = 0; row < kept.Size(); ++row) {
    // A row stays while a folder that did not change lists it.
    bool stays = false;
    // Reads this row's places up to ';'. A place outside `gone` (no folder) never keeps the row.
    // The `++at` after the loop steps over the ';'.
    for (; at < origins.size() && origins[at] != kRowEnd; at += kPlaceWidth) {
      std::uint32_t place = 0;
      std::from_chars(origins.data() + at, origins.data() + at + kPlaceWidth, place, 16);
      stays = stays || (place < gone.size() && !gone[place]);
    }
    ++at;
    if (!stays) continue;
    const std::string_view name = kept.At(row);
    // Merges in ListedBefore order: fresh names that sort before the kept name go first. For
    // example, kept "A", "C" with fresh "B", "C" gives A, B, C, with "C" once.
    for (; next != fresh.end() && ListedBefore(*next, name); ++next) list.Append(*next);
    if (next != fresh.end() && *next == name) ++next;  // listed by a changed folder too
    list.Append(name);
  }
  for (; next != fresh.end(); ++next) list.Append(*next);
  return list;
}

void ForgetChangedHomes(FamilyHomes& homes, const std::vector<std::string>& changed,
                        const std::vector<std::uint32_t>& readHashes) {
  const std::vector<char> gone = changedPlaces(homes, changed);
  std::vector<std::uint32_t> hashes = readHashes;
  std::sort(hashes.begin(), hashes.end());
  for (std::size_t at = 0; at + kHomeEntryWidth <= homes.entries.size(); at += kHomeEntryWidth) {
    std::uint32_t hash = 0, place = 0;
    const char* entry = homes.entries.data() + at;
    std::from_chars(entry, entry + 8, hash, 16);
    const auto [end, error] = std::from_chars(entry + 8, entry + kHomeEntryWidth, place, 16);
    // kNoHome's "ffff" parses as 0xffff, which is never below `gone.size()`, so it counts as
    // homeless and is rewritten unchanged.
    const bool homeless = error != std::errc() || place >= gone.size();
    if (!homeless && !gone[place] && !std::binary_search(hashes.begin(), hashes.end(), hash)) continue;
    // Only the place is overwritten, and the hash stays, so the entries stay sorted.
    homes.entries.replace(at + 8, kHomeEntryWidth - 8, kNoHome);
  }
}

}  // namespace fonts
