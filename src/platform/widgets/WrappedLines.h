#pragma once
// A line of plain text broken into lines no wider than a width, as a tooltip that must
// stay on the screen shows it.

#include <QString>
#include <QStringList>

class QFont;

namespace forms {

// `text` laid out in `font` and broken where each line fills `width` pixels: at a word
// boundary where there is one, inside a word wider than the line (a long path) where
// there is not. The lines after the first are `indent` pixels narrower, for a hanging
// indent the caller draws; no line keeps the spaces it was broken at.
QStringList WrappedLines(const QString& text, const QFont& font, int width, int indent);

}  // namespace forms
