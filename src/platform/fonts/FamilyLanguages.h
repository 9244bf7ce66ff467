#pragma once
// The languages a family writes, as fontconfig's orthographies find them in its faces'
// characters (FC_LANG), named by fontconfig's tags ("en", "zh-cn", "und-zsye").

#include <fontconfig/fontconfig.h>

#include <span>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontCatalog;

// The tags `faces` write between them, sorted, each once.
std::vector<String> LanguagesOf(std::span<FcPattern* const> faces);

// Whether some face of `faces` writes `language` as `fc-list :lang=<language>` takes it:
// its set holds the tag, or the tag's language without a territory, or (asked for a
// language alone) one of that language's territories.
bool Writes(std::span<FcPattern* const> faces, const String& language);

// Every tag some face of `catalog` writes, sorted.
std::vector<String> LanguagesWritten(const FontCatalog& catalog);

// Fontconfig's tag for a locale's name ("zh_CN" gives "zh-cn", "en_US" "en", where
// fontconfig has no orthography of the territory's own); empty for a locale whose
// language fontconfig knows no orthography of ("C").
String LanguageTagOf(const String& localeName);

}  // namespace fonts
