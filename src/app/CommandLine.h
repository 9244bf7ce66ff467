#pragma once
// The command line's conventions: --help and --version answered without opening a
// display, any other argument refused; no argument opens the window.

#include <string>
#include <vector>

enum class AfterCommandLine { OpenWindow, Exit };

// What main() does with its arguments: open the window, or print and exit.
struct CommandLineAnswer {
  AfterCommandLine next = AfterCommandLine::OpenWindow;
  int status = 0;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

// `arguments` without the program's own name.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string>& arguments);
