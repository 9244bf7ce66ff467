/*
 * Builds one ring per colour, each one pixel further in from every edge than the ring before it.
 */
#include "frame/FrameRings.h"

std::vector<FrameRing> FrameRings(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> colours) {
  std::vector<FrameRing> rings;
  rings.reserve(colours.size());
  std::int32_t k = 0;
  for (std::uint32_t colour : colours) {
    rings.push_back(FrameRing{PixelRect{k, k, width - k, height - k}, colour});
    ++k;
  }
  return rings;
}
