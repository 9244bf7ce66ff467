#include "platform/forms/OpenForms.h"

#include <algorithm>
#include <utility>

namespace forms {
namespace {

std::vector<Form*>& open() {
  static std::vector<Form*> forms;
  return forms;
}

std::function<void()>& painted() {
  static std::function<void()> then;
  return then;
}

}  // namespace

void FormOpened(Form& form) { open().push_back(&form); }

void FormClosed(Form& form) { std::erase(open(), &form); }

const std::vector<Form*>& OpenForms() { return open(); }

void AfterAFormIsPainted(std::function<void()> then) { painted() = std::move(then); }

void FormPainted() {
  if (auto then = std::exchange(painted(), nullptr)) then();
}

}  // namespace forms
