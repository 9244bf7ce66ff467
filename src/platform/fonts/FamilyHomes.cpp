#include "platform/fonts/FamilyHomes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "platform/fonts/FontCatalog.h"

namespace fonts {
namespace {

constexpr std::size_t kHashWidth = 8;
constexpr std::size_t kMostFolders = 0xffff;  // one place short of kNoHome

std::uint32_t nameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::string hashText(std::uint32_t hash) {
  char text[kHashWidth + 1];
  std::snprintf(text, sizeof text, "%08x", hash);
  return std::string(text, kHashWidth);
}

// The folder of a face's file, "" where it has none.
std::string folderOf(FcPattern* face) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) return {};
  const std::string_view path = reinterpret_cast<const char*>(file);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos || slash == 0 ? std::string() : std::string(path.substr(0, slash));
}

template <typename Visit>
void forEachName(FcPattern* face, Visit visit) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    visit(std::string_view(reinterpret_cast<const char*>(name)));
}

// The same face: the same file and index.
bool sameFace(FcPattern* a, FcPattern* b) {
  if (a == b) return true;
  FcChar8 *fileA = nullptr, *fileB = nullptr;
  int indexA = 0, indexB = 0;
  if (FcPatternGetString(a, FC_FILE, 0, &fileA) != FcResultMatch ||
      FcPatternGetString(b, FC_FILE, 0, &fileB) != FcResultMatch || FcStrCmp(fileA, fileB) != 0)
    return false;
  FcPatternGetInteger(a, FC_INDEX, 0, &indexA);
  FcPatternGetInteger(b, FC_INDEX, 0, &indexB);
  return indexA == indexB;
}

// Whether fontconfig's cache file of `folder` holds exactly `faces`, in order: what a pick
// read from that file alone then gets is what the catalog has. (A folder fontconfig has
// just scanned is read from memory, and from its new cache file by the next start.)
bool cacheHoldsExactly(FcConfig* config, const std::string& folder, const std::vector<FcPattern*>& faces) {
  FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config, nullptr);
  if (!cache) return false;
  FcFontSet* set = FcCacheCopySet(cache);
  const bool same = set && std::equal(set->fonts, set->fonts + set->nfont, faces.begin(), faces.end(), sameFace);
  if (set) FcFontSetDestroy(set);
  FcDirCacheUnload(cache);
  return same;
}

bool carries(FcPattern* face, std::string_view family) {
  bool found = false;
  forEachName(face, [&](std::string_view name) { found = found || name == family; });
  return found;
}

}  // namespace

FamilyHomes HomesOf(const FontCatalog& catalog) {
  FamilyHomes homes;
  std::unordered_map<std::string, std::uint32_t> places;
  std::vector<std::vector<FcPattern*>> faces;  // of each folder, in order
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
  std::vector<std::uint32_t> homeless;
  // The installed catalog adds its folders as the application's (see FontCatalog); a
  // test's may have files of no folder's cache, which the check below finds.
  for (FcSetName which : {FcSetSystem, FcSetApplication}) {
    FcFontSet* set = FcConfigGetFonts(catalog.Config(), which);
    for (int i = 0; set && i < set->nfont; ++i) {
      FcPattern* face = set->fonts[i];
      std::string folder = folderOf(face);
      auto [place, added] = places.try_emplace(folder, static_cast<std::uint32_t>(homes.folders.size()));
      if (added) {
        homes.folders.push_back(std::move(folder));
        faces.emplace_back();
      }
      const std::uint32_t at = place->second;
      faces[at].push_back(face);
      forEachName(face, [&](std::string_view name) { entries.emplace_back(nameHash(name), at); });
    }
  }
  if (homes.folders.size() > kMostFolders) return {};
  for (std::uint32_t place = 0; place < homes.folders.size(); ++place)
    if (homes.folders[place].empty() || !cacheHoldsExactly(catalog.Config(), homes.folders[place], faces[place]))
      for (FcPattern* face : faces[place])
        forEachName(face, [&](std::string_view name) { homeless.push_back(nameHash(name)); });
  // A pick of a case twin is named by the catalog (see QtFontSet): it waits for it.
  for (const String& family : catalog.Families())
    if (catalog.HasCaseTwin(family)) homeless.push_back(nameHash(family));
  for (std::uint32_t hash : homeless) entries.emplace_back(hash, kMostFolders);
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  homes.entries.reserve(entries.size() * kHomeEntryWidth);
  for (const auto& [hash, place] : entries) {
    char text[kHomeEntryWidth + 1];
    std::snprintf(text, sizeof text, "%08x%04x", hash, place);
    homes.entries.append(text, kHomeEntryWidth);
  }
  return homes;
}

std::optional<std::vector<std::string>> FoldersOf(const FamilyHomes& homes, std::string_view family) {
  const std::string_view entries = homes.entries;
  if (entries.size() % kHomeEntryWidth != 0) return std::nullopt;
  const std::string hash = hashText(nameHash(family));
  const std::size_t count = entries.size() / kHomeEntryWidth;
  auto hashAt = [&](std::size_t i) { return entries.substr(i * kHomeEntryWidth, kHashWidth); };
  // The first entry of the hash, by halves: the entries are sorted as text.
  std::size_t low = 0, high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (hashAt(middle) < hash)
      low = middle + 1;
    else
      high = middle;
  }
  std::vector<std::uint32_t> places;
  for (std::size_t i = low; i < count && hashAt(i) == hash; ++i) {
    const std::string_view place = entries.substr(i * kHomeEntryWidth + kHashWidth, kHomeEntryWidth - kHashWidth);
    if (place == kNoHome) return std::nullopt;
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(place.data(), place.data() + place.size(), n, 16);
    if (error != std::errc() || end != place.data() + place.size() || n >= homes.folders.size()) return std::nullopt;
    places.push_back(n);
  }
  if (places.empty()) return std::nullopt;
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  std::vector<std::string> folders;
  for (std::uint32_t place : places) folders.push_back(homes.folders[place]);
  return folders;
}

std::optional<std::vector<FcPattern*>> FacesInFolders(FcConfig* config, const std::vector<std::string>& folders,
                                                      std::string_view family) {
  std::vector<FcPattern*> faces;
  for (const std::string& folder : folders) {
    // Fontconfig maps a cache only while it is current for the folder as it is now.
    FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config, nullptr);
    FcFontSet* set = cache ? FcCacheCopySet(cache) : nullptr;
    if (!set) {
      if (cache) FcDirCacheUnload(cache);
      for (FcPattern* face : faces) FcPatternDestroy(face);
      return std::nullopt;
    }
    for (int i = 0; i < set->nfont; ++i)
      if (carries(set->fonts[i], family)) {
        FcPatternReference(set->fonts[i]);
        faces.push_back(set->fonts[i]);
      }
    FcFontSetDestroy(set);
    FcDirCacheUnload(cache);
  }
  return faces;
}

}  // namespace fonts
