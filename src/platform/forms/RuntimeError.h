#pragma once
// The run time's error for a call it cannot serve: a control name a form has not, a
// user control with no form or of a type never registered, a method a control has not.

#include <stdexcept>

namespace forms {

class RuntimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace forms
