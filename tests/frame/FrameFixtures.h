#pragma once
// What the frame tests share: small forms of a chosen border style, a window's pixels
// as 0x00BBGGRR colours, and the check that a frame's rings run along every side.

#include <QImage>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/forms/Form.h"

// What the form's own painting puts on its border, under any frame.
inline constexpr std::uint32_t kPlainBackColour = 0xE0E0E0;

enum class Showing { Hidden, Shown };

// A form with no controls and no event handlers, `width` by `height` pixels outside.
std::unique_ptr<forms::Form> PlainForm(forms::Integer borderStyle, Showing showing, int width = 200, int height = 100);

// The whole window as it paints now, one image pixel per logical pixel.
QImage Grab(const forms::Form& form);
std::uint32_t ColourAt(const QImage& image, int x, int y);

// Ring k, for each colour k, must cover columns k and width - 1 - k and rows k and
// height - 1 - k over their whole length; one failure per side that does not.
void ExpectRings(const QImage& image, std::span<const std::uint32_t> colours);
