// Font files opened by name: what opens and what is refused with its reason, the faces
// they bring, and installing one into the user's font folder without writing over
// anything of the user's.

#include "platform/fonts/FontFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "FontFixture.h"
#include "FontVersions.h"
#include "platform/fonts/FamilyCoverage.h"
#include "platform/fonts/FontCatalog.h"

namespace {

using fonts::FontFiles;

// A fixture font file by its name.
std::string fixtureFile(const char* name) {
  // Resolves the name against the folder that holds the fixture's fontconfig file, which is the
  // folder the fixture's fonts are written to. Calling Get() here makes the fixture on first use,
  // so any test that names a fixture file gets the fixture built.
  return QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile()))
      .dir()
      .filePath(QString::fromLatin1(name))
      .toStdString();
}

// Writes the bytes to a new file in dir and returns its path. A failed open fails the test but the
// path is still returned, so the case goes on to check whatever the code under test makes of that
// path.
std::string write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path.toStdString();
}

// A missing or unreadable file reads as empty bytes. The install tests rely on this to mean
// "nothing was there".
QByteArray bytesOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same font as WOFF, made by fontTools (WOFF2 would need Python's brotli).
std::string woffOf(const QTemporaryDir& dir, const std::string& ttf) {
  // The output name is fixed, so a second call with the same dir writes over the first WOFF.
  const QString out = dir.filePath(QStringLiteral("font.woff"));
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
                               "f.flavor = 'woff'; f.save(sys.argv[2])"),
                QString::fromStdString(ttf), out});
  // Waits up to 60 seconds. A timeout or a non-zero exit fails the test and shows Python's error
  // output, and the path is returned either way.
  EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  return out.toStdString();
}

// Each case opens one path and checks the families it brings, the problem text, and that Holds is
// true exactly when the problem is empty. The failing cases show that content, not the extension,
// decides: an empty file, a few bytes with no tables, and the first 64 bytes of a real font all
// give "not a font file".
TEST(FontFiles, OpensFontsAndSaysWhyOthersDoNot) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath(QStringLiteral("fifo")).toStdString();
  // The FIFO never gets a writer. Its case expects Open to refuse it as not a regular file, and
  // reading from it would wait for ever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::vector<std::string> families;
    std::string problem;
  };
  const Case cases[] = {
      {"a font", fixtureFile("zeta-bold.ttf"), {FontFixture::kZeta}, ""},
      {"a font named in two languages", fixtureFile("mu.ttf"), {FontFixture::kMu}, ""},
      {"WOFF", woffOf(dir, fixtureFile("alpha.ttf")), {FontFixture::kAlpha}, ""},
      {"missing", dir.filePath(QStringLiteral("nothing.ttf")).toStdString(), {}, "no such file"},
      {"a folder", dir.path().toStdString(), {}, "is a folder, not a font file"},
      {"a FIFO, never read", fifo, {}, "not a regular file"},
      {"empty", write(dir, "empty.ttf", {}), {}, "not a font file"},
      {"text", write(dir, "text.otf", "\0\1\0\0 no tables here"), {}, "not a font file"},
      {"a cut font", write(dir, "cut.ttf", bytesOf(fixtureFile("zeta-regular.ttf")).left(64)), {}, "not a font file"},
  };
  // One FontFiles serves every case, so the closing Families check sees what each successful open
  // added and shows that failed opens add nothing.
  FontFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fonts::FontFileResult result = files.Open(c.path);
    EXPECT_EQ(result.families, c.families);
    EXPECT_EQ(result.problem, c.problem);
    // A file Open refuses must not be kept, and every file it accepts must be.
    EXPECT_EQ(files.Holds(c.path), c.problem.empty());
  }
  // Families are expected in the order their files were opened: Zeta, Mu, then alpha. This is not
  // the case-insensitive order in which "quill alpha" comes first.
  EXPECT_EQ(files.Families(), (std::vector<std::string>{FontFixture::kZeta, FontFixture::kMu, FontFixture::kAlpha}));
}

TEST(FontFiles, FacesFollowTheFilesOpenedAndForgotten) {
  FontFiles files;
  const std::string regular = fixtureFile("zeta-regular.ttf"), bold = fixtureFile("zeta-bold.ttf");
  for (const std::string& path : {regular, bold, regular}) files.Open(path);  // again: read once
  // The regular and bold files give two faces of one family, and opening the regular file a second
  // time adds no third.
  EXPECT_EQ(files.FacesOf(FontFixture::kZeta).size(), 2u);
  EXPECT_EQ(files.FacesOf(FontFixture::kMu).size(), 0u);
  // Forgetting a file drops only its own faces. Once its last file is forgotten, the family leaves
  // Families.
  files.Forget(regular);
  EXPECT_EQ(files.FacesOf(FontFixture::kZeta).size(), 1u);
  EXPECT_FALSE(files.Holds(regular));
  files.Forget(bold);
  EXPECT_TRUE(files.Families().empty());
}

// Each case prepares the fonts folder under a fresh XDG_DATA_HOME and then installs alpha.ttf. A
// file with identical bytes is reused under its own name. A different file with the same name
// makes the installer pick alpha-2.ttf and leave the user's file as it was.
TEST(FontFiles, InstallingNeverWritesOverTheUsersFiles) {
  const std::string font = fixtureFile("alpha.ttf");
  const QByteArray bytes = bytesOf(font);
  struct Case {
    const char* what;
    std::function<void(const QString& folder)> before;  // what the user's folder holds
    const char* installedAs;
  };
  const Case cases[] = {
      {"no folder yet", [](const QString&) {}, "alpha.ttf"},

      {"the same file there",
       [&](const QString& f) { QDir().mkpath(f), QFile::copy(QString::fromStdString(font), f + "/alpha.ttf"); },
       "alpha.ttf"},
      {"another file of that name",
       [](const QString& f) {
         QDir().mkpath(f);
         QFile other(f + "/alpha.ttf");
         other.open(QIODevice::WriteOnly);
         other.write("the user's own");
       },
       "alpha-2.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir data;
    const QString folder = data.filePath(QStringLiteral("fonts"));
    c.before(folder);
    // Records the bytes the user's file held before the install (empty when there was none), so
    // they can be compared afterwards.
    const QByteArray there = bytesOf((folder + "/alpha.ttf").toStdString());
    // The variable is set only around the call and unset right after. The installed path is
    // expected under $XDG_DATA_HOME/fonts.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    std::string problem;
    const std::string installed = fonts::InstallFontFile(font, problem);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(installed, (folder + "/" + c.installedAs).toStdString());
    EXPECT_EQ(bytesOf(installed), bytes);
    // Checked only when the user had a file there. In "no folder yet" and "the same file there",
    // alpha.ttf is the installed file itself.
    if (!there.isEmpty()) {
      EXPECT_EQ(bytesOf((folder + "/alpha.ttf").toStdString()), there);  // untouched
    }
  }
  std::string problem;
  // A missing source gives an empty path and the same "no such file" text that Open gives.
  EXPECT_EQ(fonts::InstallFontFile("/nonexistent/font.ttf", problem), "");
  EXPECT_EQ(problem, "no such file");
}

// The files the user's font folder holds (none when it was never made).
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden); }

// `bytes` random bytes.
QByteArray noise(qsizetype bytes) {
  // Uninitialised storage is filled one byte at a time with values from 0 to 255, so every byte is
  // set before the array is returned.
  QByteArray out(bytes, Qt::Uninitialized);
  for (char& c : out) c = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return out;
}

// Installing copies the font that was opened or nothing: whatever took the file's place
// since (in place, with its time set back, by rename, or no regular file at all) is
// noticed, and the user's folder is left as it was. None of it waits on a FIFO.
TEST(FontFiles, InstallCopiesTheFontThatWasOpenedOrNothing) {
  using Outcome = fonts::FileInstall::Outcome;
  const QByteArray alpha = bytesOf(fixtureFile("alpha.ttf"));
  // Opening WriteOnly truncates and rewrites the same inode, so neither the path nor the inode
  // changes.
  auto overwrite = [](const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));  // in place: the same inode
    file.write(bytes);
  };
  // Random bytes in place, with the file's times set back to what they were.
  auto overwriteKeepingTime = [&](const std::string& f) {
    // Records the times before the overwrite and sets access and modification time back
    // afterwards. The noise is the same size as the font, so size and time together cannot reveal
    // the change, only the bytes can.
    struct stat st {};
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    overwrite(f, noise(alpha.size()));
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& opened)> meanwhile;
    Outcome outcome;
    bool alreadyThere = false;  // the user's folder holds the file's bytes of now under its name
  };
  // Apart from "as opened", every case changes the file between Open and Install, and each one
  // expects ChangedSinceOpened.
  const Case cases[] = {
      {"as opened", [](const std::string&) {}, Outcome::Copied},
      {"written over with random bytes", [&](const std::string& f) { overwrite(f, noise(alpha.size())); },
       Outcome::ChangedSinceOpened},
      {"written over with its time set back", overwriteKeepingTime, Outcome::ChangedSinceOpened},
      {"written over with its time set back, and those bytes in the user's folder already", overwriteKeepingTime,
       Outcome::ChangedSinceOpened, true},
      {"replaced by another font",
       [](const std::string& f) {
         // Copies another font beside the opened one and renames it over the path, so the same
         // name now refers to a different inode.
         const QString other = QString::fromStdString(f) + QStringLiteral(".new");
         ASSERT_TRUE(QFile::copy(QString::fromStdString(fixtureFile("zeta-bold.ttf")), other));
         ASSERT_EQ(std::rename(other.toUtf8().constData(), f.c_str()), 0);
       },
       Outcome::ChangedSinceOpened},
      {"cut short", [](const std::string& f) { ASSERT_EQ(truncate(f.c_str(), 100), 0); }, Outcome::ChangedSinceOpened},
      {"removed", [](const std::string& f) { ASSERT_EQ(unlink(f.c_str()), 0); }, Outcome::ChangedSinceOpened},
      {"a FIFO in its place",
       [](const std::string& f) {
         // A FIFO takes the file's place. Install must notice this without blocking on reading it.
         ASSERT_EQ(unlink(f.c_str()), 0);
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       },
       Outcome::ChangedSinceOpened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets fresh source and data folders, so no copy or file from one case is seen by
    // the next.
    QTemporaryDir dir, data;
    const std::string opened = write(dir, "alpha.ttf", alpha);
    FontFiles files;
    // Open must succeed before the change, because Install compares against what was read at that
    // point.
    ASSERT_EQ(files.Open(opened).problem, "");
    c.meanwhile(opened);
    const QString folder = data.filePath(QStringLiteral("fonts"));
    // For alreadyThere, the user's folder is given the file's current bytes (the noise) under the
    // same name. Install must still refuse, and the user's file must stay the only one, unchanged.
    const QByteArray there = c.alreadyThere ? bytesOf(opened) : QByteArray();
    if (c.alreadyThere) {
      QDir().mkpath(folder);
      QFile file(folder + QStringLiteral("/alpha.ttf"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(there);
    }
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // No catalog is passed, so only the file's state since Open and the user's folder decide the
    // outcome. One outcome is expected, naming the opened file.
    const std::vector<fonts::FileInstall> outcomes = files.Install(FontFixture::kAlpha, nullptr);
    qunsetenv("XDG_DATA_HOME");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.front().outcome, c.outcome) << outcomes.front().problem;
    EXPECT_EQ(outcomes.front().file, opened);
    if (c.alreadyThere) {
      EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("alpha.ttf")});
      EXPECT_EQ(bytesOf((folder + QStringLiteral("/alpha.ttf")).toStdString()), there) << "the user's file stays";
    } else if (c.outcome == Outcome::Copied) {
      EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("alpha.ttf")});
      EXPECT_EQ(bytesOf(outcomes.front().installed), alpha);
    } else {
      EXPECT_EQ(filesIn(folder), QStringList()) << "nothing copied";
      EXPECT_EQ(outcomes.front().installed, "");
    }
  }
}

// A family of several files is copied whole or not at all: one file changed stops the
// others before any is copied.
TEST(FontFiles, OneChangedFileOfAFamilyStopsTheWholeInstall) {
  // Both zeta files are copied into dir, so truncating one leaves the fixture intact. The bold
  // file is cut to 10 bytes after both are opened.
  QTemporaryDir dir, data;
  const std::string regular = write(dir, "zeta-regular.ttf", bytesOf(fixtureFile("zeta-regular.ttf")));
  const std::string bold = write(dir, "zeta-bold.ttf", bytesOf(fixtureFile("zeta-bold.ttf")));
  FontFiles files;
  files.Open(regular);
  files.Open(bold);
  ASSERT_EQ(truncate(bold.c_str(), 10), 0);
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  const std::vector<fonts::FileInstall> outcomes = files.Install(FontFixture::kZeta, nullptr);
  qunsetenv("XDG_DATA_HOME");
  // Only the changed bold file gets an outcome. The unchanged regular file gets none, and nothing
  // reaches the folder, so every file is checked before any is copied.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes.front().file, bold);
  EXPECT_EQ(outcomes.front().outcome, fonts::FileInstall::Outcome::ChangedSinceOpened);
  EXPECT_EQ(filesIn(data.filePath(QStringLiteral("fonts"))), QStringList());
}

// An opened file whose very bytes are installed already is not copied again; another
// version of an installed family is, beside the installed one.
TEST(FontFiles, InstallCopiesNothingWhereTheSameBytesAreInstalled) {
  using Outcome = fonts::FileInstall::Outcome;
  // The fixture catalog stands in for the installed fonts, so the fixture's zeta-regular.ttf
  // counts as installed.
  const std::shared_ptr<fonts::FontCatalog> installed = FontFixture::Get().Catalog();
  const std::string regular = fixtureFile("zeta-regular.ttf");
  QTemporaryDir dir;
  struct Case {
    const char* what;
    std::string opened;
    Outcome outcome;
    std::string installedAs;  // "" where a copy is made in the user's folder
  };
  // The first two cases have the installed bytes, at the same path or at another, and expect
  // AlreadyInstalled with the catalog's own file as installed. The third is the file WithVersion
  // writes and expects a copy under its own name, zeta-3.ttf.
  const Case cases[] = {
      {"the installed file itself", regular, Outcome::AlreadyInstalled, regular},
      {"a copy of the installed file", write(dir, "zeta.ttf", bytesOf(regular)), Outcome::AlreadyInstalled, regular},
      {"another version", WithVersion(dir.path(), "zeta-3.ttf", regular, "3.000"), Outcome::Copied, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir data;
    FontFiles files;
    ASSERT_EQ(files.Open(c.opened).problem, "");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const std::vector<fonts::FileInstall> outcomes = files.Install(FontFixture::kZeta, installed.get());
    qunsetenv("XDG_DATA_HOME");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes.front().outcome, c.outcome) << outcomes.front().problem;
    const QStringList copied = filesIn(data.filePath(QStringLiteral("fonts")));
    // AlreadyInstalled reports the catalog's file as installed and copies nothing into the user's
    // folder.
    if (c.outcome == Outcome::AlreadyInstalled) {
      EXPECT_EQ(outcomes.front().installed, c.installedAs);
      EXPECT_EQ(copied, QStringList()) << "nothing copied";
    } else {
      EXPECT_EQ(copied, QStringList{QStringLiteral("zeta-3.ttf")});
      EXPECT_EQ(bytesOf(outcomes.front().installed), bytesOf(c.opened));
    }
  }
}

// The families' own faces, installed or opened, and nothing else: no fallback.
TEST(FamilyCoverage, KeepsTheFamiliesWhoseOwnFacesHaveEveryCharacter) {
  // Covering returns one 0-or-1 entry per family, in this order. "Not Installed" has no faces at
  // all.
  const std::vector<std::string> families = {FontFixture::kZeta, FontFixture::kAlpha, FontFixture::kThai,
                                             FontFixture::kAstral, "Not Installed"};
  struct Case {
    const char* what;
    std::u32string characters;
    std::vector<char> covering;
  };
  // Empty text is covered by every family, even one with no faces. "aZ9 " is covered by the four
  // fixture families, since each face has latin(). Thai with Latin is covered only by Quill Thai,
  // the character beyond U+FFFF only by Quill Astral, and U+2603 by none.
  const Case cases[] = {
      {"nothing to cover", U"", {1, 1, 1, 1, 1}},  {"Latin", U"aZ9 ", {1, 1, 1, 1, 0}},
      {"Thai with Latin", U"aก", {0, 0, 1, 0, 0}}, {"beyond U+FFFF", U"\U00020001", {0, 0, 0, 1, 0}},
      {"in no face", U"a\u2603", {0, 0, 0, 0, 0}},
  };
  // Installed faces only, with no opened faces added.
  const fonts::FamilyCoverage coverage(FontFixture::Get().Catalog(), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(coverage.Covering(families, c.characters), c.covering);
  }
  // An opened file's faces count for its family, with no catalog at all.
  FontFiles opened;
  opened.Open(fixtureFile("thai.ttf"));
  const auto faces = opened.FacesOf(FontFixture::kThai);
  // No catalog, only the opened Thai faces. Zeta therefore covers nothing, even its own Latin,
  // since only the given faces count.
  const fonts::FamilyCoverage openedOnly(nullptr, faces);
  EXPECT_EQ(openedOnly.Covering({FontFixture::kThai, FontFixture::kZeta}, U"aก"), (std::vector<char>{1, 0}));
}

}  // namespace
