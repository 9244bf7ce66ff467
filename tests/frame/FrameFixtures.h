#pragma once
// What the frame tests share: the rings a frame must have, a window's pixels as
// 0x00BBGGRR colours, and the check that a frame's rings run along every side.

#include <QImage>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "support/BareForm.h"

// The colours a frame's rings must have, outermost first, written out here rather than
// taken from the painter.
inline constexpr std::array<std::uint32_t, 4> kSizableRings{0x6C6C6C, 0xFFFFFF, 0xD0D0D0, 0x606060};
inline constexpr std::array<std::uint32_t, 3> kFixedRings{0x6C6C6C, 0xFFFFFF, 0x6C6C6C};

// The window calls one paint of a frame with `rings` rings makes, in order.
std::vector<std::string> PaintCalls(int rings);

// The whole window as it paints now, one image pixel per logical pixel.
QImage Grab(forms::Form& form);
std::uint32_t ColourAt(const QImage& image, int x, int y);

// Ring k, for each colour k, must cover columns k and width - 1 - k and rows k and
// height - 1 - k over their whole length; one failure per side that does not.
void ExpectRings(const QImage& image, std::span<const std::uint32_t> colours);
