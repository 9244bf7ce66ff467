#pragma once
// The font a control's design asks for, made from the font its widget has.

#include <QFont>

#include "platform/forms/Design.h"

namespace forms {

// `base` with the design's family, size, weight and style; an empty name keeps the
// base's family, a size of 0 its size.
QFont DesignFont(const FontDesign& design, const QFont& base);

}  // namespace forms
