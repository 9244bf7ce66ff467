// A FIFO in a folder fontconfig scans: the scan ends with the folder's fonts, and the next
// reading takes the cache it wrote.

#include "platform/fonts/ScanGuard.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/fonts/Fontconfig.h"

namespace {

// A configuration of the test's own: no folder, its caches in `cache`.
FcConfig* configWithCache(const QString& cache) {
  // An empty configuration that knows only the cache folder, so both passes below read and write
  // the same cache and no installed folder is scanned; FcTrue reports a parse error, which the
  // EXPECT records while the function still returns the configuration.
  FcConfig* config = FcConfigCreate();
  const QByteArray xml = "<fontconfig><cachedir>" + cache.toUtf8() + "</cachedir></fontconfig>";
  EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue));
  return config;
}

// Any installed font file, to scan.
QString anyFontFile() {
  // The system configuration is loaded only to find a path; the path is copied into a QString
  // before the configuration, which owns the font set, is destroyed.
  FcConfig* installed = FcInitLoadConfigAndFonts();
  FcFontSet* set = installed ? FcConfigGetFonts(installed, FcSetSystem) : nullptr;
  QString file;
  for (int i = 0; set && i < set->nfont && file.isEmpty(); ++i)
    if (const char* path = fonts::StringOf(set->fonts[i], FC_FILE, 0)) file = QString::fromUtf8(path);
  if (installed) FcConfigDestroy(installed);
  return file;
}

// Counts the faces added with FcConfigAppFontAddDir; with no application set it counts 0.
int applicationFaces(FcConfig* config) {
  FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
  return set ? set->nfont : 0;
}

TEST(ScanGuard, AFifoInAScannedFolderLeavesItsFontsListed) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = anyFontFile();
  ASSERT_FALSE(source.isEmpty()) << "no installed font to scan";
  const QString folder = dir.filePath(QStringLiteral("fonts"));
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_TRUE(QFile::copy(source, folder + QStringLiteral("/a.ttf")));
  // A FIFO with a font's extension beside the real font: opening it blocks until a writer appears,
  // which none does here.
  ASSERT_EQ(mkfifo((folder + QStringLiteral("/b.ttf")).toUtf8().constData(), 0600), 0);
  const QString cache = dir.filePath(QStringLiteral("cache"));
  const QByteArray path = folder.toUtf8();

  // First pass over an empty cache folder: no current cache exists, so the guard must report that
  // it scans.
  FcConfig* scanning = configWithCache(cache);
  {
    const fonts::ScanGuard guard(scanning, path.toStdString());
    EXPECT_TRUE(guard.Scans());
    FcConfigAppFontAddDir(scanning, reinterpret_cast<const FcChar8*>(path.constData()));  // hung without the guard
  }
  // Taken before the configuration is destroyed, so the second pass can be compared with it.
  const int scanned = applicationFaces(scanning);
  EXPECT_GT(scanned, 0);
  FcConfigDestroy(scanning);

  // Second pass with a fresh configuration but the same cache folder: the first scan's cache must
  // be current, so nothing is scanned and the same faces come from the cache alone.
  FcConfig* cached = configWithCache(cache);
  {
    const fonts::ScanGuard guard(cached, path.toStdString());
    EXPECT_FALSE(guard.Scans()) << "the cache the scan wrote is not current";
    FcConfigAppFontAddDir(cached, reinterpret_cast<const FcChar8*>(path.constData()));
  }
  EXPECT_EQ(applicationFaces(cached), scanned);
  FcConfigDestroy(cached);
}

}  // namespace
