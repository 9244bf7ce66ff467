#include "app/CommandLine.h"

#include <algorithm>

#include "platform/forms/App.h"
#include "platform/forms/Text.h"

namespace {

const char* const kUsage = Quillory::Text("用法：quillory [--help | --version]\n");

const char* const kHelp = Quillory::Text(
    "\n"
    "Quillory 是一个字体查看器。它打开一个窗口：列表里是本机安装的每个字体家族，\n"
    "大预览框用列表中选中的字体显示一段中英文示例文字；在顶部输入框中输入字符后按\n"
    "回车，预览框就改为显示这些字符。窗口只在 X11 下保持在其他窗口之上：Wayland\n"
    "不允许普通程序这样做。界面使用简体中文（其他语言环境下为英文）。Quillory 不保存\n"
    "任何设置。它只写一个文件，位于 $XDG_CACHE_HOME/quillory（~/.cache/quillory），\n"
    "记录它对已安装字体的了解，使下次启动更快地显示窗口；该文件随时可以删除。\n"
    "\n"
    "选项：\n"
    "  -h, --help       显示本帮助并退出\n"
    "      --version    显示版本并退出\n"
    "\n"
    "环境变量：\n"
    "  QT_QPA_PLATFORM  Qt 平台插件：xcb（X11）或 wayland；未设置时由 Qt 选择\n"
    "  DISPLAY          要打开的 X11 显示\n"
    "  WAYLAND_DISPLAY  Wayland 合成器的套接字，位于 XDG_RUNTIME_DIR 中\n"
    "\n"
    "退出状态：0；参数错误或无法打开显示时为 2。\n");

std::string Terminal(const char* text) { return forms::TerminalText(text); }

// `text` with "%1" replaced by `value`.
std::string Filled(std::string text, const std::string& value) {
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

bool Has(const std::vector<std::string>& arguments, std::initializer_list<const char*> names) {
  return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
    return std::find(names.begin(), names.end(), argument) != names.end();
  });
}

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments) {
  CommandLineAnswer answer;
  if (arguments.empty()) return answer;
  answer.next = AfterCommandLine::Exit;
  for (const std::string& argument : arguments) {
    if (argument == "-h" || argument == "--help" || argument == "--version") continue;
    answer.status = 2;
    answer.err = Filled(Terminal(Quillory::Text("quillory：未知参数“%1”\n")), argument) + Terminal(kUsage) +
                 Terminal(Quillory::Text("更多信息请运行“quillory --help”。\n"));
    return answer;
  }
  if (Has(arguments, {"-h", "--help"}))
    answer.out = Terminal(kUsage) + Terminal(kHelp);
  else
    answer.out = "quillory " + std::to_string(forms::App::Major()) + "." +
                 std::to_string(forms::App::Minor()) + "." + std::to_string(forms::App::Revision()) +
                 "\n";
  return answer;
}
