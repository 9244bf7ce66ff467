#include "app/CommandLine.h"

#include <algorithm>

#include "platform/forms/App.h"

namespace {

const char kUsage[] = "Usage: quillory [FILE...] | --help | --version\n";

const char kHelp[] =
    "\n"
    "Quillory is a font viewer. It opens one window: every font family installed on the\n"
    "machine in a list, and a large preview of a sample text, Latin and Chinese, in the\n"
    "family picked from the list; characters typed into the entry at the top, then Enter,\n"
    "are previewed instead. The window keeps itself above other windows on X11 only:\n"
    "Wayland gives ordinary clients no way to do that. The interface is in simplified\n"
    "Chinese. Quillory keeps no settings. Besides fonts it is asked to install, the one\n"
    "file it writes, under $XDG_CACHE_HOME/quillory (~/.cache/quillory), holds what it\n"
    "found about the installed fonts, so that the next start shows the window sooner; it\n"
    "may be deleted at any time.\n"
    "\n"
    "Each FILE is a font file (TrueType, OpenType, a collection, WOFF or WOFF2) that need\n"
    "not be installed: its family joins the list, marked as not installed, and the first\n"
    "one is shown at once; its row's context menu can install it into the user's font\n"
    "folder. A FILE that is missing or no font is reported on stderr and in the window,\n"
    "and the others open. Files dropped on the window open the same way. The list follows\n"
    "fonts installed or removed while the window is open.\n"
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
    "Exit status: 0, or 2 on a wrong option or when no display can be opened; a FILE that\n"
    "cannot be opened does not change it.\n";

bool Has(const std::vector<std::string>& arguments, std::initializer_list<const char*> names) {
  return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
    return std::find(names.begin(), names.end(), argument) != names.end();
  });
}

}  // namespace

CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments) {
  CommandLineAnswer answer;
  if (arguments.empty()) return answer;
  bool options = true;  // until "--": what follows is files, whatever it looks like
  bool asked = false;
  for (const std::string& argument : arguments) {
    if (options && argument == "--") {
      options = false;
    } else if (options && (argument == "-h" || argument == "--help" || argument == "--version")) {
      asked = true;
    } else if (options && argument.size() > 1 && argument[0] == '-') {
      answer.next = AfterCommandLine::Exit;
      answer.status = 2;
      answer.err = "quillory: unknown option '" + argument + "'\n" + kUsage +
                   "Try 'quillory --help' for more information.\n";
      return answer;
    } else {
      answer.files.push_back(argument);
    }
  }
  if (!asked) return answer;
  answer.files.clear();
  answer.next = AfterCommandLine::Exit;
  if (Has(arguments, {"-h", "--help"}))
    answer.out = std::string(kUsage) + kHelp;
  else
    answer.out = "quillory " + std::to_string(forms::App::Major()) + "." +
                 std::to_string(forms::App::Minor()) + "." + std::to_string(forms::App::Revision()) +
                 "\n";
  return answer;
}
