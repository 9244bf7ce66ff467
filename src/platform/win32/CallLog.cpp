/*
 * Keeps a chain of live logs through one file-level pointer: each new log hides the one before it,
 * and its destructor puts that one back, so logs must end in reverse order of creation.
 */
#include "platform/win32/CallLog.h"

#include <ostream>

namespace win32 {
namespace {
CallLog* gInnermostLog = nullptr;
}  // namespace

CallLog::CallLog() : outer_(gInnermostLog) { gInnermostLog = this; }
CallLog::~CallLog() { gInnermostLog = outer_; }

std::ostream& operator<<(std::ostream& out, const LoggedCall& call) {
  out << call.name << "(";
  const char* separator = "";
  for (LONG argument : call.arguments) {
    out << separator << argument;
    separator = ", ";
  }
  return out << ") -> " << call.result;
}

std::vector<std::string> CallLog::Names() const {
  std::vector<std::string> names;
  for (const LoggedCall& call : calls_) names.push_back(call.name);
  return names;
}

void LogCall(const char* name, std::initializer_list<LONG> arguments, LONG result) {
  // An outer log sees none of the calls made while an inner one lives.
  if (gInnermostLog) gInnermostLog->calls_.push_back(LoggedCall{name, arguments, result});
}

}  // namespace win32
