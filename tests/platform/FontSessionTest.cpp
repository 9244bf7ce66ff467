// The font path on fixture fonts: the family list, picks (own glyphs, real fallback, a
// bounded set of fonts in Qt), odd names, the design font and the cover of typed text.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "FontFixture.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/FontsConf.h"
#include "support/Support.h"

namespace {

using fonts::FontCatalog;

// How Qt lays a text out: the family of each run of glyphs, and how many glyphs are the
// missing-glyph box (glyph 0).
struct Drawn {
  QStringList families;
  int boxes = 0;
};

// The family a drawn face's own name table gives (Qt reports the name it was asked for,
// which for a pick is the font path's own), in UTF-8 as fontconfig makes it: a lone
// surrogate is written as its three bytes.
QString nameTableFamily(const QRawFont& font) {
  const QByteArray table = font.fontTable("name");
  auto u16 = [&](qsizetype at) {
    return at + 2 <= table.size() ? static_cast<char16_t>((uchar(table[at]) << 8) | uchar(table[at + 1])) : u'\0';
  };
  const int count = u16(2), strings = u16(4);
  for (int id : {16, 1})
    for (int i = 0; i < count; ++i) {
      const qsizetype record = 6 + 12 * i;
      if (u16(record) != 3 || u16(record + 6) != id) continue;
      std::u16string units;
      for (int at = 0; at < u16(record + 8); at += 2) units += u16(strings + u16(record + 10) + at);
      std::string utf8;
      for (std::size_t k = 0; k < units.size(); ++k) {
        char32_t c = units[k];
        if (QChar::isHighSurrogate(c) && k + 1 < units.size() && QChar::isLowSurrogate(units[k + 1]))
          c = QChar::surrogateToUcs4(units[k], units[k + 1]), ++k;
        const char32_t one[] = {c};
        utf8 += c >= 0xD800 && c <= 0xDFFF
                    ? std::string{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))}
                    : QString::fromUcs4(one, 1).toStdString();
      }
      return QString::fromStdString(utf8);
    }
  return {};
}

Drawn drawn(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Drawn result;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString family = nameTableFamily(run.rawFont());
    if (!result.families.contains(family)) result.families << family;
    for (quint32 glyph : run.glyphIndexes()) result.boxes += glyph == 0;
  }
  return result;
}

const QString kHan = QString::fromUtf8("白日依山尽黄河入海流");
const QString kThaiText = QString::fromUtf8("กขคงจ");

// The list as the font path made it before it learnt to be fast: fontconfig's own
// listing, first names, each once, sorted by Qt's case-insensitive comparison.
std::vector<std::string> listedByFontconfig(FcConfig* config) {
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  std::set<std::string> seen;
  std::vector<std::string> families;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    std::string name(reinterpret_cast<const char*>(family));
    if (!name.empty() && seen.insert(name).second) families.push_back(name);
  }
  FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::stable_sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  return families;
}

// A catalog of copies of files of `from` in `dir`, under a configuration of its own with
// `rules`: files that the test may change.
std::shared_ptr<FontCatalog> copiedFixture(const QTemporaryDir& dir, const QStringList& files,
                                           const FontFixture& from = FontFixture::Get(), const QString& rules = {}) {
  const QDir fixture = QFileInfo(QString::fromStdString(from.ConfigFile())).dir();
  for (const QString& file : files)
    if (!QFile::copy(fixture.filePath(file), dir.filePath(file))) return nullptr;
  const QString conf = WriteFontsConf(dir.filePath(QStringLiteral("fonts.conf")), {dir.path()},
                                      dir.filePath(QStringLiteral("cache")), rules);
  return conf.isEmpty() ? nullptr : fonts::FontCatalog::LoadFile(conf.toStdString());
}

// --- the list ---------------------------------------------------------------------

// FontCatalogList: holds each fixture family once under its first name in case insensitive
// order.
TEST(FontCatalogList, EachFamilyOnceInOrder) {
  const auto catalog = FontFixture::Get().Catalog();
  ASSERT_TRUE(catalog);
  // Zeta has two faces, Mu a second (Chinese) name; "quill alpha" sorts first despite its case.
  EXPECT_EQ(catalog->Families().Strings(),
            (std::vector<std::string>{FontFixture::kAlpha, FontFixture::kAstral, FontFixture::kMu, FontFixture::kThai,
                                      FontFixture::kZeta, FontFixture::kThaiNamed}));
}

// The catalog adds the configured folders one at a time; fontconfig's own build of the
// same configuration (every folder at once) must list the same families, for the fixture
// and for the installed fonts.
TEST(FontCatalogList, AgreesWithFontconfig) {
  const std::string fixture = FontFixture::Get().ConfigFile();
  struct Case {
    const char* what;
    std::shared_ptr<FontCatalog> catalog;
    FcConfig* built;
  };
  FcConfig* fixtureBuilt = FcConfigCreate();
  FcConfigParseAndLoad(fixtureBuilt, reinterpret_cast<const FcChar8*>(fixture.c_str()), FcTrue);
  FcConfigBuildFonts(fixtureBuilt);
  const Case cases[] = {{"fixture", FontFixture::Get().Catalog(), fixtureBuilt},
                        {"installed", FontCatalog::LoadDefault(), FcInitLoadConfigAndFonts()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.catalog);
    ASSERT_TRUE(c.built);
    const std::vector<std::string> expected = listedByFontconfig(c.built);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(c.catalog->Families().Strings(), expected);
    EXPECT_EQ(listedByFontconfig(c.catalog->Config()), expected);
    FcConfigDestroy(c.built);
  }
}

// FontCatalogFaces: are found by any of their names ignoring ascii case and never by a
// part or a variant.
TEST(FontCatalogFaces, FoundByAnyName) {
  const auto catalog = FontFixture::Get().Catalog();
  ASSERT_TRUE(catalog);
  struct Case {
    std::string name;
    std::size_t faces;
    const char* listedAs;
  };
  const Case cases[] = {
      {FontFixture::kZeta, 2, FontFixture::kZeta},
      {"QUILL zeta", 2, FontFixture::kZeta},
      {FontFixture::kMuChinese, 1, FontFixture::kMu},
      {FontFixture::kThaiNamed, 1, FontFixture::kThaiNamed},
      {"Quill", 0, ""},
      {"Quill Zeta ", 0, ""},
      {"Quill Zeta [UKWN]", 0, ""},
      {"Quill\nZeta", 0, ""},
      {"", 0, ""},
      {std::string(100000, 'q'), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 40));
    const std::vector<FcPattern*> faces = catalog->FacesOf(c.name);
    ASSERT_EQ(faces.size(), c.faces);
    for (FcPattern* face : faces) EXPECT_EQ(fonts::ListedFamily(face), c.listedAs);
  }
}

// --- picks, cover and the design font on the fixture --------------------------------

// The fixture's fonts stand in for the installed ones, for the picks and the cover.
class FixtureFonts : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalog);
    base.setPointSizeF(26.25);
  }

  static QStringList qtFamilies() { return QFontDatabase::families(); }

  std::shared_ptr<FontCatalog> catalog = FontFixture::Get().Catalog();
  UsingCatalog using_{catalog};
  QFont base;
};

// FixtureFonts: qt lists only the family picked last so its list does not grow with picks.
TEST_F(FixtureFonts, QtListsOnlyTheLastPick) {
  // A pick before, whatever the tests before left: Qt's list holds one pick, and the
  // fallbacks of what they drew, which every family below lacks alike.
  QString previous = fonts::FontSession::the().WithFamily(base, FontFixture::kThaiNamed).family();
  const QStringList before = qtFamilies();
  for (const char* family : {FontFixture::kZeta, FontFixture::kAlpha, FontFixture::kMu, FontFixture::kThaiNamed}) {
    SCOPED_TRACE(family);
    const QFont font = fonts::FontSession::the().WithFamily(base, family);
    EXPECT_EQ(QFontInfo(font).family(), font.family()) << "Qt has the family it is asked for";
    EXPECT_EQ(drawn(QStringLiteral("ab"), font).families, QStringList{QString::fromUtf8(family)});
    const QStringList now = qtFamilies();
    EXPECT_EQ(now.size(), before.size()) << now.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(now.contains(previous));
    previous = font.family();
  }
}

TEST_F(FixtureFonts, APickByAnotherNameOfAFamilyShowsThatFamily) {
  const QFont font = fonts::FontSession::the().WithFamily(base, FontFixture::kMuChinese);
  // The face reports whichever of its names its file gives first.
  const QStringList drawnWith = drawn(QStringLiteral("Mu"), font).families;
  ASSERT_EQ(drawnWith.size(), 1);
  EXPECT_TRUE(drawnWith.front() == QString::fromUtf8(FontFixture::kMu) ||
              drawnWith.front() == QString::fromUtf8(FontFixture::kMuChinese))
      << drawnWith.front().toStdString();
}

// FixtureFonts: an odd or unknown name falls back to a font that draws the sample and adds
// nothing to Qt.
TEST_F(FixtureFonts, UnknownNameFallsBack) {
  // An unknown name before: the fallbacks that such a name takes for what the tests before
  // drew join Qt here, whichever tests those were.
  fonts::FontSession::the().WithFamily(base, "Another Unknown Family");
  fonts::FontSession::the().WithFamily(base, FontFixture::kZeta);  // a pick before
  const QStringList before = qtFamilies();
  const QString sample = QString::fromUtf8(kSampleText);
  const QString names[] = {QStringLiteral("No Such Family"), QStringLiteral("Quill Zeta [UKWN]"),
                           QStringLiteral("Quill"),          QStringLiteral("Quill\nZeta"),
                           QString::fromUtf8("宋体体"),      QStringLiteral("\"'<b>&amp;"),
                           QString(20000, QLatin1Char('x'))};
  for (const QString& name : names) {
    SCOPED_TRACE(name.left(40).toStdString());
    const QFont font = fonts::FontSession::the().WithFamily(base, name.toStdString());
    EXPECT_EQ(font.family(), name) << "the font keeps the name it was given";
    const Drawn d = drawn(sample, font);
    EXPECT_EQ(d.boxes, 0) << d.families.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(d.families.contains(QString::fromUtf8(FontFixture::kZeta))) << "not the previous pick";
    // The previous pick leaves Qt's list; nothing joins it.
    for (const QString& family : qtFamilies()) EXPECT_TRUE(before.contains(family)) << family.toStdString();
  }
}

// The families Qt has now, but `except`, whose own faces have `c`.
QStringList qtFamiliesWith(char32_t c, const QString& except) {
  QStringList with;
  for (const QString& family : QFontDatabase::families()) {
    if (family == except) continue;
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (raw.isValid() && raw.supportsCharacter(c)) with << family;
  }
  return with;
}

// FixtureFonts: typed text in a script that no face Qt has draws is drawn with the face
// that has it.
TEST_F(FixtureFonts, TypedScriptGetsItsFace) {
  struct Case {
    QString text;
    const char* family;  // the one fixture face that has it
  };
  const Case cases[] = {{kThaiText, FontFixture::kThai},
                        {QString::fromUtf8(FontFixture::kAstralText), FontFixture::kAstral}};  // surrogate pairs
  QStringList notRun;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    auto window = ShowMainWindow({FontFixture::kZeta});
    // Only meaningful while no face Qt has already but the fixture's draws the script (an
    // installed one the start gave Qt): that face would draw it with no cover at all.
    const QStringList others = qtFamiliesWith(c.text.toUcs4().front(), QString::fromUtf8(c.family));
    if (!others.isEmpty()) {
      notRun << QStringLiteral("%1 (Qt has %2)").arg(QString::fromUtf8(c.family), others.join(QStringLiteral(", ")));
      continue;
    }

    auto* entry = static_cast<forms::LineEntry*>(WidgetOf(window->Text1));
    entry->setFocus();
    // The script's first character comes last, so no later key makes the box lay its text
    // out again.
    const QString first = c.text.left(c.text.front().isHighSurrogate() ? 2 : 1);
    const QString typedText = QStringLiteral("ab") + first;
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), first})
      QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, key, Qt::NoModifier);
    ASSERT_EQ(entry->text(), typedText);
    const Drawn typed = drawn(c.text, entry->font());
    EXPECT_EQ(typed.boxes, 0);
    EXPECT_EQ(typed.families, QStringList{QString::fromUtf8(c.family)});
    // The entry box's own layout, made as the first letter came, is made again with the
    // face: it paints as a box laid out afresh with the same text does.
    entry->clearFocus();
    forms::EntryEdit fresh;
    fresh.setPalette(entry->palette());
    fresh.setFont(entry->font());
    fresh.resize(entry->size());
    fresh.setText(entry->text());
    QImage shown(entry->size(), QImage::Format_ARGB32), expected(entry->size(), QImage::Format_ARGB32);
    entry->render(&shown);
    fresh.render(&expected);
    EXPECT_EQ(shown, expected);
    entry->setFocus();

    entry->setText(c.text);
    QTest::keyClick(entry, Qt::Key_Return);
    auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
    ASSERT_EQ(preview->toPlainText(), c.text);
    const Drawn shownInPreview = drawn(preview->toPlainText(), preview->font());
    EXPECT_EQ(shownInPreview.boxes, 0);
    EXPECT_EQ(shownInPreview.families, QStringList{QString::fromUtf8(c.family)});
  }
  if (!notRun.isEmpty()) GTEST_SKIP() << "not run: " << notRun.join(QStringLiteral("; ")).toStdString();
}

// A character of the private fixture face that no test drew before.
QString freshPrivateCharacter() {
  static int taken = 0;
  if (taken == FontFixture::kPrivateCount) return {};
  const char32_t c = FontFixture::kPrivateFirst + static_cast<char32_t>(taken++);
  return QString::fromUcs4(&c, 1);
}

// A character that no face has gives Qt nothing new. The same check sees a face that
// joins: beside those, a character one face has brings that face, and only it. Characters
// and faces, once covered, stay for the process, so the face is a copy of the private
// fixture face under a name no face had before, and the character one no test drew
// before: what the tests before drew changes nothing, and nothing another test draws
// meets that face.
TEST(TextCover, ACharacterThatNoFaceHasGivesQtNothingNew) {
  static int run = 0;
  const QString family = QStringLiteral("Quill Cover %1").arg(++run);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto catalog = copiedFixture(dir, {QStringLiteral("private.ttf")}, FontFixture::Private(),
                                     QStringLiteral("<match target=\"scan\"><edit name=\"family\" mode=\"assign\">"
                                                    "<string>%1</string></edit></match>")
                                         .arg(family));
  ASSERT_TRUE(catalog);
  ASSERT_EQ(catalog->Families().Strings(), std::vector<std::string>{family.toStdString()});
  UsingCatalog using_(catalog);
  const QString fresh = freshPrivateCharacter();
  ASSERT_FALSE(fresh.isEmpty()) << "more runs than the fixture has characters for";

  // Qt's families now that it had not before. Not the count: Qt may not have read the
  // session's faces yet, and then reads them anew, fewer than its first reading.
  const QStringList before = QFontDatabase::families();
  ASSERT_FALSE(before.contains(family));
  auto joined = [&] {
    QStringList families = QFontDatabase::families();
    families.removeIf([&](const QString& f) { return before.contains(f); });
    return families;
  };
  const QString none = QString::fromUcs4(U"\U0010FFFD\U000E0001");
  EXPECT_FALSE(fonts::FontSession::the().Cover(none));
  EXPECT_EQ(joined(), QStringList());
  EXPECT_TRUE(fonts::FontSession::the().Cover(none + fresh));
  EXPECT_EQ(joined(), QStringList{family});
  EXPECT_FALSE(fonts::FontSession::the().Cover(fresh)) << "covered once";
}

TEST_F(FixtureFonts, FamilyNamesInEveryScriptShowInTheListWithoutBoxes) {
  auto window = ShowMainWindow(catalog->Families().Strings());
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  ASSERT_EQ(list->model()->rowCount(), static_cast<int>(catalog->Families().Size()));
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QString name = list->model()->index(row, 0).data().toString();
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(drawn(name, list->font()).boxes, 0);
  }
}

// FixtureFonts: a name added to the list once it shows, in a script no listed name had,
// gets its faces before it is drawn.
TEST_F(FixtureFonts, ANameAddedToAShownListShowsWithoutBoxes) {
  auto window = ShowMainWindow({FontFixture::kZeta});
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  window->List1.AddItem(FontFixture::kThaiNamed);
  ASSERT_EQ(list->model()->rowCount(), 2);
  const QString name = list->model()->index(1, 0).data().toString();
  EXPECT_EQ(name, QString::fromUtf8(FontFixture::kThaiNamed));
  EXPECT_EQ(drawn(name, list->font()).boxes, 0);
}

// FixtureFonts: a pick in the window shows the picked faces glyphs with a han fallback and
// names it in the caption.
TEST_F(FixtureFonts, PickInTheWindow) {
  const std::vector<std::string> families = catalog->Families().Strings();
  auto window = ShowMainWindow(families);
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QString family = QString::fromStdString(families[static_cast<std::size_t>(row)]);
    SCOPED_TRACE(family.toStdString());
    ClickRow(*list, row);
    EXPECT_EQ(window->Text2.FontName(), family.toStdString());
    EXPECT_TRUE(QString::fromStdString(window->form.Caption()).endsWith(QStringLiteral("----->") + family));
    EXPECT_EQ(QFontInfo(preview->font()).family(), preview->font().family()) << "Qt has the family it is asked for";

    const Drawn latin = drawn(QStringLiteral("abcXYZ019"), preview->font());
    EXPECT_EQ(latin.families, QStringList{family}) << "the picked face's own glyphs";
    const Drawn han = drawn(kHan, preview->font());
    EXPECT_EQ(han.boxes, 0);
    ASSERT_EQ(han.families.size(), 1);
    EXPECT_NE(han.families.front(), family) << "a real fallback";
    EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).boxes, 0);
  }
}

// --- names the toolkit would change, and files that change underneath -----------------

// The pixels of a few letters in `font`.
QImage pixels(const QFont& font, const QString& text = QStringLiteral("AbcXyz")) {
  QImage image(240, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(4, 44), text);
  return image;
}

// The files under `folder` that this process maps: FreeType maps the font files it opens.
QStringList mappedUnder(const QString& folder) {
  std::ifstream maps("/proc/self/maps");
  QStringList mapped;
  for (std::string line; std::getline(maps, line);)
    if (const auto at = line.find(folder.toStdString()); at != std::string::npos)
      mapped << QString::fromStdString(line.substr(at));
  return mapped;
}

// Clicks the list entry whose bytes are `name`; false when the list has none.
bool pick(Form1& window, const std::string& name) {
  auto* list = static_cast<QListView*>(WidgetOf(window.List1));
  for (int row = 0; row < window.List1.ListCount(); ++row) {
    if (window.List1.List(row) != name) continue;
    ClickRow(*list, row);
    return true;
  }
  return false;
}

// Each pick draws its own faces, and the caption holds the name verbatim.
TEST(HostileNames, EachPickDrawsItsOwnFaces) {
  const auto catalog = FontFixture::Hostile().Catalog();
  ASSERT_TRUE(catalog);
  UsingCatalog using_(catalog);
  struct Case {
    std::string name;   // as listed
    const char* twin;   // a plainly named family with the same glyphs
    const char* other;  // one whose glyphs differ, most often what the toolkit makes of the name
  };
  const Case cases[] = {
      {"Casey Font", "Twin One", "casey font"},
      {"casey font", "Twin Two", "Casey Font"},
      {"Foundry [Evil]", "Twin Three", "Foundry"},
      {FontFixture::kLoneSurrogate, "Twin Five", "A\uFFFD\uFFFD\uFFFDB"},
      {"Star [*] Font", "Twin Seven", "Fish & Chips"},
      {"Fish & Chips", "Twin Eight", "Star [*] Font"},
  };
  auto window = ShowMainWindow(catalog->Families().Strings());
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  std::set<std::string> listed;
  for (int row = 0; row < window->List1.ListCount(); ++row) listed.insert(window->List1.List(row));
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(window->List1.ListCount())) << "each family once";
  EXPECT_EQ(listed.size(), std::size(FontFixture::kHostile));
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdString(c.name).toStdString());
    ASSERT_TRUE(pick(*window, c.name)) << "listed verbatim";
    EXPECT_EQ(list->currentIndex().data().toString(), QString::fromStdString(c.name));
    EXPECT_EQ(window->Text2.FontName(), c.name);
    const std::string caption = window->form.Caption();
    EXPECT_EQ(caption.substr(caption.size() - std::min(caption.size(), c.name.size() + 6)), "----->" + c.name);
    EXPECT_EQ(WindowOf(window->form)->windowHandle()->title(), QString::fromStdString(caption))
        << "no placeholder read";
    const QImage own = pixels(preview->font());
    ASSERT_TRUE(pick(*window, c.twin));
    EXPECT_EQ(own, pixels(preview->font())) << "drawn as its twin with the same glyphs";
    ASSERT_TRUE(pick(*window, c.other));
    EXPECT_NE(own, pixels(preview->font())) << "not as " << c.other;
  }
}

// A face's file is cut short while the family is shown (a new version copied over it),
// whoever owns it (root too: `sudo cp` truncates the old file first): the preview goes
// on drawing the faces as they were when picked, and a pick of the family again reads the
// file as it is then.
TEST(ChangedFontFile, CutShortWhileShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString source = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile()))
                             .dir()
                             .filePath(QStringLiteral("zeta-regular.ttf"));
  const QString file = dir.filePath(QStringLiteral("zeta-regular.ttf"));
  const auto catalog = copiedFixture(dir, {QStringLiteral("zeta-regular.ttf")});
  ASSERT_TRUE(catalog);
  UsingCatalog using_(std::shared_ptr<FontCatalog>(catalog.get(), [](FontCatalog*) {}));

  auto window = ShowMainWindow(catalog->Families().Strings());
  auto* entry = static_cast<forms::LineEntry*>(WidgetOf(window->Text1));
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  struct Case {
    const char* what;
    uid_t owner;
    mode_t mode;
    qint64 size;
  };
  const qint64 half = QFileInfo(source).size() / 2;
  const Case cases[] = {
      {"root's, writable by root alone, cut to half", 0, 0644, half},
      {"root's, writable by root alone, emptied", 0, 0644, 0},
      {"another user's, cut to half", 4242, 0644, half},
      {"root's, writable by all, emptied", 0, 0666, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (geteuid() != 0 && c.owner != geteuid()) continue;  // only root gives a file away
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(source, file));
    ASSERT_EQ(chown(file.toLocal8Bit().constData(), c.owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), c.mode), 0);
    ASSERT_TRUE(pick(*window, FontFixture::kZeta));
    entry->setText(QStringLiteral("ab"));
    QTest::keyClick(entry, Qt::Key_Return);
    QImage shown(preview->size(), QImage::Format_ARGB32);
    preview->render(&shown);
    const QImage before = pixels(preview->font());

    QFile cut(file);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(c.size));  // in place: the same file, shorter
    cut.close();
    // Letters not drawn before, so that FreeType reads their outlines now.
    entry->setText(QStringLiteral("XYZ0123456789qrstuvw"));
    QTest::keyClick(entry, Qt::Key_Return);
    preview->render(&shown);
    EXPECT_EQ(pixels(preview->font()), before) << "the faces as they were when picked";
    EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).families,
              QStringList{QString::fromUtf8(FontFixture::kZeta)});

    ASSERT_TRUE(pick(*window, FontFixture::kZeta));
    preview->render(&shown);
    const Drawn again = drawn(preview->toPlainText(), preview->font());
    EXPECT_EQ(again.boxes, 0);
    EXPECT_FALSE(again.families.contains(QString::fromUtf8(FontFixture::kZeta))) << "a broken file: the fallback";
  }
}

// A user's font that covers typed text (a face kept for the run) is cut short in place
// while shown, then written over in place with another font (`cp other.ttf font.ttf`
// truncates first): letters not drawn before are still drawn with the face as it was
// when it joined, and no file that may change in place is mapped.
TEST(ChangedFontFile, AKeptFaceChangedInPlaceWhileShown) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto catalog = copiedFixture(dir, {QStringLiteral("zeta-regular.ttf"), QStringLiteral("thai.ttf")});
  ASSERT_TRUE(catalog);
  UsingCatalog using_(catalog);
  const QString file = dir.filePath(QStringLiteral("thai.ttf"));
  const QString other = dir.filePath(QStringLiteral("zeta-regular.ttf"));

  auto window = ShowMainWindow(catalog->Families().Strings());
  auto* entry = static_cast<forms::LineEntry*>(WidgetOf(window->Text1));
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  auto show = [&](const QString& text) {
    entry->setText(text);
    QTest::keyClick(entry, Qt::Key_Return);
    QImage shown(preview->size(), QImage::Format_ARGB32);
    preview->render(&shown);
  };
  // The pick lacks Thai letters: the Thai face covers them, and stays for the run.
  ASSERT_TRUE(pick(*window, FontFixture::kZeta));
  const QString first = QString::fromUtf8("กขคง");
  show(first);
  ASSERT_EQ(drawn(first, preview->font()).families, QStringList{QString::fromUtf8(FontFixture::kThai)});
  const QImage before = pixels(preview->font(), first);  // every glyph of the fixture is the same box

  struct Case {
    const char* what;
    std::function<bool()> change;
    QString letters;  // Thai consonants not drawn before, so that FreeType reads their outlines now
  };
  const Case cases[] = {
      {"cut short in place", [&] { return QFile(file).resize(100); }, QString::fromUtf8("ฉชซฌ")},
      {"written over in place with another font",
       [&] {
         QFile source(other), target(file);
         return source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                target.write(source.readAll()) > 0;
       },
       QString::fromUtf8("ฎฏฐฑ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.change());
    show(c.letters);
    const Drawn now = drawn(c.letters, preview->font());
    EXPECT_EQ(now.boxes, 0);
    EXPECT_EQ(now.families, QStringList{QString::fromUtf8(FontFixture::kThai)}) << "the face as it joined";
    EXPECT_EQ(pixels(preview->font(), c.letters), before);
  }
  EXPECT_EQ(mappedUnder(dir.path()), QStringList());
}

// --- the design font (installed fonts) ------------------------------------------------

// The families fontconfig's rules list for `pattern` (a generic family, a language), in order.
QStringList substitutedFamilies(FcConfig* config, const char* pattern) {
  QStringList families;
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    families << QString::fromUtf8(reinterpret_cast<const char*>(family));
  FcPatternDestroy(p);
  return families;
}

// The installed Song/Ming faces as fontconfig knows them: families with Chinese or
// Japanese that its rules take for a serif in that language, unless they class the family
// a sans themselves and take it for a sans there too (WenQuanYi Zen Hei stands in for
// every generic family).
QStringList installedMingSerifs() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  auto ownGenericIsSerif = [&](const QString& family) {
    for (const QString& generic : substitutedFamilies(config, family.toUtf8().constData()).mid(1))
      if (generic == QLatin1String("serif") || generic == QLatin1String("sans-serif") ||
          generic == QLatin1String("monospace"))
        return generic == QLatin1String("serif");
    return false;
  };
  QStringList ming;
  for (const std::string& language : {std::string("zh-cn"), std::string("zh-tw"), std::string("ja")}) {
    const QStringList serif = substitutedFamilies(config, ("serif:lang=" + language).c_str());
    const QStringList sans = substitutedFamilies(config, ("sans-serif:lang=" + language).c_str());
    FcPattern* speakers = FcNameParse(reinterpret_cast<const FcChar8*>((":lang=" + language).c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, speakers, objects);
    FcChar8* name = nullptr;
    for (int i = 0; set && i < set->nfont; ++i)
      for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        if (serif.contains(family) && (!sans.contains(family) || ownGenericIsSerif(family)) && !ming.contains(family))
          ming << family;
      }
    FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(speakers);
  }
  FcConfigDestroy(config);
  return ming;
}

// DesignFont: song maps to an installed ming serif that draws the sample while the font
// keeps its name.
TEST(DesignFont, SongMapsToAMingSerif) {
  const QStringList ming = installedMingSerifs();
  ASSERT_FALSE(ming.isEmpty()) << "no Ming serif installed (Debian: fonts-arphic-uming)";
  auto window = ShowMainWindow({});
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  EXPECT_EQ(window->Text2.FontName(), "宋体");
  EXPECT_EQ(preview->font().family(), QString::fromUtf8("宋体"));
  const QString face = QFontInfo(preview->font()).family();
  EXPECT_TRUE(ming.contains(face)) << face.toStdString() << " is none of "
                                   << ming.join(QStringLiteral(", ")).toStdString();
  const Drawn han = drawn(kHan, preview->font());
  EXPECT_EQ(han.boxes, 0);
  ASSERT_EQ(han.families.size(), 1);
  EXPECT_EQ(han.families.front().compare(face, Qt::CaseInsensitive), 0) << han.families.front().toStdString();
  EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).boxes, 0) << "the whole sample";
}

}  // namespace
