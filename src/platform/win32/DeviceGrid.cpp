#include "platform/win32/DeviceGrid.h"

#include <algorithm>
#include <cmath>

namespace win32 {

int EdgeUnitPixels(double ratio) { return std::max(1, static_cast<int>(std::floor(ratio))); }

int DeviceLine(int unit, int units, int devicePixels, double ratio, int crispUnits) {
  unit = std::clamp(unit, 0, std::max(units, 0));
  const int step = EdgeUnitPixels(ratio);
  const int fromRight = units - unit;
  // On a window too small for both bands, each line goes with the nearer edge.
  if (unit <= crispUnits && unit <= fromRight) return std::min(unit * step, devicePixels);
  if (fromRight <= crispUnits) return std::max(devicePixels - fromRight * step, 0);
  const int inner = static_cast<int>(std::lround(unit * ratio));
  return std::min(std::max(inner, crispUnits * step), devicePixels - crispUnits * step);
}

}  // namespace win32
