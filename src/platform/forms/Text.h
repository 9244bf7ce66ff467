#pragma once
// The interface's texts for the code above the run time (the main window, the command
// line): the marks that put a text into the translation catalogue, and a terminal's text
// in its reader's language.

#include <string>

#include "platform/desktop/Text.h"

namespace forms {

// `text`, marked with Quillory::Text, in the language of whoever reads the terminal:
// the design's Chinese under a Chinese locale, English under any other, C included.
std::string TerminalText(const char* text);

}  // namespace forms
