#include "platform/fonts/FontPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <bitset>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/FamilyHomes.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontFiles.h"
#include "platform/fonts/QtFontSet.h"
#include "platform/fonts/StartKeeper.h"
#include "platform/fonts/StartupSnapshot.h"

namespace fonts {
namespace {

// The design's preview font, a name of the platform it was written for.
constexpr char kDesignSong[] = "宋体";

// Song/Ming-style CJK serifs, the nearest kin of the design font, best first: where
// fontconfig's rules say nothing of the design font, the design still asks for a Song face.
const char* const kSongSubstitutes[] = {"AR PL UMing CN",      "AR PL UMing TW",   "Noto Serif CJK SC",
                                        "Source Han Serif SC", "AR PL SungtiL GB", "Noto Serif CJK JP"};

// What Qt's own theme names the interface font before the application sets one.
constexpr char kInterfaceFamily[] = "Sans Serif";

// The names Qt may draw the interface with from the start, besides the design font.
const char* const kStartFamilies[] = {kInterfaceFamily, "sans-serif", "serif", "monospace"};

// Latin letters and the most frequent Han characters: what the interface and the design
// font draw from the start.
constexpr std::u32string_view kStartProbe = U"aA0的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年";

enum class QtSees { SmallSet, FullConfiguration };

// The niceness of a kept start's reading of the installed fonts, after the first paint.
constexpr int kBehindWindow = 10;

// Where the installed catalog is: here, or still to be read by the worker after the
// handover (a kept start's, once the first window has been painted).
enum class CatalogRead { Here, OnWorker };

// What the font path knows for the whole process: the catalogs, the set Qt reads and
// what the cover has learnt.
struct FontState {
  std::shared_ptr<FontCatalog> installed;
  std::shared_ptr<FontCatalog> catalog;  // the installed one, or a test's
  std::unique_ptr<QtFontSet> qtSet;      // null: Qt reads the full configuration itself
  std::unique_ptr<DesktopMatch> match;   // fontconfig's answers on the catalog's configuration
  String songFamily;                     // empty where fontconfig's rules name the design font
  // Every character drawn so far, and the names Qt draws with: those of the design
  // fonts, and the pick (as Qt knows it) with its faces.
  std::vector<char32_t> seen;
  std::unordered_set<char32_t> seenOther;
  std::bitset<128> seenAscii;
  std::vector<String> drawn;
  String pickName;
  std::vector<FcPattern*> pickFaces;
  std::unordered_set<char32_t> uncovered;  // no face of the catalog has these
  int refreshSlot = -1;
  QString refreshFile;                   // the smallest file of the base faces: Qt reads it once, whole
  std::vector<char32_t> listCharacters;  // of the listed names, not yet covered
  String rules;                          // the small set's
  std::vector<String> absent;            // design families that no installed face carries

  // OnWorker: `installed`, `catalog`, `match` and `watched` are the worker's until it
  // has handed the fonts over (withFonts) or complete() has joined it.
  CatalogRead catalogRead = CatalogRead::Here;
  std::unique_ptr<StartKeeper> keeper = std::make_unique<StartKeeper>();
  // The kept list, which the worker reads after the handover, beside the window's
  // building; handed out once.
  std::promise<PackedTexts> listRead;
  std::future<PackedTexts> keptList;
  std::vector<WatchedPath> watched;  // taken before the fonts were read
  // What a pick needs before the worker has read the fonts (see pickEarly), besides the
  // homes and the named families that the keeper holds.
  std::unordered_set<char32_t> generic;
  // The faces such picks read from their folders' caches, referenced as long as the
  // catalog's: Qt and the cover may draw with them until the process ends.
  struct Held {
    std::vector<FcPattern*> faces;
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
      for (FcPattern* face : faces) FcPatternDestroy(face);
    }
  } early;

  FontFiles opened;  // files opened by name, installed or not
  // Opened files copied into the user's font folder: each stays opened until the
  // installed fonts read again hold its copy, so that its family never leaves the list.
  struct Installing {
    String family, opened, copy;
  };
  std::vector<Installing> installing;
};

// When a kept start's worker may read the installed fonts: once the first window has
// been painted (reading them beside the first paint slowed it by a third), at once
// when something needs them sooner, never when the process ends first.
class ReadingGate {
 public:
  enum class Then { Read, Skip };
  void open(Then then) {
    {
      std::lock_guard lock(mutex_);
      if (!then_) then_ = then;
    }
    opened_.notify_all();
  }
  Then wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return then_.has_value(); });
    return *then_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  std::optional<Then> then_;
};

// What the font path holds for the whole process, in one object destroyed after main():
// a worker still waiting for the first paint is told to skip the fonts, the process ends
// once the reading and the writing have, and every face and configuration is let go.
struct Process {
  ReadingGate gate;
  // Set once a kept start's worker has read the installed fonts (or will not): a pick
  // needs only them, not the check of the kept start that follows.
  std::promise<void> fontsRead;
  std::shared_future<void> fontsReadSoon = fontsRead.get_future().share();
  // The worker hands the state over as soon as Qt's fonts are set, then goes on sorting
  // the list (which the window needs only later) and releasing the caches' pages; a kept
  // start's worker reads the fonts then.
  std::future<std::unique_ptr<FontState>> prepared;
  std::future<void> reading;
  // Lives until the process ends, after QApplication: Qt may draw until then. Qt lets go
  // of the current fontconfig configuration as it ends, which drops the reference that
  // making it current took, never the small set's own.
  FontState* state = nullptr;

  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    gate.open(ReadingGate::Then::Skip);
    if (reading.valid()) reading.wait();
    if (state) state->keeper->Wait();
    delete state;
  }
};
Process process;

QString fileOf(FcPattern* face) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(file));
}

// The characters of `characters` that none of `faces` has, in order.
std::vector<char32_t> lackedBy(const std::vector<FcPattern*>& faces, const std::vector<char32_t>& characters) {
  std::vector<char32_t> lacking;
  for (char32_t c : characters)
    if (std::none_of(faces.begin(), faces.end(), [&](FcPattern* face) {
          FcCharSet* charset = nullptr;
          return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
        }))
      lacking.push_back(c);
  return lacking;
}

// The faces Qt draws `name` with before any fallback: those that carry it, else those of
// the name fontconfig resolves it to.
std::vector<FcPattern*> ownFaces(FontState& s, const String& name) {
  if (name == s.pickName) return s.pickFaces;
  std::vector<FcPattern*> faces = s.catalog->FacesOf(name);
  return faces.empty() ? s.catalog->FacesOf(s.match->MatchedFamily(name)) : faces;
}

// Adds the faces that fontconfig's fallback order for `name` takes for the characters
// its own faces lack (each with its whole family, as Qt picks a face within a family);
// returns one added face, or nullptr when nothing was added. A face more than needed
// changes no answer: a smaller set keeps the order of its faces.
FcPattern* coverFor(FontState& s, const String& name, const std::vector<char32_t>& characters) {
  if (!s.match || !s.qtSet || characters.empty()) return nullptr;
  const std::vector<char32_t> lacking = lackedBy(ownFaces(s, name), characters);
  const std::vector<FcPattern*> faces = s.match->Fallbacks(name, lacking);
  FcPattern* added = nullptr;
  std::unordered_set<String> offered;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (!faces[i]) {
      s.uncovered.insert(lacking[i]);
      continue;
    }
    const String family = ListedFamily(faces[i]);
    if (!offered.insert(family).second) continue;
    // Kept even where they are the pick's: the answer stays when the pick moves on.
    if (s.qtSet->Add(s.catalog->FacesOf(family), QtFontSet::Lifetime::Kept)) added = faces[i];
  }
  return added;
}

// Whether Qt would take `family` for another name: it reads "[...]" as a foundry and
// converts names through UTF-16.
bool qtMisreads(const String& family) {
  return family.find_first_of("[]") != String::npos ||
         QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())).toStdString() != family;
}

// A pick is given to Qt under its own name unless Qt would take that name for another
// family or misread it.
QtFontSet::Naming namingFor(const FontCatalog& catalog, const String& family) {
  return qtMisreads(family) || catalog.HasCaseTwin(family) ? QtFontSet::Naming::Private : QtFontSet::Naming::Own;
}

// The names Qt draws the interface with.
std::vector<String> interfaceNames() {
  std::vector<String> names = {kInterfaceFamily};
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    names.push_back(QGuiApplication::font().family().toStdString());
  return names;
}

// The names Qt draws with now: the interface's, the design fonts' and the pick's.
std::vector<String> drawnNames(const FontState& s) {
  std::vector<String> names = interfaceNames();
  names.insert(names.end(), s.drawn.begin(), s.drawn.end());
  if (!s.pickName.empty()) names.push_back(s.pickName);
  return names;
}

FcPattern* coverDrawn(FontState& s, const std::vector<char32_t>& characters) {
  FcPattern* added = nullptr;
  for (const String& name : drawnNames(s))
    if (FcPattern* face = coverFor(s, name, characters)) added = face;
  return added;
}

bool seenBefore(const FontState& s, char32_t c) { return c < 128 ? bool(s.seenAscii[c]) : s.seenOther.contains(c); }

// Counts `c` as drawn; false when it was before.
bool see(FontState& s, char32_t c) {
  if (seenBefore(s, c)) return false;
  if (c < 128)
    s.seenAscii[c] = true;
  else
    s.seenOther.insert(c);
  s.seen.push_back(c);
  return true;
}

// Visits the characters of `text` that are drawn, surrogate pairs joined, until `visit`
// returns false; false then. Controls are laid out, never drawn; a lone surrogate is no
// character, and no face has one.
template <typename Visit>
bool everyDrawnCodePoint(const QString& text, Visit visit) {
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t c = p[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(p[i], p[i + 1]);
      ++i;
    } else if (QChar::isSurrogate(c)) {
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (!visit(c)) return false;
  }
  return true;
}

std::vector<char32_t> codePoints(const QString& text) {
  std::vector<char32_t> out;
  everyDrawnCodePoint(text, [&](char32_t c) {
    out.push_back(c);
    return true;
  });
  return out;
}

// The families Qt needs from the start: those the interface's names and the design font
// resolve to, and their fallbacks for Latin letters and common Han characters.
std::vector<String> chooseBase(FontState& s) {
  std::vector<String> names(std::begin(kStartFamilies), std::end(kStartFamilies));
  names.push_back(s.songFamily.empty() ? String(kDesignSong) : s.songFamily);
  const std::vector<char32_t> probe(kStartProbe.begin(), kStartProbe.end());
  std::vector<String> base;
  auto choose = [&](const String& family) {
    if (!family.empty() && std::find(base.begin(), base.end(), family) == base.end()) base.push_back(family);
  };
  for (const String& name : names) {
    const std::vector<FcPattern*> matched = s.catalog->FacesOf(s.match->MatchedFamily(name));
    if (!matched.empty()) choose(ListedFamily(matched.front()));
    for (FcPattern* face : s.match->Fallbacks(name, lackedBy(ownFaces(s, name), probe)))
      if (face) choose(ListedFamily(face));
  }
  return base;
}

void useCatalog(FontState& s, std::shared_ptr<FontCatalog> catalog) {
  s.catalog = std::move(catalog);
  s.uncovered.clear();
  s.match = s.catalog ? std::make_unique<DesktopMatch>(*s.catalog) : nullptr;
}

// The faces a pick of `family` shows: the installed ones and those of opened files.
std::vector<FcPattern*> facesOf(const FontState& s, const String& family) {
  std::vector<FcPattern*> faces = s.catalog ? s.catalog->FacesOf(family) : std::vector<FcPattern*>();
  for (FcPattern* face : s.opened.FacesOf(family))
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  return faces;
}

// What the fonts a start finds depend on besides the watched files: fontconfig's version
// and the environment it reads (configuration, user folders, languages).
String startupKey() {
  String key = "fontconfig " + std::to_string(FcGetVersion()) + "\n";
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LANGUAGE", "LC_ALL",
                           "LC_CTYPE", "LANG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
    const char* value = std::getenv(name);
    key += String(name) + (value ? "=" + String(value) : String(" unset")) + "\n";
  }
  return key;
}

// Everything whose change can change what the fonts are: this program, the
// configuration files read, the user's configuration places even where missing (the
// rules include them only if present), and every font folder with its subfolders.
std::vector<WatchedPath> watchedBy(FcConfig* config) {
  std::vector<WatchedPath> watched;
  auto watch = [&](const String& path) { watched.push_back({path, PathState(path)}); };
  watch("/proc/self/exe");
  // The configuration files' folders too: a file that an include names but that is
  // missing (/etc/fonts/local.conf) is in no list, and making it changes its folder.
  std::set<String> folders;
  if (FcStrList* files = FcConfigGetConfigFiles(config)) {
    while (FcChar8* file = FcStrListNext(files)) {
      const String path = reinterpret_cast<const char*>(file);
      watch(path);
      if (const auto slash = path.rfind('/'); slash != String::npos && slash > 0) folders.insert(path.substr(0, slash));
    }
    FcStrListDone(files);
  }
  for (const String& folder : folders) watch(folder);
  const char* home = std::getenv("HOME");
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const String userConfig = configHome && configHome[0] == '/' ? String(configHome)
                            : home                             ? String(home) + "/.config"
                                                               : String();
  if (!userConfig.empty()) watch(userConfig + "/fontconfig");
  if (home) {
    watch(String(home) + "/.fonts.conf");
    watch(String(home) + "/.fonts.conf.d");
  }
  if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
    while (FcChar8* dir = FcStrListNext(dirs)) WatchTree(reinterpret_cast<const char*>(dir), watched);
    FcStrListDone(dirs);
  }
  return watched;
}

// The small set and the list as the kept start had them; false where a face cannot be
// read back, and the start reads the fonts instead.
bool restore(FontState& s, const StartupSnapshot& kept) {
  std::vector<FcPattern*> faces;
  auto release = [&] {
    for (FcPattern* face : faces) FcPatternDestroy(face);
  };
  for (const String& text : kept.faces) {
    FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (!face) {
      release();
      return false;
    }
    faces.push_back(face);
  }
  s.qtSet = std::make_unique<QtFontSet>(kept.rules);
  // Kept by their own files: those that may be written over are copied again now.
  s.qtSet->Add(faces, QtFontSet::Lifetime::Kept);
  release();
  s.rules = kept.rules;
  s.songFamily = kept.songFamily;
  s.refreshFile = QString::fromStdString(kept.refreshFile);
  s.absent = kept.absent;
  s.uncovered.insert(kept.uncovered.begin(), kept.uncovered.end());
  s.keptList = s.listRead.get_future();
  s.generic.insert(kept.generic.begin(), kept.generic.end());
  s.catalogRead = CatalogRead::OnWorker;
  return true;
}

// The installed catalog, with the states of the watched files taken before its fonts
// are read (a change while they are read then shows at the next start).
std::unique_ptr<FontCatalog> loadWatching(FontState& s) {
  return FontCatalog::LoadDefault([&](FcConfig* config) { s.watched = watchedBy(config); });
}

// What a start answers from the installed catalog: the Song face, the rules and faces of
// the small set, the file Qt is refreshed with.
void chooseAnswers(FontState& s, QtFontSet::Reader reader = QtFontSet::Reader::Qt) {
  const std::vector<String> base = chooseBase(s);
  s.qtSet = std::make_unique<QtFontSet>(s.rules, reader);
  qint64 smallest = std::numeric_limits<qint64>::max();
  for (const String& family : base) {
    const auto faces = s.catalog->FacesOf(family);
    s.qtSet->Add(faces, QtFontSet::Lifetime::Kept);
    for (FcPattern* face : faces) {
      const QString file = fileOf(face);
      const qint64 size = QFileInfo(file).size();
      if (!file.isEmpty() && size > 0 && size < smallest) {
        smallest = size;
        s.refreshFile = file;
      }
    }
  }
}

void chooseSong(FontState& s) {
  if (s.match->RulesName(kDesignSong)) return;
  for (const char* candidate : kSongSubstitutes)
    if (!s.catalog->FacesOf(candidate).empty()) {
      s.songFamily = candidate;
      break;
    }
}

String faceText(FcPattern* face) {
  FcChar8* text = FcNameUnparse(face);
  if (!text) return {};
  String out = reinterpret_cast<const char*>(text);
  FcStrFree(text);
  return out;
}

// The installed face that `keptText` was written from (the same file and index, found by
// its first family name) as it is now, written the same way; "" when there is none.
String faceNow(const FontCatalog& catalog, const String& keptText) {
  FcPattern* kept = FcNameParse(reinterpret_cast<const FcChar8*>(keptText.c_str()));
  if (!kept) return {};
  FcChar8 *file = nullptr, *keptFile = nullptr;
  int index = 0, keptIndex = 0;
  String now;
  FcPatternGetString(kept, FC_FILE, 0, &keptFile);
  FcPatternGetInteger(kept, FC_INDEX, 0, &keptIndex);
  for (FcPattern* face : catalog.FacesOf(ListedFamily(kept))) {
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch || !keptFile ||
        std::strcmp(reinterpret_cast<const char*>(file), reinterpret_cast<const char*>(keptFile)) != 0)
      continue;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    if (index != keptIndex) continue;
    // A face that covers a script for Qt is given with a language of that script (see
    // languageQtNeeds): the kept one's languages stand.
    FcPattern* given = FcPatternDuplicate(face);
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(kept, FC_LANG, 0, &languages) == FcResultMatch) {
      FcPatternDel(given, FC_LANG);
      FcPatternAddLangSet(given, FC_LANG, languages);
    }
    now = faceText(given);
    FcPatternDestroy(given);
    break;
  }
  FcPatternDestroy(kept);
  return now;
}

// The text of a configuration file; "" for a folder (fontconfig lists those it read too),
// a FIFO, or a file larger than any configuration.
String configurationText(const char* path) {
  constexpr off_t kLargest = 4 << 20;
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  String text;
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargest) {
    text.resize(static_cast<std::size_t>(st.st_size));
    const ssize_t got = read(fd, text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  close(fd);
  return text;
}

// The installed families that the configuration's rules name: those whose names stand
// as a text in its files, each confirmed by RulesName. A rule that names families in
// another way (a test of part of a name) is not found here: a pick of such a family
// before the fonts are read waits for them (see pickEarly).
std::vector<String> familiesTheRulesName(const FontCatalog& catalog) {
  std::unordered_set<String> texts;
  if (FcStrList* files = FcConfigGetConfigFiles(catalog.Config())) {
    while (FcChar8* file = FcStrListNext(files)) {
      const String xml = configurationText(reinterpret_cast<const char*>(file));
      for (std::size_t open = xml.find('>'); open != String::npos; open = xml.find('>', open + 1)) {
        const std::size_t close = xml.find('<', open);
        const std::size_t first = xml.find_first_not_of(" \t\r\n", open + 1);
        if (close == String::npos) break;
        if (first < close) texts.insert(LooseName(std::string_view(xml).substr(first, close - first)));
      }
    }
    FcStrListDone(files);
  }
  std::vector<String> named;
  for (const String& family : catalog.Families())
    if (texts.contains(LooseName(family)) && RulesName(catalog.Config(), family)) named.push_back(family);
  std::sort(named.begin(), named.end());
  return named;
}

// The faces of the families that `catalog` gives as fallbacks for `characters`, to a
// family that no rule names and to each of the `named` ones, for what their own faces
// lack: with them in the set, such a family draws as the full configuration would (see
// pickEarly). A match of its own: this runs beside the interface thread's.
std::vector<FcPattern*> heldAnswers(const FontCatalog& catalog, const std::vector<char32_t>& characters,
                                    const std::vector<String>& named) {
  DesktopMatch match(catalog);
  std::vector<FcPattern*> faces;
  std::unordered_set<String> families;
  auto answer = [&](const String& name) {
    for (FcPattern* face : match.Fallbacks(name, lackedBy(catalog.FacesOf(name), characters)))
      if (face && families.insert(ListedFamily(face)).second)
        for (FcPattern* of : catalog.FacesOf(ListedFamily(face))) faces.push_back(of);
  };
  answer(kNameNoRuleKnows);
  for (const String& name : named) answer(name);
  return faces;
}

// The faces a start keeps (as their texts), by file and index.
std::unordered_set<String> keptIdentities(const std::vector<String>& kept) {
  std::unordered_set<String> identities;
  for (const String& text : kept)
    if (FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()))) {
      identities.insert(FaceIdentity(face));
      FcPatternDestroy(face);
    }
  return identities;
}

// What the installed fonts say now for each answer a kept start used (`used`): the
// answers a start would choose afresh, each face it was given as it is now, the families
// it found no face of and the characters it found none for that still have none.
StartupSnapshot answersNow(const FontState& s, const StartupSnapshot& used) {
  FontState fresh;
  fresh.installed = s.installed;
  useCatalog(fresh, fresh.installed);
  chooseSong(fresh);
  chooseAnswers(fresh, QtFontSet::Reader::Check);
  StartupSnapshot now;
  now.rules = fresh.rules;
  now.songFamily = fresh.songFamily;
  now.refreshFile = fresh.refreshFile.toStdString();
  const std::vector<FcPattern*>& base = fresh.qtSet->KeptFaces();
  for (std::size_t i = 0; i < std::max(base.size(), used.faces.size()); ++i)
    now.faces.push_back(i < base.size() ? faceText(base[i]) : faceNow(*s.installed, used.faces[i]));
  for (const String& family : used.absent)
    if (s.installed->FacesOf(family).empty()) now.absent.push_back(family);
  const std::vector<FcPattern*> faces = s.installed->FacesWith(used.uncovered, {});
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (!faces[i]) now.uncovered.push_back(used.uncovered[i]);
  // A fallback order may be sorted over every face: its pages go as they are read.
  const CachePageReleaser releaser;
  now.named = familiesTheRulesName(*s.installed);
  const std::vector<FcPattern*> held = heldAnswers(*s.installed, used.generic, used.named);
  const std::unordered_set<String> kept = keptIdentities(used.faces);
  if (std::all_of(held.begin(), held.end(), [&](FcPattern* face) { return kept.contains(FaceIdentity(face)); }))
    now.generic = used.generic;
  now.homes = HomesOf(*s.installed);
  return now;
}

std::unique_ptr<FontState> build(QtSees sees, KeptStart use = KeptStart::Ignore) {
  auto s = std::make_unique<FontState>();
  if (sees == QtSees::SmallSet && use == KeptStart::Use) {
    const String key = startupKey();
    s->keeper = std::make_unique<StartKeeper>(SnapshotFile(key), key);
    if (s->keeper->Restore([&](const StartupSnapshot& kept) { return restore(*s, kept); })) return s;
    s->installed = loadWatching(*s);
  } else {
    s->installed = FontCatalog::LoadDefault();
  }
  if (!s->installed) return s;  // Qt falls back to its own reading of fontconfig
  useCatalog(*s, s->installed);
  chooseSong(*s);
  if (sees == QtSees::FullConfiguration) return s;
  chooseAnswers(*s);
  return s;
}

// The characters of every listed name that the set must cover for the list to draw them.
std::vector<char32_t> nameCharacters(const FontCatalog& catalog) {
  std::bitset<128> ascii;
  std::unordered_set<char32_t> other;
  for (const std::string_view name : catalog.Families()) {
    bool plain = true;
    for (char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x80) ascii[byte] = true;
      plain = plain && byte < 0x80;
    }
    if (!plain)
      for (char32_t c : codePoints(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))))
        other.insert(c);
  }
  std::vector<char32_t> characters(other.begin(), other.end());
  for (char32_t c = 0x20; c < 0x80; ++c)
    if (ascii[c]) characters.push_back(c);
  return characters;
}

// What start-up needs only once the window is built; `s` belongs to the interface thread
// by now, except for the fields written here, which it reads only after the worker has
// handed them over (the installed fonts, for a pick) or ended.
void finish(FontState& s) {
  const bool kept = s.catalogRead == CatalogRead::OnWorker;
  if (kept) {
    // First: the window is built meanwhile, and needs the list once it is.
    s.listRead.set_value(s.keeper->TakeList());
    // Once, whichever way this ends.
    struct Handed {
      bool done = false;
      void now() {
        if (!std::exchange(done, true)) process.fontsRead.set_value();
      }
      ~Handed() { now(); }
    } handed;
    // The rules need no font: read while the window is painted, so that a pick made at
    // once waits for less. The watched files' states are taken after the paint (reading
    // every font folder beside it made a start at 100 000 fonts 16 ms slower), but
    // before the fonts are read.
    FcConfig* config = FcInitLoadConfig();
    if (process.gate.wait() == ReadingGate::Then::Skip) {
      if (config) FcConfigDestroy(config);
      return;
    }
    // Behind the window from here on: a row clicked the moment the window appears is
    // picked from its own folder (see pickEarly), and the interface and the display
    // server draw it sooner with this thread (and the page releaser it starts) yielding
    // to them. Lowering a thread's own priority needs no privilege; the thread ends with
    // start-up.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBehindWindow);
    if (config) s.watched = watchedBy(config);
    s.installed = config ? std::make_shared<FontCatalog>(config) : nullptr;
    s.catalog = s.installed;
    if (s.catalog) s.match = std::make_unique<DesktopMatch>(*s.catalog);
    // A pick reads no list: the list is sorted below, and only complete() reads it.
    handed.now();
  }
  const FontCatalog* catalog = s.installed.get();
  if (!catalog) return;
  const std::vector<String>& families = catalog->Families();
  if (kept) {
    // The watched files say when fonts change, as fontconfig's own caches do; anything
    // they miss (a font changed while the last start read them, a configuration file
    // behind an optional include in a folder of its own) shows as an answer that differs.
    s.keeper->Check(answersNow(s, s.keeper->Used()), families);
  } else if (s.qtSet) {
    s.listCharacters = nameCharacters(*catalog);
  }
  ReleaseCachePages();
}

// Runs once QApplication exists, before anything asks Qt for a font.
void takePrepared() {
  if (process.state || !process.prepared.valid()) return;
  process.state = process.prepared.get().release();
  if (process.state->qtSet) process.state->qtSet->MakeCurrent();
}

FontState& ensure() {
  if (process.state) return *process.state;
  if (process.prepared.valid()) {
    takePrepared();
    return *process.state;
  }
  // Prepare was not called: once Qt has started it may have read the full configuration
  // already, and must keep it.
  process.state = build(QCoreApplication::instance() ? QtSees::FullConfiguration : QtSees::SmallSet).release();
  if (process.state->qtSet) process.state->qtSet->MakeCurrent();
  finish(*process.state);
  return *process.state;
}

// The state with the worker's last steps done too. The worker's finish() is still writing
// the catalog's sorted list (a cache with no lock) until it is joined: whatever reads the
// list, or replaces the catalog, comes through here, never through ensure() alone.
FontState& complete() {
  FontState& s = ensure();
  process.gate.open(ReadingGate::Then::Read);
  if (process.reading.valid()) process.reading.get();
  if (s.catalogRead == CatalogRead::OnWorker) {
    s.catalogRead = CatalogRead::Here;
    s.keeper->NeedFonts();
  }
  return s;
}

// The state with the installed fonts read, for a pick: a kept start's worker hands them
// over before it checks the kept start against them, which goes on meanwhile.
// `installed`, `catalog` and `match` are then this thread's, and the catalog's list sorted.
FontState& withFonts() {
  FontState& s = ensure();
  if (s.catalogRead != CatalogRead::OnWorker) return s;
  process.gate.open(ReadingGate::Then::Read);
  process.fontsReadSoon.wait();
  return s;
}

// The state with the installed catalog read: a kept start's worker reads it after the
// handover.
FontState& withCatalog() {
  FontState& s = ensure();
  return s.catalogRead == CatalogRead::OnWorker ? complete() : s;
}

// Qt reads the font list again only after its database is invalidated, and removing an
// application font is the public call that does that. The slot of a removed font stays
// in Qt's table, so removing it again invalidates again without reading any file.
void refreshQt(FontState& s, FcPattern* anyFace) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;  // Qt reads it later
  if (s.refreshSlot >= 0 && QFontDatabase::removeApplicationFont(s.refreshSlot)) return;
  QFile file(!s.refreshFile.isEmpty() ? s.refreshFile : anyFace ? fileOf(anyFace) : QString());
  // Its bytes, not its name: FreeType would map the file, which may be cut short in place
  // meanwhile (see QtFontSet).
  s.refreshSlot = file.open(QIODevice::ReadOnly) ? QFontDatabase::addApplicationFontFromData(file.readAll()) : -1;
  if (s.refreshSlot >= 0) QFontDatabase::removeApplicationFont(s.refreshSlot);
}

// A pick made before a kept start's worker has read the installed fonts (a click the
// moment the window appears) takes the family's faces from the caches of the folders the
// kept start says hold them: a pick then reads a folder, not 50 000 fonts. It is taken
// only where it is what the catalog would give: every face carrying the name is in those
// caches as the configuration took them (see HomesOf), and what the faces lack is drawn
// with fallbacks the set holds (see heldAnswers).
// False where it is not taken: the pick waits for the fonts.
bool pickEarly(FontState& s, const String& family) {
  if (s.catalogRead != CatalogRead::OnWorker || !s.qtSet ||
      process.fontsReadSoon.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
      !s.opened.FacesOf(family).empty())
    return false;
  const StartupSnapshot& kept = s.keeper->Used();
  const std::optional<std::vector<std::string>> folders = FoldersOf(kept.homes, family);
  if (!folders) return false;
  std::optional<std::vector<FcPattern*>> faces = FacesInFolders(s.qtSet->Config(), *folders, family);
  if (!faces) return false;
  // Qt asks fontconfig for the fallbacks of the name it knows the pick by: a private
  // name no rule knows, or the family's own.
  const QtFontSet::Naming naming =
      QtFontSet::NamingOf(*faces, qtMisreads(family) ? QtFontSet::Naming::Private : QtFontSet::Naming::Own);
  const std::vector<char32_t> lacking = lackedBy(*faces, s.seen);
  const bool answered =
      lacking.empty() ||
      (std::all_of(lacking.begin(), lacking.end(),
                   [&](char32_t c) { return s.generic.contains(c) || s.uncovered.contains(c); }) &&
       (naming == QtFontSet::Naming::Private || std::binary_search(kept.named.begin(), kept.named.end(), family) ||
        !RulesName(s.qtSet->Config(), family)));
  const bool exact = !faces->empty() && answered;
  if (!exact) {
    for (FcPattern* face : *faces) FcPatternDestroy(face);
    return false;
  }
  s.early.faces.insert(s.early.faces.end(), faces->begin(), faces->end());
  // A case twin has no home (see namingFor).
  const bool changed = s.qtSet->Pick(*faces, family, naming);
  s.pickName = s.qtSet->PickedFamily();
  s.pickFaces = std::move(*faces);
  if (changed) refreshQt(s, s.pickFaces.front());
  return true;
}

// The faces for names in other scripts join in one step, before the list is filled.
// The list draws them with the interface font only: they are not counted as drawn, so
// that a pick need not cover them.
void coverListedNames(FontState& s) {
  if (s.listCharacters.empty()) return;
  const std::vector<char32_t> characters = std::exchange(s.listCharacters, {});
  FcPattern* added = nullptr;
  for (const String& name : interfaceNames())
    if (FcPattern* face = coverFor(s, name, characters)) added = face;
  if (added) refreshQt(s, added);
}

}  // namespace

void Prepare(KeptStart use) {
  if (process.state || process.prepared.valid()) return;
  if (QCoreApplication::instance()) {
    ensure();
    return;
  }
  std::promise<std::unique_ptr<FontState>> handover;
  process.prepared = handover.get_future();
  process.reading = std::async(std::launch::async, [handover = std::move(handover), use]() mutable {
    std::unique_ptr<FontState> s = build(QtSees::SmallSet, use);
    FontState& kept = *s;  // the state lives on for the process
    handover.set_value(std::move(s));
    finish(kept);
  });
}

void InstallForQt() {
  if (QCoreApplication::instance()) ensure();
}

PackedTexts InstalledFamilies() {
  // A kept start's list, while the worker still reads the fonts (it drops the kept
  // start if the list turns out otherwise).
  if (FontState& kept = ensure(); kept.keptList.valid())
    if (PackedTexts list = kept.keptList.get(); list.Size() > 0) return list;
  FontState& s = complete();
  coverListedNames(s);
  return s.catalog ? PackedTexts(s.catalog->Families()) : PackedTexts();
}

QFont WithDesignFamily(const QFont& base, const String& family) {
  FontState& s = ensure();
  QFont font = base;
  const QString name = QString::fromStdString(family);
  // A kept start knows the design families it had: their faces are in the set, or
  // no face carries them.
  auto absent = [&] { return std::find(s.absent.begin(), s.absent.end(), family) != s.absent.end(); };
  const bool pending = s.catalogRead == CatalogRead::OnWorker;
  bool installed = pending && s.qtSet->Carries(family);
  if (!installed && !(pending && absent())) {
    withCatalog();
    const auto faces = s.catalog ? s.catalog->FacesOf(family) : std::vector<FcPattern*>();
    installed = !faces.empty();
    if (installed && s.qtSet && s.qtSet->Add(faces, QtFontSet::Lifetime::Kept)) refreshQt(s, faces.front());
    if (!installed && !absent()) s.absent.push_back(family);
  }
  if (!installed && !s.songFamily.empty()) {
    if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitution(name, QString::fromStdString(s.songFamily));
  } else if (!installed && s.catalogRead != CatalogRead::OnWorker && s.match && s.qtSet) {
    // Fontconfig's answer: Qt resolves the name through the same rules.
    const auto faces = s.catalog->FacesOf(s.match->MatchedFamily(family));
    if (s.qtSet->Add(faces, QtFontSet::Lifetime::Kept)) refreshQt(s, faces.front());
  }
  if (std::find(s.drawn.begin(), s.drawn.end(), family) == s.drawn.end()) s.drawn.push_back(family);
  font.setFamily(name);
  return font;
}

QFont WithFamily(const QFont& current, const String& family) {
  QFont font = current;
  if (FontState& early = ensure(); pickEarly(early, family)) {
    font.setFamily(QString::fromStdString(early.pickName));
    return font;
  }
  FontState& s = withFonts();
  std::vector<FcPattern*> faces = facesOf(s, family);
  bool changed = false;
  if (s.qtSet && !faces.empty()) {
    changed = s.qtSet->Pick(faces, family, namingFor(*s.catalog, family));
    s.pickName = s.qtSet->PickedFamily();
    s.pickFaces = std::move(faces);
  } else {
    // The pick before leaves Qt's set: a name Qt misreads must not reach its faces.
    if (s.qtSet) changed = s.qtSet->Pick({}, family, QtFontSet::Naming::Private);
    s.pickName = family;
    s.pickFaces.clear();
  }
  font.setFamily(QString::fromStdString(s.pickName));
  if (s.qtSet && s.match) {
    if (s.pickFaces.empty()) {
      // A name no face carries: Qt resolves it through fontconfig's rules.
      const auto matched = s.catalog->FacesOf(s.match->MatchedFamily(family));
      if (s.qtSet->Add(matched, QtFontSet::Lifetime::Kept)) changed = true;
    }
    if (coverFor(s, s.pickName, s.seen)) changed = true;
  }
  if (changed) {
    FcPattern* any = !s.pickFaces.empty()            ? s.pickFaces.front()
                     : !s.qtSet->KeptFaces().empty() ? s.qtSet->KeptFaces().front()
                                                     : nullptr;
    refreshQt(s, any);
  }
  return font;
}

bool Cover(const QString& text) {
  FontState& s = ensure();
  if (!s.qtSet) return false;
  // The common case, a text drawn before, costs one look-up per character.
  if (everyDrawnCodePoint(text, [&](char32_t c) { return seenBefore(s, c); })) return false;
  // A kept start's faces are the start before's answers for the same texts.
  // FIXME: a text typed before the fonts are read whose characters a kept face has by
  // chance is drawn with that face, not with fontconfig's answer for the names drawn.
  const bool kept = s.catalogRead == CatalogRead::OnWorker && everyDrawnCodePoint(text, [&](char32_t c) {
                      return s.qtSet->Covers(c) || s.uncovered.contains(c);
                    });
  std::vector<char32_t> fresh;
  everyDrawnCodePoint(text, [&](char32_t c) {
    if (see(s, c)) fresh.push_back(c);
    return true;
  });
  if (kept || !withCatalog().catalog) return false;
  FcPattern* added = coverDrawn(s, fresh);
  if (added) refreshQt(s, added);
  return added != nullptr;
}

void UseCatalog(std::shared_ptr<FontCatalog> catalog) {
  FontState& s = complete();
  useCatalog(s, catalog ? std::move(catalog) : s.installed);
}

void AfterFirstPaint() {
  process.gate.open(ReadingGate::Then::Read);
  FontState* current = process.state;
  if (!current || !current->qtSet || !current->keeper->Settle()) return;
  FontState& s = *current;
  complete();
  if (!s.installed || s.catalog != s.installed) return;  // a test's fonts
  StartupSnapshot kept;
  kept.key = s.keeper->Key();
  kept.watched = s.watched;
  kept.rules = s.rules;
  kept.songFamily = s.songFamily;
  kept.refreshFile = s.refreshFile.toStdString();
  // By their own files, never the copies Qt may draw them from: the next start compares
  // them with the installed fonts.
  for (FcPattern* face : s.qtSet->KeptFaces()) {
    kept.faces.push_back(faceText(face));
    if (kept.faces.back().empty()) return;
  }
  kept.absent = s.absent;
  kept.uncovered.assign(s.uncovered.begin(), s.uncovered.end());
  kept.generic = s.seen;
  // The list is copied, and what a pick before the fonts are read needs found, beside
  // the interface thread.
  s.keeper->Keep(std::move(kept), [catalog = s.installed](StartupSnapshot& answers) {
    answers.families = catalog->Families();
    const CachePageReleaser releaser;  // as in the check after a kept start
    answers.homes = HomesOf(*catalog);
    std::unordered_set<String> held = keptIdentities(answers.faces);
    answers.named = familiesTheRulesName(*catalog);
    for (FcPattern* face : heldAnswers(*catalog, answers.generic, answers.named))
      if (String text = faceText(face); !text.empty() && held.insert(FaceIdentity(face)).second)
        answers.faces.push_back(std::move(text));
    ReleaseCachePages();
  });
}

FontFileResult OpenFontFile(const String& path) { return ensure().opened.Open(path); }

std::vector<String> OpenedFamilies() { return ensure().opened.Families(); }

bool IsInstalled(const String& family) {
  const FontState& s = withCatalog();
  return s.catalog && !s.catalog->FacesOf(family).empty();
}

std::vector<FamilyFace> FacesOfFamily(const String& family) {
  std::vector<FamilyFace> out;
  for (FcPattern* face : facesOf(withCatalog(), family)) {
    FamilyFace f;
    f.file = fileOf(face).toStdString();
    FcPatternGetInteger(face, FC_INDEX, 0, &f.index);
    FcChar8* style = nullptr;
    if (FcPatternGetString(face, FC_STYLE, 0, &style) == FcResultMatch) f.style = reinterpret_cast<const char*>(style);
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<String> InstallFamily(const String& family, String& problem) {
  FontState& s = ensure();
  std::vector<String> files;
  for (FcPattern* face : s.opened.FacesOf(family)) {
    const String file = fileOf(face).toStdString();
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  std::vector<String> installed;
  for (const String& file : files) {
    const String copy = InstallFontFile(file, problem);
    if (copy.empty()) return installed;
    s.installing.push_back({family, file, copy});
    installed.push_back(copy);
  }
  return installed;
}

FamilyCoverage CoverageNow() {
  FontState& s = withCatalog();
  std::vector<FcPattern*> opened;
  for (const String& family : s.opened.Families())
    for (FcPattern* face : s.opened.FacesOf(family)) opened.push_back(face);
  return FamilyCoverage(s.catalog, opened);
}

std::vector<WatchedPath> InstalledWatch() {
  // The configuration alone, read anew: no font is read, and nothing of the state is
  // touched, so any thread may ask.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return {};
  std::vector<WatchedPath> watched = watchedBy(config);
  FcConfigDestroy(config);
  return watched;
}

std::vector<WatchedPath> ReadingWatch() {
  const FontState* s = process.state;
  const bool read =
      !process.reading.valid() || process.reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return s && s->catalogRead != CatalogRead::OnWorker && read ? s->watched : std::vector<WatchedPath>();
}

std::shared_ptr<FontCatalog> LoadInstalledCatalog(std::vector<WatchedPath>& watched) {
  return FontCatalog::LoadDefault([&](FcConfig* config) { watched = watchedBy(config); });
}

void AdoptInstalled(std::shared_ptr<FontCatalog> catalog) {
  if (!catalog) return;
  FontState& s = complete();
  const bool showingInstalled = s.catalog == s.installed;
  s.installed = std::move(catalog);
  if (showingInstalled) useCatalog(s, s.installed);
  if (s.qtSet) s.listCharacters = nameCharacters(*s.installed);
  std::erase_if(s.installing, [&](const FontState::Installing& i) {
    const auto faces = s.installed->FacesOf(i.family);
    const bool held =
        std::any_of(faces.begin(), faces.end(), [&](FcPattern* face) { return fileOf(face).toStdString() == i.copy; });
    if (held) s.opened.Forget(i.opened);
    return held;
  });
}

}  // namespace fonts
