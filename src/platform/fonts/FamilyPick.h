#pragma once
// Picking a family: the faces Qt is given for a family picked by name (under its own name
// where Qt reads it right), a pick before the installed fonts are read (from its own
// folders' caches), one of the pick's styles, and the design's family names.

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

struct Drawing;
struct KeptAnswers;

// Gives Qt `faces` (the installed ones and those of opened files) as the pick of `family`,
// covered for every character drawn so far; a name no face carries is resolved by
// fontconfig's rules. The name Qt knows the pick by is `drawing.pickName` after.
void PickFamily(Drawing& drawing, const String& family, std::vector<FcPattern*> faces);

// `picked` (a font of the picked family, by the name Qt knows it by) in the family's style
// `style`: the weight, slant and style name QFontDatabase::font gives a program that asks
// for that style, so that Qt matches the same face (a named instance of a variable font
// is a style of its own in Qt's fontconfig database). Unchanged where Qt knows no such style.
QFont InStyle(const QFont& picked, const String& style);

// `font` in its family's regular face again, as a pick of a family starts: no style asked for.
QFont Regular(const QFont& font);

// A pick made before a kept start's worker has read the installed fonts (a click the
// moment the window appears) takes the family's faces from the caches of the folders the
// kept start says hold them: a pick then reads a folder, not 50 000 fonts. It is taken
// only where it is what the catalog would give: every face carrying the name is in those
// caches as the configuration took them (see HomesOf), and what the faces lack is drawn
// with fallbacks the set holds (see HeldAnswers). False where it is not taken: the pick
// waits for the fonts.
bool PickEarly(Drawing& drawing, const KeptAnswers& kept, const String& family);

// A design family's installed faces join the set (Qt is told); false, and the family
// noted as absent, where no installed face carries it.
bool AddDesignFaces(Drawing& drawing, const String& family);

// Whether the installed fonts are read yet: a kept start's are not, before its worker has.
enum class FontsRead { Yes, NotYet };

// A design family that no installed face carries is drawn with the Song face where the
// rules say nothing of it, else as fontconfig's rules resolve it (once the fonts are read).
void StandInForDesignFamily(Drawing& drawing, const String& family, FontsRead read);

}  // namespace fonts
