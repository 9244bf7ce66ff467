// The preview against the desktop: for a table of user configurations on Debian's own
// fontconfig configuration and fonts, the same text in the same box through the font
// path (oracle_preview) and through QFont(family) in a plain Qt process that reads the
// full configuration (oracle_plain), the family's regular face or a style picked from its
// row's menu (static faces and a variable font's named instances). Any pixel that
// differs is a fault.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "support/FontsConf.h"

namespace {

constexpr char kText[] = "Quillory 0123 abc AgQ 白日依山尽黄河入海流 ひらがな 한글";

// Rules fontconfig reads as the user's own (~/.config/fontconfig/fonts.conf).
constexpr char kNoRules[] = "";
constexpr char kGlobalRendering[] =
    "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
    "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
    "<edit name=\"lcdfilter\" mode=\"assign\"><const>lcdlight</const></edit></match>";
constexpr char kSerifAliased[] =
    "<match target=\"font\"><test name=\"family\"><string>DejaVu Serif</string></test>"
    "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit></match>";
constexpr char kHanOfDejaVuSans[] =
    "<alias><family>DejaVu Sans</family><prefer><family>DejaVu Sans</family>"
    "<family>AR PL UMing CN</family></prefer></alias>";
constexpr char kSongIsZenHei[] =
    "<alias binding=\"same\"><family>宋体</family><prefer><family>WenQuanYi Zen Hei</family></prefer></alias>";
constexpr char kWeakSansSerif[] =
    "<alias binding=\"weak\"><family>sans-serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>";
constexpr char kBrokenRule[] = "<match target=\"pattern\"><edit name=\"family\"><strin>oops</edit></match>";
constexpr char kAliasToMissing[] =
    "<alias><family>DejaVu Sans</family><prefer><family>No Such Family</family></prefer></alias>";

struct Case {
  const char* name;
  const char* locale;
  const char* userRules;
  const char* family;                 // "--design=NAME": the design font; "--interface": the default font
  const char* plainFamily = nullptr;  // what the plain program draws, where not `family`
  const char* style = nullptr;        // a style of the family's, where not its regular face
};

const Case kCases[] = {
    {"ZhHanOfSans", "zh_CN.UTF-8", kNoRules, "DejaVu Sans"},
    {"ZhHanOfSerif", "zh_CN.UTF-8", kNoRules, "DejaVu Serif"},
    {"ZhHanOfMono", "zh_CN.UTF-8", kNoRules, "DejaVu Sans Mono"},
    {"ZhZenHeiOwnRule", "zh_CN.UTF-8", kNoRules, "WenQuanYi Zen Hei"},
    {"CZenHeiOwnRule", "C.UTF-8", kNoRules, "WenQuanYi Zen Hei"},
    {"CSans", "C.UTF-8", kNoRules, "DejaVu Sans"},
    {"JaSans", "ja_JP.UTF-8", kNoRules, "DejaVu Sans"},
    {"UserGlobalRendering", "C.UTF-8", kGlobalRendering, "DejaVu Sans"},
    {"UserFamilyRule", "C.UTF-8", kSerifAliased, "DejaVu Serif"},
    {"UserAliasOfPick", "C.UTF-8", kHanOfDejaVuSans, "DejaVu Sans"},
    {"ZhUserAliasOfPick", "zh_CN.UTF-8", kHanOfDejaVuSans, "DejaVu Sans"},
    // Rules that say nothing of the design font: the design's Song face, as if named.
    {"DesignSong", "zh_CN.UTF-8", kNoRules, "--design=宋体", "AR PL UMing CN"},
    {"DesignSongAliased", "zh_CN.UTF-8", kSongIsZenHei, "--design=宋体"},
    {"ZhWeakSansSerif", "zh_CN.UTF-8", kWeakSansSerif, "DejaVu Sans"},
    {"ZhWeakSansSerifInterface", "zh_CN.UTF-8", kWeakSansSerif, "--interface"},
    {"ZhInterface", "zh_CN.UTF-8", kNoRules, "--interface"},
    {"CInterface", "C.UTF-8", kNoRules, "--interface"},
    {"ZhLocalisedName", "zh_CN.UTF-8", kNoRules, "文泉驿正黑"},
    {"BrokenUserRule", "zh_CN.UTF-8", kBrokenRule, "DejaVu Sans"},
    {"AliasToMissing", "zh_CN.UTF-8", kAliasToMissing, "DejaVu Sans"},
    {"StyleBold", "C.UTF-8", kNoRules, "DejaVu Sans", nullptr, "Bold"},
    {"StyleCondensedOblique", "zh_CN.UTF-8", kNoRules, "DejaVu Sans", nullptr, "Condensed Oblique"},
    {"StyleOfUserAliasedPick", "zh_CN.UTF-8", kHanOfDejaVuSans, "DejaVu Sans", nullptr, "Bold Oblique"},
    // Named instances of a variable font (fonts-inter-variable).
    {"NamedInstanceSemiBold", "C.UTF-8", kNoRules, "Inter", nullptr, "Semi Bold"},
    {"NamedInstanceBlackItalic", "zh_CN.UTF-8", kNoRules, "Inter", nullptr, "Black Italic"},
    {"NamedInstanceThin", "C.UTF-8", kNoRules, "Inter", nullptr, "Thin"},
};

// Names a case in gtest's messages (in place of its bytes).
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A home of its own with Debian's configuration and the user's rules.
bool makeHome(const QTemporaryDir& home, const char* userRules) {
  return home.isValid() && QDir(home.path()).mkpath("config/fontconfig") &&
         !WriteFontsConf(home.filePath("fonts.conf"), {}, {}, "<include>/etc/fonts/fonts.conf</include>").isEmpty() &&
         !WriteFontsConf(home.filePath("config/fontconfig/fonts.conf"), {}, {}, QString::fromUtf8(userRules)).isEmpty();
}

// Draws with one of the two programs under the case's configuration; a null image on failure.
QProcessEnvironment environment(const QTemporaryDir& home, const char* locale) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LC_CTYPE", "LC_MESSAGES", "FC_LANG", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT",
                           "XDG_DATA_HOME", "QT_FONT_DPI", "QT_SCALE_FACTOR"})
    env.remove(name);
  env.insert("LANG", locale);
  env.insert("LC_ALL", locale);
  env.insert("HOME", home.path());
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_CACHE_HOME", home.filePath("cache"));
  env.insert("FONTCONFIG_FILE", home.filePath("fonts.conf"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  return env;
}

QImage draw(const QString& program, const char* family, const QTemporaryDir& home, const Case& c, const QString& out) {
  QProcess process;
  process.setProcessEnvironment(environment(home, c.locale));
  QStringList arguments = {out, QString::fromUtf8(family), "26", QString::fromUtf8(kText)};
  if (c.style) arguments << QString::fromUtf8(c.style);
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

class DesktopMatch : public ::testing::TestWithParam<Case> {};

TEST_P(DesktopMatch, PreviewDrawsAsAPlainQtProgram) {
  const Case& c = GetParam();
  QTemporaryDir home;
  ASSERT_TRUE(makeHome(home, c.userRules));
  const QImage plain =
      draw(ORACLE_PLAIN, c.plainFamily ? c.plainFamily : c.family, home, c, home.filePath("plain.png"));
  const QImage preview = draw(ORACLE_PREVIEW, c.family, home, c, home.filePath("preview.png"));
  ASSERT_FALSE(plain.isNull());
  ASSERT_FALSE(preview.isNull());
  ASSERT_EQ(plain.size(), preview.size());
  int differing = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) differing += plain.pixel(x, y) != preview.pixel(x, y);
  if (differing > 0) {
    // Kept for a look: the two drawings of a failing case.
    const QString kept = QDir::temp().filePath(QString("quillory-oracle-%1").arg(c.name));
    QDir().mkpath(kept);
    plain.save(kept + "/plain.png");
    preview.save(kept + "/preview.png");
    ADD_FAILURE() << differing << " pixels differ; both drawings are in " << kept.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, DesktopMatch, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Each named instance of a variable family, as fontconfig lists them, is a face of its
// own in the preview: no two draw the same, and none draws as the family's regular face
// but the one fontconfig calls Regular.
TEST(NamedInstances, EachDrawsDifferently) {
  QProcess list;
  list.start("fc-list", {"-f", "%{style[0]}|%{index}\\n", "Inter"});
  ASSERT_TRUE(list.waitForFinished(60000) && list.exitCode() == 0);
  QStringList instances;
  for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
    const QStringList parts = line.split('|');
    // A named instance's number stands in the upper half of its index.
    if (parts.size() == 2 && (parts[1].toInt() >> 16) != 0 && !instances.contains(parts[0])) instances << parts[0];
  }
  ASSERT_GE(instances.size(), 2) << "fonts-inter-variable is not installed";
  QTemporaryDir home;
  ASSERT_TRUE(makeHome(home, kNoRules));
  const Case c{"Instances", "C.UTF-8", kNoRules, "Inter"};
  const QImage regular = draw(ORACLE_PREVIEW, "Inter", home, c, home.filePath("regular.png"));
  std::vector<std::pair<QString, QImage>> drawn;
  for (const QString& instance : instances) {
    const std::string style = instance.toStdString();
    Case styled = c;
    styled.style = style.c_str();
    const QImage image = draw(ORACLE_PREVIEW, "Inter", home, styled, home.filePath("instance.png"));
    ASSERT_FALSE(image.isNull()) << style;
    for (const auto& [other, otherImage] : drawn) {
      EXPECT_NE(image, otherImage) << style << " draws as " << other.toStdString();
    }
    if (instance != QLatin1String("Regular")) {
      EXPECT_NE(image, regular) << style << " draws as the regular face";
    }
    drawn.emplace_back(instance, image);
  }
}

// The list shows a family's name in the locale's language where it has one, as the
// desktop's font tools do, and the name it lists first under any other locale.
TEST(DesktopNames, ListedInTheLocalesLanguage) {
  struct Listing {
    const char* locale;
    const char* shown;
    const char* notShown;
  };
  const Listing listings[] = {{"zh_CN.UTF-8", "文泉驿正黑", "WenQuanYi Zen Hei"},
                              {"C.UTF-8", "WenQuanYi Zen Hei", "文泉驿正黑"}};
  for (const Listing& l : listings) {
    SCOPED_TRACE(l.locale);
    QTemporaryDir home;
    ASSERT_TRUE(makeHome(home, kNoRules));
    QProcess process;
    process.setProcessEnvironment(environment(home, l.locale));
    process.start(ORACLE_PREVIEW, {home.filePath("families.txt"), "--list"});
    ASSERT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0);
    QFile file(home.filePath("families.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList families = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(families.contains(QString::fromUtf8(l.shown)));
    EXPECT_FALSE(families.contains(QString::fromUtf8(l.notShown)));
    EXPECT_EQ(families.removeDuplicates(), 0);
  }
}

}  // namespace
