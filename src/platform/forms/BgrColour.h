#pragma once
// The run time's colours are 0x00BBGGRR values, as a form's design and a brush give them.

#include <QColor>
#include <cstdint>

namespace forms {

inline QColor FromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace forms
