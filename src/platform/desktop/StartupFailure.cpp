#include "platform/desktop/StartupFailure.h"

namespace forms {
namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The plugin's name between the first pair of double quotes of Qt's message.
std::string QuotedName(const std::string& text) {
  const auto open = text.find('"');
  const auto close = open == std::string::npos ? open : text.find('"', open + 1);
  return close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
}

std::string Variable(const char* name, const std::string& value) {
  return value.empty() ? std::string(name) + " is not set" : std::string(name) + "=" + value;
}

// The list that Qt appends to its fatal message, without its last full stop.
std::string AvailablePlugins(const std::vector<std::string>& qtMessages) {
  static const char kIntro[] = "Available platform plugins are: ";
  for (const std::string& message : qtMessages) {
    const auto at = message.find(kIntro);
    if (at == std::string::npos) continue;
    std::string list = message.substr(at + sizeof kIntro - 1);
    list = list.substr(0, list.find_first_of(".\n"));
    return list;
  }
  return {};
}

}  // namespace

std::string StartupFailureMessage(const std::vector<std::string>& qtMessages, const StartupEnvironment& environment) {
  std::vector<std::string> noDisplay;  // each display that was tried and not reached
  std::vector<std::string> plugins;    // each plugin that is missing or would not load
  bool causeKnown = false;  // Qt's "could not load ... even though it was found" follows a cause already said
  for (const std::string& message : qtMessages) {
    if (Contains(message, "could not connect to display")) {
      noDisplay.push_back("no X11 display, " + Variable("DISPLAY", environment.display));
      causeKnown = true;
    } else if (Contains(message, "Failed to create wl_display") || Contains(message, "Failed to create wayland connection")) {
      noDisplay.push_back("no Wayland compositor, " + Variable("WAYLAND_DISPLAY", environment.waylandDisplay));
      causeKnown = true;
    } else if (Contains(message, "Could not find the Qt platform plugin")) {
      plugins.push_back("the Qt platform plugin \"" + QuotedName(message) + "\" is not installed");
    } else if (Contains(message, "even though it was found")) {
      if (!causeKnown)
        plugins.push_back("the Qt platform plugin \"" + QuotedName(message) + "\" is installed but could not be loaded");
      causeKnown = false;
    }
  }
  std::string line = "quillory: ";
  if (!plugins.empty()) {
    for (size_t i = 0; i < plugins.size(); ++i) line += (i ? "; " : "") + plugins[i];
    if (!environment.platform.empty()) line += " (" + Variable("QT_QPA_PLATFORM", environment.platform) + ")";
    const std::string available = AvailablePlugins(qtMessages);
    if (!available.empty()) line += "; available: " + available;
    if (!noDisplay.empty()) line += "; and ";
  }
  if (!noDisplay.empty()) {
    line += "cannot open a display (";
    for (size_t i = 0; i < noDisplay.size(); ++i) line += (i ? "; " : "") + noDisplay[i];
    line += "); start it from a graphical session";
  }
  if (plugins.empty() && noDisplay.empty()) {
    // A failure this code does not know: Qt's own words, first line.
    const std::string last = qtMessages.empty() ? std::string("no reason given") : qtMessages.back();
    std::string first = last.substr(0, last.find('\n'));
    if (!first.empty() && first.back() == '.') first.pop_back();
    line += "Qt could not start: " + first;
  }
  return line + ".\n";
}

}  // namespace forms
