#pragma once
// Which font folders hold each family's faces, kept for the next start: a family picked
// before that start has read the installed fonts is read from its own folders' caches
// (a folder of 1 000 fonts rather than all of them).

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontCatalog;

struct FamilyHomes {
  std::vector<std::string> folders;  // in the configuration's order
  // Fixed-width entries, sorted: the hash of a name a face carries (8 hex digits of
  // FontCatalog::NameHash, which ignores ASCII case) and the
  // place of a folder holding that face (4), or kNoHome where the name's faces are only to
  // be had from the whole catalog. Names that share a hash share their folders: a folder
  // more is read, never one less.
  std::string entries;
  bool operator==(const FamilyHomes&) const = default;
};

inline constexpr std::size_t kHomeEntryWidth = 12;
inline constexpr std::string_view kNoHome = "ffff";

// Where the faces of every name of `catalog`'s faces are. A name has no home where a
// folder's cache file holds other faces than the configuration took from it (a face it
// rejects, a path it moves, a folder it has just scanned), or where another listed family
// differs from it only in case. Reads no face (see FontCatalog::ForEachNameFolder).
FamilyHomes HomesOf(const FontCatalog& catalog);

// Whether every home that `kept` gives is one in `now` too, with the same folders. A name
// without a home in `kept` may have one now (a folder read from its new cache file).
bool HomesHold(const FamilyHomes& kept, const FamilyHomes& now);

// The folders holding the faces that carry `family`, in order; nullopt where the name
// has no home or none is kept for it.
std::optional<std::vector<std::string>> FoldersOf(const FamilyHomes& homes, std::string_view family);

// The faces that carry `family` byte for byte in the caches fontconfig keeps of `folders`
// for `config` (whose cache folders are the full configuration's), in order, each
// referenced for the caller to destroy; nullopt where a folder's cache is not current.
std::optional<std::vector<FcPattern*>> FacesInFolders(FcConfig* config, const std::vector<std::string>& folders,
                                                      std::string_view family);

}  // namespace fonts
