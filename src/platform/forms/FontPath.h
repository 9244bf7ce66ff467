#pragma once
// The run time's font path: the installed family list, the design font and the font
// a text box shows when a family is picked by name.

#include <QFont>
#include <QString>
#include <vector>

#include "platform/forms/Design.h"

namespace forms::fonts {

// Before QApplication exists: sets up what Qt's font database will see.
void Prepare();

// The installed families, each once with a clean name, in a stable order.
std::vector<String> InstalledFamilies();

// The font a design entry asks for; a design name with no installed family of that
// name (the Windows name "宋体") maps to an installed face of the same kind, while the
// font still reports the design name.
QFont DesignFont(const FontDesign& design, const QFont& base);

// The font `current` becomes when its family is picked by name. Size and the other
// attributes stay.
QFont WithFamily(const QFont& current, const QString& family);

// Makes sure that what Qt must draw of `text` has a font that covers it.
void Cover(const QString& text);

}  // namespace forms::fonts
