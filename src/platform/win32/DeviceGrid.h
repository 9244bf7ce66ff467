#pragma once
// Where the lines between a window's units fall on its device pixels, when a unit is a
// fractional number of device pixels (scale 1.25, 1.5). Plain values, no toolkit.

namespace win32 {

// The width in device pixels of one unit next to the window's edges: the whole part of
// the ratio, at least 1. Never wider than a unit, so lines drawn there stay inside the
// band they cover at scale 1.
int EdgeUnitPixels(double ratio);

// The device pixel at which line `unit` (0 to `units`) begins, on a window `units` wide
// that covers `devicePixels`. Within `crispUnits` of either edge every unit is exactly
// EdgeUnitPixels wide, so rings laid side by side there are equal and sharp on all four
// sides; further in, a line falls on the device pixel nearest its scaled place.
// Monotonic; 0 at line 0 and `devicePixels` at line `units`.
int DeviceLine(int unit, int units, int devicePixels, double ratio, int crispUnits);

}  // namespace win32
