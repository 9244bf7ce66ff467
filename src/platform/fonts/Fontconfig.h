#pragma once
// Small helpers over fontconfig's C interface: owning its objects, and reading a
// pattern's strings.

#include <fontconfig/fontconfig.h>

#include <memory>

namespace fonts {

struct FcFontSetRelease {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
// A font set the holder owns.
using FontSetPtr = std::unique_ptr<FcFontSet, FcFontSetRelease>;

// The `n`th string of `object` in `pattern`, in the pattern's memory; nullptr where it
// has none.
inline const char* StringOf(FcPattern* pattern, const char* object, int n) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, n, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                         : nullptr;
}

}  // namespace fonts
