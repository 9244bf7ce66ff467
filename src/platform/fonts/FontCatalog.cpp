#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/Fontconfig.h"
#include "platform/fonts/ScanGuard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <numeric>
#include <thread>
#include <unordered_set>

namespace fonts {
namespace {

bool isRegular(FcPattern* face) {
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(face, FC_SLANT, 0, &slant);
  return slant == FC_SLANT_ROMAN && weight >= FC_WEIGHT_BOOK && weight <= FC_WEIGHT_MEDIUM;
}

bool has(FcPattern* face, char32_t c) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
}

template <typename Visit>
void forEachFace(FcConfig* config, Visit visit) {
  for (FcSetName which : {FcSetSystem, FcSetApplication}) {
    FcFontSet* set = FcConfigGetFonts(config, which);
    for (int i = 0; set && i < set->nfont; ++i) visit(set->fonts[i]);
  }
}

}  // namespace

String ListedFamily(FcPattern* face) {
  const char* family = StringOf(face, FC_FAMILY, 0);
  return family ? String(family) : String();
}

String FaceIdentity(FcPattern* face) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch)
    return std::to_string(reinterpret_cast<std::uintptr_t>(face));
  FcPatternGetInteger(face, FC_INDEX, 0, &index);
  return std::to_string(index) + ":" + reinterpret_cast<const char*>(file);
}

std::unique_ptr<FontCatalog> FontCatalog::LoadDefault(const std::function<void(FcConfig*)>& beforeFonts) {
  // The rules only: the fonts are added folder by folder as the catalog indexes them.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return nullptr;
  if (beforeFonts) beforeFonts(config);
  return std::make_unique<FontCatalog>(config);
}

std::unique_ptr<FontCatalog> FontCatalog::LoadFile(const std::string& path) {
  FcConfig* config = FcConfigCreate();
  if (!config) return nullptr;
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  return std::make_unique<FontCatalog>(config);
}

std::unique_ptr<FontCatalog> FontCatalog::LoadFolders(const std::vector<String>& folders) {
  FcConfig* config = FcInitLoadConfig();
  if (!config) return nullptr;
  return std::unique_ptr<FontCatalog>(new FontCatalog(config, folders));
}

std::unique_ptr<FontCatalog> FontCatalog::LoadCurrentCaches() {
  FcConfig* config = FcInitLoadConfig();
  if (!config) return nullptr;
  return std::unique_ptr<FontCatalog>(new FontCatalog(config, Reading::CurrentCachesOnly));
}

FontCatalog::FontCatalog(FcConfig* config, const std::vector<String>& folders) : config_(config) {
  FcConfigSetRescanInterval(config_, 0);
  read(folders, Reading::AllFolders);
}

FontCatalog::FontCatalog(FcConfig* config) : FontCatalog(config, Reading::AllFolders) {}

FontCatalog::FontCatalog(FcConfig* config, Reading reading) : config_(config) {
  // A catalog is read, never rescanned: a rescan would reload every cache mid-run.
  FcConfigSetRescanInterval(config_, 0);
  if (FcConfigGetFonts(config_, FcSetSystem) || FcConfigGetFonts(config_, FcSetApplication)) {
    index();
    return;
  }
  std::vector<String> folders;
  if (FcStrList* dirs = FcConfigGetFontDirs(config_)) {
    while (FcChar8* dir = FcStrListNext(dirs)) folders.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(dirs);
  }
  read(folders, reading);
}

void FontCatalog::read(const std::vector<String>& folders, Reading reading) {
  // Fontconfig checks every offset of a cache file as it maps it, which brings in all of
  // its pages: at 50 000 fonts the caches' pages alone were 75 MB. One configured folder
  // at a time (with its subfolders), each indexed while its pages are still in, with the
  // pages let go behind on another thread, keeps the peak near a few milliseconds' worth
  // of cache. The set is the one FcConfigBuildFonts would build, in the same order, with
  // the same folders and the same rejected fonts.
  // Letting go from this thread every 1 024 faces cost a fifth of the reading (each time
  // /proc/self/maps read and every cache mapping advised); the other thread does it on
  // the core that start-up leaves free meanwhile.
  const CachePageReleaser releaser;
  for (const String& folder : folders) {
    const ScanGuard guard(config_, folder);
    if (reading == Reading::CurrentCachesOnly && guard.Scans()) continue;
    FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(folder.c_str()));
    index();
  }
}

FontCatalog::~FontCatalog() { FcConfigDestroy(config_); }

namespace {

constexpr std::uint32_t kNoFace = 0xFFFFFFFF;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// For ASCII texts this orders exactly as QString::compare(Qt::CaseInsensitive) does,
// without converting either text.
int compareAsciiIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = lower(a[i]), y = lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

namespace {

std::uint32_t hashIgnoringAsciiCase(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(lower(c))) * 16777619u;
  return hash;
}

// The same for names that fontconfig's family comparison may take as one: spaces left
// out and case folded as fontconfig folds it (FcStrDowncase walks the table its
// comparison walks), so a name with letters outside ASCII is folded by fontconfig itself.
std::uint32_t looseHashOf(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  auto add = [&hash](unsigned char c) {
    if (c != ' ') hash = (hash ^ c) * 16777619u;
  };
  if (isAscii(name)) {
    for (char c : name) add(static_cast<unsigned char>(lower(c)));
    return hash;
  }
  for (char c : LooseName(name)) add(static_cast<unsigned char>(c));
  return hash;
}

}  // namespace

String LooseName(std::string_view name) {
  const String text(name);
  String out;
  if (FcChar8* folded = FcStrDowncase(reinterpret_cast<const FcChar8*>(text.c_str()))) {
    for (const FcChar8* c = folded; *c; ++c)
      if (*c != ' ') out += static_cast<char>(*c);
    FcStrFree(folded);
  }
  return out;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && compareAsciiIgnoringCase(a, b) == 0;
}

std::size_t FontCatalog::slotIndex(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t slot = slots_[i];
    if (slot == 0) return i;
    // The hash first: the name itself may lie on a cache page that was let go.
    const Name& entry = names_[slot - 1];
    if (entry.hash == hash && EqualIgnoringAsciiCase(entry.text, name)) return i;
  }
}

std::uint32_t& FontCatalog::slotOf(std::string_view name, std::uint32_t hash) { return slots_[slotIndex(name, hash)]; }

const std::uint32_t* FontCatalog::findName(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  const std::uint32_t slot = slots_[slotIndex(name, hashIgnoringAsciiCase(name))];
  return slot == 0 ? nullptr : &names_[slot - 1].firstFace;
}

std::string_view FontCatalog::kept(std::string_view name) {
  constexpr std::size_t kChunk = 64 * 1024;
  if (name.size() > keptLeft_) {
    const std::size_t size = std::max(kChunk, name.size());
    keptChunks_.push_back(std::make_unique<char[]>(size));
    keptAt_ = keptChunks_.back().get();
    keptLeft_ = size;
  }
  char* at = keptAt_;
  std::memcpy(at, name.data(), name.size());
  keptAt_ += name.size();
  keptLeft_ -= name.size();
  return std::string_view(at, name.size());
}

void FontCatalog::index() {
  std::uint32_t folder = 0;  // of the face being indexed
  auto link = [&](std::uint32_t after, FcPattern* face) {
    if (after != kNoFace) next_[after] = static_cast<std::uint32_t>(faces_.size());
    faces_.push_back(face);
    next_.push_back(kNoFace);
    linkFolders_.push_back(folder);
  };
  // Read with the names, while the face's pages are in: a walk over every face later
  // would bring them in again (see CachePageReleaser).
  auto folderOf = [&](FcPattern* face) {
    const char* file = StringOf(face, FC_FILE, 0);
    const char* slash = file ? std::strrchr(file, '/') : nullptr;
    const std::string_view path = slash ? std::string_view(file, static_cast<std::size_t>(slash - file)) : "";
    if (!folders_.empty() && folders_[folder] == path) return folder;
    const auto [place, added] = folderPlaces_.try_emplace(String(path), static_cast<std::uint32_t>(folders_.size()));
    if (added) folders_.emplace_back(path);
    return place->second;
  };
  auto looseInsert = [this](std::uint32_t name) {
    const std::size_t mask = looseSlots_.size() - 1;
    std::size_t i = names_[name].looseHash & mask;
    while (looseSlots_[i] != 0) i = (i + 1) & mask;
    looseSlots_[i] = name + 1;
  };
  auto grow = [&] {
    slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
    looseSlots_.assign(slots_.size(), 0);
    for (std::uint32_t i = 0; i < names_.size(); ++i) {
      slotOf(names_[i].text, names_[i].hash) = i + 1;
      looseInsert(i);
    }
  };

  // Only the faces added since the last call.
  const FcSetName sets[] = {FcSetSystem, FcSetApplication};
  for (std::size_t which = 0; which < 2; ++which) {
    FcFontSet* set = FcConfigGetFonts(config_, sets[which]);
    for (int i = indexed_[which]; set && i < set->nfont; ++i) {
      FcPattern* face = set->fonts[i];
      folder = folderOf(face);
      faceFolders_[which].push_back(folder);
      for (int n = 0;; ++n) {
        const char* value = StringOf(face, FC_FAMILY, n);
        if (!value) break;
        const std::string_view name(value);
        if ((names_.size() + 1) * 3 >= slots_.size() * 2) grow();
        const std::uint32_t hash = hashIgnoringAsciiCase(name);
        std::uint32_t& slot = slotOf(name, hash);
        if (slot == 0) {
          names_.push_back({name, hash, static_cast<std::uint32_t>(faces_.size()), 0, looseHashOf(name)});
          slot = static_cast<std::uint32_t>(names_.size());
          looseInsert(slot - 1);
          link(kNoFace, face);
        } else {
          // A face that carries the name twice (in two languages) is linked once.
          std::uint32_t last = names_[slot - 1].firstFace;
          while (faces_[last] != face && next_[last] != kNoFace) last = next_[last];
          if (faces_[last] != face) link(last, face);
        }
        if (n != 0 || name.empty()) continue;
        // The list takes each first name once, exactly as written: a name met before only
        // in another case or only as a face's other name still joins it.
        Name& entry = names_[slot - 1];
        auto listFrom = [&](std::uint32_t place) {
          if (listedFolders_[place] != folder &&
              (moreListedFolders_.empty() || moreListedFolders_.back() != std::pair(place, folder)))
            moreListedFolders_.emplace_back(place, folder);
        };
        if (entry.listed == 0) {
          listed_.push_back(kept(name));
          listedFolders_.push_back(folder);
          entry.listed = static_cast<std::uint32_t>(listed_.size());
        } else if (listed_[entry.listed - 1] == name) {
          listFrom(entry.listed - 1);
        } else if (const auto variant = std::find(variants_.begin(), variants_.end(), name);
                   variant != variants_.end()) {
          listFrom(variantListed_[static_cast<std::size_t>(variant - variants_.begin())]);
        } else {
          // Rare: a first name that differs from another only in case.
          listed_.push_back(kept(name));
          listedFolders_.push_back(folder);
          variants_.push_back(listed_.back());
          variantListed_.push_back(static_cast<std::uint32_t>(listed_.size() - 1));
        }
      }
    }
    if (set) indexed_[which] = set->nfont;
  }
}

namespace {

// The locale's language as fontconfig names it ("zh-cn"); "" where it is English, whose
// names are the ones fonts list first.
String localeLanguage() {
  String out;
  FcStrSet* languages = FcGetDefaultLangs();
  if (FcStrList* list = FcStrListCreate(languages)) {
    if (const FcChar8* first = FcStrListNext(list)) out = reinterpret_cast<const char*>(first);
    FcStrListDone(list);
  }
  FcStrSetDestroy(languages);
  return out.substr(0, 2) == "en" ? String() : out;
}

}  // namespace

std::string_view FontCatalog::localised(std::string_view listed, const String& language,
                                        std::vector<std::unique_ptr<String>>& names) const {
  auto firstNameIs = [&](FcPattern* face, std::string_view name) {
    const char* first = StringOf(face, FC_FAMILY, 0);
    return first && name == first;
  };
  const std::uint32_t* chain = findName(listed);
  FcPattern* face = nullptr;
  for (std::uint32_t i = chain ? *chain : kNoFace; i != kNoFace && !face; i = next_[i])
    if (firstNameIs(faces_[i], listed)) face = faces_[i];
  if (!face) return listed;
  for (int n = 1;; ++n) {
    const char* name = StringOf(face, FC_FAMILY, n);
    const char* lang = StringOf(face, FC_FAMILYLANG, n);
    if (!name || !lang) return listed;
    if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(lang), reinterpret_cast<const FcChar8*>(language.c_str())))
      continue;
    // Only a name no other family carries: each row picks its own family by its text.
    const std::uint32_t* carriers = findName(name);
    for (std::uint32_t i = carriers ? *carriers : kNoFace; i != kNoFace; i = next_[i])
      if (!firstNameIs(faces_[i], listed)) return listed;
    names.push_back(std::make_unique<String>(name));
    return *names.back();
  }
}

const PackedTexts& FontCatalog::Families() const {
  std::call_once(sorted_, [this] { sort(); });
  return families_;
}

void FontCatalog::sort() const {
  // Under a locale of another language, a family's name in that language where it has one.
  std::vector<std::unique_ptr<String>> localisedNames;
  std::vector<std::string_view> shown = listed_;
  if (const String language = localeLanguage(); !language.empty()) {
    inLocaleLanguage_ = true;
    for (std::string_view& name : shown) name = localised(name, language, localisedNames);
  }
  const std::vector<std::string_view>& listed = shown;
  // Sorted as Qt compares (case-insensitive in UTF-16); equal names keep a fixed order by
  // bytes. An ASCII name compares by its lower-case copy, which orders exactly as Qt does;
  // only names outside ASCII need Qt's comparison, converted once. Places and offsets of
  // 32 bits, and UTF-16 copies of those names alone: what the sort holds at 100 000 names
  // weighs on a first start's peak.
  std::string lowered;
  lowered.reserve(std::accumulate(listed.begin(), listed.end(), std::size_t{0},
                                  [](std::size_t sum, std::string_view name) { return sum + name.size(); }));
  for (const std::string_view name : listed) lowered.append(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
  constexpr std::uint32_t kAscii = 0xFFFFFFFF;
  std::vector<std::uint32_t> starts(listed.size()), wideAt(listed.size(), kAscii);
  std::vector<QString> wide;
  for (std::size_t i = 0, at = 0; i < listed.size(); at += listed[i].size(), ++i) {
    starts[i] = static_cast<std::uint32_t>(at);
    if (isAscii(listed[i])) continue;
    wideAt[i] = static_cast<std::uint32_t>(wide.size());
    wide.push_back(QString::fromUtf8(listed[i].data(), static_cast<qsizetype>(listed[i].size())));
  }
  auto key = [&](std::uint32_t i) { return std::string_view(lowered).substr(starts[i], listed[i].size()); };
  auto qt = [&](std::uint32_t i) {
    return wideAt[i] == kAscii ? QString::fromLatin1(listed[i].data(), static_cast<qsizetype>(listed[i].size()))
                               : wide[wideAt[i]];
  };
  std::vector<std::uint32_t> order(listed.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const int byCase = wideAt[a] == kAscii && wideAt[b] == kAscii ? key(a).compare(key(b))
                                                                  : QString::compare(qt(a), qt(b), Qt::CaseInsensitive);
    if (byCase != 0) return byCase < 0;
    return listed[a] < listed[b];
  });
  families_.Reserve(order.size());
  rows_ = std::move(order);
  for (const std::uint32_t i : rows_) families_.Append(listed[i]);
  inLocaleLanguage_ = inLocaleLanguage_ && !localisedNames.empty();
}

bool FontCatalog::ListInLocaleLanguage() const {
  Families();
  return inLocaleLanguage_;
}

void FontCatalog::ForEachRowFolder(const std::function<void(std::size_t, std::uint32_t)>& visit) const {
  Families();
  std::vector<std::uint32_t> rowOf(rows_.size());
  for (std::size_t row = 0; row < rows_.size(); ++row) rowOf[rows_[row]] = static_cast<std::uint32_t>(row);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> more;  // by row
  more.reserve(moreListedFolders_.size());
  for (const auto& [place, folder] : moreListedFolders_) more.emplace_back(rowOf[place], folder);
  std::sort(more.begin(), more.end());
  auto next = more.begin();
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    visit(row, listedFolders_[rows_[row]]);
    for (; next != more.end() && next->first == row; ++next) visit(row, next->second);
  }
}

bool ListedBefore(std::string_view a, std::string_view b) {
  // As sort() orders: an ASCII pair by its lower-case bytes, any other as Qt compares.
  const int byCase =
      isAscii(a) && isAscii(b)
          ? compareAsciiIgnoringCase(a, b)
          : QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                             QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive);
  return byCase != 0 ? byCase < 0 : a < b;
}

std::vector<FcPattern*> FontCatalog::FacesMatching(const std::vector<String>& families) const {
  // Places in `faces_`, which follow the configuration's order: every link of a face was
  // made while that face was indexed.
  std::vector<std::uint32_t> places;
  const std::size_t mask = looseSlots_.size() - 1;
  for (const String& family : families) {
    if (looseSlots_.empty()) break;
    const std::uint32_t hash = looseHashOf(family);
    const String loose = LooseName(family);
    for (std::size_t i = hash & mask; looseSlots_[i] != 0; i = (i + 1) & mask) {
      const Name& entry = names_[looseSlots_[i] - 1];
      // Names that only share the hash stay out; the name's case variants share its entry.
      if (entry.looseHash != hash || LooseName(entry.text) != loose) continue;
      for (std::uint32_t f = entry.firstFace; f != kNoFace; f = next_[f]) places.push_back(f);
    }
  }
  std::sort(places.begin(), places.end());
  std::vector<FcPattern*> faces;
  for (std::uint32_t place : places)
    if (faces.empty() || faces.back() != faces_[place]) faces.push_back(faces_[place]);
  return faces;
}

std::vector<FcPattern*> FontCatalog::FacesOf(std::string_view family) const {
  std::vector<FcPattern*> faces;
  const std::uint32_t* first = findName(family);
  for (std::uint32_t i = first ? *first : kNoFace; i != kNoFace; i = next_[i]) faces.push_back(faces_[i]);
  // Names that differ only in case are two families when both are installed ("Casey
  // Font" and "casey font", each with its own glyphs): the faces that carry the name
  // exactly, where any do.
  std::vector<FcPattern*> exact;
  std::copy_if(faces.begin(), faces.end(), std::back_inserter(exact), [&](FcPattern* face) {
    for (int n = 0;; ++n) {
      const char* name = StringOf(face, FC_FAMILY, n);
      if (!name) return false;
      if (family == name) return true;
    }
  });
  return exact.empty() ? faces : exact;
}

bool FontCatalog::HasCaseTwin(std::string_view family) const {
  const std::uint32_t* first = findName(family);
  for (std::uint32_t i = first ? *first : kNoFace; i != kNoFace; i = next_[i]) {
    bool carries = false;
    for (int n = 0;; ++n) {
      const char* name = StringOf(faces_[i], FC_FAMILY, n);
      if (!name) break;
      carries = carries || family == name;
    }
    if (!carries) return true;
  }
  return false;
}

std::vector<FcPattern*> FontCatalog::FacesWith(const std::vector<char32_t>& characters,
                                               const std::vector<String>& preferred) const {
  std::vector<FcPattern*> found(characters.size(), nullptr);
  std::size_t open = characters.size();
  auto offer = [&](FcPattern* face) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (found[i] || !has(face, characters[i])) continue;
      found[i] = face;
      --open;
    }
  };
  for (const String& family : preferred) {
    // A family's regular face first; some families have none (a Song face is "Light").
    const auto faces = FacesOf(family);
    for (FcPattern* face : faces)
      if (isRegular(face)) offer(face);
    for (FcPattern* face : faces) offer(face);
    if (open == 0) return found;
  }
  // Rare: a character no preferred family has. One pass over every face, a regular face
  // first, any face when the character has no regular one.
  std::vector<FcPattern*> other(characters.size(), nullptr);
  forEachFace(config_, [&](FcPattern* face) {
    if (open == 0) return;
    const bool regular = isRegular(face);
    for (std::size_t i = 0; i < characters.size(); ++i) {
      if (found[i] || !has(face, characters[i])) continue;
      if (regular) {
        found[i] = face;
        --open;
      } else if (!other[i]) {
        other[i] = face;
      }
    }
  });
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (!found[i]) found[i] = other[i];
  ReleaseCachePages();  // the pass brought every cache page back in
  return found;
}

namespace {

// What the cache pages may weigh before they are let go, and how often that is looked at.
constexpr long kReleaseAfterBytes = 8L << 20;
constexpr std::chrono::milliseconds kReleaseLook{2};

// The resident pages of the process that a file or shared memory backs (the third field
// of /proc/self/statm, which the kernel keeps as a counter: cheap to read every few
// milliseconds), or -1.
long residentFilePages() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  long size = 0, resident = 0, shared = -1;
  if (std::fscanf(statm, "%ld %ld %ld", &size, &resident, &shared) != 3) shared = -1;
  std::fclose(statm);
  return shared;
}

}  // namespace

CachePageReleaser::CachePageReleaser()
    : thread_([this] {
        const long budget = kReleaseAfterBytes / std::max(1L, sysconf(_SC_PAGESIZE));
        std::unique_lock lock(mutex_);
        long atRelease = residentFilePages();
        while (!done_.wait_for(lock, kReleaseLook, [this] { return stop_; })) {
          const long now = residentFilePages();
          // Other file pages (Qt's libraries as it starts) count too: at worst the caches
          // are let go sooner.
          if (now >= 0 && atRelease >= 0 && now - atRelease < budget) continue;
          ReleaseCachePages();
          atRelease = residentFilePages();
        }
      }) {}

CachePageReleaser::~CachePageReleaser() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  done_.notify_one();
  thread_.join();
}

std::uint32_t FontCatalog::NameHash(std::string_view name) { return hashIgnoringAsciiCase(name); }

void FontCatalog::ForEachFace(const std::function<void(std::uint32_t, FcPattern*)>& visit) const {
  const FcSetName sets[] = {FcSetSystem, FcSetApplication};
  for (std::size_t which = 0; which < 2; ++which) {
    FcFontSet* set = FcConfigGetFonts(config_, sets[which]);
    for (int i = 0; set && i < indexed_[which]; ++i)
      visit(faceFolders_[which][static_cast<std::size_t>(i)], set->fonts[i]);
  }
}

void FontCatalog::ForEachNameFolder(const std::function<void(std::uint32_t, std::uint32_t)>& visit) const {
  for (const Name& name : names_)
    for (std::uint32_t i = name.firstFace; i != kNoFace; i = next_[i]) visit(name.hash, linkFolders_[i]);
}

void ReleaseCachePages() {
  // Only read-only mappings of cache files ("<hash>-le64.cache-<version>"): pages of such
  // a mapping are read again from the file, never lost. Called every few milliseconds by
  // a CachePageReleaser's thread while fonts are read, so lines of other mappings are
  // passed over before parsing.
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return;
  char line[4096];
  while (std::fgets(line, sizeof line, maps)) {
    const char* path = std::strchr(line, '/');
    const char* name = path ? std::strrchr(path, '/') + 1 : nullptr;
    if (!name || !std::strstr(name, ".cache-") || std::strlen(name) < 32) continue;
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &start, &end, perms) != 3 || perms[0] != 'r' || perms[1] != '-') continue;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  }
  std::fclose(maps);
}

}  // namespace fonts
