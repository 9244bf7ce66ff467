#pragma once
// The small fontconfig configuration that Qt's font database reads in place of the full
// one: the faces that draw the interface and the design font, the faces that cover what
// must be drawn, and the faces of the family picked last.

#include <fontconfig/fontconfig.h>

#include <bitset>
#include <span>
#include <unordered_set>
#include <vector>

#include "platform/forms/Types.h"

namespace forms::fonts {

class QtFontSet {
 public:
  enum class Lifetime { Kept, UntilNextPick };

  // `rules`: fontconfig XML elements (aliases, edits) for the configuration.
  explicit QtFontSet(const String& rules);
  ~QtFontSet();
  QtFontSet(const QtFontSet&) = delete;
  QtFontSet& operator=(const QtFontSet&) = delete;

  // Faces of the catalog join the set without being read again from their files. Kept
  // faces stay; the faces added UntilNextPick replace those of the pick before. True when
  // what Qt would list has changed.
  bool Add(std::span<FcPattern* const> faces, Lifetime lifetime);

  // Whether a kept face has the character.
  bool Covers(char32_t c) const;

  // Makes this the configuration that fontconfig calls without one (Qt's) use.
  void MakeCurrent();

  FcConfig* Config() const { return config_; }

 private:
  void publish();

  FcConfig* config_;
  FcCharSet* coverage_;
  std::bitset<128> ascii_;
  std::vector<FcPattern*> kept_, picked_;
  std::unordered_set<FcPattern*> keptSet_;
};

}  // namespace forms::fonts
