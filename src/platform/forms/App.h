#pragma once
// The application's version, as the build gives it.

#include "platform/forms/Types.h"

namespace forms {

struct App {
  static Integer Major();
  static Integer Minor();
  static Integer Revision();
};

}  // namespace forms
