#pragma once
// Colours are 0x00BBGGRR values, as a brush and a form's design give them.

#include <QColor>
#include <cstdint>

namespace win32 {

inline QColor FromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace win32
