#pragma once
// The screen font list: every installed font family once, with a clean name, in a
// stable order, and the families of font files opened while the program runs.

#include <memory>
#include <string_view>

#include "platform/fonts/PackedTexts.h"
#include "platform/forms/Types.h"

namespace forms {

// Where the family names come from; tests put a list of their own in its place.
class FontSource {
 public:
  virtual ~FontSource() = default;
  virtual fonts::PackedTexts Families() = 0;
};

class Screen {
 public:
  // 32-bit: a machine can hold more families than a 16-bit count reaches.
  static Long FontCount();
  // "" for an index outside the list. The name stays in place until the list is read
  // again, so that a form filling its list from here copies each name once, into it.
  static std::string_view Fonts(Long index);

  // nullptr puts the installed fonts back.
  static void SetFontSource(std::shared_ptr<FontSource> source);
  // The list is read again from its source at its next use (the fonts changed).
  static void ReadAgain();
};

}  // namespace forms
