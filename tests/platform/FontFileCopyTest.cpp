// What a face is drawn from: a sealed copy in memory of any real font, so that nothing
// done to the file on disk reaches FreeType's mapping; the file itself, held open, where
// it is larger than any real font, so that no shadow copy of hundreds of megabytes is
// made at each pick; nothing at all for what is no regular file.

#include "platform/fonts/FontFileCopy.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "FontFixture.h"
#include "platform/fonts/Fontconfig.h"

namespace {

using fonts::FontFileCopy;

std::string fixtureFile(const char* name) {
  return QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile()))
      .dir()
      .filePath(QString::fromLatin1(name))
      .toStdString();
}

// What the descriptor behind "/proc/self/fd/N" is: a path, or "/memfd:NAME (deleted)".
std::string target(const std::string& procPath) {
  char buffer[4096];
  const ssize_t n = readlink(procPath.c_str(), buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

// The families FreeType reads through `path`, as fontconfig reads a file.
std::vector<std::string> familiesAt(const std::string& path) {
  fonts::FontSetPtr faces(FcFontSetCreate());
  FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), static_cast<unsigned>(-1), nullptr, nullptr,
                     faces.get());
  std::vector<std::string> families;
  for (int i = 0; i < faces->nfont; ++i)
    if (const char* family = fonts::StringOf(faces->fonts[i], FC_FAMILY, 0)) families.push_back(family);
  return families;
}

TEST(FontFileCopy, CopiesRealFontsHoldsHugeFilesInPlaceAndRefusesTheRest) {
  QTemporaryDir dir;
  const QByteArray alpha = [] {
    QFile file(QString::fromStdString(fixtureFile("alpha.ttf")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_FALSE(alpha.isEmpty());
  // The font, then zeros to `size` bytes: sparse, so that no disk is spent on it.
  auto padded = [&](const char* name, off_t size) {
    const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(alpha);
    file.close();
    EXPECT_EQ(truncate(path.c_str(), size), 0);
    return path;
  };
  const std::string fifo = dir.filePath(QStringLiteral("fifo.ttf")).toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string file;
    std::optional<FontFileCopy::Holding> held;  // nullopt: no copy at all
  };
  const Case cases[] = {
      {"a font", padded("alpha.ttf", alpha.size()), FontFileCopy::Holding::Copy},
      {"a font padded to the limit", padded("limit.ttf", FontFileCopy::kLargestCopied), FontFileCopy::Holding::Copy},
      {"a font padded to 500 MB", padded("huge.ttf", off_t{500} << 20), FontFileCopy::Holding::InPlace},
      {"a FIFO", fifo, std::nullopt},
      {"a folder", dir.path().toStdString(), std::nullopt},
      {"missing", dir.filePath(QStringLiteral("none.ttf")).toStdString(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::unique_ptr<FontFileCopy> copy = FontFileCopy::Of(c.file.c_str());
    ASSERT_EQ(copy != nullptr, c.held.has_value());
    if (!copy) continue;
    EXPECT_EQ(copy->Held(), *c.held);
    EXPECT_EQ(copy->Source(), c.file);
    if (*c.held == FontFileCopy::Holding::Copy)
      EXPECT_TRUE(target(copy->Path()).starts_with("/memfd:quillory-font")) << target(copy->Path());
    else
      EXPECT_EQ(target(copy->Path()), c.file) << "the file itself, no copy in memory";
    EXPECT_EQ(familiesAt(copy->Path()), std::vector<std::string>{FontFixture::kAlpha});
    EXPECT_FALSE(copy->SourceChanged());
  }
}

// A file held in place keeps the file that was there: one renamed over it is noticed
// (the pick copies anew), while the held one still reads.
TEST(FontFileCopy, AHugeFileReplacedIsNoticedAndTheHeldOneStillReads) {
  QTemporaryDir dir;
  const std::string huge = dir.filePath(QStringLiteral("huge.ttf")).toStdString();
  ASSERT_TRUE(QFile::copy(QString::fromStdString(fixtureFile("alpha.ttf")), QString::fromStdString(huge)));
  ASSERT_EQ(truncate(huge.c_str(), FontFileCopy::kLargestCopied + 1), 0);
  const std::unique_ptr<FontFileCopy> held = FontFileCopy::Of(huge.c_str());
  ASSERT_TRUE(held);
  ASSERT_EQ(held->Held(), FontFileCopy::Holding::InPlace);
  const std::string other = huge + ".new";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(fixtureFile("zeta-bold.ttf")), QString::fromStdString(other)));
  ASSERT_EQ(std::rename(other.c_str(), huge.c_str()), 0);
  EXPECT_TRUE(held->SourceChanged());
  EXPECT_EQ(familiesAt(held->Path()), std::vector<std::string>{FontFixture::kAlpha});
}

}  // namespace
