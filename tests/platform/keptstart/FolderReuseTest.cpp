// A start after font folders changed: which changes let it keep the rest of what the start
// before found, and that the list it makes from the kept names and the changed folders is
// the list a reading of every font makes.

#include "platform/fonts/keptstart/FolderReuse.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "platform/FontFixture.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/keptstart/KeptStartAnswers.h"
#include "platform/fonts/keptstart/WatchedPaths.h"
#include "support/FontsConf.h"

namespace {

using fonts::KeptAnswers;

// FONTCONFIG_FILE for as long as it lives: ReadFolders loads the process's configuration.
class FontconfigFileFor {
 public:
  explicit FontconfigFileFor(const QString& file)
      : before_(qgetenv("FONTCONFIG_FILE")), had_(qEnvironmentVariableIsSet("FONTCONFIG_FILE")) {
    qputenv("FONTCONFIG_FILE", file.toUtf8());
  }
  ~FontconfigFileFor() {
    if (had_)
      qputenv("FONTCONFIG_FILE", before_);
    else
      qunsetenv("FONTCONFIG_FILE");
  }
  FontconfigFileFor(const FontconfigFileFor&) = delete;
  FontconfigFileFor& operator=(const FontconfigFileFor&) = delete;

 private:
  QByteArray before_;
  bool had_;
};

// Fonts of the test's own: one configured folder `fonts` with the subfolders `a` (Quill
// Zeta's regular face, quill alpha) and `b` (Quill Zeta's bold face, Quill Thai), its
// configuration and fontconfig's caches in folders of their own.
class FontTree {
 public:
  FontTree() : root_(dir_.path()) {
    const QString fixture = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).path();
    fixture_ = fixture;
    made_ = root_.mkpath(QStringLiteral("conf")) && root_.mkpath(QStringLiteral("fonts/a")) &&
            root_.mkpath(QStringLiteral("fonts/b")) && add("zeta-regular.ttf", "a") && add("alpha.ttf", "a") &&
            add("zeta-bold.ttf", "b") && add("thai.ttf", "b") && writeConf({});
    // File times tick with the kernel's coarse clock: a change in the tick of the reading
    // would keep its time. So every watched path is set long past, and a change stamps it.
    std::vector<fonts::WatchedPath> paths{
        {conf_.toStdString(), {}, fonts::WatchedKind::Rules},
        {root_.filePath(QStringLiteral("conf")).toStdString(), {}, fonts::WatchedKind::Rules}};
    fonts::WatchTree(folder("").toStdString(), paths);
    const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    for (const fonts::WatchedPath& w : paths) utimensat(AT_FDCWD, w.path.c_str(), past, 0);
  }
  bool Made() const { return made_; }
  QString Conf() const { return conf_; }
  // A folder of the fonts ("" the configured one), as fontconfig names it.
  QString folder(const char* sub) const {
    return root_.filePath(QStringLiteral("fonts")) + (*sub ? QStringLiteral("/") + QString::fromUtf8(sub) : QString());
  }
  bool add(const char* font, const char* sub) const {
    return QFile::copy(fixture_ + QStringLiteral("/") + QString::fromUtf8(font),
                       folder(sub) + QStringLiteral("/") + QString::fromUtf8(font));
  }
  bool remove(const char* font, const char* sub) const {
    return QFile::remove(folder(sub) + QStringLiteral("/") + QString::fromUtf8(font));
  }
  bool writeConf(const QString& rules) {
    conf_ = WriteFontsConf(root_.filePath(QStringLiteral("conf/fonts.conf")), {folder("")},
                           root_.filePath(QStringLiteral("fc-cache")), rules);
    return !conf_.isEmpty();
  }

 private:
  QTemporaryDir dir_;
  QDir root_;
  QString fixture_, conf_;
  bool made_ = false;
};

// What a start keeps of `tree`'s fonts as they are, with `faces` given to Qt.
KeptAnswers keptOf(const FontTree& tree, const std::vector<std::string>& faces) {
  // Read twice: the first reading makes fontconfig's caches, and a folder fontconfig has
  // just scanned has no home (see HomesOf).
  fonts::FontCatalog::LoadFile(tree.Conf().toStdString());
  const std::unique_ptr<fonts::FontCatalog> catalog = fonts::FontCatalog::LoadFile(tree.Conf().toStdString());
  KeptAnswers kept;
  if (!catalog) return kept;
  kept.watched = fonts::WatchedBy(catalog->Config());
  kept.faces = faces;
  fonts::CompleteForKeeping(*catalog, kept);
  return kept;
}

TEST(FolderReuseTest, AStartAfterAFolderChangedListsWhatAFullReadingLists) {
  struct Case {
    const char* what;
    std::function<bool(FontTree&)> change;
    // The folders read again, below the configured one ("" itself); nullopt: everything.
    std::optional<std::vector<const char*>> changed;
    const char* keptFaceIn = nullptr;  // the folder of a face given to Qt
  };
  using Folders = std::vector<const char*>;
  const Case cases[] = {
      {"nothing changed", [](FontTree&) { return true; }, Folders{}},
      {"a font added to one folder", [](FontTree& t) { return t.add("mu.ttf", "b"); }, Folders{"b"}},
      {"a family's only face removed", [](FontTree& t) { return t.remove("thai.ttf", "b"); }, Folders{"b"}},
      {"one face of a family in two folders removed", [](FontTree& t) { return t.remove("zeta-regular.ttf", "a"); },
       Folders{"a"}},
      {"the other face of it removed", [](FontTree& t) { return t.remove("zeta-bold.ttf", "b"); }, Folders{"b"}},
      {"a font removed from one folder, one added to another",
       [](FontTree& t) { return t.remove("alpha.ttf", "a") && t.add("mu.ttf", "b"); }, Folders{"a", "b"}},
      {"a folder added", [](FontTree& t) { return QDir().mkpath(t.folder("c")) && t.add("mu.ttf", "c"); }, Folders{""}},
      {"a folder removed", [](FontTree& t) { return QDir(t.folder("b")).removeRecursively(); }, Folders{"", "b"}},
      {"the configuration file changed",
       [](FontTree& t) {
         return t.writeConf(
             QStringLiteral("<alias><family>serif</family><prefer><family>Quill Thai</family>"
                            "</prefer></alias>"));
       },
       std::nullopt},
      {"a font added beside a face given to Qt", [](FontTree& t) { return t.add("mu.ttf", "b"); }, std::nullopt, "b"},
      {"a font added beside none of the faces given to Qt", [](FontTree& t) { return t.add("mu.ttf", "b"); },
       Folders{"b"}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FontTree tree;
    ASSERT_TRUE(tree.Made());
    const FontconfigFileFor configuration(tree.Conf());
    std::vector<std::string> faces;
    if (c.keptFaceIn)
      faces.push_back(std::string("Quill Zeta:file=") + tree.folder(c.keptFaceIn).toStdString() +
                      (std::string_view(c.keptFaceIn) == "a" ? "/zeta-regular.ttf" : "/zeta-bold.ttf"));
    const KeptAnswers kept = keptOf(tree, faces);
    ASSERT_GT(kept.families.Size(), 0u);
    if (kept.origins.empty()) GTEST_SKIP() << "the list is shown in the locale's language: no origins are kept";
    ASSERT_TRUE(c.change(tree));

    const std::optional<std::vector<std::string>> changed = fonts::ChangedFontFolders(kept);
    ASSERT_EQ(changed.has_value(), c.changed.has_value());
    if (!changed) continue;
    std::vector<std::string> expected, found = *changed;
    for (const char* sub : *c.changed) expected.push_back(tree.folder(sub).toStdString());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    const std::optional<fonts::FolderReading> reading = fonts::ReadFolders(*changed);
    ASSERT_TRUE(reading);
    const fonts::PackedTexts list = fonts::ReuseList(kept.families.Copy(), kept, *changed, reading->names);
    const std::unique_ptr<fonts::FontCatalog> now = fonts::FontCatalog::LoadFile(tree.Conf().toStdString());
    ASSERT_TRUE(now);
    EXPECT_EQ(list.Strings(), now->Families().Strings());

    // A pick before the fonts are read finds a family only in folders that did not change.
    fonts::FamilyHomes homes = kept.homes;
    fonts::ForgetChangedHomes(homes, *changed, reading->hashes);
    for (const std::string& family : now->Families().Strings()) {
      const auto folders = fonts::FoldersOf(homes, family);
      if (!folders) continue;
      const auto keptFolders = fonts::FoldersOf(kept.homes, family);
      EXPECT_EQ(folders, keptFolders) << family << ": only what held is left";
      for (const std::string& folder : *folders)
        EXPECT_EQ(std::find(changed->begin(), changed->end(), folder), changed->end()) << family << " in " << folder;
      for (std::size_t i = 0; i < reading->names.size(); ++i)
        EXPECT_NE(reading->names[i], family) << "a name the changed folders hold has no home";
    }
  }
}

// The origins kept: each row of the list from each folder with a face listed under it.
TEST(FolderReuseTest, OriginsNameEveryFolderARowComesFrom) {
  FontTree tree;
  ASSERT_TRUE(tree.Made());
  const KeptAnswers kept = keptOf(tree, {});
  if (kept.origins.empty()) GTEST_SKIP() << "the list is shown in the locale's language: no origins are kept";
  ASSERT_TRUE(fonts::OriginsFit(kept.origins, kept.families.Size(), kept.homes.folders.size()));
  std::vector<std::string> rows;
  std::size_t at = 0;
  for (std::size_t end = kept.origins.find(';'); end != std::string::npos; end = kept.origins.find(';', at)) {
    std::string folders;
    for (std::size_t i = at; i < end; i += fonts::kOriginWidth)
      folders +=
          QFileInfo(QString::fromStdString(kept.homes.folders[std::stoul(kept.origins.substr(i, 4), nullptr, 16)]))
              .fileName()
              .toStdString() +
          " ";
    rows.push_back(folders);
    at = end + 1;
  }
  ASSERT_EQ(rows.size(), kept.families.Size());
  std::map<std::string, std::string> byFamily;
  for (std::size_t row = 0; row < rows.size(); ++row) byFamily[std::string(kept.families.At(row))] = rows[row];
  EXPECT_EQ(byFamily[FontFixture::kZeta], "a b ");
  EXPECT_EQ(byFamily[FontFixture::kAlpha], "a ");
  EXPECT_EQ(byFamily[FontFixture::kThai], "b ");
}

}  // namespace
