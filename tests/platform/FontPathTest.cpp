// The font path on fixture fonts: the family list, picks (own glyphs, real fallback, a
// bounded set of fonts in Qt), odd names, the design font and the cover of typed text.

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <set>

#include "FontFixture.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontPath.h"
#include "support/Support.h"

namespace {

using forms::fonts::FontCatalog;

// How Qt lays a text out: the family of each run of glyphs, and how many glyphs are the
// missing-glyph box (glyph 0).
struct Drawn {
  // Families in the order their runs first appear, each listed once.
  QStringList families;
  int boxes = 0;
};

// Lays the text out as a single line and walks every glyph run. For "abc" followed by Han
// characters in a Latin-only face, families would hold the picked face and then one fallback, and
// boxes would stay 0.
Drawn drawn(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  Drawn result;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QString family = run.rawFont().familyName();
    if (!result.families.contains(family)) result.families << family;
    // The comparison adds 1 for each glyph 0 and 0 for any other glyph.
    for (quint32 glyph : run.glyphIndexes()) result.boxes += glyph == 0;
  }
  return result;
}

const QString kHan = QString::fromUtf8("白日依山尽黄河入海流");
const QString kThaiText = QString::fromUtf8("กขคงจ");

// The list as the font path made it before it learnt to be fast: fontconfig's own
// listing, first names, each once, sorted by Qt's case-insensitive comparison.
std::vector<std::string> listedByFontconfig(FcConfig* config) {
  // An empty pattern lists every font. The object set asks only for families, and each font
  // contributes its first family value, index 0.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config, pattern, objects);
  std::set<std::string> seen;
  std::vector<std::string> families;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    std::string name(reinterpret_cast<const char*>(family));
    // Empty names are skipped and repeats keep their first place.
    if (!name.empty() && seen.insert(name).second) families.push_back(name);
  }
  FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // The stable sort keeps fontconfig's order between names equal but for case, such as "Casey
  // Font" and "casey font".
  std::stable_sort(families.begin(), families.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  return families;
}

// --- the list ---------------------------------------------------------------------

TEST(FontCatalogList, HoldsEachFixtureFamilyOnceUnderItsFirstNameInCaseInsensitiveOrder) {
  // Each name appears once. kThaiNamed comes last because its Thai letters compare after every
  // Latin name.
  const auto catalog = FontFixture::Get().Catalog();
  ASSERT_TRUE(catalog);
  // Zeta has two faces, Mu a second (Chinese) name; "quill alpha" sorts first despite its case.
  EXPECT_EQ(catalog->Families(), (std::vector<std::string>{FontFixture::kAlpha, FontFixture::kMu, FontFixture::kThai,
                                                           FontFixture::kZeta, FontFixture::kThaiNamed}));
}

// The catalog adds the configured folders one at a time; fontconfig's own build of the
// same configuration (every folder at once) must list the same families.
TEST(FontCatalogList, AgreesWithFontconfigsOwnListingOfTheFixtureAndOfTheInstalledFonts) {
  const std::string fixture = FontFixture::Get().ConfigFile();
  struct Case {
    const char* what;
    std::shared_ptr<FontCatalog> catalog;
    FcConfig* built;
  };
  // fontconfig parses the fixture's configuration, complaining on errors, and builds every font at
  // once. This gives the reference the catalog is compared against.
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
    EXPECT_EQ(c.catalog->Families(), expected);
    // The catalog's own FcConfig must also list the same families as the reference build.
    EXPECT_EQ(listedByFontconfig(c.catalog->Config()), expected);
    // Only the reference build is destroyed here; the catalog keeps its own configuration.
    FcConfigDestroy(c.built);
  }
}

TEST(FontCatalogFaces, AreFoundByAnyOfTheirNamesIgnoringAsciiCaseAndNeverByAPartOrAVariant) {
  const auto catalog = FontFixture::Get().Catalog();
  ASSERT_TRUE(catalog);
  struct Case {
    std::string name;
    std::size_t faces;
    const char* listedAs;
  };
  // A family is found by its full name in any ASCII case or by a name in another language, and is
  // always listed under its first name. A prefix, a trailing space, a bracketed suffix, an
  // embedded newline, an empty name and a very long name all find nothing.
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
    // The trace is cut to 40 characters so the 100000-character name does not flood the output.
    SCOPED_TRACE(c.name.substr(0, 40));
    const std::vector<FcPattern*> faces = catalog->FacesOf(c.name);
    ASSERT_EQ(faces.size(), c.faces);
    for (FcPattern* face : faces) EXPECT_EQ(forms::fonts::ListedFamily(face), c.listedAs);
  }
}

// --- picks, cover and the design font on the fixture --------------------------------

// The fixture's fonts stand in for the installed ones, for the picks and the cover.
class FixtureFonts : public testing::Test {
 protected:
  void SetUp() override {
    catalog = FontFixture::Get().Catalog();
    ASSERT_TRUE(catalog);
    // Makes the font path use the fixture catalog for every call in the test.
    forms::fonts::UseCatalog(catalog);
    base.setPointSizeF(26.25);
  }
  // Reset so that later tests use the installed fonts again.
  void TearDown() override { forms::fonts::UseCatalog(nullptr); }

  static QStringList qtFamilies() { return QFontDatabase::families(); }

  std::shared_ptr<FontCatalog> catalog;
  QFont base;
};

// Each pick must resolve to its own family. Qt's list must be exactly one longer than before, and
// only the latest pick may be in it, so the previous pick is gone each time.
TEST_F(FixtureFonts, QtListsOnlyTheFamilyPickedLastSoItsListDoesNotGrowWithPicks) {
  const QStringList before = qtFamilies();
  for (const char* family : {FontFixture::kZeta, FontFixture::kAlpha, FontFixture::kMu, FontFixture::kThaiNamed}) {
    SCOPED_TRACE(family);
    const QFont font = forms::fonts::WithFamily(base, QString::fromUtf8(family));
    EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(family));
    const QStringList now = qtFamilies();
    EXPECT_EQ(now.size(), before.size() + 1) << now.join(QStringLiteral(", ")).toStdString();
    for (const char* other : {FontFixture::kZeta, FontFixture::kAlpha, FontFixture::kMu, FontFixture::kThaiNamed})
      EXPECT_EQ(now.contains(QString::fromUtf8(other)), std::string_view(other) == family) << other;
  }
}

TEST_F(FixtureFonts, APickByAnotherNameOfAFamilyShowsThatFamily) {
  const QFont font = forms::fonts::WithFamily(base, QString::fromUtf8(FontFixture::kMuChinese));
  EXPECT_EQ(font.family(), QString::fromUtf8(FontFixture::kMuChinese));
  // The face reports whichever of its names its file gives first.
  const QStringList drawnWith = drawn(QStringLiteral("Mu"), font).families;
  ASSERT_EQ(drawnWith.size(), 1);
  EXPECT_TRUE(drawnWith.front() == QString::fromUtf8(FontFixture::kMu) ||
              drawnWith.front() == QString::fromUtf8(FontFixture::kMuChinese))
      << drawnWith.front().toStdString();
}

TEST_F(FixtureFonts, AnOddOrUnknownNameFallsBackToAFontThatDrawsTheSampleAndAddsNothingToQt) {
  // Zeta is picked first and is already in `before`. A fallback that reused it would then show up
  // as Zeta in the drawn families.
  forms::fonts::WithFamily(base, QString::fromUtf8(FontFixture::kZeta));  // a pick before
  const QStringList before = qtFamilies();
  const QString sample = QString::fromUtf8(kSampleText);
  const QString names[] = {QStringLiteral("No Such Family"),
                           QStringLiteral("Quill Zeta [UKWN]"),
                           QStringLiteral("Quill"),
                           QStringLiteral("Quill\nZeta"),
                           QString::fromUtf8("宋体体"),
                           QStringLiteral("\"'<b>&amp;"),
                           QString(20000, QLatin1Char('x'))};
  for (const QString& name : names) {
    SCOPED_TRACE(name.left(40).toStdString());
    const QFont font = forms::fonts::WithFamily(base, name);
    // The odd name stays on the QFont while a different face does the drawing.
    EXPECT_EQ(font.family(), name) << "the font keeps the name it was given";
    const Drawn d = drawn(sample, font);
    EXPECT_EQ(d.boxes, 0) << d.families.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(d.families.contains(QString::fromUtf8(FontFixture::kZeta))) << "not the previous pick";
    // Qt's list must stay as it was, Zeta included: an odd name neither registers nor removes a
    // family.
    EXPECT_EQ(qtFamilies(), before);
  }
}

TEST_F(FixtureFonts, TypedTextInAScriptNoInstalledFontHasIsDrawnWithTheFaceThatHasIt) {
  // Only meaningful while no installed font has Thai letters (true of this project's setup).
  const auto installed = FontCatalog::LoadDefault();
  ASSERT_TRUE(installed);
  // The test stops here if an installed face has this Thai letter, since the fixture's Thai face
  // would then not be the only one with it.
  ASSERT_EQ(installed->FacesWith({U'ก'}, {}).front(), nullptr) << "an installed font has Thai: pick another script";

  auto window = ShowMainWindow({FontFixture::kZeta});
  auto* entry = static_cast<QLineEdit*>(WidgetOf(window->Text1));
  entry->setFocus();
  // The Thai letter comes last, so no later key makes the box lay its text out again.
  const QString typedText = QStringLiteral("ab") + kThaiText.left(1);
  // Each character is sent as a key event carrying its text, as typing would, rather than set
  // directly.
  for (QChar ch : typedText) QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  ASSERT_EQ(entry->text(), typedText);
  const Drawn typed = drawn(kThaiText, entry->font());
  EXPECT_EQ(typed.boxes, 0);
  EXPECT_EQ(typed.families, QStringList{QString::fromUtf8(FontFixture::kThai)});
  // The entry box's own layout, made as the first letter came, is made again with the
  // face: it paints as a box laid out afresh with the same text does.
  entry->clearFocus();
  // The fresh box copies the entry's palette, font, frame, size and text, so any difference
  // between the two renders can only come from the entry's own layout.
  QLineEdit fresh;
  fresh.setPalette(entry->palette());
  fresh.setFont(entry->font());
  fresh.setFrame(entry->hasFrame());
  fresh.resize(entry->size());
  fresh.setText(entry->text());
  QImage shown(entry->size(), QImage::Format_ARGB32), expected(entry->size(), QImage::Format_ARGB32);
  entry->render(&shown);
  fresh.render(&expected);
  EXPECT_EQ(shown, expected);
  entry->setFocus();

  // Return sends the entry's text on to the preview, which must then draw all of it without boxes.
  entry->setText(kThaiText);
  QTest::keyClick(entry, Qt::Key_Return);
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  ASSERT_EQ(preview->toPlainText(), kThaiText);
  EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).boxes, 0);
}

TEST_F(FixtureFonts, ACharacterThatNoFaceHasGivesQtNothingNew) {
  const QStringList before = qtFamilies();
  // Cover reports false for characters no face has, and must register nothing with Qt on the way.
  EXPECT_FALSE(forms::fonts::Cover(QString::fromUcs4(U"\U0010FFFD\U000E0001")));
  EXPECT_EQ(qtFamilies(), before);
}

TEST_F(FixtureFonts, FamilyNamesInEveryScriptShowInTheListWithoutBoxes) {
  auto window = ShowMainWindow(catalog->Families());
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  ASSERT_EQ(list->model()->rowCount(), static_cast<int>(catalog->Families().size()));
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QString name = list->model()->index(row, 0).data().toString();
    SCOPED_TRACE(name.toStdString());
    // The list's own font must draw every family name, the Chinese and Thai ones included.
    EXPECT_EQ(drawn(name, list->font()).boxes, 0);
  }
}

TEST_F(FixtureFonts, APickInTheWindowShowsThePickedFacesGlyphsWithAHanFallbackAndNamesItInTheCaption) {
  const std::vector<std::string> families = catalog->Families();
  auto window = ShowMainWindow(families);
  auto* list = static_cast<QListView*>(WidgetOf(window->List1));
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QString family = QString::fromStdString(families[static_cast<std::size_t>(row)]);
    SCOPED_TRACE(family.toStdString());
    // Clicks the centre of each row in turn, as a user would, and checks the pick in the model,
    // the caption and the preview.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    EXPECT_EQ(window->Text2.FontName(), family.toStdString());
    EXPECT_TRUE(QString::fromStdString(window->form.Caption()).endsWith(QStringLiteral("----->") + family));
    EXPECT_EQ(QFontInfo(preview->font()).family(), family);

    const Drawn latin = drawn(QStringLiteral("abcXYZ019"), preview->font());
    EXPECT_EQ(latin.families, QStringList{family}) << "the picked face's own glyphs";
    const Drawn han = drawn(kHan, preview->font());
    EXPECT_EQ(han.boxes, 0);
    ASSERT_EQ(han.families.size(), 1);
    // Han text must come from exactly one face other than the pick, and with no boxes.
    EXPECT_NE(han.families.front(), family) << "a real fallback";
    EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).boxes, 0);
  }
}

// --- the design font (installed fonts) ------------------------------------------------

TEST(DesignFont, SongMapsToAnInstalledMingSerifThatDrawsTheSampleWhileTheFontKeepsItsName) {
  // With no families given, the preview starts with the design font 宋体. Qt must resolve it to one
  // of the listed Ming serif faces, and that same face, compared ignoring case, must draw the Han
  // text.
  auto window = ShowMainWindow({});
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  EXPECT_EQ(window->Text2.FontName(), "宋体");
  EXPECT_EQ(preview->font().family(), QString::fromUtf8("宋体"));
  const QStringList ming = {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                            QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
                            QStringLiteral("AR PL SungtiL GB"), QStringLiteral("Noto Serif CJK JP")};
  const QString face = QFontInfo(preview->font()).family();
  EXPECT_TRUE(ming.contains(face)) << face.toStdString();
  const Drawn han = drawn(kHan, preview->font());
  EXPECT_EQ(han.boxes, 0);
  ASSERT_EQ(han.families.size(), 1);
  EXPECT_EQ(han.families.front().compare(face, Qt::CaseInsensitive), 0) << han.families.front().toStdString();
  EXPECT_EQ(drawn(preview->toPlainText(), preview->font()).boxes, 0) << "the whole sample";
}

}  // namespace
