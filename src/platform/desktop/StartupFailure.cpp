#include "platform/desktop/StartupFailure.h"

#include "platform/desktop/OutsideText.h"
#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"

namespace forms {
namespace {

// A text for the terminal, with "%1" filled in.
std::string Said(const char* text, const std::string& value = {}) {
  std::string said = TranslatedUtf8(text, Reader::Terminal);
  if (const auto at = said.find("%1"); at != std::string::npos) said.replace(at, 2, value);
  return said;
}

// The pieces of a list, one after the other.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? Said(Quillory::Text("；")) : "") + pieces[i];
  return joined;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The plugin's name between the first pair of double quotes of Qt's message.
std::string QuotedName(const std::string& text) {
  const auto open = text.find('"');
  const auto close = open == std::string::npos ? open : text.find('"', open + 1);
  return close == std::string::npos ? std::string() : ForTerminal(text.substr(open + 1, close - open - 1));
}

std::string Variable(const char* name, const std::string& value) {
  // The environment's values go back to the terminal with their escapes shown, not obeyed.
  return value.empty() ? Said(Quillory::Text("未设置 %1"), name) : std::string(name) + "=" + ForTerminal(value);
}

// The list that Qt appends to its fatal message, without its last full stop.
std::string AvailablePlugins(const std::vector<std::string>& qtMessages) {
  static const char kIntro[] = "Available platform plugins are: ";
  for (const std::string& message : qtMessages) {
    const auto at = message.find(kIntro);
    if (at == std::string::npos) continue;
    std::string list = message.substr(at + sizeof kIntro - 1);
    list = list.substr(0, list.find_first_of(".\n"));
    return ForTerminal(list);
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
      noDisplay.push_back(Said(Quillory::Text("没有 X11 显示，%1"), Variable("DISPLAY", environment.display)));
      causeKnown = true;
    } else if (Contains(message, "Failed to create wl_display") ||
               Contains(message, "Failed to create wayland connection")) {
      noDisplay.push_back(
          Said(Quillory::Text("没有 Wayland 合成器，%1"), Variable("WAYLAND_DISPLAY", environment.waylandDisplay)));
      causeKnown = true;
    } else if (Contains(message, "Could not find the Qt platform plugin")) {
      plugins.push_back(Said(Quillory::Text("未安装 Qt 平台插件“%1”"), QuotedName(message)));
    } else if (Contains(message, "even though it was found")) {
      if (!causeKnown)
        plugins.push_back(Said(Quillory::Text("Qt 平台插件“%1”已安装，但无法加载"), QuotedName(message)));
      causeKnown = false;
    }
  }
  std::string line;
  if (!plugins.empty()) {
    line = Joined(plugins);
    if (!environment.platform.empty())
      line += Said(Quillory::Text("（%1）"), Variable("QT_QPA_PLATFORM", environment.platform));
    const std::string available = AvailablePlugins(qtMessages);
    if (!available.empty()) line += Said(Quillory::Text("；可用的插件：%1"), available);
    if (!noDisplay.empty()) line += Said(Quillory::Text("；并且"));
  }
  if (!noDisplay.empty()) line += Said(Quillory::Text("无法打开显示（%1）；请在图形会话中启动"), Joined(noDisplay));
  if (plugins.empty() && noDisplay.empty()) {
    // A failure this code does not know: Qt's own words, first line.
    const std::string last = qtMessages.empty() ? Said(Quillory::Text("未给出原因")) : qtMessages.back();
    std::string first = last.substr(0, last.find('\n'));
    if (!first.empty() && first.back() == '.') first.pop_back();
    line += Said(Quillory::Text("Qt 无法启动：%1"), first);
  }
  return Said(Quillory::Text("quillory：%1。\n"), line);
}

}  // namespace forms
