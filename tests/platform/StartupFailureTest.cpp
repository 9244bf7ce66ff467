// Why Qt could not start, from the lines Qt 6.4 really prints for each failure.

#include "platform/desktop/StartupFailure.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

#include "support/Support.h"

namespace {

// Qt's last line after every plugin has failed; its plugin list is what the missing-plugin and
// broken-plugin messages repeat after "available:".
const std::string kFatal =
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb, wayland.\n";
// xcb appends the display name after the space, so with DISPLAY unset the line ends here, while
// the unreachable case reads ":77".
const std::string kXcbNoDisplay = "could not connect to display ";
// The quoted plugin name is what the "installed but could not be loaded" message names.
const std::string kXcbNotLoaded = "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.";
const std::string kWaylandNoCompositor = "Failed to create wl_display (No such file or directory)";
const std::string kWaylandNotLoaded =
    "Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.";

TEST(StartupFailure, NamesTheRealCause) {
  struct Case {
    const char* what;
    std::vector<std::string> qt;
    // As the expected texts show, its three strings are QT_QPA_PLATFORM, DISPLAY and
    // WAYLAND_DISPLAY: {"", ":77", ""} gives "DISPLAY=:77", and an empty value reads "is not set".
    forms::StartupEnvironment environment;
    std::string expected;
  };
  // Each case gives Qt's lines in the order Qt prints them; with two plugins tried, each gets a
  // clause in that order, joined by a semicolon, and a line no case recognises is quoted as it
  // stands.
  const std::vector<Case> cases = {
      {"no X11 display",
       {kXcbNoDisplay, kXcbNotLoaded, kFatal},
       {},
       "quillory: cannot open a display (no X11 display, DISPLAY is not set); start it from a graphical "
       "session.\n"},
      {"X11 display unreachable",
       {"could not connect to display :77", kXcbNotLoaded, kFatal},
       {"", ":77", ""},
       "quillory: cannot open a display (no X11 display, DISPLAY=:77); start it from a graphical session.\n"},
      {"no Wayland compositor",
       {kWaylandNoCompositor, kWaylandNotLoaded, kFatal},
       {"wayland", "", ""},
       "quillory: cannot open a display (no Wayland compositor, WAYLAND_DISPLAY is not set); start it from a "
       "graphical session.\n"},
      {"Wayland then X11",
       {kWaylandNoCompositor, kWaylandNotLoaded, kXcbNoDisplay, kXcbNotLoaded, kFatal},
       {"wayland;xcb", "", "wayland-9"},
       "quillory: cannot open a display (no Wayland compositor, WAYLAND_DISPLAY=wayland-9; no X11 display, "
       "DISPLAY is not set); start it from a graphical session.\n"},
      {"missing plugin, display fine",
       {"Could not find the Qt platform plugin \"nonexistent\" in \"\"", kFatal},
       {"nonexistent", ":0", ""},
       "quillory: the Qt platform plugin \"nonexistent\" is not installed (QT_QPA_PLATFORM=nonexistent); "
       "available: minimal, offscreen, xcb, wayland.\n"},
      {"plugin found but broken",
       {"Cannot load library libqxcb.so: libxcb-cursor.so.0", kXcbNotLoaded, kFatal},
       {"", ":0", ""},
       "quillory: the Qt platform plugin \"xcb\" is installed but could not be loaded; available: minimal, "
       "offscreen, xcb, wayland.\n"},
      {"unknown failure", {"something new"}, {}, "quillory: Qt could not start: something new.\n"},
  };
  // The expected texts are English, so the interface's language is held at English (United States)
  // for the whole loop.
  InterfaceLanguage english{QLocale(QLocale::English, QLocale::UnitedStates)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(forms::StartupFailureMessage(c.qt, c.environment), c.expected);
  }
}

// The same causes in Chinese under a Chinese locale, a clause per cause.
TEST(StartupFailure, SaysItInChineseUnderAChineseLocale) {
  // Full-width punctuation throughout, and the clauses are joined with a full-width semicolon.
  InterfaceLanguage chinese{QLocale(QLocale::Chinese, QLocale::China)};
  EXPECT_EQ(
      forms::StartupFailureMessage({kWaylandNoCompositor, kWaylandNotLoaded, kXcbNoDisplay, kXcbNotLoaded, kFatal},
                                   {"wayland;xcb", "", "wayland-9"}),
      "quillory：无法打开显示（没有 Wayland 合成器，WAYLAND_DISPLAY=wayland-9；没有 X11 显示，未设置 DISPLAY）；"
      "请在图形会话中启动。\n");
  // The plugin list stays as Qt printed it, with ASCII commas, inside the Chinese sentence.
  EXPECT_EQ(forms::StartupFailureMessage({"Could not find the Qt platform plugin \"nonexistent\" in \"\"", kFatal},
                                         {"nonexistent", ":0", ""}),
            "quillory：未安装 Qt 平台插件“nonexistent”（QT_QPA_PLATFORM=nonexistent）；可用的插件：minimal, offscreen, "
            "xcb, wayland。\n");
}

}  // namespace
