/*
 * Len converts to QString and counts its UTF-16 code units.
 */
#include "platform/forms/Types.h"

#include <QString>

namespace forms {
Long Len(const String& text) { return static_cast<Long>(QString::fromStdString(text).size()); }
}  // namespace forms
