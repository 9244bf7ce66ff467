#include "platform/forms/Text.h"

#include "platform/desktop/Translations.h"

namespace forms {

std::string TerminalText(const char* text) { return TranslatedUtf8(text, Reader::Terminal); }

}  // namespace forms
