#pragma once
// Texts that come from outside (a font's names and notes, a path, an argument, the
// environment) made safe to show: no control character reaches a terminal or a window
// raw, and no bidi control reaches past the text it came in.

#include <QString>
#include <string>
#include <string_view>

namespace forms {

// `utf8` for a terminal: C0 controls, DEL and bytes that are no UTF-8 as `\xNN`; C1
// controls, bidi controls and marks, and line and paragraph separators as `\uNNNN`.
// Adds no isolate: a terminal shows none reliably, and a path copied from the line would
// carry it.
std::string ForTerminal(std::string_view utf8);

// `text` for a window where it stands alone (a title, a cell): C0 controls and DEL as
// their pictures (U+2400 ...), C1 controls, line and paragraph separators and lone
// surrogates as `\uNNNN`; a bidi embedding, override or isolate it opens is closed at its
// end, and one it closes without opening is dropped.
QString ForWindow(const QString& text);

// ForWindow's `text` in a first-strong isolate (U+2068 ... U+2069), for a text that
// stands in a sentence: its direction neither takes nor gives the words around it.
QString Isolated(const QString& text);

}  // namespace forms
