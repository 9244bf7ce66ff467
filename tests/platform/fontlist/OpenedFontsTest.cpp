// Font files opened for a form: the fonts among them join the list and the form hears
// the first family they brought, whatever else comes along; what could not be opened is
// told on stderr, a line a file, and in one report beside the window, however many files
// a batch held and however many batches came.

#include "platform/fontlist/OpenedFonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>

#include "platform/FontFixture.h"
#include "platform/fontlist/UnopenedFilesReport.h"
#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

using fontlist::UnopenedFilesReport;

std::string fixtureFile(const char* name) {
  const QDir folder = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).dir();
  return folder.filePath(QString::fromLatin1(name)).toStdString();
}

// The reports shown beside `window`.
QList<UnopenedFilesReport*> reportsOf(QWidget* window) {
  QList<UnopenedFilesReport*> shown;
  for (UnopenedFilesReport* report : window->findChildren<UnopenedFilesReport*>())
    if (report->isVisible()) shown << report;
  return shown;
}

// Each row of a report: "path|reason".
QSet<QString> rowsOf(UnopenedFilesReport& report) {
  auto* list = report.findChild<QTreeWidget*>(QStringLiteral("unopenedFilesList"));
  QSet<QString> rows;
  for (int i = 0; list && i < list->topLevelItemCount(); ++i)
    rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
  return rows;
}

// `window` is the active window and gets the keys, at its focus widget where it has one.
// (A dialog shares the activation of its parent under most styles, so isActiveWindow()
// would not tell.)
bool hasTheKeys(QWidget* window) {
  return QTest::qWaitFor([window] {
    QWidget* focus = QApplication::focusWidget();
    return QApplication::activeWindow() == window && (!focus || focus->window() == window);
  });
}

// `count` small files of junk in `folder`, none of them a font.
std::vector<std::string> junkFiles(const QTemporaryDir& folder, const char* prefix, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) {
    QFile file(folder.filePath(QStringLiteral("%1-%2.ttf").arg(QLatin1String(prefix)).arg(i)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("no font, only junk ") + QByteArray::number(i));
    paths.push_back(file.fileName().toStdString());
  }
  return paths;
}

// What the process writes to stderr while it lives.
class StderrCapture {
 public:
  StderrCapture() {
    EXPECT_TRUE(file_.open());
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
  }
  ~StderrCapture() { restore(); }
  QStringList lines() {
    restore();
    QFile read(file_.fileName());
    EXPECT_TRUE(read.open(QIODevice::ReadOnly));
    return QString::fromUtf8(read.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_ = -1;
};

TEST(OpenedFonts, TheFontsAmongTheFilesOpenForTheFormAndTheRestAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<std::string> opened;  // what FontOpened heard
    int reported;                     // rows of the report
  };
  const Case cases[] = {
      {"a font", {fixtureFile("zeta-regular.ttf")}, {FontFixture::kZeta}, 0},
      {"a missing file, then a font", {"/nonexistent.ttf", fixtureFile("mu.ttf")}, {FontFixture::kMu}, 1},
      {"no font at all", {QDir::tempPath().toStdString()}, {}, 1},
  };
  std::unique_ptr<forms::Form> form = BareForm(Showing::Shown);
  std::vector<std::string> opened;
  int changes = 0;
  form->FontOpened = [&](const std::string& family) { opened.push_back(family); };
  form->FontsChange = [&] { ++changes; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    changes = 0;
    fontlist::OpenFontFiles(*form, c.paths);
    QApplication::processEvents();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(changes, c.opened.empty() ? 0 : 1);
    const QList<UnopenedFilesReport*> reports = reportsOf(WindowOf(*form));
    ASSERT_EQ(reports.size(), c.reported ? 1 : 0);
    if (reports.isEmpty()) continue;
    EXPECT_EQ(reports.front()->count(), c.reported);
    EXPECT_FALSE(reports.front()->isModal()) << "the window goes on answering";
    delete reports.front();
  }
}

// A file's name that would speak through: its escapes reach the terminal as `\xNN` and
// the report as their pictures, and an override it opens stays in its own cell.
TEST(OpenedFonts, AFileNamesControlsReachNeitherTheTerminalNorTheReportRaw) {
  const struct {
    const char* name;
    const char* terminal;
    QString shown;
  } cases[] = {
      {"title\x1b]0;owned\x07.ttf", "title\\x1B]0;owned\\x07.ttf", QStringLiteral("title\u241B]0;owned\u2407.ttf")},
      {"back\u202Ewards.ttf", "back\\u202Ewards.ttf", QStringLiteral("back\u202Ewards.ttf\u202C")},
  };
  std::unique_ptr<forms::Form> form = BareForm(Showing::Shown);
  const std::string folder = "/nonexistent/";
  std::vector<std::string> paths;
  QStringList lines;
  QSet<QString> rows;
  for (const auto& c : cases) {
    paths.push_back(folder + c.name);
    lines << QString::fromStdString("quillory: " + folder + c.terminal + ": no such file");
    rows << QString::fromStdString(folder) + c.shown + QStringLiteral("|no such file");
  }
  StderrCapture terminal;
  fontlist::OpenFontFiles(*form, paths);
  const QStringList said = terminal.lines().filter(QRegularExpression(QStringLiteral("^quillory: ")));
  QApplication::processEvents();
  EXPECT_EQ(said.join(QLatin1Char('\n')).toStdString(), lines.join(QLatin1Char('\n')).toStdString());
  const QList<UnopenedFilesReport*> reports = reportsOf(WindowOf(*form));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(rowsOf(*reports.front()), rows);
  delete reports.front();
}

// Thirty broken files dropped at once were thirty messages stacked on the window, none
// of them with the focus.
TEST(OpenedFonts, ABatchOfBrokenFilesIsOneReportWithTheFocusThatTheKeysClose) {
  struct Case {
    const char* what;
    Qt::Key key;
  };
  const Case cases[] = {{"Escape", Qt::Key_Escape}, {"Enter", Qt::Key_Return}, {"Enter of the keypad", Qt::Key_Enter}};
  std::unique_ptr<forms::Form> form = BareForm(Showing::Shown);
  QApplication::setActiveWindow(WindowOf(*form));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::vector<std::string> junk = junkFiles(folder, "junk", 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StderrCapture terminal;
    fontlist::OpenFontFiles(*form, junk);
    const QStringList said = terminal.lines();
    QApplication::processEvents();

    const QList<UnopenedFilesReport*> reports = reportsOf(WindowOf(*form));
    ASSERT_EQ(reports.size(), 1);
    QPointer<UnopenedFilesReport> report = reports.front();
    EXPECT_FALSE(report->objectName().isEmpty());
    EXPECT_FALSE(report->accessibleName().isEmpty());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("无法打开的字体文件"));
    QSet<QString> expected;
    QStringList lines;
    for (const std::string& path : junk) {
      expected << QString::fromStdString(path) + QStringLiteral("|not a font file");
      lines << QStringLiteral("quillory: %1: not a font file").arg(QString::fromStdString(path));
    }
    EXPECT_TRUE(rowsOf(*report) == expected);
    // Qt's own warnings go to stderr too.
    EXPECT_EQ(said.filter(QRegularExpression(QStringLiteral("^quillory: "))).join(QLatin1Char('\n')).toStdString(),
              lines.join(QLatin1Char('\n')).toStdString())
        << "one line on stderr for each file, as before the report";

    ASSERT_TRUE(hasTheKeys(report));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !report || !report->isVisible(); }, 5000));
    EXPECT_TRUE(hasTheKeys(WindowOf(*form))) << "the window has the keys back";
  }
}

TEST(OpenedFonts, ALaterBatchJoinsTheReportShown) {
  std::unique_ptr<forms::Form> form = BareForm(Showing::Shown);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::vector<std::string> first = junkFiles(folder, "first", 30);
  std::vector<std::string> second = junkFiles(folder, "second", 5);
  second.push_back(first.front());  // opened again: still one row
  second.push_back(fixtureFile("alpha.ttf"));
  fontlist::OpenFontFiles(*form, first);
  QApplication::processEvents();
  ASSERT_EQ(reportsOf(WindowOf(*form)).size(), 1);
  QPointer<UnopenedFilesReport> report = reportsOf(WindowOf(*form)).front();
  WindowOf(*form)->activateWindow();  // the user went back to the window
  ASSERT_TRUE(hasTheKeys(WindowOf(*form)));

  fontlist::OpenFontFiles(*form, second);
  QApplication::processEvents();
  const QList<UnopenedFilesReport*> reports = reportsOf(WindowOf(*form));
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports.front(), report.data());
  EXPECT_EQ(report->count(), 35);
  EXPECT_TRUE(hasTheKeys(report)) << "brought forward again";
  delete report;
}

}  // namespace
