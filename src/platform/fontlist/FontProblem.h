#pragma once
// A problem with a font the user asked for (a file that opens as no font, a family that
// cannot be installed), told where the user looks: the terminal and the window.

#include <string>

class QString;

namespace fontlist {

// One line on stderr ("quillory: <what>: <problem>") and, while a form is shown, a
// message beside it that the user sees.
void ReportFontProblem(const std::string& what, const std::string& problem, const QString& message);

}  // namespace fontlist
