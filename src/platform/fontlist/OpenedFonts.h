#pragma once
// Font files opened by name (on the command line, or dropped on a form): their families
// join the list, and the form that asked picks the first.

#include <string>
#include <vector>

namespace forms {
class Form;
}

namespace fontlist {

// Opens each file for `form`: the fonts join the screen font list, every open form hears
// FontsChange, then `form` hears FontOpened with the first family opened. Each file that
// is no readable font is told on stderr, and, when a window is up, all of them in one
// report beside it (UnopenedFilesReport).
void OpenFontFiles(forms::Form& form, const std::vector<std::string>& paths);

}  // namespace fontlist
