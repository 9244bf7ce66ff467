#pragma once
// The kept file: what a start found about the installed fonts, kept for the next start
// (its format, its reading without trust, its writing, its name and the tidying of the
// folder). With 50 000 fonts, reading fontconfig's caches takes longer than the rest of
// the start together, and the window needs only the sorted list and the few faces Qt
// draws it with.
//
// A kept start is used only while it is current: the same program, the same
// environment, and every configuration file and font folder as it was when the start
// that wrote it read them (the test fontconfig makes of its own caches, by folder times).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts/keptstart/FamilyHomes.h"
#include "platform/fonts/PackedTexts.h"
#include "platform/fonts/keptstart/WatchedPaths.h"

namespace fonts {

// What a start answered, and under what, as a kept file holds it. Every field but the
// key, the watched paths, the list and its origins is an answer that the check after a
// kept start compares (see KeptStart::Check): a field added here is compared too.
struct KeptAnswers {
  std::string key;                   // what else the answers depend on (see KeptStartKey)
  std::vector<WatchedPath> watched;  // taken before the fonts were read
  std::string rules;                 // the small configuration's rules
  std::string songFamily;
  std::string refreshFile;
  std::vector<std::string> faces;   // the small set's faces, as fontconfig writes a pattern
  std::vector<std::string> absent;  // families asked for that no installed face carries
  std::vector<char32_t> uncovered;  // characters no installed face has
  // Characters whose fallback for a family that no rule names the faces hold (or no face
  // has): a family picked before the fonts are read that lacks only these draws exactly.
  std::vector<char32_t> generic;
  // The installed families the rules name whose fallbacks for `generic` the faces hold too.
  std::vector<std::string> named;
  FamilyHomes homes;
  PackedTexts families;  // the list, sorted
  // Which of `homes.folders` each name of the list comes from (see ListOrigins): a start
  // after a font folder changed keeps the names of the others. Empty where unknown.
  std::string origins;
  bool operator==(const KeptAnswers&) const = default;
};

// A row of KeptAnswers::origins: the places of its folders in this many hex digits each,
// then this mark.
inline constexpr std::size_t kOriginWidth = 4;
inline constexpr char kOriginRowEnd = ';';

// Whether `origins` are origins of a list of `rows` names over `folders` folders (or
// none at all).
bool OriginsFit(std::string_view origins, std::size_t rows, std::size_t folders);

std::string Serialize(const KeptAnswers& answers);
// nullopt for anything that is not a whole kept file as Serialize writes it, or whose
// rules are not RenderingRules. The key is the first record and the only one: with
// `key`, a file whose key is another (kept for other surroundings) is not read further.
std::optional<KeptAnswers> Parse(std::string_view text, std::optional<std::string_view> key = std::nullopt);

// A kept file as read: every answer at once, the list (most of the file) when asked for.
// A start hands Qt its fonts as soon as the answers are read, and reads the list beside
// the window's building, which needs it only when the window is filled. The whole file
// is checked before the answers are given.
class KeptFile {
 public:
  KeptAnswers answers;  // with no families: TakeList reads them
  // The list's names, read now, once; the file's bytes go with it. Packed: 100 000 names
  // as strings of their own took three times the memory, all of it fresh.
  PackedTexts TakeList();

 private:
  friend std::optional<KeptFile> ReadKeptFile(const std::string& file, std::string_view key);
  KeptFile() = default;
  struct Unmap {
    std::size_t size;
    void operator()(char* bytes) const;
  };
  std::unique_ptr<char, Unmap> bytes_{nullptr, Unmap{0}};  // the file's pages, mapped by ReadKeptFile
  std::string_view list_;                                  // the list's names, each ended by a NUL
  std::size_t count_ = 0;
};

// Whether `rules` are only what the small configuration is made of (aliases, and matches
// that test and edit values): nothing that names folders or files (<dir>, <include>,
// <cachedir>), nothing fontconfig would refuse, no XML that is not whole.
bool AreRenderingRules(std::string_view rules);

// Whether the answers were written for `key` and every watched path is as it was.
bool IsCurrent(const KeptAnswers& answers, std::string_view key);

// The file kept for `key` under the user's cache folder ($XDG_CACHE_HOME, else
// ~/.cache); "" when there is neither.
std::string KeptFilePath(std::string_view key);

// A kept file's name: this prefix and a hash of its key in lower-case hex digits.
inline constexpr std::string_view kKeptFilePrefix = "fonts-";
inline constexpr std::size_t kKeptFileHashLength = 16;

// Removes what earlier starts left beside `file`: new files whose writer has ended, and
// files kept for other surroundings beyond the few used last.
void TidyKeptFiles(const std::string& file);

// A hash of a list of names, to tell a kept list from the list read later.
std::uint64_t ListHash(const std::vector<std::string>& list);
std::uint64_t ListHash(const PackedTexts& list);

// The answers kept for `key` in `file`, read without trusting it: only a regular file of
// the user's own, in a folder of the user's own, no larger than kLargestKeptFile, opened
// without following a link and without waiting on whatever is there.
std::optional<KeptFile> ReadKeptFile(const std::string& file, std::string_view key);
// The same, list and all.
std::optional<KeptAnswers> ReadKeptAnswers(const std::string& file, std::string_view key);
// Larger than the file of any real font set (100 000 families take about 4 MB).
inline constexpr long kLargestKeptFile = 32L << 20;

// Written whole or not at all (a new file, made exclusively, renamed over whatever is at
// `file`), readable by the user only. False when it could not be; the file kept before is
// then removed too, as it no longer says what the fonts are. A folder with room for one
// file only gets the new one all the same: the old goes first, and the writing is tried
// once more.
bool WriteKeptFile(const std::string& file, const KeptAnswers& answers);

}  // namespace fonts
