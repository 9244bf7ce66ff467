#pragma once
// A start after a font folder changed: fontconfig keeps one cache per folder and knows
// which folder changed, so such a start reads that folder alone and keeps the list's names
// of every other folder from the kept file. What is kept of a folder holds exactly while
// its state (the test fontconfig applies to its cache of it) is as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/fonts/PackedTexts.h"
#include "platform/fonts/keptstart/FamilyHomes.h"
#include "platform/fonts/keptstart/KeptFile.h"

namespace fonts {

class FontCatalog;

// The list's origins as a kept file holds them (KeptAnswers::origins): for each row of
// `catalog`'s list, the place in `homes.folders` of each folder with a face listed under
// it (4 hex digits each), then ';'. Empty where they cannot say it: the list shows names
// in the locale's language (one folder's name may rename another's family), or `homes`
// has no folders of the catalog's.
std::string ListOrigins(const FontCatalog& catalog, const FamilyHomes& homes);

// The font folders that changed since `kept` was written, where only font folders did and
// the rest of what it kept holds for them: nullopt where a configuration path or the
// program changed, the kept list has no origins, a folder of the list is not watched, or
// a face given to Qt lies in a changed folder.
std::optional<std::vector<std::string>> ChangedFontFolders(const KeptAnswers& kept);

// What the changed folders hold now, for a start that reuses the rest.
struct FolderReading {
  std::vector<std::string> names;     // listed, each face's first name (see FontCatalog::ListedNames)
  std::vector<std::uint32_t> hashes;  // of every name a face carries (FontCatalog::NameHash)
};

// Reads `folders` (each with its subfolders) as a full reading would; nullopt where
// fontconfig loads no configuration.
std::optional<FolderReading> ReadFolders(const std::vector<std::string>& folders);

// The kept list (`kept`, whose origins `answers` holds) with the names of the `changed`
// folders replaced by `read`, those the changed folders list now, in the list's order:
// what a reading of every font lists.
PackedTexts ReuseList(const PackedTexts& kept, const KeptAnswers& answers, const std::vector<std::string>& changed,
                      const std::vector<std::string>& read);

// `homes` with no home for a name a changed folder held (its place among `changed`) or
// holds now (its hash among `readHashes`): a pick of it waits for the fonts.
void ForgetChangedHomes(FamilyHomes& homes, const std::vector<std::string>& changed,
                        const std::vector<std::uint32_t>& readHashes);

}  // namespace fonts
