// The caption bar's look follows activation, on screen and not only in a fresh grab.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "support/Support.h"

namespace {

// What the window shows now: its backing store, as the screen has it, not a fresh paint.
QImage CaptionBarOnScreen(QWidget* top) {
  QApplication::processEvents();
  const QImage shot = top->screen()->grabWindow(top->winId()).toImage();
  return shot.copy(0, 0, shot.width(), 20 * shot.height() / top->height());
}

TEST(CaptionBar, FollowsActivation) {
  auto w = ShowMainWindow({"Alpha"});
  QWidget* top = WindowOf(w->form);
  ASSERT_TRUE(top->isActiveWindow());
  const QImage active = CaptionBarOnScreen(top);

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_FALSE(top->isActiveWindow());
  const QImage inactive = CaptionBarOnScreen(top);
  EXPECT_NE(active, inactive) << "active and inactive look alike";

  QApplication::setActiveWindow(top);
  EXPECT_EQ(CaptionBarOnScreen(top), active) << "the active look comes back";
}

}  // namespace

namespace {

// A family's name that would speak through the caption: its controls reach neither the
// window manager's title nor the caption bar raw, and a bidi control it opens is closed
// where it ends; the caption read back is the name as the handler wrote it.
TEST(CaptionBar, ShowsAFamilysControlsAsPictures) {
  const QString rlo(QChar(0x202E)), pdf(QChar(0x202C));
  const struct {
    const char* family;
    QString title;  // after the prefix
  } cases[] = {
      {"Evil\x1b]0;owned\x07", QStringLiteral("Evil\u241B]0;owned\u2407")},
      {"Two\nLines\x7f", QStringLiteral("Two\u240ALines\u2421")},
      {"C1\xc2\x9b"
       "31m",
       QStringLiteral("C1\\u009B31m")},
      {"Back\u202Ewards", QStringLiteral("Back") + rlo + QStringLiteral("wards") + pdf},
  };
  std::vector<std::string> families;
  for (const auto& c : cases) families.push_back(c.family);
  auto w = ShowMainWindow(families);
  QWidget* top = WindowOf(w->form);
  auto* list = static_cast<QListView*>(WidgetOf(w->List1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    int row = 0;
    while (row < w->List1.ListCount() && w->List1.List(row) != c.family) ++row;
    ASSERT_LT(row, w->List1.ListCount());
    ClickRow(*list, row);
    ASSERT_EQ(w->Text2.FontName(), c.family);
    EXPECT_EQ(w->form.Caption(), CaptionPrefix() + c.family);
    const QString title = QString::fromStdString(CaptionPrefix()) + c.title;
    EXPECT_EQ(top->windowTitle().toStdString(), title.toStdString());
    // The caption bar draws what the title says: the same pixels as the safe text set
    // as the caption itself.
    const QImage drawn = CaptionBarOnScreen(top);
    w->form.SetCaption(title.toStdString());
    EXPECT_EQ(CaptionBarOnScreen(top), drawn);
  }
}

}  // namespace
