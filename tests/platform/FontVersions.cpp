/*
 * Runs outside programs through QProcess to make fonts that differ only in version and to read
 * versions back. A Python one-liner using fontTools rewrites a font's head revision and its name
 * records with ID 5. fc-query reports fontconfig's fontversion for each face, and a second
 * one-liner prints the name-table version string. Every call goes through outputOf, which records
 * a failed expectation with the program's stderr and then returns an empty string, so a caller
 * sees an empty result rather than an aborted test.
 */
#include "FontVersions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// What `program` writes with `arguments`; a failed test where it fails.
QString outputOf(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Running counts only if the process finished within 60000 ms, did not crash and exited with
  // code 0. A program that never started cannot finish, so it also fails here.
  const bool ran =
      process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  EXPECT_TRUE(ran) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return ran ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

}  // namespace

std::string WithVersion(const QString& folder, const char* name, const std::string& font, const char* version) {
  const QString out = QDir(folder).filePath(QString::fromUtf8(name));
  // The script takes the source font, the output path and the version as sys.argv[1..3]. The head
  // revision is stored as a float, so "3.000" becomes 3.0, while the name string keeps the text as
  // given.
  outputOf(QStringLiteral("/usr/bin/python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import sys; from fontTools.ttLib import TTFont; f = TTFont(sys.argv[1]); "
                           "f['head'].fontRevision = float(sys.argv[3]); "
                           "[r.__setattr__('string', 'Version ' + sys.argv[3]) for r in f['name'].names "
                           "if r.nameID == 5]; f.save(sys.argv[2])"),
            QString::fromStdString(font), out, QString::fromLatin1(version)});
  // Success is judged by whether the output file exists, so a script that wrote nothing gives an
  // empty path.
  return QFile::exists(out) ? out.toStdString() : std::string();
}

std::vector<int> FontconfigVersions(const std::string& file) {
  std::vector<int> versions;
  const QString said =
      outputOf(QStringLiteral("fc-query"),
               {QStringLiteral("--format"), QStringLiteral("%{fontversion}\\n"), QString::fromStdString(file)});
  // fc-query prints one line per face; toInt yields 0 for a line that is not a whole number.
  for (const QString& line : said.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) versions.push_back(line.toInt());
  return versions;
}

std::string NameTableVersion(const std::string& file) {
  // getDebugName(5) is None for a font with no version record, and `or ''` turns that into empty
  // output.
  return outputOf(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys; from fontTools.ttLib import TTFont; "
                                  "sys.stdout.write(TTFont(sys.argv[1])['name'].getDebugName(5) or '')"),
                   QString::fromStdString(file)})
      .toStdString();
}
