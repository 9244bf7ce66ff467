#pragma once
// A kept start's answers against the installed fonts: what the fonts say now for each
// answer a kept start used (the check after it), the faces a kept file names read back,
// and what a start's answers gain before they are written.

#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/fonts/keptstart/KeptFile.h"

namespace fonts {

class FontCatalog;

// What `installed` says now for each answer in `used`: the answers a start would
// choose afresh, each face it was given as it is now, the families it found no face of
// and the characters it found none for that still have none, and the homes and held
// fallbacks where they still hold. Equal to `used`'s answers exactly where they are current.
KeptAnswers AnswersNow(const FontCatalog& installed, const KeptAnswers& used);

// The faces a kept file names, read back (each referenced for the caller to destroy);
// nullopt where one cannot be.
std::optional<std::vector<FcPattern*>> KeptFaces(const KeptAnswers& kept);

// The list, and what a pick before the fonts are read needs (the homes, the families the
// rules name and the faces of their fallbacks), added to a start's answers before they
// are written.
void CompleteForKeeping(const FontCatalog& installed, KeptAnswers& answers);

}  // namespace fonts
