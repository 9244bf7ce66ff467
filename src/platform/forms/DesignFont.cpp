/*
 * Turns a design's font entry into a QFont, starting from the widget's own font.
 */
#include "platform/forms/DesignFont.h"

#include <algorithm>

#include "platform/fonts/session/FontSession.h"

namespace forms {

QFont DesignFont(const FontDesign& design, const QFont& base) {
  QFont font = design.name.empty() ? base : fonts::FontSession::the().WithDesignFamily(base, design.name);
  if (design.size > 0) font.setPointSizeF(design.size);
  // Clamped to QFont's 1 to 1000 weight range: a design weight of 0 becomes 1.
  font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(design.weight, 1, 1000)));
  font.setItalic(design.italic);
  font.setUnderline(design.underline);
  font.setStrikeOut(design.strikethrough);
  return font;
}

}  // namespace forms
