#include "app/CommandLine.h"

#include <algorithm>

#include "platform/forms/App.h"

namespace {

const char kUsage[] = "Usage: quillory [--help | --version]\n";

const char kHelp[] =
    "\n"
    "Quillory is a font viewer. It opens one window: every font family installed on the\n"
    "machine in a list, and a large preview of a sample text, Latin and Chinese, in the\n"
    "family picked from the list; characters typed into the entry at the top, then Enter,\n"
    "are previewed instead. The window keeps itself above other windows on X11 only:\n"
    "Wayland gives ordinary clients no way to do that. The interface is in simplified\n"
    "Chinese. Quillory keeps no settings. The one file it writes, under\n"
    "$XDG_CACHE_HOME/quillory (~/.cache/quillory), holds what it found about the installed\n"
    "fonts, so that the next start shows the window sooner; it may be deleted at any time.\n"
    "\n"
    "Options:\n"
    "  -h, --help       print this text and exit\n"
    "      --version    print the version and exit\n"
    "\n"
    "Environment:\n"
    "  QT_QPA_PLATFORM  the Qt platform plugin: xcb (X11) or wayland; unset, Qt picks one\n"
    "  DISPLAY          the X11 display to open\n"
    "  WAYLAND_DISPLAY  the Wayland compositor's socket, in XDG_RUNTIME_DIR\n"
    "\n"
    "Exit status: 0, or 2 on a wrong argument or when no display can be opened.\n";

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
    answer.err = "quillory: unknown argument '" + argument + "'\n" + kUsage +
                 "Try 'quillory --help' for more information.\n";
    return answer;
  }
  if (Has(arguments, {"-h", "--help"}))
    answer.out = std::string(kUsage) + kHelp;
  else
    answer.out = "quillory " + std::to_string(forms::App::Major()) + "." +
                 std::to_string(forms::App::Minor()) + "." + std::to_string(forms::App::Revision()) +
                 "\n";
  return answer;
}
