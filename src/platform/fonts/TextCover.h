#pragma once
// Covering what Qt must draw: for each name Qt draws with and each character its own faces
// lack, the face fontconfig's fallback order on the full configuration takes joins Qt's
// set, so that Qt lands on the face any other program draws.

#include <fontconfig/fontconfig.h>

#include <QString>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

struct Drawing;

// Adds the faces that fontconfig's fallback order for `name` takes for the characters
// its own faces lack (each with its whole family, as Qt picks a face within a family);
// returns one added face, or nullptr when nothing was added. A face more than needed
// changes no answer: a smaller set keeps the order of its faces.
FcPattern* CoverFor(Drawing& drawing, const String& name, const std::vector<char32_t>& characters);

// The characters of the listed names join, drawn with the interface font only: they are
// not counted as drawn, so that a pick need not cover them.
void CoverListedNames(Drawing& drawing);

// The text's characters not drawn before, now counted as drawn; `keptCovers` is true
// where every drawn character of it is one a kept start's faces have (or none has).
std::vector<char32_t> SeeText(Drawing& drawing, const QString& text, bool& keptCovers);

// Covers `fresh` (characters just seen) for every name Qt draws with; true when Qt was
// given new faces, and told so.
bool CoverSeen(Drawing& drawing, const std::vector<char32_t>& fresh);

}  // namespace fonts
