#pragma once
// Font files opened by name (on the command line, or dropped on a form): their families
// join the list, and the form that asked picks the first.

#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace fontlist {

// Opens each file for `form`: a file that is no readable font is reported (stderr and,
// when a window is up, a message); the rest join the screen font list, every open form
// hears FontsChange, then `form` hears FontOpened with the first family opened.
void OpenFontFiles(forms::Form& form, const std::vector<std::string>& paths);

}  // namespace fontlist
