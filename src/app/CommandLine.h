#pragma once
// The command line's conventions: --help and --version answered without opening a
// display, any other option refused; font files, or none, open the window.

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
};

// `arguments` without the program's own name.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments);
