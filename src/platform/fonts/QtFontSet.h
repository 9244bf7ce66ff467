#pragma once
// The small fontconfig configuration that Qt's font database reads in place of the full
// one: the faces that draw the interface and the design font, the faces that cover what
// must be drawn, and the faces of the family picked last.
//
// The configuration's rules are the full configuration's own (see DesktopMatch), so Qt's
// fallback order, rendering settings and aliases are fontconfig's answers.
//
// Qt knows a picked family by its own name where it can. Qt folds case in family names,
// reads "[...]" as a foundry and converts names through UTF-16, so a family that differs
// from another only in case, a bracketed name or a name that is not valid text is given
// under a name of this set's own, its real name kept second for rules keyed on it.

#include <fontconfig/fontconfig.h>

#include <bitset>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/fonts/FontTypes.h"

namespace fonts {

class FontFileCopy;

class QtFontSet {
 public:
  enum class Lifetime { Kept, UntilNextPick };
  // Who reads the set: Qt, which maps the files it is given, or a start's check, which
  // only compares the faces it would hold (nothing is copied for it).
  enum class Reader { Qt, Check };
  // How Qt knows the faces of a pick: by the family's own names, or by PickedFamily().
  enum class Naming { Own, Private };

  // `rules`: fontconfig XML elements (aliases, edits) after the full configuration's.
  explicit QtFontSet(const String& rules, Reader reader = Reader::Qt);
  ~QtFontSet();
  QtFontSet(const QtFontSet&) = delete;
  QtFontSet& operator=(const QtFontSet&) = delete;

  // Faces of the catalog join the set without being read again from their files. Kept
  // faces stay, each file that may be written over copied into memory once; the faces
  // added UntilNextPick replace those of the pick before, under PickedFamily(), drawn
  // from copies too (a file changed on disk since is copied again). A face whose file
  // cannot be copied (gone) is left out. True when what Qt would list has changed.
  bool Add(std::span<FcPattern* const> faces, Lifetime lifetime);

  // The faces of `family` as the pick: under its own name or under PickedFamily().
  bool Pick(std::span<FcPattern* const> faces, const String& family, Naming naming);

  // How Pick gives `faces` asked for as `naming`: by a private name too where a face
  // may be written over in place (Qt must see a new copy under a new name).
  static Naming NamingOf(std::span<FcPattern* const> faces, Naming naming);

  // The name Qt knows the faces of the pick by; a private one changes whenever they do.
  const String& PickedFamily() const { return pickedFamily_; }

  // Whether a kept face has the character.
  bool Covers(char32_t c) const;

  // Whether a kept face carries `family` as one of its names, ASCII case ignored.
  bool Carries(std::string_view family) const;

  // The kept faces as the catalog has them, by their own files (Qt may be given copies).
  const std::vector<FcPattern*>& KeptFaces() const { return kept_; }

  // Makes this the configuration that fontconfig calls without one (Qt's) use.
  void MakeCurrent();

  FcConfig* Config() const { return config_; }

 private:
  void publish();
  bool pick(std::vector<FcPattern*> faces, const String& family, Naming naming);
  // A copy of `file` as it is now: the kept one while the file is unchanged, else a new one.
  std::shared_ptr<FontFileCopy> copyOf(const char* file, Lifetime lifetime);

  Reader reader_;
  FcConfig* config_;
  FcCharSet* coverage_;
  std::bitset<128> ascii_;
  std::vector<FcPattern*> kept_;       // the catalog's (a reference each)
  std::vector<FcPattern*> keptGiven_;  // as Qt is given them: a copy's or the same (a reference each)
  std::vector<std::shared_ptr<FontFileCopy>> keptCopies_;  // for the whole run
  // File and index of each kept face: a face joins once, whether it comes from the
  // catalog or from a kept start-up.
  std::unordered_set<std::string> keptFiles_;
  std::vector<FcPattern*> pickedFrom_;  // the catalog's faces of the pick
  Naming pickedNaming_ = Naming::Private;
  std::vector<FcPattern*> picked_;                     // their copies as Qt is given them (owned)
  std::vector<std::shared_ptr<FontFileCopy>> copies_;  // the pick's, some of them kept ones
  String pickedFamily_;
  unsigned picks_ = 0;
};

}  // namespace fonts
