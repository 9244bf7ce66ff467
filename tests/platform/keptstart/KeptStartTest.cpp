// The kept start: which kept answers a start uses, when it drops them, what it keeps,
// and starts of their own (a probe process) over kept files that someone else made.

#include "platform/fonts/keptstart/KeptStart.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/FontFixture.h"
#include "support/FontsConf.h"

namespace {

using fonts::KeptAnswers;
using fonts::KeptStart;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// --- decisions, on files the test makes ------------------------------------------------

KeptAnswers answers() {
  KeptAnswers s;
  s.key = "key";
  s.rules = "<alias><family>sans-serif</family><prefer><family>Quill Zeta</family></prefer></alias>";
  s.songFamily = "AR PL UMing CN";
  s.refreshFile = "/fonts/zeta.ttf";
  s.faces = {"Quill Zeta:file=/fonts/zeta.ttf", "Quill Mu:file=/fonts/mu.ttf"};
  s.absent = {"宋体"};
  s.uncovered = {U'\U0010FFFD'};
  s.generic = {U'ก'};
  s.named = {"Quill Zeta"};
  s.homes = {{"/fonts", "/more-fonts"}, "0123abcd0000456789ef0001"};
  s.families = {"Quill Mu", "Quill Zeta"};
  return s;
}

TEST(KeptStartDecisions, ARestoredStartKeepsTheFileOnlyWhileEveryAnswerHolds) {
  struct Case {
    const char* what;
    std::function<void(KeptAnswers&)> change;  // to what the fonts say now
    KeptStart::Verdict verdict;
  };
  const Case cases[] = {
      {"nothing changed", [](KeptAnswers&) {}, KeptStart::Verdict::Held},
      {"the list differs", [](KeptAnswers& s) { s.families.Append("Quill New"); }, KeptStart::Verdict::Dropped},
      {"the rules differ",
       [](KeptAnswers& s) { s.rules += "<match><edit name=\"antialias\"><bool>false</bool></edit></match>"; },
       KeptStart::Verdict::Dropped},
      {"another Song face", [](KeptAnswers& s) { s.songFamily = "Noto Serif CJK SC"; }, KeptStart::Verdict::Dropped},
      {"a face given to Qt is gone", [](KeptAnswers& s) { s.faces.back().clear(); }, KeptStart::Verdict::Dropped},
      {"an absent family now installed", [](KeptAnswers& s) { s.absent.clear(); }, KeptStart::Verdict::Dropped},
      {"a character now covered", [](KeptAnswers& s) { s.uncovered.clear(); }, KeptStart::Verdict::Dropped},
      {"another file to refresh Qt with", [](KeptAnswers& s) { s.refreshFile = "/fonts/mu.ttf"; },
       KeptStart::Verdict::Dropped},
      {"a character's fallback no longer held", [](KeptAnswers& s) { s.generic.clear(); }, KeptStart::Verdict::Dropped},
      {"another family the rules name", [](KeptAnswers& s) { s.named.push_back("Quill Mu"); },
       KeptStart::Verdict::Dropped},
      {"a family's faces in another folder", [](KeptAnswers& s) { s.homes.entries.replace(20, 4, "0000"); },
       KeptStart::Verdict::Dropped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir cache;
    const std::string file = cache.path().toStdString() + "/quillory/fonts-0123456789abcdef";
    ASSERT_TRUE(fonts::WriteKeptFile(file, answers()));
    KeptStart keeper(file, "key");
    KeptAnswers handedOver;
    ASSERT_TRUE(keeper.Restore([&](const KeptAnswers& kept) {
      handedOver = kept;
      return true;
    }));
    EXPECT_EQ(keeper.CurrentPhase(), KeptStart::Phase::Restored);
    EXPECT_EQ(handedOver.families.Size(), 0u) << "the list comes after the answers";
    handedOver.families = answers().families;
    EXPECT_EQ(handedOver, answers());
    EXPECT_EQ(keeper.TakeList(), answers().families);
    EXPECT_EQ(keeper.TakeList().Size(), 0u) << "once";
    KeptAnswers now = answers();
    c.change(now);
    const fonts::PackedTexts families = std::move(now.families);
    now.families = {};
    EXPECT_EQ(keeper.Check(now, families), c.verdict);
    EXPECT_EQ(QFile::exists(QString::fromStdString(file)), c.verdict == KeptStart::Verdict::Held);
  }
}

TEST(KeptStartDecisions, AFileThatIsNotThisStartsIsNotRestored) {
  struct Case {
    const char* what;
    std::string key;  // the start's
    bool taken;       // what the font path says of the answers
    bool watchedChanged;
  };
  const Case cases[] = {
      {"another key", "other", true, false},
      {"a watched file changed", "key", true, true},
      {"answers the font path cannot use", "key", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir cache;
    const std::string file = cache.path().toStdString() + "/fonts-0123456789abcdef";
    const std::string watched = cache.path().toStdString() + "/watched";
    KeptAnswers kept = answers();
    kept.watched = {{watched, fonts::PathState(watched)}};
    ASSERT_TRUE(fonts::WriteKeptFile(file, kept));
    if (c.watchedChanged) writeAll(watched, "now here");
    KeptStart keeper(file, c.key);
    EXPECT_FALSE(keeper.Restore([&](const KeptAnswers&) { return c.taken; }));
    EXPECT_EQ(keeper.CurrentPhase(), KeptStart::Phase::Fresh);
    EXPECT_TRUE(keeper.Settle()) << "a start that read the fonts keeps its answers";
    EXPECT_FALSE(keeper.Settle()) << "once";
  }
}

// A start after a font folder changed: it uses the kept answers with the changed folder's
// names read again, and keeps its answers for the next once they hold; a start whose
// configuration changed reads everything.
TEST(KeptStartDecisions, AStartAfterAFontFolderChangedReusesTheRest) {
  enum class After { Holds, Dropped, NeededFontsEarly, RulesChanged };
  struct Case {
    const char* what;
    After after;
    bool reused;
    bool checkKeeps;   // KeepChecked writes the file
    bool settleKeeps;  // the first paint does
  };
  const Case cases[] = {
      {"its answers hold", After::Holds, true, true, false},
      {"its answers turn out stale", After::Dropped, true, false, false},
      {"it needed the fonts before its first paint", After::NeededFontsEarly, true, false, true},
      {"a configuration file changed too", After::RulesChanged, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir cache;
    const std::string top = cache.path().toStdString();
    const std::string file = top + "/quillory/fonts-0123456789abcdef";
    const std::string kept = top + "/kept", changed = top + "/changed", rules = top + "/fonts.conf";
    ASSERT_EQ(mkdir(kept.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(changed.c_str(), 0700), 0);
    writeAll(rules, "<fontconfig/>");
    KeptAnswers before = answers();
    before.faces = {"Quill Zeta:file=" + kept + "/zeta.ttf"};
    before.refreshFile = kept + "/zeta.ttf";
    before.watched = {{rules, fonts::PathState(rules), fonts::WatchedKind::Rules},
                      {kept, fonts::PathState(kept), fonts::WatchedKind::FontFolder},
                      {changed, "as it was", fonts::WatchedKind::FontFolder}};
    if (c.after == After::RulesChanged) before.watched.front().state = "as it was";
    before.homes = {{kept, changed}, ""};
    before.families = {"Quill Gone", "Quill Mu", "Quill Zeta"};  // from `changed`, both, `kept`
    before.origins = "0001;00000001;0000;";
    ASSERT_TRUE(fonts::WriteKeptFile(file, before));

    std::vector<std::string> read;
    KeptStart keeper(file, "key", [&](const std::vector<std::string>& folders) {
      read = folders;
      return fonts::FolderReading{{"Quill New", "Quill Mu"}, {}};
    });
    const bool restored = keeper.Restore([](const KeptAnswers&) { return true; });
    ASSERT_EQ(restored, c.reused);
    if (!c.reused) {
      EXPECT_TRUE(read.empty()) << "nothing read of the folders";
      EXPECT_EQ(keeper.CurrentPhase(), KeptStart::Phase::Fresh);
      EXPECT_EQ(keeper.Settle(), c.settleKeeps);
      continue;
    }
    EXPECT_EQ(read, std::vector<std::string>{changed});
    EXPECT_EQ(keeper.CurrentPhase(), KeptStart::Phase::Reused);
    const fonts::PackedTexts list{"Quill Mu", "Quill New", "Quill Zeta"};
    EXPECT_EQ(keeper.TakeList(), list);
    KeptAnswers now = keeper.Used();
    if (c.after == After::Dropped) now.songFamily = "Quill New";
    const KeptStart::Verdict verdict = keeper.Check(now, list);
    EXPECT_EQ(verdict, c.after == After::Dropped ? KeptStart::Verdict::Dropped : KeptStart::Verdict::Held);
    // As the session does: a need of the fonts waits for the reading, and its check.
    if (c.after == After::NeededFontsEarly) keeper.NeedFonts();
    EXPECT_EQ(keeper.Settle(), c.settleKeeps);
    const std::vector<fonts::WatchedPath> watchedNow = {
        {changed, fonts::PathState(changed), fonts::WatchedKind::FontFolder}};
    keeper.KeepChecked(watchedNow, [&](KeptAnswers& a) { a.families = list; });
    keeper.Wait();
    const std::optional<KeptAnswers> written = fonts::ReadKeptAnswers(file, "key");
    if (c.checkKeeps) {
      ASSERT_TRUE(written);
      EXPECT_EQ(written->watched, watchedNow);
      EXPECT_EQ(written->families, list);
      EXPECT_EQ(written->songFamily, before.songFamily);
    } else if (c.after == After::Dropped) {
      EXPECT_FALSE(written) << "dropped";
    } else {
      EXPECT_EQ(written, before) << "left for the start that needed the fonts to keep";
    }
  }
}

// What a start keeps at its first paint: its own answers when it read the fonts, or when
// kept ones lacked something and held; nothing when the kept ones had every answer, or
// turned out stale.
TEST(KeptStartDecisions, WhatTheFirstPaintKeeps) {
  struct Case {
    const char* what;
    bool neededFontsEarly;
    bool stale;
    bool keeps;
  };
  const Case cases[] = {
      {"every answer kept", false, false, false},
      {"an answer lacking", true, false, true},
      {"an answer lacking, the rest stale", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir cache;
    const std::string file = cache.path().toStdString() + "/fonts-0123456789abcdef";
    ASSERT_TRUE(fonts::WriteKeptFile(file, answers()));
    KeptStart keeper(file, "key");
    ASSERT_TRUE(keeper.Restore([](const KeptAnswers&) { return true; }));
    keeper.TakeList();
    if (c.neededFontsEarly) keeper.NeedFonts();
    KeptAnswers now = answers();
    if (c.stale) now.rules.clear();
    keeper.Check(now, answers().families);
    EXPECT_EQ(keeper.Settle(), c.keeps);
    keeper.NeedFonts();
    EXPECT_EQ(keeper.CurrentPhase(), KeptStart::Phase::Settled) << "a need after the first paint lacks nothing";
  }
  EXPECT_FALSE(KeptStart().Settle()) << "a start without a cache folder keeps nothing";
}

// What a process that can mount a small file system of its own found, as its exit status.
enum RoomForOne : int { Kept = 0, CannotMount, FirstNotWritten, NotKeptAfterTheChange, NotUsedNext };

// In a mount namespace of its own (a user namespace too where the process is not root), a
// cache folder with room for one kept file, and two starts after a font changed.
int startsInRoomForOne(const std::string& mountPoint) {
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return CannotMount;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=12k,mode=0700") != 0)
    return CannotMount;
  const std::string file = mountPoint + "/quillory/fonts-0123456789abcdef";
  const std::string font = mountPoint + "/font";
  KeptAnswers kept = answers();
  kept.families = {};
  for (int i = 0; i < 500; ++i) kept.families.Append("Quill " + std::to_string(10000 + i));  // two pages of three
  kept.watched = {{font, fonts::PathState(font), fonts::WatchedKind::FontFolder}};
  if (!fonts::WriteKeptFile(file, kept)) return FirstNotWritten;
  writeAll(font, "a font added");
  {
    KeptStart afterTheChange(file, "key");
    if (afterTheChange.Restore([](const KeptAnswers&) { return true; })) return NotKeptAfterTheChange;
    kept.watched = {{font, fonts::PathState(font), fonts::WatchedKind::FontFolder}};
    afterTheChange.Keep(kept);
    afterTheChange.Wait();
  }
  if (fonts::ReadKeptAnswers(file, "key") != kept) return NotKeptAfterTheChange;
  KeptStart next(file, "key");
  return next.Restore([](const KeptAnswers&) { return true; }) ? Kept : NotUsedNext;
}

// A cache folder with room for one kept file only (a nearly full disk, a quota): the start
// after the fonts changed replaces the stale file with its own, and the next start uses it.
TEST(KeptStartDecisions, AFolderWithRoomForOneFileKeepsOnceAndTheNextStartUsesIt) {
  QTemporaryDir dir;
  const pid_t child = fork();
  if (child == 0) _exit(startsInRoomForOne(dir.path().toStdString()));
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const char* said[] = {"kept, and used next", "", "the first file was not written",
                        "the start after the change kept nothing", "the start after that did not use it"};
  if (WEXITSTATUS(status) == CannotMount)
    GTEST_SKIP() << "no small file system: neither a mount namespace nor a user namespace may be made here";
  EXPECT_EQ(WEXITSTATUS(status), Kept) << said[std::min<int>(WEXITSTATUS(status), NotUsedNext)];
}

// Earlier starts' leftovers go: new files whose writer ended, and other surroundings'
// files beyond the three used last; a writer that still runs keeps its new file.
TEST(KeptStartDecisions, LeftoversRemoved) {
  QTemporaryDir cache;
  const std::string folder = cache.path().toStdString();
  const std::string own = folder + "/fonts-00000000000000aa";
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string endedWriter = own + ".new-" + std::to_string(ended);
  const std::string runningWriter = folder + "/fonts-00000000000000bb.new-" + std::to_string(getppid());
  const std::string notOurs = folder + "/notes.txt";
  std::vector<std::string> others;
  for (int i = 0; i < 5; ++i) {
    others.push_back(folder + "/fonts-00000000000000c" + std::to_string(i));
    writeAll(others.back(), "x");
    const struct timespec times[2] = {{1000 + i, 0}, {1000 + i, 0}};  // c4 used last
    ASSERT_EQ(utimensat(AT_FDCWD, others.back().c_str(), times, 0), 0);
  }
  for (const std::string& path : {endedWriter, runningWriter, notOurs}) writeAll(path, "x");

  KeptStart keeper(own, "key");
  KeptAnswers kept = answers();
  keeper.Keep(kept, nullptr);
  keeper.Wait();
  EXPECT_EQ(fonts::ReadKeptAnswers(own, "key"), kept);
  struct Expected {
    std::string path;
    bool stays;
  };
  const Expected expected[] = {{endedWriter, false}, {runningWriter, true}, {notOurs, true},   {others[0], false},
                               {others[1], false},   {others[2], true},     {others[3], true}, {others[4], true}};
  for (const Expected& e : expected) EXPECT_EQ(QFile::exists(QString::fromStdString(e.path)), e.stays) << e.path;
}

// --- whole starts, in a process of their own -------------------------------------------

// Starts of the probe in a cache folder and a fontconfig configuration of the test's own.
class ProbeStarts {
 public:
  // Whether a start logs why it used its kept file or not (see KeptStart).
  enum class Log { Quiet, KeptStart };
  explicit ProbeStarts(const std::string& fontconfigFile, Log log = Log::Quiet) {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("XDG_CACHE_HOME"), cache_.path());
    env_.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromStdString(fontconfigFile));
    if (log == Log::KeptStart)
      env_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quillory.fonts.keptstart.debug=true"));
  }

  struct Run {
    bool exited = false;  // by itself, with status 0, within the time given
    std::string output;
    int grey = -1;     // grey pixels of a line in the interface's font
    std::string text;  // the missing glyphs and grey pixels of the text given
  };
  // `text`: what the start covers before its first paint, and draws.
  Run start(const QString& text = {}) const { return start(text.isEmpty() ? QStringList() : QStringList{text}); }
  Run start(const QStringList& arguments) const {
    QProcess probe;
    probe.setProcessEnvironment(env_);
    probe.start(QStringLiteral(QUILLORY_KEPT_START_PROBE), arguments);
    // Not a timing: a start that waits on a FIFO never ends, and this tells it from one
    // that does, however slow the machine.
    const bool ended = probe.waitForFinished(120000);
    if (!ended) {
      probe.kill();
      probe.waitForFinished();
    }
    Run run;
    run.exited = ended && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    run.output = (probe.readAllStandardOutput() + probe.readAllStandardError()).toStdString();
    if (const auto at = run.output.find("families "); at != std::string::npos)
      std::sscanf(run.output.c_str() + at, "families %*u grey %d", &run.grey);
    if (const auto at = run.output.find("\ntext "); at != std::string::npos)
      run.text = run.output.substr(at + 1, run.output.find('\n', at + 1) - at - 1);
    return run;
  }

  std::string folder() const { return cache_.path().toStdString() + "/quillory"; }
  // The one kept file; "" when there is none or more.
  std::string keptFile() const {
    const QStringList files =
        QDir(QString::fromStdString(folder())).entryList({QStringLiteral("fonts-*")}, QDir::AllEntries | QDir::System);
    return files.size() == 1 ? folder() + "/" + files.front().toStdString() : std::string();
  }

 private:
  QTemporaryDir cache_;
  QProcessEnvironment env_;
};

// Whether `path` is a kept file as a start writes it: a regular file of the user's own
// that reads back whole, with rules that are rendering rules.
::testing::AssertionResult isKeptFile(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return ::testing::AssertionFailure() << "nothing at " << path;
  if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) return ::testing::AssertionFailure() << "not a file of ours";
  const std::optional<KeptAnswers> kept = fonts::Parse(readAll(path));
  if (!kept || kept->families.Size() == 0) return ::testing::AssertionFailure() << "no whole kept file";
  return ::testing::AssertionSuccess();
}

// Each kept file someone else made, in the kept file's place: the start is not held up,
// uses none of it, and leaves a kept file of its own in its place.
TEST(KeptStartFiles, HostileFilesGiveAPromptStartAndAreReplaced) {
  struct Case {
    const char* what;
    std::function<void(const std::string& file, const std::string& elsewhere)> make;
  };
  auto rewritten = [](std::function<void(KeptAnswers&)> change) {
    return [change](const std::string& file, const std::string&) {
      std::optional<KeptAnswers> kept = fonts::Parse(readAll(file));
      ASSERT_TRUE(kept);
      change(*kept);
      writeAll(file, fonts::Serialize(*kept));
    };
  };
  const Case cases[] = {
      {"a FIFO",
       [](const std::string& file, const std::string&) {
         unlink(file.c_str());
         ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
       }},
      {"a folder",
       [](const std::string& file, const std::string&) {
         unlink(file.c_str());
         ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
       }},
      {"a file too large to be one",
       [](const std::string& file, const std::string&) {
         ASSERT_EQ(truncate(file.c_str(), fonts::kLargestKeptFile + 1), 0);
       }},
      {"a link to a large sparse file",
       [](const std::string& file, const std::string& elsewhere) {
         const std::string target = elsewhere + "/sparse";
         rename(file.c_str(), target.c_str());  // a whole kept file, and more
         ASSERT_EQ(truncate(target.c_str(), 200L << 20), 0);
         ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
       }},
      {"a link to a kept file",
       [](const std::string& file, const std::string& elsewhere) {
         const std::string target = elsewhere + "/kept";
         rename(file.c_str(), target.c_str());
         ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
       }},
      {"another user's file",
       [](const std::string& file, const std::string&) { ASSERT_EQ(chown(file.c_str(), 4242, 4242), 0); }},
      {"broken rules", rewritten([](KeptAnswers& s) { s.rules += "<match><edit name=\"antialias\">"; })},
      {"rules with a folder", rewritten([](KeptAnswers& s) { s.rules += "<dir>/usr</dir>"; })},
      {"rules with an include", rewritten([](KeptAnswers& s) { s.rules += "<include>/etc/fonts</include>"; })},
  };
  const std::string config = FontFixture::Get().ConfigFile();
  ASSERT_FALSE(config.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (geteuid() != 0 && std::string_view(c.what) == "another user's file") continue;  // only root gives files away
    const ProbeStarts starts(config);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(starts.start().exited);
    const std::string file = starts.keptFile();
    ASSERT_TRUE(isKeptFile(file));
    c.make(file, elsewhere.path().toStdString());
    const ProbeStarts::Run run = starts.start();
    EXPECT_TRUE(run.exited) << run.output;
    EXPECT_TRUE(isKeptFile(file));
    EXPECT_EQ(starts.keptFile(), file) << "nothing left beside it";
  }
}

// A configuration file that appears where an optional include points, in a folder no
// configuration file is in (nothing a start watches): by the next start but one, the
// preview shows its rule.
TEST(KeptStartFiles, AConfigurationFileBehindAnOptionalIncludeShowsAtTheNextButOneStart) {
  // The configuration in a folder of its own, the fonts and fontconfig's caches in others:
  // a start's folders stay as they were once fontconfig has made its caches.
  QTemporaryDir dir;
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("conf")) && root.mkpath(QStringLiteral("fonts")) &&
              root.mkpath(QStringLiteral("late")));
  const QString fixtureFonts = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).path();
  ASSERT_TRUE(
      QFile::copy(fixtureFonts + QStringLiteral("/zeta-regular.ttf"), root.filePath(QStringLiteral("fonts/zeta.ttf"))));
  const QString late = root.filePath(QStringLiteral("late/local.conf"));
  const QString conf =
      WriteFontsConf(root.filePath(QStringLiteral("conf/fonts.conf")), {root.filePath(QStringLiteral("fonts"))},
                     root.filePath(QStringLiteral("fc-cache")),
                     QStringLiteral("<include ignore_missing=\"yes\">%1</include>").arg(late));
  ASSERT_FALSE(conf.isEmpty());
  const ProbeStarts starts(conf.toStdString());
  ASSERT_TRUE(starts.start().exited) << "fontconfig's caches made";

  const ProbeStarts::Run first = starts.start();
  ASSERT_TRUE(first.exited) << first.output;
  EXPECT_GT(first.grey, 0) << "antialiased";
  const std::string kept = starts.keptFile();
  ASSERT_TRUE(isKeptFile(kept));
  const std::string written = readAll(kept);
  struct stat before {};
  ASSERT_EQ(stat(kept.c_str(), &before), 0);

  const ProbeStarts::Run again = starts.start();
  ASSERT_TRUE(again.exited) << again.output;
  EXPECT_EQ(again.grey, first.grey);
  struct stat after {};
  ASSERT_EQ(stat(kept.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a start on kept answers that hold writes nothing";
  EXPECT_EQ(readAll(kept), written);

  ASSERT_FALSE(WriteFontsConf(late, {}, {},
                              QStringLiteral("<match target=\"pattern\"><edit name=\"antialias\" mode=\"assign\">"
                                             "<bool>false</bool></edit></match>"))
                   .isEmpty());
  // The next start may show the new rule already (the small set reads the rules of the
  // configuration files as they are); one that shows the old drops what it kept.
  const ProbeStarts::Run stale = starts.start();
  ASSERT_TRUE(stale.exited) << stale.output;
  if (stale.grey != 0) {
    EXPECT_EQ(starts.keptFile(), "") << "dropped once the fonts were read";
  }

  const ProbeStarts::Run next = starts.start();
  ASSERT_TRUE(next.exited) << next.output;
  EXPECT_EQ(next.grey, 0) << "the new rule: no antialiasing";
  EXPECT_TRUE(isKeptFile(starts.keptFile()));
}

// A font added to a folder of its own and taken out again, as a user installs and removes
// one: each start after the change reads that folder alone, lists what a reading of every
// font lists, and keeps its answers, so the start after it is a kept start.
TEST(KeptStartFiles, AStartAfterAFontChangedReadsItsFolderAloneAndKeepsForTheNext) {
  QTemporaryDir dir;
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("conf")) && root.mkpath(QStringLiteral("fonts/a")) &&
              root.mkpath(QStringLiteral("fonts/b")) && root.mkpath(QStringLiteral("changes")));
  const QString fixtureFonts = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).path();
  for (const char* file : {"a/zeta-regular.ttf", "a/zeta-bold.ttf", "b/thai.ttf"})
    ASSERT_TRUE(QFile::copy(fixtureFonts + "/" + QFileInfo(QString::fromUtf8(file)).fileName(),
                            root.filePath(QStringLiteral("fonts/") + file)));
  // The changes last: a face added there comes after every other in fontconfig's order.
  const QString conf =
      WriteFontsConf(root.filePath(QStringLiteral("conf/fonts.conf")),
                     {root.filePath(QStringLiteral("fonts")), root.filePath(QStringLiteral("changes"))},
                     root.filePath(QStringLiteral("fc-cache")));
  ASSERT_FALSE(conf.isEmpty());
  const QString spare = root.filePath(QStringLiteral("changes/alpha.ttf"));
  const ProbeStarts starts(conf.toStdString(), ProbeStarts::Log::KeptStart);
  ASSERT_TRUE(starts.start().exited) << "fontconfig's caches made";
  auto listed = [](const ProbeStarts::Run& run) {
    std::size_t count = 0;
    const std::string lines = "\n" + run.output;  // what the probe prints starts a line
    const auto at = lines.find("\nfamilies ");
    return at != std::string::npos && std::sscanf(lines.c_str() + at, "\nfamilies %zu", &count) == 1 ? count : 0;
  };
  const ProbeStarts::Run kept = starts.start();
  ASSERT_TRUE(kept.exited) << kept.output;
  ASSERT_NE(kept.output.find("used: current"), std::string::npos) << kept.output;
  const std::size_t families = listed(kept);
  ASSERT_GT(families, 0u);

  struct Step {
    const char* what;
    std::function<bool()> change;
    std::size_t families;
  };
  const Step steps[] = {
      {"a font added", [&] { return QFile::copy(fixtureFonts + QStringLiteral("/alpha.ttf"), spare); }, families + 1},
      {"the font removed", [&] { return QFile::remove(spare); }, families},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(step.change());
    const ProbeStarts::Run changed = starts.start();
    ASSERT_TRUE(changed.exited) << changed.output;
    EXPECT_NE(changed.output.find("used but for 1 changed font folders (" +
                                  root.filePath(QStringLiteral("changes")).toStdString()),
              std::string::npos)
        << changed.output;
    EXPECT_EQ(listed(changed), step.families) << changed.output;
    EXPECT_NE(changed.output.find(" held: "), std::string::npos) << changed.output;
    const ProbeStarts::Run next = starts.start();
    ASSERT_TRUE(next.exited) << next.output;
    EXPECT_NE(next.output.find("used: current"), std::string::npos) << "a kept start: " << next.output;
    EXPECT_EQ(listed(next), step.families);
  }
}

// The files of the faces a kept file gives Qt.
std::vector<std::string> keptFaceFiles(const std::string& kept) {
  std::vector<std::string> files;
  const std::optional<KeptAnswers> answers = fonts::Parse(readAll(kept));
  for (const std::string& text : answers ? answers->faces : std::vector<std::string>()) {
    FcPattern* face = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    FcChar8* file = nullptr;
    if (face && FcPatternGetString(face, FC_FILE, 0, &file) == FcResultMatch)
      files.emplace_back(reinterpret_cast<const char*>(file));
    if (face) FcPatternDestroy(face);
  }
  return files;
}

// A user's font that covers the text of a start (fonts that may be written over in place
// are drawn from copies): the kept file names its own file, and the next start restores
// it, draws the text as the first did, holds the kept file and maps none of those files.
TEST(KeptStartFiles, AUsersFaceIsKeptByItsOwnFile) {
  // The fonts, the configuration and fontconfig's caches in folders of their own.
  QTemporaryDir dir;
  const QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("conf")) && root.mkpath(QStringLiteral("fonts")));
  const QString fixtureFonts = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).path();
  for (const char* file : {"zeta-regular.ttf", "thai.ttf"})
    ASSERT_TRUE(QFile::copy(fixtureFonts + "/" + file, root.filePath(QStringLiteral("fonts/") + file)));
  const QString conf =
      WriteFontsConf(root.filePath(QStringLiteral("conf/fonts.conf")), {root.filePath(QStringLiteral("fonts"))},
                     root.filePath(QStringLiteral("fc-cache")));
  ASSERT_FALSE(conf.isEmpty());
  const std::string folder = root.filePath(QStringLiteral("fonts/")).toStdString();
  const QString thai = QString::fromUtf8("กขคง");
  const ProbeStarts starts(conf.toStdString());
  ASSERT_TRUE(starts.start().exited) << "fontconfig's caches made";
  const ProbeStarts::Run first = starts.start(thai);
  ASSERT_TRUE(first.exited) << first.output;
  EXPECT_EQ(first.text.substr(0, 15), "text missing 0 ") << first.output;
  const std::string kept = starts.keptFile();
  ASSERT_TRUE(isKeptFile(kept));
  const std::vector<std::string> files = keptFaceFiles(kept);
  EXPECT_NE(std::find(files.begin(), files.end(), folder + "thai.ttf"), files.end()) << "the face for the text";
  for (const std::string& file : files) EXPECT_EQ(file.rfind(folder, 0), 0u) << file << ": not a copy's";
  const std::string written = readAll(kept);
  struct stat before {};
  ASSERT_EQ(stat(kept.c_str(), &before), 0);

  const ProbeStarts::Run again = starts.start(thai);
  ASSERT_TRUE(again.exited) << again.output;
  EXPECT_EQ(again.text, first.text);
  struct stat after {};
  ASSERT_EQ(stat(kept.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "restored, and held once compared with the installed fonts";
  EXPECT_EQ(readAll(kept), written);
  for (const ProbeStarts::Run* run : {&first, &again})
    EXPECT_EQ(run->output.find("mapped " + folder), std::string::npos) << run->output;
}

// A family picked the moment a kept start's window appears, before that start has read
// the installed fonts: where the kept file holds its fallbacks, it is read from its own
// folder's cache alone; either way it draws as a start that read every font draws it (its
// own faces, the same fallback for what they lack), and the kept file holds.
TEST(KeptStartFiles, APickAtOnceDrawsAsAfterTheFontsAreRead) {
  // Debian's, mapped as they are and so named as themselves (see QtFontSet).
  const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
  ASSERT_TRUE(QFile::exists(QString::fromStdString(dejavu + "/DejaVuSans.ttf"))) << "fonts-dejavu-core";
  // The fontconfig caches mapped when the pick is drawn: its family's folder's, or all three.
  enum class Read { ItsFolder, Everything };
  struct Case {
    const char* what;
    const char* family;
    const char* rules;
    Read read;
  };
  const Case cases[] = {
      {"no rule names it: its folder's cache alone", "DejaVu Sans", "", Read::ItsFolder},
      {"an alias names it: its folder's alone, its fallbacks held", "DejaVu Sans",
       "<alias><family>DejaVu Sans</family><prefer><family>Quill Thai</family></prefer></alias>", Read::ItsFolder},
      {"a rule names it by part of its name: every folder's", "DejaVu Sans",
       "<match><test name=\"family\" compare=\"contains\"><string>DejaVu S</string></test>"
       "<edit name=\"family\" mode=\"append\"><string>Quill Thai</string></edit></match>",
       Read::Everything},
      {"its folder's cache holds a face the configuration leaves out: every folder's", "DejaVu Sans",
       "<selectfont><rejectfont><glob>*/DejaVuSans-Bold.ttf</glob></rejectfont></selectfont>", Read::Everything},
      {"the user's own family, drawn from copies: its folder's alone", FontFixture::kZeta,
       "<alias><family>Quill Zeta</family><prefer><family>Quill Thai</family></prefer></alias>", Read::ItsFolder},
  };
  const QString fixtureFonts = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("conf")) && root.mkpath(QStringLiteral("zeta")) &&
                root.mkpath(QStringLiteral("thai")));
    for (const char* file : {"zeta-regular.ttf", "zeta-bold.ttf"})
      ASSERT_TRUE(QFile::copy(fixtureFonts + "/" + file, root.filePath(QStringLiteral("zeta/") + file)));
    ASSERT_TRUE(
        QFile::copy(fixtureFonts + QStringLiteral("/thai.ttf"), root.filePath(QStringLiteral("thai/thai.ttf"))));
    const QString conf = WriteFontsConf(
        root.filePath(QStringLiteral("conf/fonts.conf")),
        {QString::fromStdString(dejavu), root.filePath(QStringLiteral("zeta")), root.filePath(QStringLiteral("thai"))},
        root.filePath(QStringLiteral("fc-cache")), QString::fromUtf8(c.rules));
    ASSERT_FALSE(conf.isEmpty());
    const ProbeStarts starts(conf.toStdString());
    ASSERT_TRUE(starts.start().exited) << "fontconfig's caches made";
    QDir(QString::fromStdString(starts.folder())).removeRecursively();
    const QStringList pickAtOnce = {QStringLiteral("--pick-at-once"), QString::fromUtf8(c.family),
                                    QString::fromUtf8("Abcกขz")};
    auto picked = [](const ProbeStarts::Run& run, std::size_t& caches) {
      char runs[256] = "";
      const auto at = run.output.find("caches ");
      if (at == std::string::npos ||
          std::sscanf(run.output.c_str() + at, "caches %zu runs %255[^\n]", &caches, runs) != 2)
        return std::string();
      // The name Qt knows a pick by may be one of the set's own (see QtFontSet).
      std::string drawn = runs;
      const std::string own = "quillory-pick-";
      if (const auto name = drawn.find(own); name != std::string::npos)
        drawn.replace(name, drawn.find_first_not_of("0123456789", name + own.size()) - name, "(pick)");
      return drawn;
    };

    const ProbeStarts::Run first = starts.start(pickAtOnce);
    ASSERT_TRUE(first.exited) << first.output;
    std::size_t caches = 0;
    const std::string drawn = picked(first, caches);
    EXPECT_NE(drawn.find("Quill Thaix2|"), std::string::npos) << first.output;
    EXPECT_EQ(caches, 3u) << "the fonts were read before the pick";
    const std::string kept = starts.keptFile();
    ASSERT_TRUE(isKeptFile(kept));
    const std::string written = readAll(kept);

    const ProbeStarts::Run again = starts.start(pickAtOnce);
    ASSERT_TRUE(again.exited) << again.output;
    EXPECT_EQ(picked(again, caches), drawn) << again.output;
    EXPECT_EQ(caches, c.read == Read::ItsFolder ? 1u : 3u);
    EXPECT_EQ(readAll(kept), written) << "held once compared with the installed fonts";
  }
}

}  // namespace
