#pragma once
// The marks that put a text of the interface into the translation catalogue. Every text
// is written in the design's simplified Chinese and marked where it is written;
// `./dev.sh translations` (lupdate) collects the marked texts into
// translations/quillory_en.ts, and the run time shows each in the session's language.
// No toolkit type here, so that the main window's code can mark its texts too (through
// platform/forms/Text.h, the run time's door to it).

#include <string>

// The catalogue's context: lupdate takes it from the qualifier of each mark.
namespace Quillory {

// A text as it is written; the run time translates it where it shows it.
constexpr const char* Text(const char* chinese) { return chinese; }

// A text with a count: `chinese` with "%n" put in place of the decimal `n`. The run time
// finds the catalogue's plural forms from the number in the text it is given.
inline std::string Count(const char* chinese, long n) {
  std::string text = chinese;
  if (const auto at = text.find("%n"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
  return text;
}

}  // namespace Quillory
