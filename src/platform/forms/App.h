#pragma once
// The application's version, as the build gives it, and the help its windows show.

#include <string>
#include <vector>

#include "platform/forms/Types.h"

namespace forms {

struct App {
  static Integer Major();
  static Integer Minor();
  static Integer Revision();

  // The help F1 shows beside any form: texts marked with Quillory::Text, each shown in
  // the window's language, one after the other. F1 does nothing while there are none.
  static void SetHelp(std::vector<std::string> markedTexts);
  static const std::vector<std::string>& Help();
};

}  // namespace forms
