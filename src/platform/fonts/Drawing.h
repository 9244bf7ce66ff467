#pragma once
// What Qt draws with, on the interface thread alone: the set Qt reads, the catalog and
// fontconfig's answers it is chosen from, the names Qt draws with and every character
// drawn so far. The cover and the picks change it; Qt is told when they have.

#include <fontconfig/fontconfig.h>

#include <QString>
#include <bitset>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class DesktopMatch;
class FontCatalog;
class QtFontSet;

struct Drawing {
  Drawing();
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // The catalog the answers come from: the installed one, a test's, or none yet (a kept
  // start's, until the worker has read the fonts).
  std::shared_ptr<const FontCatalog> catalog;
  std::unique_ptr<DesktopMatch> match;  // fontconfig's answers on the catalog's configuration
  std::unique_ptr<QtFontSet> qtSet;     // null: Qt reads the full configuration itself
  String rules;                         // the small set's
  String songFamily;                    // empty where fontconfig's rules name the design font
  String refreshFile;                   // the smallest file of the base faces: Qt reads it once, whole
  int refreshSlot = -1;
  // Every character drawn so far, and the names Qt draws with: those of the design
  // fonts, and the pick (as Qt knows it) with its faces.
  std::vector<char32_t> seen;
  std::unordered_set<char32_t> seenOther;
  std::bitset<128> seenAscii;
  std::vector<String> drawn;
  String pickName;
  std::vector<FcPattern*> pickFaces;
  std::unordered_set<char32_t> uncovered;  // no face of the catalog has these
  std::vector<String> absent;              // design families that no installed face carries
  std::vector<char32_t> listCharacters;    // of the listed names, not yet covered
  // Characters whose fallbacks the kept faces hold (see PickEarly).
  std::unordered_set<char32_t> generic;
  // The faces picks before the fonts were read took from their folders' caches,
  // referenced as long as the drawing lives: Qt and the cover may draw with them until
  // the process ends.
  std::vector<FcPattern*> early;

  // Answers from `catalog` from now on; nullptr answers nothing.
  void UseCatalog(std::shared_ptr<const FontCatalog> next);
  // The faces Qt draws `name` with before any fallback (see OwnFaces), the pick's own
  // for the pick.
  std::vector<FcPattern*> OwnFacesOf(const String& name);
  // The names Qt draws with now: the interface's, the design fonts' and the pick's.
  std::vector<String> DrawnNames() const;
  // Counts `c` as drawn; false when it was before.
  bool See(char32_t c);
  bool SeenBefore(char32_t c) const { return c < 128 ? bool(seenAscii[c]) : seenOther.contains(c); }
  // Tells Qt that the set has changed (any face of it serves where no refresh file is known).
  void RefreshQt(FcPattern* anyFace);
};

// The names Qt draws the interface with.
std::vector<String> InterfaceNames();

}  // namespace fonts
