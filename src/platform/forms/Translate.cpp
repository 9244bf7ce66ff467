/*
 * Looks the Chinese source up in the Quillory context, then fills %1, %2 and so on in order, with
 * one arg call per argument.
 */
#include "platform/forms/Translate.h"

#include <QCoreApplication>

namespace forms {

String Translate(const char* source) { return QCoreApplication::translate("Quillory", source).toStdString(); }

String Translate(const char* source, std::initializer_list<String> arguments) {
  QString text = QCoreApplication::translate("Quillory", source);
  for (const String& argument : arguments) text = text.arg(QString::fromStdString(argument));
  return text.toStdString();
}

}  // namespace forms
