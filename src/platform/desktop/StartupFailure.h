#pragma once
// Why Qt could not start, said in one line a user can act on: no display, no Wayland
// compositor, or a platform plugin that is missing or would not load.

#include <string>
#include <vector>

namespace forms {

// The environment that chose the platform plugin and the display; empty means unset.
struct StartupEnvironment {
  std::string platform;        // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
};

// `qtMessages`: what Qt reported while it tried, its fatal message last. Ends with a newline.
std::string StartupFailureMessage(const std::vector<std::string>& qtMessages, const StartupEnvironment& environment);

}  // namespace forms
