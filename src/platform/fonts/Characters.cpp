/*
 * Lists a text's drawn code points in order, and keeps those that no face's charset holds, testing
 * each character against every face.
 */
#include "platform/fonts/Characters.h"

#include <algorithm>

namespace fonts {

std::vector<char32_t> CodePoints(const QString& text) {
  std::vector<char32_t> out;
  EveryDrawnCodePoint(text, [&](char32_t c) {
    out.push_back(c);
    return true;
  });
  return out;
}

std::vector<char32_t> LackedBy(const std::vector<FcPattern*>& faces, const std::vector<char32_t>& characters) {
  std::vector<char32_t> lacking;
  for (char32_t c : characters)
    if (std::none_of(faces.begin(), faces.end(), [&](FcPattern* face) {
          FcCharSet* charset = nullptr;
          // A face without a charset counts as lacking every character.
          return FcPatternGetCharSet(face, FC_CHARSET, 0, &charset) == FcResultMatch && FcCharSetHasChar(charset, c);
        }))
      lacking.push_back(c);
  return lacking;
}

}  // namespace fonts
