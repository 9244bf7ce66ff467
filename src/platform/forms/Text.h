#pragma once
// The interface's texts for the code above the run time (the main window, the command
// line): the marks that put a text into the translation catalogue, a terminal's text
// in its reader's language, and a text from outside made safe for a terminal.

#include <string>
#include <string_view>

#include "platform/desktop/Text.h"

namespace forms {

// `text`, marked with Quillory::Text, in the language of whoever reads the terminal:
// the design's Chinese under a Chinese locale, English under any other, C included.
std::string TerminalText(const char* text);

// `outside` (an argument, a path) with its control characters shown as escapes, so that
// none reaches the terminal raw.
std::string TerminalShown(std::string_view outside);

}  // namespace forms
