/*
 * Keeps the process-wide list of open forms and a single pending callback for the next first
 * paint. Registering again replaces an unrun callback.
 */
#include "platform/forms/OpenForms.h"

#include <algorithm>
#include <utility>

namespace forms {
namespace {

std::vector<Form*>& theOpenForms() {
  static std::vector<Form*> forms;
  return forms;
}

std::function<void()>& theAfterPaint() {
  static std::function<void()> then;
  return then;
}

}  // namespace

void FormOpened(Form& form) { theOpenForms().push_back(&form); }

void FormClosed(Form& form) { std::erase(theOpenForms(), &form); }

const std::vector<Form*>& OpenForms() { return theOpenForms(); }

void AfterAFormIsPainted(std::function<void()> then) { theAfterPaint() = std::move(then); }

void FormPainted() {
  // The slot is emptied before the call, so the callback runs once and may register a new one.
  if (auto then = std::exchange(theAfterPaint(), nullptr)) then();
}

}  // namespace forms
