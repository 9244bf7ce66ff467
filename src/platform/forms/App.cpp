#include "platform/forms/App.h"

namespace forms {
namespace {

// The application's one help, set by main() before its first form.
std::vector<std::string>& theHelp() {
  static std::vector<std::string> texts;
  return texts;
}

}  // namespace

Integer App::Major() { return QUILLORY_VERSION_MAJOR; }
Integer App::Minor() { return QUILLORY_VERSION_MINOR; }
Integer App::Revision() { return QUILLORY_VERSION_PATCH; }

void App::SetHelp(std::vector<std::string> markedTexts) { theHelp() = std::move(markedTexts); }
const std::vector<std::string>& App::Help() { return theHelp(); }

}  // namespace forms
