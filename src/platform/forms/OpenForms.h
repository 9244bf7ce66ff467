#pragma once
// The forms open now, and what runs once any of them has been painted for the first
// time: what the run time tells every window of, without the forms knowing who listens.

#include <functional>
#include <vector>

namespace forms {

class Form;

void FormOpened(Form& form);
void FormClosed(Form& form);
// In the order they were opened.
const std::vector<Form*>& OpenForms();

// `then` runs after the next first paint of a form (once).
void AfterAFormIsPainted(std::function<void()> then);
// Called by a form once it has been painted for the first time.
void FormPainted();

}  // namespace forms
