#include "platform/fonts/QtFontSet.h"

#include <algorithm>

namespace forms::fonts {

QtFontSet::QtFontSet(const String& rules) : config_(FcConfigCreate()), coverage_(FcCharSetCreate()) {
  const String xml = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
  FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue);
  // No <dir> in the rules, so this only creates the empty system set that Add fills;
  // fontconfig would otherwise build it from the default directories when made current.
  FcConfigBuildFonts(config_);
  // A rescan would replace the set with the (empty) directories' contents.
  FcConfigSetRescanInterval(config_, 0);
}

QtFontSet::~QtFontSet() {
  FcCharSetDestroy(coverage_);
  FcConfigDestroy(config_);
}

bool QtFontSet::Add(std::span<FcPattern* const> faces, Lifetime lifetime) {
  if (lifetime == Lifetime::Kept) {
    bool added = false;
    for (FcPattern* face : faces) {
      if (!keptSet_.insert(face).second) continue;
      kept_.push_back(face);
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch)
        FcCharSetMerge(coverage_, charset, nullptr);
      added = true;
    }
    if (!added) return false;
    for (char32_t c = 0; c < 128; ++c) ascii_[c] = FcCharSetHasChar(coverage_, c);
    std::erase_if(picked_, [&](FcPattern* face) { return keptSet_.contains(face); });
    publish();
    return true;
  }
  std::vector<FcPattern*> next;
  for (FcPattern* face : faces)
    if (!keptSet_.contains(face) && std::find(next.begin(), next.end(), face) == next.end()) next.push_back(face);
  if (next == picked_) return false;
  picked_ = std::move(next);
  publish();
  return true;
}

bool QtFontSet::Covers(char32_t c) const {
  if (c < 128) return ascii_[c];
  return FcCharSetHasChar(coverage_, c);
}

void QtFontSet::MakeCurrent() { FcConfigSetCurrent(config_); }

void QtFontSet::publish() {
  // The set is rebuilt in place: fontconfig has no call that removes one font from a set,
  // and the few entries make a rebuild cheap. Each entry holds a reference to the face.
  FcFontSet* set = FcConfigGetFonts(config_, FcSetSystem);
  if (!set) return;
  for (int i = 0; i < set->nfont; ++i) FcPatternDestroy(set->fonts[i]);
  set->nfont = 0;
  for (const auto* faces : {&kept_, &picked_})
    for (FcPattern* face : *faces) {
      FcPatternReference(face);
      FcFontSetAdd(set, face);
    }
}

}  // namespace forms::fonts
