#pragma once
// Reports, for the benchmark, when the window is first painted with its list filled and
// when the preview is painted after a pick; silent unless QUILLORY_PAINT_PROBE is set.

namespace forms {

class PaintProbe {
 public:
  // Watches the application's widgets when the environment asks for it.
  static void InstallIfAsked();
};

}  // namespace forms
