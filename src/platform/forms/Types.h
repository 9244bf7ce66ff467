#pragma once
// The value types of the forms run time: its 16-bit integers and Booleans, its
// single-precision twips and its UTF-8 texts.

#include <cstdint>
#include <string>

namespace forms {

using Integer = std::int16_t;
using Long = std::int32_t;
using Single = float;
using Boolean = std::int16_t;
using String = std::string;  // UTF-8

inline constexpr Boolean True = -1;
inline constexpr Boolean False = 0;

// Decimal text of an integer, no leading zeros.
inline String Str(long value) { return std::to_string(value); }

// Length of a text in the unit that SelStart and SelLength count (UTF-16 code units,
// so a character outside the BMP counts twice, as the edit controls do).
Long Len(const String& text);

}  // namespace forms
