#pragma once
// What a colour of a design shows as under the desktop's palette. Under a light palette a
// colour the design gives is kept; under a dark one the part it paints takes the
// palette's colour for that part, as the scroll bars, menus and tooltips do: a window
// half light and half dark would be worse than either. A system colour (0x800000nn) is
// always the palette's.

#include <QColor>
#include <QPalette>

#include "platform/desktop/Contrast.h"
#include "platform/forms/Types.h"

namespace forms {

Scheme SchemeOf(const QPalette& palette);

// `colour`: 0x00BBGGRR, or a system colour; `part`: the palette's role for what it paints
// (QPalette::Window for a form's face, QPalette::Base for a field), which also stands for
// a system colour the palette has no role of its own for.
QColor DesignColour(Long colour, QPalette::ColorRole part, const QPalette& palette);

}  // namespace forms
