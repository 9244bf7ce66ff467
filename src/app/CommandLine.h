#pragma once
// The command line's conventions: --help and --version answered without opening a
// display, any other option refused; font files, or none, open the window; "--" ends
// the options, Qt's own included.

#include <string>
#include <vector>

enum class AfterCommandLine { OpenWindow, Exit };

// What main() does with its arguments: open the window, or print and exit.
struct CommandLineAnswer {
  AfterCommandLine next = AfterCommandLine::OpenWindow;
  int status = 0;
  std::string out;                 // for stdout
  std::string err;                 // for stderr
  std::vector<std::string> files;  // font files to open in the window, in order
  // How many of the arguments Qt may read for its own options: those before "--", after
  // which everything is a file name, Qt's options too.
  std::size_t forToolkit = 0;
};

// `arguments` without the program's own name.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments);

// What --help prints after the usage line, marked for translation: the window's help
// (F1) shows the same texts in the window's language.
std::vector<std::string> HelpTexts();
