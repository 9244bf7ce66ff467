#pragma once
// The geometry of a flat frame: nested one-pixel rings along a window's outer edge.
// Values in, values out, so it needs no window to run.

#include <cstdint>
#include <span>
#include <vector>

// A rectangle in window pixels, origin at the outer top-left corner; right and bottom
// lie one past the last pixel.
struct PixelRect {
  std::int32_t left, top, right, bottom;
  bool operator==(const PixelRect&) const = default;
};

// One ring of the frame: the rectangle whose inside edge it is drawn on, and its
// colour (0x00BBGGRR).
struct FrameRing {
  PixelRect rectangle;
  std::uint32_t colour;
  bool operator==(const FrameRing&) const = default;
};

// One ring per colour, outermost first: ring k is (k, k, width - k, height - k). Rings
// are never clamped, merged or dropped, so a small window gets inverted ones.
std::vector<FrameRing> FrameRings(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> colours);
