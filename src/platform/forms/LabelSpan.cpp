/*
 * Widens a label's span only by what its text lacks, on the sides its alignment allows, within the
 * free room. Example: design {100,50}, text 80, room {60,120}: Left gives {100,80}; Center gives
 * side min(15,40,30), so {85,80}.
 */
#include "platform/forms/LabelSpan.h"

#include <algorithm>

namespace forms {

Span GrownSpan(Span design, int textWidth, Span room, Alignment alignment) {
  const int missing = textWidth - design.width;
  if (missing <= 0) return design;
  const int freeLeft = std::max(0, design.left - room.left);
  const int freeRight = std::max(0, room.right() - design.right());
  switch (alignment) {
    case Alignment::Left: return {design.left, design.width + std::min(missing, freeRight)};
    case Alignment::Right: {
      const int grown = std::min(missing, freeLeft);
      return {design.left - grown, design.width + grown};
    }
    case Alignment::Center: {
      // Equal on both sides, or the text would leave the design's centre.
      const int side = std::min({(missing + 1) / 2, freeLeft, freeRight});
      return {design.left - side, design.width + 2 * side};
    }
  }
  return design;
}

}  // namespace forms
