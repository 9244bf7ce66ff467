#pragma once
// An optional record of the window and drawing calls, for a test that has to see which
// calls were made, with what, and in what order.

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/win32/Win32.h"

namespace win32 {

// One call as it returned: its arguments (a rectangle as its four values, as filled
// by a call that fills one) and its result.
struct LoggedCall {
  std::string name;
  std::vector<LONG> arguments;
  LONG result = 0;
  bool operator==(const LoggedCall&) const = default;
};

// As "Name(a, b, ...) -> result", for a failed comparison to show.
std::ostream& operator<<(std::ostream& out, const LoggedCall& call);

// Records every call made while it lives. A call is recorded when it returns, so one
// that runs others (CallWindowProcA) comes after them. Logs nest; the newest records.
class CallLog {
 public:
  CallLog();
  ~CallLog();
  CallLog(const CallLog&) = delete;
  CallLog& operator=(const CallLog&) = delete;

  const std::vector<LoggedCall>& Calls() const { return calls_; }
  std::vector<std::string> Names() const;

 private:
  friend void LogCall(const char* name, std::initializer_list<LONG> arguments, LONG result);
  std::vector<LoggedCall> calls_;
  CallLog* outer_;
};

// Made by each call as it returns; builds nothing while no log is alive.
void LogCall(const char* name, std::initializer_list<LONG> arguments, LONG result);

}  // namespace win32
