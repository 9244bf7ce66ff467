// What a start keeps for the next: its file read back exactly or not at all, and held
// current only while nothing it depends on has changed.

#include "platform/fonts/keptstart/KeptFile.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <csignal>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "platform/FontFixture.h"
#include "platform/fonts/FontCatalog.h"

namespace {

using fonts::KeptAnswers;
using fonts::WatchedPath;

KeptAnswers Sample() {
  KeptAnswers s;
  s.key = "fontconfig 21401\nLANG=zh_CN.UTF-8\n";
  s.watched = {{"/etc/fonts/fonts.conf", "2049 12 33188 2000 1.5 1.5", fonts::WatchedKind::Rules},
               {"/nowhere", "missing", fonts::WatchedKind::Rules},
               {"/usr/share/fonts/truetype", "2049 13 16877 4096 1.5 1.5", fonts::WatchedKind::FontFolder}};
  s.rules = "<alias><family>sans-serif</family></alias>";
  s.songFamily = "AR PL UMing CN";
  s.refreshFile = "/usr/share/fonts/a b.ttf";
  s.faces = {"Quill Zeta:file=/tmp/z.ttf:index=0", ""};
  s.absent = {"宋体"};
  s.uncovered = {U'\U0010FFFF', U'\x7F'};
  s.generic = {U'A', U'宋'};
  s.named = {"DejaVu Sans", "two\nlines"};
  s.homes = {{"/usr/share/fonts/truetype", "/home/a b/.fonts"}, "811c9dc50001811c9dc5ffff"};
  // Names hold any byte but NUL: ones that look like the file's own records among them.
  s.families = {"",
                "Casey Font",
                "casey font",
                "A\xED\xB0\x80"
                "B",
                "two\nlines",
                "family 3\nabc\n",
                "end 0\n",
                "<b>&amp;</b>",
                "\u202Eevil",
                "宋体",
                std::string(300, 'x')};
  // Every name from the first folder, the last from both.
  for (std::size_t row = 0; row + 1 < s.families.Size(); ++row) s.origins += "0000;";
  s.origins += "00000001;";
  return s;
}

TEST(KeptFileTest, ReadsBackWhatItWrote) {
  const KeptAnswers sample = Sample();
  EXPECT_EQ(fonts::Parse(fonts::Serialize(sample)), sample);
  EXPECT_EQ(fonts::Parse(fonts::Serialize(KeptAnswers{})), KeptAnswers{});
}

// A file cut short anywhere (a full disk, a crash without the rename) is no answers.
TEST(KeptFileTest, RefusesEveryCutOfAFile) {
  const std::string text = fonts::Serialize(Sample());
  for (std::size_t size = 0; size < text.size(); ++size)
    ASSERT_FALSE(fonts::Parse(std::string_view(text).substr(0, size))) << "cut at " << size;
}

TEST(KeptFileTest, RefusesWhatItDidNotWrite) {
  const std::string good = fonts::Serialize(Sample());
  const std::string header = "quillory-startup 3\n";
  const std::string keyed = header + "key 0\n\n";
  auto withRules = [](const char* rules) {
    KeptAnswers s;
    s.rules = rules;
    return fonts::Serialize(s);
  };
  auto withOrigins = [](std::string origins) {
    KeptAnswers s = Sample();
    s.origins = std::move(origins);
    return fonts::Serialize(s);
  };
  const std::string origins = Sample().origins;
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"an earlier format", "quillory-startup 1\n" + good.substr(header.size())},
      {"the format before origins", "quillory-startup 2\n" + good.substr(header.size())},
      {"origins of a row less", withOrigins(origins.substr(5))},
      {"origins of a row more", withOrigins(origins + "0000;")},
      {"origins of a folder not kept", withOrigins(origins.substr(5) + "0002;")},
      {"origins cut inside a place", withOrigins(origins.substr(0, origins.size() - 3) + ";")},
      {"a row of no folder", withOrigins(origins.substr(5) + ";")},
      {"origins in upper-case digits", withOrigins("000A;" + origins.substr(5))},
      {"bytes after the end", good + "x"},
      {"an unknown record", header + "key 0\n\ncolour 3\nred\nend 0\n\n"},
      {"no key", header + "end 0\n\n"},
      {"a second key", header + "key 1\nk\nkey 2\nkx\nend 0\n\n"},
      {"a length past the end", keyed + "face 18446744073709551615\nx\nend 0\n\n"},
      {"a length that is no number", keyed + "face -1\nx\nend 0\n\n"},
      {"a record without its newline", keyed + "face 1\nxyend 0\n\n"},
      {"a path without its state", keyed + "path 1\n/\nend 0\n\n"},
      {"a character beyond Unicode", keyed + "char 7\n1114112\nend 0\n\n"},
      // The list: every name ended by a NUL, in one record.
      {"a last name without its end", keyed + std::string("families 3\nx\0y\nend 0\n\n", 23)},
      {"a second list", keyed + std::string("families 2\nx\0\nfamilies 2\ny\0\nend 0\n\n", 36)},
      {"a record per name, as earlier files had", keyed + "families 1\n1\nfamily 1\nx\nend 0\n\n"},
      {"garbage",
       "\x7F"
       "ELF\x02\x01"},
      {"rules cut short", withRules("<match>")},
      {"rules with a folder", withRules("<dir>/usr</dir>")},
      {"rules with an include", withRules("<include>/etc/fonts</include>")},
      {"rules with a cache folder", withRules("<cachedir>/x</cachedir>")},
      {"rules that close the configuration", withRules("</fontconfig><fontconfig><dir/>")},
      {"rules with an entity", withRules("<!DOCTYPE x [<!ENTITY e \"y\">]><alias/>")},
  };
  for (const Case& c : cases) EXPECT_FALSE(fonts::Parse(c.text)) << c.what;
  // A file for another key is read no further than its key.
  EXPECT_TRUE(fonts::Parse(good, Sample().key));
  EXPECT_FALSE(fonts::Parse(good, "another key"));
  EXPECT_FALSE(fonts::Parse(header + "key 5\nother\n\x7F", "key"));
  // Found by the fuzzer: a second key record made a file read for two keys.
  EXPECT_FALSE(fonts::Parse(header + "key 2\nkx\nkey 1\nk\nend 0\n\n", "kx"));
}

// What a start writes makes rules that are rendering rules; anything that reaches beyond
// them, or is no whole XML, is not.
TEST(KeptFileTest, RenderingRulesAreOnlyAliasesAndEdits) {
  EXPECT_TRUE(fonts::AreRenderingRules(""));
  EXPECT_TRUE(fonts::AreRenderingRules(
      "<match target=\"pattern\"><test qual=\"all\" name=\"family\" compare=\"not_eq\"><string>serif</string>"
      "</test><edit name=\"family\" mode=\"append_last\"><string>sans-serif</string></edit></match>"
      "<alias><family>serif</family><prefer><family>A &amp; B</family></prefer></alias>"
      "<match target=\"pattern\"><edit name=\"hintstyle\" mode=\"assign\"><int>1</int></edit></match>"));
  for (const char* rules : {"<selectfont><rejectfont><glob>*</glob></rejectfont></selectfont>", "<config/>", "<alias>",
                            "<?pi x?>", "<!-- a comment -->", "x</fontconfig>"})
    EXPECT_FALSE(fonts::AreRenderingRules(rules)) << rules;
}

// File times tick with the kernel's coarse clock: a change in the same tick as the
// reading would keep the time it had. So the paths are set to a time long past first, and
// a change stamps them with another.
void setTimesLongPast(const std::string& top, const std::string& file) {
  std::vector<WatchedPath> paths{{file, {}}};
  fonts::WatchTree(top, paths);
  const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
  for (const WatchedPath& w : paths) utimensat(AT_FDCWD, w.path.c_str(), past, 0);  // a missing file stays missing
}

TEST(KeptFileTest, CurrentUntilAWatchedFolderChanges) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const std::string top = root.path().toStdString();
  ASSERT_EQ(mkdir((top + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((top + "/sub/deeper").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((top + "/.hidden").c_str(), 0700), 0);
  ASSERT_EQ(symlink((top + "/sub").c_str(), (top + "/loop").c_str()), 0);  // entered once

  struct Case {
    const char* what;
    std::string change;  // a command run by the shell
  };
  const Case cases[] = {
      {"a font added to a subfolder", "touch '" + top + "/sub/deeper/new.ttf'"},
      {"a font removed", "rm '" + top + "/sub/deeper/new.ttf'"},
      {"a folder added", "mkdir '" + top + "/sub/new'"},
      {"a missing user configuration made", "touch '" + top + "/user.conf'"},
      {"the watched file rewritten", "echo x >> '" + top + "/user.conf'"},
  };
  for (const Case& c : cases) {
    KeptAnswers s;
    s.key = "k";
    setTimesLongPast(top, top + "/user.conf");
    fonts::WatchTree(top, s.watched);
    s.watched.push_back({top + "/user.conf", fonts::PathState(top + "/user.conf")});
    EXPECT_TRUE(fonts::IsCurrent(s, "k")) << c.what;
    EXPECT_FALSE(fonts::IsCurrent(s, "other key")) << c.what;
    std::size_t folders = 0;
    for (const WatchedPath& w : s.watched) folders += w.path.find("/.hidden") == std::string::npos;
    EXPECT_EQ(folders, s.watched.size()) << "fontconfig enters no folder whose name starts with a dot";
    const int changed = std::system(c.change.c_str());
    EXPECT_EQ(changed, 0) << c.change;
    if (changed != 0) continue;
    EXPECT_FALSE(fonts::IsCurrent(s, "k")) << c.what;
  }
}

TEST(KeptFileTest, FileIsTheUsersOnlyAndReplacedWhole) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const std::string file = root.path().toStdString() + "/no/cache/yet/quillory/fonts-1";
  ASSERT_TRUE(fonts::WriteKeptFile(file, Sample()));
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((root.path().toStdString() + "/no/cache/yet/quillory").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(fonts::ReadKeptAnswers(file, Sample().key), Sample());

  KeptAnswers other;
  other.families = {"only"};
  other.key = Sample().key;
  ASSERT_TRUE(fonts::WriteKeptFile(file, other));
  EXPECT_EQ(fonts::ReadKeptAnswers(file, Sample().key), other);
  EXPECT_FALSE(fonts::ReadKeptAnswers(file, "another key"));
  EXPECT_FALSE(fonts::ReadKeptAnswers(file + "-missing", Sample().key));

  // A FIFO where this process writes its new file (it would hold the write, and the exit,
  // for good) is replaced like anything else there.
  const std::string temporary = file + ".new-" + std::to_string(getpid());
  ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0);
  ASSERT_TRUE(fonts::WriteKeptFile(file, Sample()));
  EXPECT_EQ(fonts::ReadKeptAnswers(file, Sample().key), Sample());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(temporary)));

  // A rewrite that fails (here the file size limit, as a full disk would) leaves neither
  // the new file nor the old one, which says what the fonts were before.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = fonts::WriteKeptFile(file, Sample());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(temporary)));

  std::ofstream(root.path().toStdString() + "/plain") << "a file where a folder must go";
  EXPECT_FALSE(fonts::WriteKeptFile(root.path().toStdString() + "/plain/quillory/fonts-1", Sample()));
}

TEST(KeptFileTest, FileLivesInTheUsersCache) {
  const char* savedCache = std::getenv("XDG_CACHE_HOME");
  const std::string restore = savedCache ? savedCache : "";
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  const std::string a = fonts::KeptFilePath("a"), b = fonts::KeptFilePath("b");
  EXPECT_EQ(a.rfind("/somewhere/cache/quillory/fonts-", 0), 0u) << a;
  EXPECT_NE(a, b);
  setenv("XDG_CACHE_HOME", "relative", 1);  // not absolute: ignored, as the base directory spec says
  EXPECT_EQ(fonts::KeptFilePath("a").rfind(std::string(std::getenv("HOME")) + "/.cache/quillory/", 0), 0u);
  if (savedCache)
    setenv("XDG_CACHE_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

// The set's faces are kept as fontconfig writes a pattern: read back, each is the face it
// was, odd names, language and coverage included.
TEST(KeptFileTest, FacesReadBackAsTheyWere) {
  for (const FontFixture* fixture : {&FontFixture::Get(), &FontFixture::Hostile()}) {
    const auto catalog = fixture->Catalog();
    ASSERT_TRUE(catalog);
    FcFontSet* set = FcConfigGetFonts(catalog->Config(), FcSetApplication);
    if (!set || set->nfont == 0) set = FcConfigGetFonts(catalog->Config(), FcSetSystem);
    ASSERT_TRUE(set && set->nfont > 0);
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* text = FcNameUnparse(set->fonts[i]);
      EXPECT_TRUE(text);
      if (!text) continue;
      FcPattern* back = FcNameParse(text);
      // Compared with a copy on the heap: FcPatternEqual misreads a face in a mapped cache.
      FcPattern* face = FcPatternDuplicate(set->fonts[i]);
      EXPECT_TRUE(back && FcPatternEqual(back, face)) << reinterpret_cast<const char*>(text);
      if (back) FcPatternDestroy(back);
      FcPatternDestroy(face);
      FcStrFree(text);
    }
  }
}

}  // namespace
