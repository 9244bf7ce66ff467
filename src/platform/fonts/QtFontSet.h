#pragma once
// The small fontconfig configuration that Qt's font database reads in place of the full
// one: the faces that draw the interface and the design font, the faces that cover what
// must be drawn, and the faces of the family picked last.
//
// Qt knows the picked family only by a name of this set's own: Qt folds case in family
// names, reads "[...]" as a foundry and converts names through UTF-16, so two families
// that differ only in case, a bracketed name or a name that is not valid text would
// reach the wrong faces by their own names.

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

  // `rules`: fontconfig XML elements (aliases, edits) for the configuration.
  explicit QtFontSet(const String& rules);
  ~QtFontSet();
  QtFontSet(const QtFontSet&) = delete;
  QtFontSet& operator=(const QtFontSet&) = delete;

  // Faces of the catalog join the set without being read again from their files. Kept
  // faces stay; the faces added UntilNextPick replace those of the pick before, under
  // PickedFamily(), drawn from copies of their files in memory (a file changed on disk
  // since is copied again). True when what Qt would list has changed.
  // `language`: a fontconfig language that kept faces are given to Qt as supporting too.
  bool Add(std::span<FcPattern* const> faces, Lifetime lifetime, const char* language = nullptr);

  // The name Qt knows the faces added UntilNextPick by; a new one whenever they change.
  const String& PickedFamily() const { return pickedFamily_; }

  // Whether a kept face has the character.
  bool Covers(char32_t c) const;

  // Whether a kept face carries `family` as one of its names, ASCII case ignored.
  bool Carries(std::string_view family) const;

  // The kept faces as Qt is given them.
  const std::vector<FcPattern*>& KeptFaces() const { return kept_; }

  // Makes this the configuration that fontconfig calls without one (Qt's) use.
  void MakeCurrent();

  FcConfig* Config() const { return config_; }

 private:
  void publish();
  bool pick(std::vector<FcPattern*> faces);

  FcConfig* config_;
  FcCharSet* coverage_;
  std::bitset<128> ascii_;
  std::vector<FcPattern*> kept_;             // as Qt is given them (a reference each)
  // File and index of each kept face: a face joins once, whether it comes from the
  // catalog or from a kept start-up.
  std::unordered_set<std::string> keptFiles_;
  std::vector<FcPattern*> pickedFrom_;  // the catalog's faces of the pick
  std::vector<FcPattern*> picked_;      // their copies as Qt is given them (owned)
  std::vector<std::unique_ptr<FontFileCopy>> copies_;
  String pickedFamily_;
  unsigned picks_ = 0;
};

}  // namespace fonts
