#include "platform/fonts/session/FontSession.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>

#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/Drawing.h"
#include "platform/fonts/FamilyLanguages.h"
#include "platform/fonts/FamilyPick.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/Fontconfig.h"
#include "platform/fonts/FontLogging.h"
#include "platform/fonts/QtFontSet.h"
#include "platform/fonts/StartAnswers.h"
#include "platform/fonts/TextCover.h"
#include "platform/fonts/keptstart/KeptStart.h"
#include "platform/fonts/keptstart/KeptStartAnswers.h"
#include "platform/fonts/session/ReadingGate.h"
#include "platform/fonts/session/WaitedPath.h"

namespace fonts {
namespace {

enum class QtSees { SmallSet, FullConfiguration };

// The niceness of a kept start's reading of the installed fonts, after the first paint.
constexpr int kBehindWindow = 10;

// How long Qt waits for the worker's answers before the window is built without them: a
// first start reads 100 000 families in some 0.5 s here, and a scan that blocks inside
// fontconfig (a folder that never answers) would otherwise keep the window away for good.
constexpr std::chrono::milliseconds kLongestStartWait{1500};
// How often a start that stopped waiting looks whether the worker has handed over. A
// timer of the interface thread's rather than a post from the worker: the worker may
// hand over as Qt ends.
constexpr std::chrono::milliseconds kHandoverLook{50};
// How long the session's end waits for a worker still reading: one that is stuck inside
// fontconfig is left to the process's exit, which ends every thread.
constexpr std::chrono::milliseconds kLongestEndWait{2000};

// The session Qt's database follows (see the()).
FontSession* gSession = nullptr;

// What the worker hands the interface thread once Qt's fonts are chosen: from then on
// it is the interface thread's alone.
struct Handover {
  std::unique_ptr<Drawing> drawing;
  // The installed fonts where the start read them; null for a kept start, whose worker
  // reads them after the first paint (see Installed).
  std::shared_ptr<const FontCatalog> installed;
  std::vector<WatchedPath> watched;  // taken before those fonts were read
  bool fromKeptFile = false;
};

// What a kept start's worker hands over once it has read the installed fonts (empty where
// the session ended first). A pick needs only these, not the check that follows.
struct Installed {
  std::shared_ptr<const FontCatalog> catalog;
  std::vector<WatchedPath> watched;
};

// What the worker hands over as it ends: the characters of the listed names that the set
// must cover for the list to draw them (a start that read the fonts itself).
struct Finished {
  std::vector<char32_t> listCharacters;
};

// Qt's faces chosen from `catalog`: the Song face, then, where Qt reads the small set, the
// set itself (the worker's answers, or a stand-in's from the current caches).
void chooseFrom(Drawing& d, std::shared_ptr<const FontCatalog> catalog, QtSees sees) {
  d.UseCatalog(std::move(catalog));
  d.songFamily = ChooseSong(*d.catalog, *d.match);
  if (sees == QtSees::FullConfiguration) return;
  StartSet start = ChooseStartSet(*d.catalog, *d.match, d.rules, d.songFamily, QtFontSet::Reader::Qt);
  d.qtSet = std::move(start.set);
  d.refreshFile = std::move(start.refreshFile);
}

// The start's answers from the installed fonts, or from the kept file where it is current.
Handover build(QtSees sees, KeptStart& keeper) {
  Handover h;
  h.drawing = std::make_unique<Drawing>();
  Drawing& d = *h.drawing;
  std::shared_ptr<const FontCatalog> installed;
  if (sees == QtSees::SmallSet && keeper.CurrentPhase() != KeptStart::Phase::Off) {
    const bool restored = keeper.Restore([&](const KeptAnswers& kept) {
      std::optional<std::vector<FcPattern*>> faces = KeptFaces(kept);
      if (!faces) return false;
      d.qtSet = std::make_unique<QtFontSet>(kept.rules);
      // Kept by their own files: those that may be written over are copied again now.
      d.qtSet->Add(*faces, QtFontSet::Lifetime::Kept);
      for (FcPattern* face : *faces) FcPatternDestroy(face);
      d.rules = kept.rules;
      d.songFamily = kept.songFamily;
      d.refreshFile = kept.refreshFile;
      d.absent = kept.absent;
      d.uncovered.insert(kept.uncovered.begin(), kept.uncovered.end());
      d.generic.insert(kept.generic.begin(), kept.generic.end());
      return true;
    });
    h.fromKeptFile = restored;
    if (restored) return h;
    installed = FontCatalog::LoadDefault([&](FcConfig* config) { h.watched = WatchedBy(config); });
  } else {
    installed = FontCatalog::LoadDefault();
  }
  if (!installed) {
    qCWarning(logSession, "fontconfig could not load its configuration: Qt reads the fonts its own way");
    return h;
  }
  h.installed = installed;
  chooseFrom(d, installed, sees);
  return h;
}

}  // namespace

struct FontSession::Impl {
  ReadingGate gate;
  // Shared with the worker: it restores, reads the list and checks; this thread settles
  // and keeps (see KeptStart for which of its members each may use).
  std::shared_ptr<KeptStart> keeper = std::make_shared<KeptStart>();
  bool restored = false;  // a kept start's: its installed fonts are still the worker's to read

  // The worker's hand-overs, each taken once on this thread.
  std::future<Handover> prepared;
  std::future<PackedTexts> keptList;     // a kept start's list, read beside the window's building
  std::future<Installed> installedRead;  // a kept start's installed fonts, until taken
  std::future<Finished> reading;         // the worker itself

  // This thread's own, once handed over.
  std::unique_ptr<Drawing> drawing;
  std::shared_ptr<const FontCatalog> installed;
  std::vector<WatchedPath> watched;
  FontFiles opened;  // files opened by name, installed or not

  // The start's worker, to say where it waits (0 until it runs).
  std::shared_ptr<std::atomic<pid_t>> workerThread = std::make_shared<std::atomic<pid_t>>(0);
  // A start that stopped waiting for the worker's answers (see kLongestStartWait): Qt
  // draws from the folders fontconfig reads from current caches until they come, and the
  // list is empty meanwhile. That drawing stays for the session: Qt may hold its faces.
  bool waiting = false;
  bool paintedWhileWaiting = false;
  std::unique_ptr<Drawing> standIn;
  void standInForWorker();
  // The worker's answers taken after all: Qt given them, what it drew drawn again.
  void takeHandover();

  // The handover taken: Qt is given its set the first time.
  Drawing& ensure();
  // A kept start's installed fonts taken, once the worker has read them.
  void adoptRead();
  // The installed fonts read, for a pick: a kept start's worker hands them over before it
  // checks the kept start against them, which goes on meanwhile.
  Drawing& withFonts();
  // Everything the worker does done: the list sorted, a kept start checked.
  Drawing& complete();
  // The installed catalog read.
  Drawing& withCatalog() { return restored ? complete() : ensure(); }
  // The faces a pick of `family` shows: the installed ones and those of opened files.
  std::vector<FcPattern*> facesOf(const String& family);
};

Drawing& FontSession::Impl::ensure() {
  if (drawing) return *drawing;
  Handover h = prepared.get();
  drawing = std::move(h.drawing);
  installed = std::move(h.installed);
  watched = std::move(h.watched);
  restored = h.fromKeptFile;
  if (drawing->qtSet) drawing->qtSet->MakeCurrent();
  return *drawing;
}

void FontSession::Impl::adoptRead() {
  if (!installedRead.valid()) return;  // taken before
  Installed read = installedRead.get();
  installed = std::move(read.catalog);
  watched = std::move(read.watched);
  // Not Drawing::UseCatalog: what the kept start knew no face has stays known.
  drawing->catalog = installed;
  drawing->match = installed ? std::make_unique<DesktopMatch>(*installed) : nullptr;
}

Drawing& FontSession::Impl::withFonts() {
  Drawing& d = ensure();
  if (!restored) return d;
  gate.Open(ReadingGate::Then::Read);
  adoptRead();
  return d;
}

void FontSession::Impl::standInForWorker() {
  waiting = true;
  qCDebug(logSession, "no answers from the worker after %lld ms (it waits on \"%s\"): the window is built meanwhile",
          static_cast<long long>(kLongestStartWait.count()), PathWaitedOn(*workerThread).c_str());
  drawing = std::make_unique<Drawing>();
  Drawing& d = *drawing;
  // Folders that need a scan are what the worker may be stuck on: left out here.
  if (std::shared_ptr<const FontCatalog> cached = FontCatalog::LoadCurrentCaches())
    chooseFrom(d, std::move(cached), QtSees::SmallSet);
  // Never the full configuration read by Qt itself: that is the reading waited for.
  if (!d.qtSet) d.qtSet = std::make_unique<QtFontSet>(String());
  d.qtSet->MakeCurrent();
}

void FontSession::Impl::takeHandover() {
  standIn = std::move(drawing);
  waiting = false;
  Drawing& d = ensure();
  if (d.qtSet && d.catalog) {
    // Fontconfig's answers on all the fonts for what was drawn with the stand-in's faces.
    // FIXME: a family picked meanwhile (an opened file's) keeps the stand-in's faces until
    // the next pick.
    for (const String& family : standIn->drawn) {
      if (!AddDesignFaces(d, family)) StandInForDesignFamily(d, family, FontsRead::Yes);
      d.drawn.push_back(family);
    }
    const QString seen = QString::fromUcs4(standIn->seen.data(), static_cast<qsizetype>(standIn->seen.size()));
    bool keptCovers = false;
    if (const std::vector<char32_t> fresh = SeeText(d, seen, keptCovers); !fresh.empty()) CoverSeen(d, fresh);
  }
  d.RefreshQt(nullptr);
  qCDebug(logSession, "the worker's answers taken after the window was built");
}

Drawing& FontSession::Impl::complete() {
  Drawing& d = ensure();
  if (waiting) return d;  // the worker's catalog is not there yet
  gate.Open(ReadingGate::Then::Read);
  if (reading.valid()) {
    Finished finished = reading.get();
    if (d.qtSet && !finished.listCharacters.empty()) d.listCharacters = std::move(finished.listCharacters);
  }
  if (restored) {
    adoptRead();
    restored = false;
    keeper->NeedFonts();
  }
  return d;
}

std::vector<FcPattern*> FontSession::Impl::facesOf(const String& family) {
  std::vector<FcPattern*> faces = drawing->catalog ? drawing->catalog->FacesOf(family) : std::vector<FcPattern*>();
  for (FcPattern* face : opened.FacesOf(family))
    if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
  return faces;
}

FontSession::FontSession(KeptStartUse use) : impl_(std::make_shared<Impl>()) {
  if (gSession) {
    std::fputs("quillory: a second font session while one lives\n", stderr);
    std::abort();
  }
  gSession = this;
  // Qt takes the first thread that asks for its thread data for the main thread, and the
  // worker's logging may ask: this thread asks first.
  QThread::currentThread();
  Impl& s = *impl_;
  const QtSees sees = QCoreApplication::instance() ? QtSees::FullConfiguration : QtSees::SmallSet;
  if (use == KeptStartUse::Use && sees == QtSees::SmallSet) {
    const std::string key = KeptStartKey();
    s.keeper = std::make_shared<KeptStart>(KeptFilePath(key), key, ReadFolders);
  }
  std::promise<Handover> handover;
  std::promise<PackedTexts> list;
  std::promise<Installed> installed;
  s.prepared = handover.get_future();
  s.keptList = list.get_future();
  s.installedRead = installed.get_future();
  // The worker sees only what it is given here: the keeper, the gate, its promises.
  auto work = [sees, keeper = s.keeper, &gate = s.gate, thread = s.workerThread, handover = std::move(handover),
               list = std::move(list), installed = std::move(installed)]() mutable {
    *thread = gettid();
    Handover h = build(sees, *keeper);
    const bool restored = h.fromKeptFile;
    const bool smallSet = h.drawing->qtSet != nullptr;
    std::shared_ptr<const FontCatalog> catalog = h.installed;
    qCDebug(logSession, "handing over: %s", restored ? "a kept start's answers" : "the fonts read now");
    if (!restored) installed.set_value({});
    handover.set_value(std::move(h));
    Finished finished;
    std::vector<WatchedPath> watchedRead;  // a restored start's, as it read the fonts
    if (restored) {
      // First: the window is built meanwhile, and needs the list once it is.
      list.set_value(keeper->TakeList());
      // The rules need no font: read while the window is painted, so that a pick made at
      // once waits for less. The watched files' states are taken after the paint (reading
      // every font folder beside it made a start at 100 000 fonts 16 ms slower), but
      // before the fonts are read.
      FcConfig* config = FcInitLoadConfig();
      if (gate.Wait() == ReadingGate::Then::Skip) {
        if (config) FcConfigDestroy(config);
        installed.set_value({});
        return finished;
      }
      // Behind the window from here on: a row clicked the moment the window appears is
      // picked from its own folder (see PickEarly), and the interface and the display
      // server draw it sooner with this thread (and the page releaser it starts) yielding
      // to them. Lowering a thread's own priority needs no privilege; the thread ends with
      // start-up.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBehindWindow);
      Installed read;
      if (config) read.watched = WatchedBy(config);
      watchedRead = read.watched;
      catalog = config ? std::make_shared<FontCatalog>(config) : nullptr;
      read.catalog = catalog;
      qCDebug(logSession, "the installed fonts read after the kept start: %s", catalog ? "handed over" : "none");
      // A pick reads no list: the list is sorted below.
      installed.set_value(std::move(read));
    } else {
      list.set_value({});
    }
    if (!catalog) return finished;
    const PackedTexts& families = catalog->Families();
    if (restored) {
      // The watched files say when fonts change, as fontconfig's own caches do; anything
      // they miss (a font changed while the last start read them, a configuration file
      // behind an optional include in a folder of its own) shows as an answer that differs.
      // A start after font folders changed keeps its answers for the next once they hold.
      if (keeper->Check(AnswersNow(*catalog, keeper->Used()), families) == KeptStart::Verdict::Held)
        keeper->KeepChecked(std::move(watchedRead),
                            [catalog](KeptAnswers& answers) { CompleteForKeeping(*catalog, answers); });
    } else if (smallSet) {
      finished.listCharacters = NameCharacters(*catalog);
    }
    ReleaseCachePages();
    return finished;
  };
  if (sees == QtSees::SmallSet) {
    s.reading = std::async(std::launch::async, std::move(work));
  } else {
    // Once Qt has started it may have read the full configuration already, and must keep it.
    std::packaged_task<Finished()> task(std::move(work));
    s.reading = task.get_future();
    task();
    s.ensure();
  }
}

FontSession::FontSession(std::shared_ptr<const FontCatalog> catalog) : impl_(the().impl_), outer_(&the()) {
  gSession = this;
  impl_->complete().UseCatalog(std::move(catalog));
}

FontSession::~FontSession() {
  Impl& s = *impl_;
  if (outer_) {
    s.complete().UseCatalog(s.installed);
    gSession = outer_;
    return;
  }
  s.gate.Open(ReadingGate::Then::Skip);
  if (s.reading.valid() && s.reading.wait_for(kLongestEndWait) != std::future_status::ready) {
    // Still inside fontconfig. Never destroyed: the future of std::async would wait.
    qCDebug(logSession, "the worker still waits on \"%s\" as the session ends: left to the exit",
            PathWaitedOn(*s.workerThread).c_str());
    new std::shared_ptr<Impl>(impl_);
    gSession = nullptr;
    return;
  }
  s.keeper->Wait();
  gSession = nullptr;
}

FontSession& FontSession::the() {
  if (!gSession) {
    std::fputs("quillory: fonts asked for before a font session was made\n", stderr);
    std::abort();
  }
  return *gSession;
}

void FontSession::InstallForQt() {
  if (!QCoreApplication::instance()) return;
  Impl& s = *impl_;
  if (!s.drawing && s.prepared.valid() && s.prepared.wait_for(kLongestStartWait) != std::future_status::ready)
    return s.standInForWorker();
  s.ensure();
}

bool FontSession::ReadingTakesLong() const { return impl_->waiting; }

String FontSession::ReadingWaitsOn() const { return PathWaitedOn(*impl_->workerThread); }

void FontSession::WhenRead(std::function<void()> then) {
  if (!impl_->waiting) return;
  // The timer is Qt's child: it ends with Qt, before the session does.
  auto* look = new QTimer(QCoreApplication::instance());
  look->setInterval(kHandoverLook);
  QObject::connect(look, &QTimer::timeout, [this, look, then = std::move(then)] {
    Impl& s = *impl_;
    if (s.prepared.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    look->deleteLater();
    look->stop();
    s.takeHandover();
    if (std::exchange(s.paintedWhileWaiting, false)) AfterFirstPaint();
    if (then) then();
  });
  look->start();
}

PackedTexts FontSession::InstalledFamilies() {
  Impl& s = *impl_;
  s.ensure();
  if (s.waiting) return {};  // filled when they are read (WhenRead)
  // A kept start's list, while the worker still reads the fonts (it drops the kept
  // start if the list turns out otherwise).
  if (s.keptList.valid())
    if (PackedTexts list = s.keptList.get(); list.Size() > 0) return list;
  Drawing& d = s.complete();
  CoverListedNames(d);
  return d.catalog ? d.catalog->Families().Copy() : PackedTexts();
}

QFont FontSession::WithDesignFamily(const QFont& base, const String& family) {
  Impl& s = *impl_;
  Drawing& d = s.ensure();
  QFont font = base;
  // A kept start knows the design families it had: their faces are in the set, or
  // no face carries them.
  const bool absent = std::find(d.absent.begin(), d.absent.end(), family) != d.absent.end();
  bool installed = s.restored && d.qtSet->Carries(family);
  if (!installed && !(s.restored && absent)) {
    s.withCatalog();
    installed = AddDesignFaces(d, family);
  }
  if (!installed) StandInForDesignFamily(d, family, s.restored ? FontsRead::NotYet : FontsRead::Yes);
  if (std::find(d.drawn.begin(), d.drawn.end(), family) == d.drawn.end()) d.drawn.push_back(family);
  font.setFamily(QString::fromStdString(family));
  return font;
}

QFont FontSession::WithFamily(const QFont& current, const String& family) {
  Impl& s = *impl_;
  QFont font = Regular(current);
  Drawing& d = s.ensure();
  const bool early = s.restored && d.qtSet && s.installedRead.valid() &&
                     s.installedRead.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
                     s.opened.FacesOf(family).empty();
  if (early && PickEarly(d, s.keeper->Used(), family)) {
    font.setFamily(QString::fromStdString(d.pickName));
    return font;
  }
  s.withFonts();
  PickFamily(d, family, s.facesOf(family));
  font.setFamily(QString::fromStdString(d.pickName));
  return font;
}

bool FontSession::Cover(const QString& text) {
  Impl& s = *impl_;
  Drawing& d = s.ensure();
  if (!d.qtSet) return false;
  bool keptCovers = false;
  const std::vector<char32_t> fresh = SeeText(d, text, keptCovers);
  if (fresh.empty()) return false;
  // A kept start's faces are the start before's answers for the same texts.
  // FIXME: a text typed before the fonts are read whose characters a kept face has by
  // chance is drawn with that face, not with fontconfig's answer for the names drawn.
  if ((s.restored && keptCovers) || !s.withCatalog().catalog) return false;
  return CoverSeen(d, fresh);
}

void FontSession::AfterFirstPaint() {
  Impl& s = *impl_;
  s.gate.Open(ReadingGate::Then::Read);
  if (s.waiting) {
    s.paintedWhileWaiting = true;  // kept once the answers come
    return;
  }
  if (!s.drawing || !s.drawing->qtSet || !s.keeper->Settle()) return;
  Drawing& d = s.complete();
  if (!s.installed || d.catalog != s.installed) return;  // a test's fonts
  KeptAnswers kept;
  kept.key = s.keeper->Key();
  kept.watched = s.watched;
  kept.rules = d.rules;
  kept.songFamily = d.songFamily;
  kept.refreshFile = d.refreshFile;
  // By their own files, never the copies Qt may draw them from: the next start compares
  // them with the installed fonts.
  for (FcPattern* face : d.qtSet->KeptFaces()) {
    kept.faces.push_back(FaceText(face));
    if (kept.faces.back().empty()) return;
  }
  kept.absent = d.absent;
  kept.uncovered.assign(d.uncovered.begin(), d.uncovered.end());
  kept.generic = d.seen;
  // The list is copied, and what a pick before the fonts are read needs found, beside
  // the interface thread.
  s.keeper->Keep(std::move(kept),
                 [catalog = s.installed](KeptAnswers& answers) { CompleteForKeeping(*catalog, answers); });
}

FontFileResult FontSession::OpenFontFile(const String& path) {
  impl_->ensure();
  return impl_->opened.Open(path);
}

std::vector<String> FontSession::OpenedFamilies() {
  impl_->ensure();
  return impl_->opened.Families();
}

std::vector<FamilyFace> FontSession::FacesOfFamily(const String& family) {
  const Drawing& d = impl_->withCatalog();
  std::vector<FcPattern*> installed = d.catalog ? d.catalog->FacesOf(family) : std::vector<FcPattern*>();
  std::vector<FamilyFace> out;
  for (FcPattern* face : impl_->facesOf(family)) {
    FamilyFace f;
    if (const char* file = StringOf(face, FC_FILE, 0)) f.file = file;
    FcPatternGetInteger(face, FC_INDEX, 0, &f.index);
    if (const char* style = StringOf(face, FC_STYLE, 0)) f.style = style;
    FcPatternGetInteger(face, FC_FONTVERSION, 0, &f.version);
    f.source = std::find(installed.begin(), installed.end(), face) != installed.end() ? FamilyFace::Source::Installed
                                                                                      : FamilyFace::Source::Opened;
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<FamilyStyle> FontSession::StylesOfFamily(const String& family) {
  impl_->withCatalog();
  return StylesOf(impl_->facesOf(family));
}

std::vector<VariationAxis> FontSession::AxesOfFamily(const String& family) {
  impl_->withCatalog();
  return AxesOf(impl_->facesOf(family));
}

std::vector<String> FontSession::LanguagesOfFamily(const String& family) {
  impl_->withCatalog();
  return LanguagesOf(impl_->facesOf(family));
}

std::vector<String> FontSession::LanguagesInstalled() {
  const Drawing& d = impl_->withCatalog();
  return d.catalog ? LanguagesWritten(*d.catalog) : std::vector<String>();
}

QFont FontSession::WithStyle(const QFont& picked, const String& style) {
  impl_->ensure();
  return InStyle(picked, style);
}

std::vector<FileInstall> FontSession::InstallFamily(const String& family) {
  const Drawing& d = impl_->withCatalog();
  return impl_->opened.Install(family, d.catalog.get());
}

FamilyCoverage FontSession::CoverageNow() {
  const Drawing& d = impl_->withCatalog();
  std::vector<FcPattern*> opened;
  for (const String& family : impl_->opened.Families())
    for (FcPattern* face : impl_->opened.FacesOf(family)) opened.push_back(face);
  return FamilyCoverage(d.catalog, opened);
}

std::vector<WatchedPath> FontSession::InstalledWatch() {
  // The configuration alone, read anew: no font is read, and nothing of the session is
  // touched, so any thread may ask.
  FcConfig* config = FcInitLoadConfig();
  if (!config) return {};
  std::vector<WatchedPath> watched = WatchedBy(config);
  FcConfigDestroy(config);
  return watched;
}

std::shared_ptr<FontCatalog> FontSession::LoadInstalledCatalog(std::vector<WatchedPath>& watched) {
  return FontCatalog::LoadDefault([&](FcConfig* config) { watched = WatchedBy(config); });
}

std::vector<WatchedPath> FontSession::ReadingWatch() {
  const Impl& s = *impl_;
  const bool read = !s.reading.valid() || s.reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return s.drawing && !s.restored && read ? s.watched : std::vector<WatchedPath>();
}

void FontSession::AdoptInstalled(std::shared_ptr<const FontCatalog> catalog) {
  if (!catalog) return;
  Impl& s = *impl_;
  Drawing& d = s.complete();
  const bool showingInstalled = d.catalog == s.installed;
  s.installed = std::move(catalog);
  if (showingInstalled) d.UseCatalog(s.installed);
  if (d.qtSet) d.listCharacters = NameCharacters(*s.installed);
  s.opened.Settle(*s.installed);
  qCDebug(logWatch, "adopted the installed fonts read again: %zu families", s.installed->Families().Size());
}

}  // namespace fonts
