// Font files opened by name: what opens and what is refused with its reason, the faces
// they bring, and installing one into the user's font folder without writing over
// anything of the user's.

#include "platform/fonts/FontFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "FontFixture.h"
#include "platform/fonts/FamilyCoverage.h"
#include "platform/fonts/FontCatalog.h"

namespace {

using fonts::FontFiles;

// A fixture font file by its name.
std::string fixtureFile(const char* name) {
  return QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile()))
      .dir()
      .filePath(QString::fromLatin1(name))
      .toStdString();
}

std::string write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path.toStdString();
}

QByteArray bytesOf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same font as WOFF, made by fontTools (WOFF2 would need Python's brotli).
std::string woffOf(const QTemporaryDir& dir, const std::string& ttf) {
  const QString out = dir.filePath(QStringLiteral("font.woff"));
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
                               "f.flavor = 'woff'; f.save(sys.argv[2])"),
                QString::fromStdString(ttf), out});
  EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
  return out.toStdString();
}

TEST(FontFiles, OpensFontsAndSaysWhyOthersDoNot) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath(QStringLiteral("fifo")).toStdString();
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
  FontFiles files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fonts::FontFileResult result = files.Open(c.path);
    EXPECT_EQ(result.families, c.families);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(files.Holds(c.path), c.problem.empty());
  }
  EXPECT_EQ(files.Families(), (std::vector<std::string>{FontFixture::kZeta, FontFixture::kMu, FontFixture::kAlpha}));
}

TEST(FontFiles, FacesFollowTheFilesOpenedAndForgotten) {
  FontFiles files;
  const std::string regular = fixtureFile("zeta-regular.ttf"), bold = fixtureFile("zeta-bold.ttf");
  for (const std::string& path : {regular, bold, regular}) files.Open(path);  // again: read once
  EXPECT_EQ(files.FacesOf(FontFixture::kZeta).size(), 2u);
  EXPECT_EQ(files.FacesOf(FontFixture::kMu).size(), 0u);
  files.Forget(regular);
  EXPECT_EQ(files.FacesOf(FontFixture::kZeta).size(), 1u);
  EXPECT_FALSE(files.Holds(regular));
  files.Forget(bold);
  EXPECT_TRUE(files.Families().empty());
}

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
    const QByteArray there = bytesOf((folder + "/alpha.ttf").toStdString());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    std::string problem;
    const std::string installed = fonts::InstallFontFile(font, problem);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(problem, "");
    EXPECT_EQ(installed, (folder + "/" + c.installedAs).toStdString());
    EXPECT_EQ(bytesOf(installed), bytes);
    if (!there.isEmpty()) {
      EXPECT_EQ(bytesOf((folder + "/alpha.ttf").toStdString()), there);  // untouched
    }
  }
  std::string problem;
  EXPECT_EQ(fonts::InstallFontFile("/nonexistent/font.ttf", problem), "");
  EXPECT_EQ(problem, "no such file");
}

// The families' own faces, installed or opened, and nothing else: no fallback.
TEST(FamilyCoverage, KeepsTheFamiliesWhoseOwnFacesHaveEveryCharacter) {
  const std::vector<std::string> families = {FontFixture::kZeta, FontFixture::kAlpha, FontFixture::kThai,
                                             FontFixture::kAstral, "Not Installed"};
  struct Case {
    const char* what;
    std::u32string characters;
    std::vector<char> covering;
  };
  const Case cases[] = {
      {"nothing to cover", U"", {1, 1, 1, 1, 1}},  {"Latin", U"aZ9 ", {1, 1, 1, 1, 0}},
      {"Thai with Latin", U"aก", {0, 0, 1, 0, 0}}, {"beyond U+FFFF", U"\U00020001", {0, 0, 0, 1, 0}},
      {"in no face", U"a\u2603", {0, 0, 0, 0, 0}},
  };
  const fonts::FamilyCoverage coverage(FontFixture::Get().Catalog(), {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(coverage.Covering(families, c.characters), c.covering);
  }
  // An opened file's faces count for its family, with no catalog at all.
  FontFiles opened;
  opened.Open(fixtureFile("thai.ttf"));
  const auto faces = opened.FacesOf(FontFixture::kThai);
  const fonts::FamilyCoverage openedOnly(nullptr, faces);
  EXPECT_EQ(openedOnly.Covering({FontFixture::kThai, FontFixture::kZeta}, U"aก"), (std::vector<char>{1, 0}));
}

}  // namespace
