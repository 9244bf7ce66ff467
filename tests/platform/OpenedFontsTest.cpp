// Font files dropped on a window: the fonts among them open for that form, whatever else
// comes along, and a drag that carries anything but local files is not taken.

#include "platform/forms/OpenedFonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "FontFixture.h"
#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

// Builds a local-file URL for a name in the folder that holds the font fixture's config file.
QUrl fixtureUrl(const char* name) {
  const QDir folder = QFileInfo(QString::fromStdString(FontFixture::Get().ConfigFile())).dir();
  return QUrl::fromLocalFile(folder.filePath(QString::fromLatin1(name)));
}

// Each case sends a drag-enter to the shown window, and a drop only when it expects the drag
// taken. It then checks which families FontOpened heard, and that FontsChange fired once if any
// font opened and never otherwise.
TEST(OpenedFonts, FilesDroppedOnAWindowOpenForIt) {
  struct Case {
    const char* what;
    QList<QUrl> urls;
    bool taken;
    std::vector<std::string> opened;  // what FontOpened heard
  };
  // A folder is still taken but opens nothing; a web address is refused at the drag-enter.
  const Case cases[] = {
      {"a font", {fixtureUrl("zeta-regular.ttf")}, true, {FontFixture::kZeta}},
      {"a missing file, then a font",
       {QUrl::fromLocalFile("/nonexistent.ttf"), fixtureUrl("mu.ttf")},
       true,
       {FontFixture::kMu}},
      {"no font at all", {QUrl::fromLocalFile(QDir::tempPath())}, true, {}},
      {"a web address", {QUrl(QStringLiteral("https://example.org/font.ttf"))}, false, {}},
  };
  // One form serves every case, so both recorders are cleared at the start of each.
  std::unique_ptr<forms::Form> form = BareForm(Showing::Shown);
  std::vector<std::string> opened;
  int changes = 0;
  form->FontOpened = [&](const std::string& family) { opened.push_back(family); };
  form->FontsChange = [&] { ++changes; };
  QWidget* window = WindowOf(*form);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    changes = 0;
    QMimeData data;
    data.setUrls(c.urls);
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    if (c.taken) {
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(window, &drop);
    }
    // Runs pending events so that the checks also see any work the drop posted for later.
    QApplication::processEvents();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(changes, c.opened.empty() ? 0 : 1);
  }
}

}  // namespace
