/*
 * Splits a text into the lines a QTextLayout wraps it into in the given font, the first line
 * `width` wide and later ones narrower by `indent` (never below 1), each without trailing
 * whitespace.
 */
#include "platform/widgets/WrappedLines.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace forms {

QStringList WrappedLines(const QString& text, const QFont& font, int width, int indent) {
  QTextLayout layout(text, font);
  QTextOption option;
  // A word longer than a line is broken anywhere, so every line fits its width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lines.isEmpty() ? width : std::max(width - indent, 1));
    QString piece = text.mid(line.textStart(), line.textLength());
    while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
    lines << piece;
  }
  layout.endLayout();
  return lines;
}

}  // namespace forms
