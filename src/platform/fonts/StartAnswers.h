#pragma once
// What a start answers from the installed fonts before the window is built, as functions
// over a catalog and fontconfig's answers on it: the faces Qt needs from the start, the
// Song face that stands in for the design font, the families the rules name, and the
// fallbacks a kept start holds for a family picked before the fonts are read.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/fonts/FontTypes.h"
#include "platform/fonts/QtFontSet.h"

namespace fonts {

class DesktopMatch;
class FontCatalog;

// The design's preview font, a name of the platform it was written for.
inline constexpr char kDesignSong[] = "宋体";

// What Qt's own theme names the interface font before the application sets one.
inline constexpr char kInterfaceFamily[] = "Sans Serif";

// The faces Qt draws `name` with before any fallback: those that carry it, else those of
// the name fontconfig resolves it to.
std::vector<FcPattern*> OwnFaces(const FontCatalog& catalog, DesktopMatch& match, const String& name);

// The installed Song face that stands in for the design font where fontconfig's rules
// say nothing of it; "" where they do.
String ChooseSong(const FontCatalog& catalog, DesktopMatch& match);

// The set Qt starts with: the families the interface's names and the design font
// resolve to, with their fallbacks for Latin letters and common Han characters, and the
// smallest of their files, which Qt is refreshed with.
struct StartSet {
  std::unique_ptr<QtFontSet> set;
  String refreshFile;
};
StartSet ChooseStartSet(const FontCatalog& catalog, DesktopMatch& match, const String& rules, const String& songFamily,
                        QtFontSet::Reader reader);

// The characters of every listed name that the set must cover for the list to draw them.
std::vector<char32_t> NameCharacters(const FontCatalog& catalog);

// The installed families that the configuration's rules name: those whose names stand
// as a text in its files, each confirmed by RulesName. A rule that names families in
// another way (a test of part of a name) is not found here: a pick of such a family
// before the fonts are read waits for them.
std::vector<String> FamiliesTheRulesName(const FontCatalog& catalog);

// The faces of the families that `catalog` gives as fallbacks for `characters`, to a
// family that no rule names and to each of the `named` ones, for what their own faces
// lack: with them in the set, such a family draws as the full configuration would. A
// match of its own: this runs beside the interface thread's.
std::vector<FcPattern*> HeldAnswers(const FontCatalog& catalog, const std::vector<char32_t>& characters,
                                    const std::vector<String>& named);

// A face as fontconfig writes a pattern; "" where it cannot.
String FaceText(FcPattern* face);

}  // namespace fonts
