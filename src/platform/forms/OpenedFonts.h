#pragma once
// The run time's side of fonts that change while it runs: font files opened by name or
// dropped on a form, the installed fonts followed, and the forms told of each change.

#include <vector>

#include "platform/forms/Types.h"

class QString;

namespace forms {

class Form;

// Opens each file for `form`: a file that is no readable font gets one line on stderr
// and, when a window is up, a message; the rest join the screen font list, every open
// form hears FontsChange, then `form` hears FontOpened with the first family opened.
void OpenFontFiles(Form& form, const std::vector<String>& paths);

// One line on stderr ("quillory: <what>: <problem>") and a message the user sees.
void ReportFontProblem(const String& what, const String& problem, const QString& message);

// The program follows the installed fonts from the first paint of a form on; tests
// that build forms leave it off.
void FollowInstalledFonts();
// Reads the installed fonts again now (a font the program has just installed).
void ReadInstalledFontsAgain();

// The screen font list is read again and every open form hears FontsChange.
void RaiseFontsChange();

}  // namespace forms
