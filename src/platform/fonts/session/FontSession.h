#pragma once
// The font session: the installed family list, the design font and the font a text box
// shows when a family is picked by name, for one process.
//
// Qt's own font database compares every fallback candidate with every installed family,
// so each new family costs time in proportion to the square of their number. Qt therefore
// reads a small fontconfig configuration (QtFontSet) with the full configuration's rules
// and the few faces it must draw with, those that fontconfig's own answers on the full
// configuration name (DesktopMatch), while the full list and every face come from
// fontconfig directly (FontCatalog), read on a worker while Qt starts.

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/fonts/FamilyCoverage.h"
#include "platform/fonts/FamilyStyles.h"
#include "platform/fonts/FontFiles.h"
#include "platform/fonts/FontTypes.h"
#include "platform/fonts/PackedTexts.h"
#include "platform/fonts/keptstart/WatchedPaths.h"

namespace fonts {

class FontCatalog;

// Whether a start may use what an earlier start found about the fonts (see KeptStart),
// and keep what it finds itself. The program does; tests leave the user's cache alone.
enum class KeptStartUse { Use, Ignore };

// One face of a family as a row's details name it.
struct FamilyFace {
  enum class Source { Installed, Opened };
  String file;
  int index = 0;  // in a collection
  String style;
  Source source = Source::Installed;
  int version = 0;  // fontconfig's `fontversion`: the head table's revision, 65536 for 1.0
};

class FontSession {
 public:
  // Made before QApplication exists, it starts reading the installed fonts on a worker,
  // so that Qt starts (display, plugins) while fontconfig loads; made after, it reads
  // them now and Qt keeps the full configuration it may have read already. The session
  // is the() until it ends; it ends after QApplication (Qt may draw until then): a worker
  // still waiting for the first paint is told to skip the fonts, and the session waits
  // for the reading and the writing of the kept file.
  explicit FontSession(KeptStartUse use = KeptStartUse::Ignore);
  // A session over fonts of the caller's own (tests): the list, the picks and the cover
  // answer from `catalog` for as long as it lives, then from the installed fonts again.
  // Qt's database is one per process, so it is made inside the session that lives and
  // shares its set and what it has drawn.
  explicit FontSession(std::shared_ptr<const FontCatalog> catalog);
  ~FontSession();
  FontSession(const FontSession&) = delete;
  FontSession& operator=(const FontSession&) = delete;

  // The session Qt's font database follows. Process-wide because Qt's database and
  // fontconfig's current configuration are: there is one at a time, and asking with
  // none alive is a programming error (the process ends with a message).
  static FontSession& the();

  // Once QApplication exists and before any widget is built: waits for the worker's small
  // configuration and hands it to Qt. A widget built before this makes Qt read the full
  // configuration itself, which is slow with many fonts.
  // Should the worker not answer within a bound (a scan that blocks inside fontconfig),
  // Qt is given the faces of the folders fontconfig reads from current caches instead, and
  // the window is built without the installed list (see ReadingTakesLong).
  void InstallForQt();

  // Whether this start stopped waiting for the installed fonts: the list is empty and the
  // drawing is a stand-in until they are read, and the tool says so.
  bool ReadingTakesLong() const;
  // What the reading waits on now where the system says (a FIFO, a folder), else "".
  String ReadingWaitsOn() const;
  // After a start that stopped waiting: `then` runs on the interface thread once the
  // fonts are read and Qt draws with fontconfig's answers on them. Never otherwise.
  void WhenRead(std::function<void()> then);

  // The installed families, each once with a clean name, in a stable order.
  PackedTexts InstalledFamilies();

  // `base` with the family a design names; a design name with no installed family of
  // that name (the Windows name "宋体") is drawn as fontconfig's rules resolve it or, where
  // they say nothing of it, with an installed face of the same kind, while the font still
  // reports the design name.
  QFont WithDesignFamily(const QFont& base, const String& family);

  // The font `current` becomes when its family is picked by name, its bytes as listed.
  // Size and the other attributes stay. Qt is given the family's faces under its own name
  // or, where Qt would misread that, a name of the set's own (see QtFontSet), with the
  // faces of fontconfig's fallback for every character drawn so far; a name that no
  // installed face carries is resolved by fontconfig's rules.
  QFont WithFamily(const QFont& current, const String& family);

  // Makes sure that what Qt must draw of `text` has a font that covers it. True when Qt
  // was given new faces: text laid out before should be laid out again.
  bool Cover(const QString& text);

  // Once the first window has been painted: a kept start reads the installed fonts now;
  // any other keeps what it found for the next start.
  void AfterFirstPaint();

  // Font files opened by name join the families a pick can show, installed or not, for
  // the rest of the run.
  FontFileResult OpenFontFile(const String& path);
  // The families of the opened files, each once, in the order they were opened.
  std::vector<String> OpenedFamilies();
  // The installed faces first, then the opened ones.
  std::vector<FamilyFace> FacesOfFamily(const String& family);
  // What a row's menu and tooltip tell of `family` as they open, never before: its
  // styles (named instances included), its variable fonts' axes and the languages it
  // writes (fontconfig's tags).
  std::vector<FamilyStyle> StylesOfFamily(const String& family);
  std::vector<VariationAxis> AxesOfFamily(const String& family);
  std::vector<String> LanguagesOfFamily(const String& family);
  // Every language some installed family writes, for a menu as it opens.
  std::vector<String> LanguagesInstalled();
  // `picked` (a font WithFamily gave) in the picked family's style `style`, as a plain Qt
  // program asking QFontDatabase::font for that style gets it; WithFamily gives the
  // regular face again.
  QFont WithStyle(const QFont& picked, const String& style);
  // Copies the opened files of `family` into the user's font folder, or none of them
  // (FontFiles::Install). The family counts as installed once the installed fonts are
  // read again (AdoptInstalled) and hold the copies.
  std::vector<FileInstall> InstallFamily(const String& family);

  // The families' faces as they are now, for a worker to ask which cover a text.
  FamilyCoverage CoverageNow();

  // The installed fonts read again while the program runs: the files and folders whose
  // change changes them (with their states now), a catalog read anew on any thread
  // (with the states taken before its fonts were read), and its adoption on the
  // interface thread, after which the list, the picks and the cover use it.
  static std::vector<WatchedPath> InstalledWatch();
  static std::shared_ptr<FontCatalog> LoadInstalledCatalog(std::vector<WatchedPath>& watched);
  // The states the installed fonts were read under, where the reading is done and took
  // them; empty otherwise.
  std::vector<WatchedPath> ReadingWatch();
  void AdoptInstalled(std::shared_ptr<const FontCatalog> catalog);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
  FontSession* outer_ = nullptr;  // the session a session over the caller's fonts is made in
};

}  // namespace fonts
