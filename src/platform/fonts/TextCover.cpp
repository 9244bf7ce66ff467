/*
 * Adds to Qt's font set the families that fontconfig's fallback order picks for characters a drawn
 * name's own faces lack, then refreshes Qt once per batch. Characters come from listed interface
 * names, through CoverListedNames, or from text seen for drawing, through SeeText then CoverSeen.
 * Characters that no face has are recorded as uncovered.
 */
#include "platform/fonts/TextCover.h"

#include <unordered_set>
#include <utility>

#include "platform/fonts/Characters.h"
#include "platform/fonts/DesktopMatch.h"
#include "platform/fonts/Drawing.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontLogging.h"
#include "platform/fonts/QtFontSet.h"

namespace fonts {

FcPattern* CoverFor(Drawing& drawing, const String& name, const std::vector<char32_t>& characters) {
  if (!drawing.match || !drawing.qtSet || characters.empty()) return nullptr;
  // Only what the name's own faces lack is asked for; Fallbacks' entry i is read as the answer for
  // lacking[i], null where no installed face has it.
  const std::vector<char32_t> lacking = LackedBy(drawing.OwnFacesOf(name), characters);
  const std::vector<FcPattern*> faces = drawing.match->Fallbacks(name, lacking);
  FcPattern* added = nullptr;
  std::unordered_set<String> offered;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (!faces[i]) {
      drawing.uncovered.insert(lacking[i]);
      qCDebug(logMatch, "U+%04X: no installed face has it (asked for \"%s\")", unsigned(lacking[i]), name.c_str());
      continue;
    }
    const String family = ListedFamily(faces[i]);
    // Each family is added at most once per call, however many characters pick it.
    if (!offered.insert(family).second) continue;
    qCDebug(logMatch, "U+%04X: \"%s\" lacks it, fontconfig's fallback order takes \"%s\"", unsigned(lacking[i]),
            name.c_str(), family.c_str());
    // Kept even where they are the pick's: the answer stays when the pick moves on.
    if (drawing.qtSet->Add(drawing.catalog->FacesOf(family), QtFontSet::Lifetime::Kept)) added = faces[i];
  }
  return added;
}

void CoverListedNames(Drawing& drawing) {
  if (drawing.listCharacters.empty()) return;
  // Taking the list empties it, so a repeated call does nothing until new characters are listed.
  const std::vector<char32_t> characters = std::exchange(drawing.listCharacters, {});
  FcPattern* added = nullptr;
  for (const String& name : InterfaceNames())
    if (FcPattern* face = CoverFor(drawing, name, characters)) added = face;
  if (added) drawing.RefreshQt(added);
}

std::vector<char32_t> SeeText(Drawing& drawing, const QString& text, bool& keptCovers) {
  keptCovers = false;
  // The common case, a text drawn before, costs one look-up per character.
  if (EveryDrawnCodePoint(text, [&](char32_t c) { return drawing.SeenBefore(c); })) return {};
  // Judged before See marks the characters: whether the kept set's faces, or a recorded absence,
  // already answer every one of them.
  keptCovers = drawing.qtSet && EveryDrawnCodePoint(text, [&](char32_t c) {
                 return drawing.qtSet->Covers(c) || drawing.uncovered.contains(c);
               });
  std::vector<char32_t> fresh;
  EveryDrawnCodePoint(text, [&](char32_t c) {
    if (drawing.See(c)) fresh.push_back(c);
    return true;
  });
  return fresh;
}

bool CoverSeen(Drawing& drawing, const std::vector<char32_t>& fresh) {
  FcPattern* added = nullptr;
  for (const String& name : drawing.DrawnNames())
    if (FcPattern* face = CoverFor(drawing, name, fresh)) added = face;
  // Qt is refreshed once, with the last face added.
  if (added) drawing.RefreshQt(added);
  return added != nullptr;
}

}  // namespace fonts
