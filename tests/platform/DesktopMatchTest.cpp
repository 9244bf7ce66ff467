// DesktopMatch against fontconfig itself: the fallback face for each character is the
// first face of FcFontSort's whole order that has it, whatever the answers it kept from
// other families, however few faces it sorted, and whichever families the rules name.

#include "platform/fonts/DesktopMatch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/fonts/FontCatalog.h"
#include "support/FontsConf.h"

namespace {

using fonts::DesktopMatch;
using fonts::FontCatalog;

// A character with the language Qt asks for it in (nullptr: none, the locale's).
struct Asked {
  char32_t c;
  const char* language;
};

// Han, kana and hangul (the locale's language and others), punctuation, a letter most
// faces have, and a character no face has.
const std::vector<Asked> kAsked = {{U'白', nullptr}, {U'海', nullptr}, {U'ひ', "ja"}, {U'한', "ko"},
                                   {U'~', nullptr},  {U'a', "en"},     {U'\U0010FFFD', nullptr}};

// The first face in fontconfig's whole order for `family` that has `c`, asked as Qt asks.
FcPattern* firstInOrder(FcConfig* config, const char* family, const Asked& asked) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  if (asked.language) {
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(asked.language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  FcPattern* found = nullptr;
  for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, asked.c))
      found = sorted->fonts[i];
  }
  if (sorted) FcFontSetDestroy(sorted);
  return found;
}

struct Rules {
  const char* name;
  const char* configuration;  // the whole file's content
};

constexpr char kDebian[] = "<include>/etc/fonts/fonts.conf</include>";
// The installed fonts with none of Debian's rules: no generic lists that name every
// family with a language, so the faces a request names may lack it where others have it.
#define QUILLORY_FONTS_ONLY "<dir>/usr/share/fonts</dir><cachedir>/var/cache/fontconfig</cachedir>"

// Rules that name families whose faces have a character but not its language (AR PL
// UMing has kana, not Japanese), weakly and strongly, with odd spacing and case, so that
// the faces a request names come first only where fontconfig's scores say so.
const Rules kRules[] = {
    {"Debian's own", kDebian},
    {"weak alias before the generic's list",
     "<include>/etc/fonts/fonts.conf</include>"
     "<alias><family>sans-serif</family><prefer><family>AR PL UMing CN</family></prefer></alias>"},
    {"weak alias to a face without the language, no generic lists",
     QUILLORY_FONTS_ONLY "<alias><family>Quillory Alias</family><prefer><family>AR PL UMing CN</family></prefer></alias>"},
    {"strong alias to a face without the language, no generic lists",
     QUILLORY_FONTS_ONLY
     "<alias binding=\"strong\"><family>Quillory Alias</family><prefer><family>ar pl  UMingCN</family>"
     "</prefer></alias>"},
};

TEST(DesktopMatch, FallbackIsTheFirstFaceOfFontconfigsOrderThatHasTheCharacter) {
  for (const Rules& r : kRules) {
    SCOPED_TRACE(r.name);
    QTemporaryDir folder;
    const QString conf = WriteFontsConf(folder.filePath("fonts.conf"), {}, {}, QString::fromUtf8(r.configuration));
    ASSERT_FALSE(conf.isEmpty());
    const auto catalog = FontCatalog::LoadFile(conf.toStdString());
    ASSERT_TRUE(catalog);
    DesktopMatch match(*catalog);
    // Families of each generic kind, unknown ones, an alias and a generic name, asked in
    // turn, so that answers kept for one request meet the next.
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "No Such Family", "sans-serif",
                               "Quillory Alias", "Another Unknown Family"}) {
      SCOPED_TRACE(family);
      // All at once, as the window asks for a text, then one at a time.
      std::vector<char32_t> characters;
      for (const Asked& asked : kAsked) characters.push_back(asked.c);
      const std::vector<FcPattern*> together = match.Fallbacks(family, characters);
      ASSERT_EQ(together.size(), kAsked.size());
      for (std::size_t i = 0; i < kAsked.size(); ++i) {
        // A family's own faces are the caller's to leave out; only other faces compare.
        FcPattern* expected = firstInOrder(catalog->Config(), family, kAsked[i]);
        if (expected && fonts::ListedFamily(expected) == family) continue;
        for (FcPattern* face : {together[i], match.Fallbacks(family, {kAsked[i].c}).front()})
          EXPECT_EQ(face, expected) << "U+" << std::hex << static_cast<unsigned>(kAsked[i].c) << " drawn with "
                                    << (face ? fonts::ListedFamily(face) : "nothing") << ", not "
                                    << (expected ? fonts::ListedFamily(expected) : "nothing");
      }
    }
  }
}

// The faces fontconfig's matching takes for a name: spaces and case ignored.
TEST(FontCatalog, FacesMatchingIgnoreSpacesAndCase) {
  const auto catalog = FontCatalog::LoadDefault();
  ASSERT_TRUE(catalog);
  const std::vector<FcPattern*> faces = catalog->FacesOf("DejaVu Sans");
  ASSERT_FALSE(faces.empty());
  for (const char* name : {"DejaVu Sans", "dejavusans", "DEJAVU  SANS"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(catalog->FacesMatching({name}), faces);
  }
  EXPECT_TRUE(catalog->FacesMatching({"DejaVu Sansa"}).empty());
}

}  // namespace
