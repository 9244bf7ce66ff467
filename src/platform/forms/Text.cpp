/*
 * Both functions hand straight on to the desktop layer: one translates for the terminal's reader,
 * the other escapes outside text.
 */
#include "platform/forms/Text.h"

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Translations.h"

namespace forms {

std::string TerminalText(const char* text) { return TranslatedUtf8(text, Reader::Terminal); }

std::string TerminalShown(std::string_view outside) { return ForTerminal(outside); }

}  // namespace forms
