#pragma once
// How far across a label's widget reaches: its design's span, grown where its text is
// wider, on the sides its alignment lets it grow, within the room free around it.
// Pixels in, pixels out.

#include "platform/forms/Design.h"

namespace forms {

// A stretch of a row: `width` pixels from `left`.
struct Span {
  int left = 0;
  int width = 0;
  int right() const { return left + width; }
  bool operator==(const Span&) const = default;
};

// A centred label grows about its centre, so that its text stays centred where the
// design put it; a left-aligned one grows to the right, a right-aligned one to the left.
// It never reaches past `room` (the free stretch around it, its own span included), so
// a text wider than all the room is still cut there; a span that already reaches past
// the room is left as it is.
Span GrownSpan(Span design, int textWidth, Span room, Alignment alignment);

}  // namespace forms
