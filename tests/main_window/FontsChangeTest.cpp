// The main window while the fonts change under it: the list follows and keeps the pick,
// the entry and the preview; files dropped on it are opened, and an opened family is
// picked; the count says what is shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "platform/forms/FontsChange.h"
#include "platform/widgets/ControlWidgets.h"
#include "support/Support.h"

namespace {

const std::vector<std::string> kBefore = {"Alpha", "Beta", "Gamma"};

class FontsChange : public testing::Test {
 protected:
  void SetUp() override {
    window = ShowMainWindow(kBefore);
    fonts = std::make_unique<FakeFonts>(kBefore);  // the screen's list stays the list's
    list = static_cast<QListView*>(WidgetOf(window->List1));
    window->List1.Click = [this] {
      ++clicks;
      window->List1_Click();
    };
  }
  void pick(int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
  }

  std::unique_ptr<Form1> window;
  std::unique_ptr<FakeFonts> fonts;
  QListView* list = nullptr;
  int clicks = 0;
};

TEST_F(FontsChange, TheListFollowsKeepingThePickTheEntryAndThePreview) {
  struct Case {
    std::vector<std::string> fonts;
    forms::Long pickedIndex;  // of "Beta", -1 once it is gone
  };
  const Case cases[] = {
      {{"Aardvark", "Alpha", "Beta", "Delta", "Gamma"}, 2},
      {{"Beta"}, 0},
      {{"Alpha", "Gamma"}, -1},  // gone: the preview keeps showing it
      {{"Alpha", "Beta"}, -1},   // back, but no longer picked
  };
  pick(1);
  window->Text1.SetText("typed");
  const std::string caption = window->form.Caption();
  const std::string preview = window->Text2.Text();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fonts.size());
    FakeFonts changed(c.fonts);
    forms::RaiseFontsChange();
    QApplication::processEvents();
    ASSERT_EQ(window->List1.ListCount(), static_cast<forms::Long>(c.fonts.size()));
    for (std::size_t i = 0; i < c.fonts.size(); ++i)
      EXPECT_EQ(window->List1.List(static_cast<forms::Long>(i)), c.fonts[i]);
    EXPECT_EQ(window->List1.ListIndex(), c.pickedIndex);
    EXPECT_EQ(window->Label3.Caption(), "字体列表（共有" + std::to_string(c.fonts.size()) + "种字体）");
    EXPECT_EQ(window->Text1.Text(), "typed");
    EXPECT_EQ(window->Text2.Text(), preview);
    EXPECT_EQ(window->Text2.FontName(), "Beta");
    EXPECT_EQ(window->form.Caption(), caption);
  }
  EXPECT_EQ(clicks, 1);  // the user's one pick; refills raise none
}

TEST_F(FontsChange, AnOpenedFamilyIsPickedAsTheUserWould) {
  window->Text1.SetText("");
  for (const char* family : {"Gamma", "Alpha", "Alpha"}) {  // again: picked again
    SCOPED_TRACE(family);
    const int before = clicks;
    window->form.FontOpened(family);
    EXPECT_EQ(clicks, before + 1);
    EXPECT_EQ(window->List1.List(window->List1.ListIndex()), family);
    EXPECT_EQ(window->Text2.FontName(), family);
    EXPECT_EQ(window->Text2.Text(), kSampleText);
    EXPECT_EQ(window->form.Caption(), CaptionPrefix() + family);
  }
  window->form.FontOpened("Not Listed");
  EXPECT_EQ(window->Text2.FontName(), "Alpha");
}

// A file that is no font, dropped on the window, is opened as a font file is: it is
// reported beside the window, and the list and the pick stay.
TEST_F(FontsChange, FilesDroppedOnTheWindowAreOpened) {
  pick(1);
  QWidget* top = WindowOf(window->form);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QStringLiteral("/nonexistent/quill.ttf"))});
  const QPoint at = top->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top, &drop);
  EXPECT_TRUE(drop.isAccepted());
  QApplication::processEvents();
  const QList<QTreeWidget*> reported = top->findChildren<QTreeWidget*>(QStringLiteral("unopenedFilesList"));
  ASSERT_EQ(reported.size(), 1);
  ASSERT_EQ(reported.front()->topLevelItemCount(), 1);
  EXPECT_EQ(reported.front()->topLevelItem(0)->text(0), QStringLiteral("/nonexistent/quill.ttf"));
  delete reported.front()->window();
  EXPECT_EQ(window->List1.ListCount(), static_cast<forms::Long>(kBefore.size()));
  EXPECT_EQ(window->List1.ListIndex(), 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FontsChange, TheCountSaysHowManyOfHowManyWhileFiltered) {
  auto* widget = static_cast<forms::ListWidget*>(list);
  pick(2);
  const std::vector<char> keep = {1, 0, 1};
  widget->filter(&keep);
  window->List1_ShownChange();
  EXPECT_EQ(window->Label3.Caption(), "显示2种，共3种");
  EXPECT_EQ(window->List1.ListCount(), 2);
  EXPECT_EQ(window->List1.List(window->List1.ListIndex()), "Gamma");  // the pick stays picked
  const std::vector<char> all = {1, 1, 1};
  widget->filter(&all);
  window->List1_ShownChange();
  EXPECT_EQ(window->Label3.Caption(), "字体列表（共有3种字体）");  // the design's words when all show
  widget->filter(nullptr);
  EXPECT_EQ(window->List1.ListCount(), 3);
}

}  // namespace
