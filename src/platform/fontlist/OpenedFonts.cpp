#include "platform/fontlist/OpenedFonts.h"

#include <QString>

#include "platform/fontlist/FontProblem.h"
#include "platform/fontlist/UnopenedFilesReport.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/Form.h"
#include "platform/forms/FontsChange.h"

namespace fontlist {

void OpenFontFiles(forms::Form& form, const std::vector<std::string>& paths) {
  std::string first;
  std::vector<UnopenedFile> unopened;
  for (const std::string& path : paths) {
    const fonts::FontFileResult result = fonts::FontSession::the().OpenFontFile(path);
    if (!result.problem.empty()) {
      TellTerminal(path, result.problem);
      unopened.push_back({QString::fromStdString(path), QString::fromStdString(result.problem)});
      continue;
    }
    if (first.empty()) first = result.families.front();
  }
  if (!first.empty()) {
    forms::RaiseFontsChange();
    if (form.FontOpened) form.FontOpened(first);
  }
  // One window for the whole batch, however many files it held, and last, so that it
  // keeps the focus whatever the form did with the fonts.
  if (QWidget* window = WindowForProblems(); window && !unopened.empty()) UnopenedFilesReport::Add(*window, unopened);
}

}  // namespace fontlist
