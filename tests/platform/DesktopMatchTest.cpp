// DesktopMatch against fontconfig itself: the fallback face for each character is the
// first face of FcFontSort's whole order that has it, whatever the answers it kept from
// other families and however few faces it sorted.

#include "platform/fonts/DesktopMatch.h"

#include <gtest/gtest.h>

#include "platform/fonts/FontCatalog.h"

namespace {

using fonts::DesktopMatch;
using fonts::FontCatalog;

// The first face in fontconfig's whole order for `family` (as Qt asks) that has `c`.
FcPattern* firstInOrder(FcConfig* config, const char* family, char32_t c) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  FcPattern* found = nullptr;
  for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, c))
      found = sorted->fonts[i];
  }
  if (sorted) FcFontSetDestroy(sorted);
  return found;
}

TEST(DesktopMatch, FallbackIsTheFirstFaceOfFontconfigsOrderThatHasTheCharacter) {
  const auto catalog = FontCatalog::LoadDefault();
  ASSERT_TRUE(catalog);
  DesktopMatch match(catalog->Config());
  // Han, kana and hangul (the locale's language and others), punctuation, a letter most
  // faces have, and a character no face has; families of each generic kind, an unknown
  // one, and a generic name. Asked in turn, so that answers kept for one request meet
  // the next.
  const std::vector<char32_t> characters = {U'白', U'海', U'ひ', U'한', U'~', U'a', U'\U0010FFFD'};
  for (const char* family :
       {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "No Such Family", "sans-serif", "Another Unknown Family"}) {
    SCOPED_TRACE(family);
    const std::vector<FcPattern*> faces = match.Fallbacks(family, characters);
    ASSERT_EQ(faces.size(), characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
      // A family's own faces are the caller's to leave out; only other faces compare.
      FcPattern* expected = firstInOrder(catalog->Config(), family, characters[i]);
      if (expected && fonts::ListedFamily(expected) == family) continue;
      EXPECT_EQ(faces[i], expected) << "U+" << std::hex << static_cast<unsigned>(characters[i]) << " drawn with "
                                    << (faces[i] ? fonts::ListedFamily(faces[i]) : "nothing") << ", not "
                                    << (expected ? fonts::ListedFamily(expected) : "nothing");
    }
  }
}

}  // namespace
