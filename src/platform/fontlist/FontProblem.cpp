#include "platform/fontlist/FontProblem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "platform/desktop/OutsideText.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/OpenForms.h"

namespace fontlist {

void TellTerminal(const std::string& what, const std::string& problem) {
  const std::string line = "quillory: " + forms::ForTerminal(what) + ": " + forms::ForTerminal(problem) + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

QWidget* WindowForProblems() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  const std::vector<forms::Form*>& open = forms::OpenForms();
  QWidget* window = open.empty() ? nullptr : open.back()->impl().widget();
  return window && window->isVisible() ? window : nullptr;
}

void ReturnKeysOnClose(QDialog& dialog) {
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
    if (QWidget* window = dialog.parentWidget(); window && window->isVisible()) window->activateWindow();
  });
}

namespace {

// Not modal: the window goes on answering.
void showBeside(QWidget& parent, QMessageBox::Icon icon, const char* name, const QString& message) {
  auto* box = new QMessageBox(icon, QStringLiteral("Quillory"), message, QMessageBox::Ok, &parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  ReturnKeysOnClose(*box);
  box->show();
  // A window shown beside the active one is not given the focus by every window manager
  // (nor on an X server without one): asked for, so that the keys answer the message.
  box->activateWindow();
}

}  // namespace

void ReportFontProblem(const std::string& what, const std::string& problem, const QString& message) {
  TellTerminal(what, problem);
  if (QWidget* parent = WindowForProblems()) showBeside(*parent, QMessageBox::Warning, "fontProblem", message);
}

void ReportFontNote(const QString& message) {
  if (QWidget* parent = WindowForProblems()) showBeside(*parent, QMessageBox::Information, "fontNote", message);
}

}  // namespace fontlist
