#pragma once
// Every installed face as the full fontconfig configuration lists it, found by family
// name or by a character it has, without Qt's font database.

#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/fonts/FontTypes.h"
#include "platform/fonts/PackedTexts.h"

namespace fonts {

class FontCatalog {
 public:
  // The configuration fontconfig loads for this process (FONTCONFIG_FILE and the rest);
  // nullptr when fontconfig cannot load one. `beforeFonts` sees the configuration with
  // its rules and folders before any font is read.
  static std::unique_ptr<FontCatalog> LoadDefault(const std::function<void(FcConfig*)>& beforeFonts = {});
  // The configuration of one file, with the fonts it names.
  static std::unique_ptr<FontCatalog> LoadFile(const std::string& path);
  // The configuration fontconfig loads for this process with the fonts of `folders` (each
  // with its subfolders) alone, as a full reading takes them: a start after a folder
  // changed reads that folder, not all of them.
  static std::unique_ptr<FontCatalog> LoadFolders(const std::vector<String>& folders);

  // The configuration fontconfig loads, with only the configured folders that it reads
  // from current caches, each with all its subfolders: what can be read without opening a
  // font file, should reading them all take long.
  static std::unique_ptr<FontCatalog> LoadCurrentCaches();

  explicit FontCatalog(FcConfig* config);  // takes the caller's reference
  ~FontCatalog();
  FontCatalog(const FontCatalog&) = delete;
  FontCatalog& operator=(const FontCatalog&) = delete;

  // Each family once under the first of its names (the one fontconfig puts first, the
  // English one where a face has several), case-insensitively sorted. Under a locale of
  // another language, a family with a name in that language (FC_FAMILYLANG) that no
  // other family carries is listed under that name, as the desktop's font tools list it.
  // Sorted on the first call, which start-up makes on its worker once Qt's fonts are set;
  // safe to call from any thread. Packed, as the kept list is: 100 000 names as strings
  // of their own weighed three times as much.
  const PackedTexts& Families() const;

  // The faces that carry `family`, byte for byte, as any of their names; where none
  // does, those that carry it with ASCII letters in another case; empty for a name no
  // installed face carries. A hash look-up: no scan.
  std::vector<FcPattern*> FacesOf(std::string_view family) const;

  // The faces that fontconfig's matching may take to carry any of `families`: one of
  // their names equal to one of them with spaces and case ignored (case folded as
  // FcStrDowncase folds it), each face once, in the configuration's order. Hash
  // look-ups: no scan.
  std::vector<FcPattern*> FacesMatching(const std::vector<String>& families) const;

  // Whether another installed family differs from `family` only in the case of ASCII letters.
  bool HasCaseTwin(std::string_view family) const;

  // For each character, a face that has it: from the `preferred` families first, in
  // their order, else the first regular face of the whole list that has it; nullptr
  // where no installed face has it.
  std::vector<FcPattern*> FacesWith(const std::vector<char32_t>& characters,
                                    const std::vector<String>& preferred) const;

  FcConfig* Config() const { return config_; }

  // The folders of the faces' files, each once, in the configuration's order.
  const std::vector<String>& Folders() const { return folders_; }
  // Every face in the configuration's order, with the place of its folder in Folders().
  void ForEachFace(const std::function<void(std::uint32_t folder, FcPattern* face)>& visit) const;
  // Every name with the place of each folder a face carrying it is in (ASCII case ignored,
  // as NameHash hashes; a pair may come more than once). Reads no face: kept while
  // the faces were read.
  void ForEachNameFolder(const std::function<void(std::uint32_t hash, std::uint32_t folder)>& visit) const;
  // Listed names that differ from another only in the case of ASCII letters (one of each
  // such group is not among them).
  const std::vector<std::string_view>& CaseVariants() const { return variants_; }
  // The names the list is made of, each once, in the order their first faces came, before
  // any is shown in the locale's language.
  const std::vector<std::string_view>& ListedNames() const { return listed_; }
  // Whether Families() shows any name in the locale's language (see Families).
  bool ListInLocaleLanguage() const;
  // Each row of Families() with the place in Folders() of every folder holding a face
  // listed under it (a pair may come more than once), rows in order. Reads no face.
  void ForEachRowFolder(const std::function<void(std::size_t row, std::uint32_t folder)>& visit) const;
  // The hash of a name the catalog keeps, equal for names that differ only in ASCII case.
  static std::uint32_t NameHash(std::string_view name);

 private:
  enum class Reading { AllFolders, CurrentCachesOnly };
  FontCatalog(FcConfig* config, Reading reading);
  // The name in `language` of the family listed as `listed`, or `listed`; a new name is
  // kept in `names`.
  std::string_view localised(std::string_view listed, const String& language,
                             std::vector<std::unique_ptr<String>>& names) const;
  // A catalog of the fonts of `folders` alone (see LoadFolders).
  FontCatalog(FcConfig* config, const std::vector<String>& folders);
  // Adds the fonts of `folders`, one at a time, each indexed as it is read; with
  // CurrentCachesOnly, only those whose caches are current.
  void read(const std::vector<String>& folders, Reading reading);
  // Fills families_ (see Families).
  void sort() const;
  // Indexes the faces the configuration gained since the last call.
  void index();
  // A copy of `name` in the catalog's own memory, which outlives the cache pages.
  std::string_view kept(std::string_view name);
  // The slot of `name` in `slots_`, or the empty one where it would go.
  std::size_t slotIndex(std::string_view name, std::uint32_t hash) const;
  std::uint32_t& slotOf(std::string_view name, std::uint32_t hash);
  const std::uint32_t* findName(std::string_view name) const;

  // One name (case ignored in ASCII) with the first link of its chain of faces and, when
  // it is a listed name, its place in `listed_` plus one.
  struct Name {
    std::string_view text;  // in fontconfig's memory, which lives as long as the configuration
    std::uint32_t hash;
    std::uint32_t firstFace;
    std::uint32_t listed;
    std::uint32_t looseHash;  // equal for names fontconfig's matching takes as one
  };

  FcConfig* config_;
  std::vector<std::string_view> listed_;      // in the catalog's own memory
  std::vector<std::string_view> variants_;    // listed names that differ from another only in case
  std::vector<std::uint32_t> variantListed_;  // the place in `listed_` of each of `variants_`
  // The folder of each listed name's first face, and of its faces in other folders (by
  // place in `listed_`): a start after a change keeps the names of the folders it did not read.
  std::vector<std::uint32_t> listedFolders_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> moreListedFolders_;
  std::vector<std::unique_ptr<char[]>> keptChunks_;
  char* keptAt_ = nullptr;
  std::size_t keptLeft_ = 0;
  int indexed_[2] = {0, 0};  // faces indexed so far of the system and the application sets
  // Filled once, by the first Families() call on whichever thread (start-up makes it on
  // its worker, once Qt's fonts are set); a reader on another thread meanwhile waits for it.
  mutable PackedTexts families_;
  mutable std::vector<std::uint32_t> rows_;  // the place in `listed_` of each row
  mutable bool inLocaleLanguage_ = false;
  mutable std::once_flag sorted_;
  // Every (name, face) pair, as chains through `faces_` and `next_`; `slots_` is an open
  // hash table over `names_` (one allocation rather than one per name: at 10 000 fonts
  // the allocations were most of the start-up worker's time).
  std::vector<Name> names_;
  std::vector<std::uint32_t> slots_;
  // Every name again, by `looseHash` (open addressing; names that share it sit side by side).
  std::vector<std::uint32_t> looseSlots_;
  std::vector<FcPattern*> faces_;
  std::vector<std::uint32_t> next_;
  std::vector<std::uint32_t> linkFolders_;     // the folder of each link's face
  std::vector<std::uint32_t> faceFolders_[2];  // of each face of the system and the application sets
  std::vector<String> folders_;
  std::unordered_map<String, std::uint32_t> folderPlaces_;
};

// `name` with its case folded as fontconfig folds family names, without spaces: names
// fontconfig's matching takes as one are the same here.
String LooseName(std::string_view name);

// Whether `a` comes before `b` in Families(): the order Qt compares them in, case
// ignored, and by their bytes where that finds them equal.
bool ListedBefore(std::string_view a, std::string_view b);

// Whether two names are equal with ASCII letters of either case taken as one.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The family name a face is listed under (its first name), "" when it has none.
String ListedFamily(FcPattern* face);

// A face by its file and index, the same whichever pattern describes it (a face without
// a file by its pattern's address).
String FaceIdentity(FcPattern* face);

// Lets the kernel take back the pages of fontconfig's mapped cache files that reading the
// list brought in: with 10 000 fonts they outweigh the rest of the process's fonts. The
// files stay mapped; a face that is read again is paged in again.
void ReleaseCachePages();

// Fontconfig maps a folder's cache whole and checks every font in it as it maps it: one
// folder of 50 000 fonts brought 76 MB in at once, and reading its names brought them in
// again. While it lives, a second thread lets the pages go whenever the process's file
// pages have grown by 8 MiB since it last did, so that memory does not depend on
// how the fonts are spread over folders, nor on a walk over every face. Not on a clock:
// each letting-go costs the reading thread (the kernel stops it to flush its mappings,
// and what it reads again faults in anew, some 2.5 us a page on the virtual machines
// measured). Letting go every 4 ms, the catalog of 50 000 fonts in folders of 1 000 took
// 189 ms to read in the benchmark's process, against 71 ms with this bound.
class CachePageReleaser {
 public:
  CachePageReleaser();
  ~CachePageReleaser();
  CachePageReleaser(const CachePageReleaser&) = delete;
  CachePageReleaser& operator=(const CachePageReleaser&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::thread thread_;  // last: started once the rest is ready
};

}  // namespace fonts
