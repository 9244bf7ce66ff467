// Font files opened for a form: the fonts among them join the list and the form hears
// the first family they brought, whatever else comes along; each file that opens as no
// font is reported beside the window.

#include "platform/fontlist/OpenedFonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/FontFixture.h"
#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

std::string fixtureFile(const char* name) {
  const QDir folder = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).dir();
  return folder.filePath(QString::fromLatin1(name)).toStdString();
}

TEST(OpenedFonts, TheFontsAmongTheFilesOpenForTheFormAndTheRestAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> paths;
    std::vector<std::string> opened;  // what FontOpened heard
    qsizetype reported;               // messages shown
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
    const QList<QMessageBox*> messages = WindowOf(*form)->findChildren<QMessageBox*>(QStringLiteral("fontProblem"));
    EXPECT_EQ(messages.size(), c.reported);
    for (QMessageBox* message : messages) {
      EXPECT_TRUE(message->isVisible());
      EXPECT_FALSE(message->isModal()) << "the window goes on answering";
      delete message;
    }
  }
}

}  // namespace
