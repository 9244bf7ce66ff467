/*
 * Writes a test's fontconfig file in a fixed order: the rules verbatim, each folder, then the
 * cache folder. Folder and cache names are XML-escaped.
 */
#include "support/FontsConf.h"

#include <QFile>

QString WriteFontsConf(const QString& path, const QStringList& dirs, const QString& cacheDir, const QString& rules) {
  QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n") + rules;
  for (const QString& dir : dirs) xml += QStringLiteral("<dir>%1</dir>\n").arg(dir.toHtmlEscaped());
  if (!cacheDir.isEmpty()) xml += QStringLiteral("<cachedir>%1</cachedir>\n").arg(cacheDir.toHtmlEscaped());
  xml += QStringLiteral("</fontconfig>\n");
  QFile file(path);
  const QByteArray bytes = xml.toUtf8();
  // A failed open, a short write or a failed flush gives an empty string in place of the path.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
    return {};
  return path;
}
