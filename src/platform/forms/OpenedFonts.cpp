/*
 * Opens font files into the font session and reports each failed file. Once at least one opens, it
 * tells every open form of the change and the opening form of its first family. It starts a
 * FontWatch after a form's first paint that re-raises the change whenever installed fonts change.
 */
#include "platform/forms/OpenedFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/fonts/session/FontSession.h"
#include "platform/fonts/FontWatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/OpenForms.h"
#include "platform/forms/Screen.h"

namespace forms {
namespace {

struct Following {
  QPointer<fonts::FontWatch> watch;  // the application's child: it ends before Qt does
};

Following& following() {
  static Following f;
  return f;
}

}  // namespace

void ReportFontProblem(const String& what, const String& problem, const QString& message) {
  std::fprintf(stderr, "quillory: %s: %s\n", what.c_str(), problem.c_str());
  std::fflush(stderr);
  // A message box needs a widget application; a core-only one gets the stderr line alone.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  // The box is parented to the most recently opened form, and is shown only while that form is
  // visible.
  QWidget* parent = OpenForms().empty() ? nullptr : OpenForms().back()->impl().widget();
  if (!parent || !parent->isVisible()) return;
  // Not modal: the window goes on answering, and several problems stack up.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillory"), message, QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("fontProblem"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

void OpenFontFiles(Form& form, const std::vector<String>& paths) {
  String first;
  for (const String& path : paths) {
    const fonts::FontFileResult result = fonts::FontSession::the().OpenFontFile(path);
    if (!result.problem.empty()) {
      ReportFontProblem(path, result.problem,
                        QCoreApplication::translate("Quillory", "无法打开字体文件“%1”：%2")
                            .arg(QString::fromStdString(path), QString::fromStdString(result.problem)));
      continue;
    }
    // The first family comes from the first file that opened without a problem; later files are
    // still opened.
    if (first.empty()) first = result.families.front();
  }
  // When no file opened, no form hears FontsChange or FontOpened.
  if (first.empty()) return;
  RaiseFontsChange();
  if (form.FontOpened) form.FontOpened(first);
}

void FollowInstalledFonts() {
  AfterAFormIsPainted([] {
    Following& f = following();
    // A watch already running is kept. The QPointer empties if the watch is destroyed, and a later
    // paint may then create another.
    if (f.watch) return;
    f.watch = new fonts::FontWatch(RaiseFontsChange, QCoreApplication::instance());
    f.watch->Start();
  });
}

void ReadInstalledFontsAgain() {
  if (following().watch) following().watch->ReadAgain();
}

void RaiseFontsChange() {
  Screen::ReadAgain();
  // A handler may open or close a form.
  const std::vector<Form*> forms = OpenForms();
  for (Form* form : forms)
    if (std::find(OpenForms().begin(), OpenForms().end(), form) != OpenForms().end() && form->FontsChange)
      form->FontsChange();
}

}  // namespace forms
