#pragma once
// The KeyPress codes that a text box raises: a key's character as one 16-bit unit, or
// one of the codes below for the keys that are no characters. Both the widgets, which
// make the codes, and the run time's text box, which hands them to the program, use them.

#include <cstdint>

namespace forms {

using KeyCode = std::int16_t;

inline constexpr KeyCode KeyBack = 8;
inline constexpr KeyCode KeyReturn = 13;
inline constexpr KeyCode KeyEscape = 27;

}  // namespace forms
