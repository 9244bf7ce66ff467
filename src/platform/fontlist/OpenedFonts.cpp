#include "platform/fontlist/OpenedFonts.h"

#include <QString>

#include "platform/desktop/Text.h"
#include "platform/desktop/Translations.h"
#include "platform/fontlist/FontProblem.h"
#include "platform/fonts/session/FontSession.h"
#include "platform/forms/Form.h"
#include "platform/forms/FontsChange.h"

namespace fontlist {

void OpenFontFiles(forms::Form& form, const std::vector<std::string>& paths) {
  std::string first;
  for (const std::string& path : paths) {
    const fonts::FontFileResult result = fonts::FontSession::the().OpenFontFile(path);
    if (!result.problem.empty()) {
      ReportFontProblem(path, result.problem,
                        forms::Translated(Quillory::Text("无法打开字体文件“%1”：%2"))
                            .arg(QString::fromStdString(path), QString::fromStdString(result.problem)));
      continue;
    }
    if (first.empty()) first = result.families.front();
  }
  if (first.empty()) return;
  forms::RaiseFontsChange();
  if (form.FontOpened) form.FontOpened(first);
}

}  // namespace fontlist
