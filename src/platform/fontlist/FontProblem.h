#pragma once
// A problem with a font the user asked for (a file that opens as no font, a family that
// cannot be installed, a folder no program would show), told where the user looks: the
// terminal and the window.

#include <string>

class QDialog;
class QString;
class QWidget;

namespace fontlist {

// One line on stderr: "quillory: <what>: <problem>", each with its control characters
// shown as escapes, since both may come from a file's name or a font.
void TellTerminal(const std::string& what, const std::string& problem);

// The window a problem is shown beside: the form opened last, while it is shown; nullptr
// while none is (no application with windows, or before the first show).
QWidget* WindowForProblems();

// Gives the keys back to `dialog`'s window once it closes: most window managers do it for
// a window beside another, but not all, and an X server without one leaves the focus
// nowhere.
void ReturnKeysOnClose(QDialog& dialog);

// The line on stderr and, while a form is shown, a message beside it that has the
// keyboard focus, so that Enter and Escape answer it rather than the form. `message`
// holds its texts from outside made safe already (forms::Isolated).
void ReportFontProblem(const std::string& what, const std::string& problem, const QString& message);

// What the user should know of a font asked for that went otherwise than asked (nothing
// copied, as it was there already), shown like a problem but said only in the window.
void ReportFontNote(const QString& message);

}  // namespace fontlist
