#include "platform/fonts/keptstart/FamilyHomes.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/Fontconfig.h"

namespace fonts {
namespace {

constexpr std::size_t kHashWidth = 8;
constexpr std::uint32_t kMostFolders = 0xffff;  // one place short of kNoHome

std::string hashText(std::uint32_t hash) {
  char text[kHashWidth + 1];
  std::snprintf(text, sizeof text, "%08x", hash);
  return std::string(text, kHashWidth);
}

bool carries(FcPattern* face, std::string_view family) {
  FcChar8* name = nullptr;
  for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &name) == FcResultMatch; ++n)
    if (family == reinterpret_cast<const char*>(name)) return true;
  return false;
}

// The mappings of fontconfig's cache files, by device and inode.
struct CacheMapping {
  unsigned major = 0, minor = 0;
  unsigned long inode = 0, start = 0, end = 0;
};
std::vector<CacheMapping> cacheMappings() {
  std::vector<CacheMapping> mappings;
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return mappings;
  char line[4096];
  while (std::fgets(line, sizeof line, maps)) {
    if (!std::strstr(line, ".cache-")) continue;
    CacheMapping m;
    if (std::sscanf(line, "%lx-%lx %*s %*s %x:%x %lu", &m.start, &m.end, &m.major, &m.minor, &m.inode) == 5)
      mappings.push_back(m);
  }
  std::fclose(maps);
  return mappings;
}

// Whether the catalog's `faces` of `folder` are the faces of fontconfig's cache file of
// it, as that file is mapped now: as many as it holds, each within its mapping. The
// configuration then left none out and moved none, and a pick that reads the file gets
// the same faces in the same order. Reads no face: their pages may have been let go.
// A folder fontconfig has just scanned is read from memory, not from its file: it has
// no home until a start reads it from the file.
bool facesAreTheCacheFiles(FcConfig* config, const std::string& folder, const std::vector<FcPattern*>& faces,
                           const std::vector<CacheMapping>& mappings) {
  FcChar8* file = nullptr;
  FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config, &file);
  if (!cache) {
    if (file) FcStrFree(file);
    return false;
  }
  struct stat st {};
  bool same = file && stat(reinterpret_cast<const char*>(file), &st) == 0 &&
              FcCacheNumFont(cache) == static_cast<int>(faces.size());
  if (file) FcStrFree(file);
  FcDirCacheUnload(cache);
  for (FcPattern* face : faces) {
    if (!same) break;
    const auto at = reinterpret_cast<unsigned long>(face);
    same = std::any_of(mappings.begin(), mappings.end(), [&](const CacheMapping& m) {
      return m.inode == st.st_ino && m.major == major(st.st_dev) && m.minor == minor(st.st_dev) && at >= m.start &&
             at < m.end;
    });
  }
  return same;
}

// The entries of a FamilyHomes, read in place.
class Entries {
 public:
  explicit Entries(const FamilyHomes& homes)
      : homes_(homes),
        count_(homes.entries.size() % kHomeEntryWidth == 0 ? homes.entries.size() / kHomeEntryWidth : 0) {}
  std::size_t size() const { return count_; }
  std::string_view hash(std::size_t i) const {
    return std::string_view(homes_.entries).substr(i * kHomeEntryWidth, kHashWidth);
  }
  // The place of entry `i`'s folder; nullopt for kNoHome or a place that is not one.
  std::optional<std::uint32_t> place(std::size_t i) const {
    const std::string_view text =
        std::string_view(homes_.entries).substr(i * kHomeEntryWidth + kHashWidth, kHomeEntryWidth - kHashWidth);
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n, 16);
    if (text == kNoHome || error != std::errc() || end != text.data() + text.size() || n >= homes_.folders.size())
      return std::nullopt;
    return n;
  }
  // Entry `i`'s folder; "" where it has none.
  std::string_view folder(std::size_t i) const {
    const std::optional<std::uint32_t> n = place(i);
    return n ? std::string_view(homes_.folders[*n]) : std::string_view();
  }
  // The first entry of `hash`, or where it would be: the entries are sorted as text.
  std::size_t first(std::string_view hash) const {
    std::size_t low = 0, high = count_;
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      if (this->hash(middle) < hash)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

 private:
  const FamilyHomes& homes_;
  std::size_t count_;
};

}  // namespace

FamilyHomes HomesOf(const FontCatalog& catalog) {
  FamilyHomes homes;
  homes.folders = catalog.Folders();
  if (homes.folders.size() > kMostFolders) return {};
  std::vector<std::vector<FcPattern*>> faces(homes.folders.size());
  catalog.ForEachFace([&](std::uint32_t folder, FcPattern* face) { faces[folder].push_back(face); });
  const std::vector<CacheMapping> mappings = cacheMappings();
  std::vector<char> homeless(homes.folders.size());
  for (std::size_t place = 0; place < homes.folders.size(); ++place)
    homeless[place] = homes.folders[place].empty() ||
                      !facesAreTheCacheFiles(catalog.Config(), homes.folders[place], faces[place], mappings);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;
  catalog.ForEachNameFolder([&](std::uint32_t hash, std::uint32_t folder) {
    entries.emplace_back(hash, homeless[folder] ? kMostFolders : folder);
  });
  // A pick of a case twin is named by the catalog (see QtFontSet): it waits for it.
  for (std::string_view variant : catalog.CaseVariants())
    entries.emplace_back(FontCatalog::NameHash(variant), kMostFolders);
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

bool HomesHold(const FamilyHomes& kept, const FamilyHomes& now) {
  // Both sorted by hash: one walk down each, a hash's folders at a time (a map of 100 000
  // names was most of a kept start's peak memory).
  const Entries before(kept), after(now);
  auto group = [](const Entries& entries, std::size_t& at, std::vector<std::string_view>& folders) {
    folders.clear();
    const std::string_view hash = entries.hash(at);
    for (; at < entries.size() && entries.hash(at) == hash; ++at) folders.push_back(entries.folder(at));
    std::sort(folders.begin(), folders.end());
    return hash;
  };
  std::vector<std::string_view> was, is;
  std::size_t i = 0, j = 0;
  while (i < before.size()) {
    const std::string_view hash = group(before, i, was);
    if (was.front().empty()) continue;  // no home then: never used
    while (j < after.size() && after.hash(j) < hash) ++j;
    if (j == after.size() || group(after, j, is) != hash || is != was) return false;
  }
  return true;
}

std::optional<std::vector<std::string>> FoldersOf(const FamilyHomes& homes, std::string_view family) {
  const Entries entries(homes);
  const std::string hash = hashText(FontCatalog::NameHash(family));
  std::vector<std::uint32_t> places;
  for (std::size_t i = entries.first(hash); i < entries.size() && entries.hash(i) == hash; ++i) {
    const std::optional<std::uint32_t> place = entries.place(i);
    if (!place) return std::nullopt;
    places.push_back(*place);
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
    const FontSetPtr set(cache ? FcCacheCopySet(cache) : nullptr);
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
    FcDirCacheUnload(cache);
  }
  return faces;
}

}  // namespace fonts
