#include "platform/fontlist/FontProblem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "platform/forms/OpenForms.h"

namespace fontlist {

void ReportFontProblem(const std::string& what, const std::string& problem, const QString& message) {
  std::fprintf(stderr, "quillory: %s: %s\n", what.c_str(), problem.c_str());
  std::fflush(stderr);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  const std::vector<forms::Form*>& open = forms::OpenForms();
  QWidget* parent = open.empty() ? nullptr : open.back()->impl().widget();
  if (!parent || !parent->isVisible()) return;
  // Not modal: the window goes on answering, and several problems stack up.
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillory"), message, QMessageBox::Ok, parent);
  box->setObjectName(QStringLiteral("fontProblem"));
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace fontlist
