/*
 * Turns the program's arguments, without the program's own name, into a CommandLineAnswer. One
 * pass sorts each argument into an option, a file or the end of the options. A second step decides
 * what gets printed. An unknown option returns at once with status 2 and the usage on err. --help
 * or --version clears the files and prints on out; otherwise the files and the toolkit count go
 * back for the window. HelpTexts hands the same help and key texts to the window's help.
 */
#include "app/CommandLine.h"

#include "platform/forms/App.h"
#include "platform/forms/Text.h"

namespace {

const char* const kUsage = Quillory::Text("用法：quillory [文件...] | --help | --version\n");

const char* const kHelp = Quillory::Text(
    "\n"
    "Quillory 是一个字体查看器。它打开一个窗口：列表里是本机安装的每个字体家族，\n"
    "大预览框用列表中选中的字体显示一段中英文示例文字；在顶部输入框中输入字符后按\n"
    "回车，预览框就改为显示这些字符。窗口只在 X11 下保持在其他窗口之上：Wayland\n"
    "不允许普通程序这样做。界面使用简体中文（其他语言环境下为英文）。Quillory 不保存\n"
    "任何设置。它只写一个文件，位于 $XDG_CACHE_HOME/quillory（~/.cache/quillory），\n"
    "记录它对已安装字体的了解，使下次启动更快地显示窗口；该文件随时可以删除。\n"
    "\n"
    "每个“文件”是一个字体文件（TrueType、OpenType、字体集、WOFF 或 WOFF2），不必已安装：\n"
    "它的字体家族加入列表，标为未安装，第一个文件的字体立即显示；其所在行的右键菜单可以\n"
    "把它安装到用户的字体文件夹。找不到或不是字体的文件会在标准错误和窗口中报告，其余\n"
    "文件照常打开。拖放到窗口上的文件也这样打开。窗口打开期间，列表随字体的安装和删除\n"
    "而更新。\n"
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
    "退出状态：0；选项错误或无法打开显示时为 2；无法打开的文件不改变它。\n");

const char* const kKeys = Quillory::Text(
    "\n"
    "窗口中的按键：\n"
    "  F1               显示本帮助（Esc 或回车关闭）\n"
    "  Ctrl+W, Ctrl+Q   关闭窗口\n"
    "  Ctrl++, Ctrl+-   放大、缩小预览（也可按住 Ctrl 转动滚轮）\n"
    "  Ctrl+0           预览恢复原始大小\n"
    "  Ctrl+C           在列表中复制选中字体家族的名称\n"
    "  Shift+F10        打开列表的右键菜单（也可用菜单键）\n"
    "  Alt+Space        打开窗口菜单\n");

std::string Terminal(const char* text) { return forms::TerminalText(text); }

// `text` with "%1" replaced by `value`.
std::string Filled(std::string text, const std::string& value) {
  // Only the first "%1" is replaced; a text without one comes back unchanged.
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments) {
  CommandLineAnswer answer;
  answer.forToolkit = arguments.size();
  enum class Asked { Nothing, Help, Version } asked = Asked::Nothing;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "--" counts: after it i is no longer below forToolkit, so every later
    // argument falls to the last branch as a file; for {"a", "--", "-h"}, forToolkit becomes 1 and
    // the files are "a" and "-h", with no help shown.
    if (i < answer.forToolkit && argument == "--") {
      answer.forToolkit = i;
    } else if (i < answer.forToolkit && (argument == "-h" || argument == "--help")) {
      asked = Asked::Help;
    } else if (i < answer.forToolkit && argument == "--version") {
      // Help wins in either order: version is taken only while nothing else has been asked.
      if (asked == Asked::Nothing) asked = Asked::Version;
    } else if (i < answer.forToolkit && argument.size() > 1 && argument[0] == '-') {
      answer.next = AfterCommandLine::Exit;
      answer.status = 2;
      // The argument goes back to the terminal it came from: its escapes are shown, not obeyed.
      answer.err = Filled(Terminal(Quillory::Text("quillory：未知选项“%1”\n")), forms::TerminalShown(argument)) +
                   Terminal(kUsage) + Terminal(Quillory::Text("更多信息请运行“quillory --help”。\n"));
      return answer;
    } else {
      answer.files.push_back(argument);
    }
  }
  if (asked == Asked::Nothing) return answer;
  // Asking for help or the version drops any files gathered, so nothing opens.
  answer.files.clear();
  answer.next = AfterCommandLine::Exit;
  if (asked == Asked::Help) {
    answer.out = Terminal(kUsage);
    for (const std::string& text : HelpTexts()) answer.out += Terminal(text.c_str());
  } else {
    answer.out = "quillory " + std::to_string(forms::App::Major()) + "." + std::to_string(forms::App::Minor()) + "." +
                 std::to_string(forms::App::Revision()) + "\n";
  }
  return answer;
}

std::vector<std::string> HelpTexts() { return {kHelp, kKeys}; }
