// The form's own caption bar and border, used as a user would, and files dropped on it.

#include "platform/forms/FormWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

// SetUp builds a fresh shown bare form for each test, so a maximised, moved or closed window never
// carries over into the next test.
class FormChrome : public testing::Test {
 protected:
  void SetUp() override {
    form = BareForm(Showing::Shown, 408, 327);
    top = WindowOf(*form);
  }
  // Looks up a caption button by object name and gives null where no child has it; the tests check
  // for null before using the result.
  QToolButton* button(const char* name) { return top->findChild<QToolButton*>(name); }

  std::unique_ptr<forms::Form> form;
  QWidget* top = nullptr;
};

TEST_F(FormChrome, CaptionDoubleClickMaximisesAndRestores) {
  // Taken as a point on the caption bar, 60 across and 12 down from the window's top-left corner.
  const QPoint caption(60, 12);
  QTest::mouseDClick(top, Qt::LeftButton, {}, caption);
  EXPECT_TRUE(top->isMaximized());
  // While the window is maximised, the middle button's accessible name changes from 最大化 to 还原,
  // naming what a click would now do.
  EXPECT_EQ(button("maximizeButton")->accessibleName(), "还原") << "the button says what it will do";
  QTest::mouseDClick(top, Qt::LeftButton, {}, caption);
  EXPECT_FALSE(top->isMaximized());
}

TEST_F(FormChrome, ButtonsAreRealWidgetsWithNames) {
  const std::pair<const char*, const char*> buttons[] = {
      {"minimizeButton", "最小化"}, {"maximizeButton", "最大化"}, {"closeButton", "关闭"}};
  for (const auto& [objectName, accessibleName] : buttons) {
    SCOPED_TRACE(objectName);
    QToolButton* b = button(objectName);
    EXPECT_TRUE(b);
    if (!b) continue;
    EXPECT_EQ(b->accessibleName(), accessibleName);
    EXPECT_TRUE(top->rect().contains(b->geometry()));
    // The button's top edge must not be above borderPx, so the button sits inside the border
    // rather than on it.
    EXPECT_GE(b->geometry().top(), form->impl().borderPx()) << "clear of the outermost border pixels";
  }
  QTest::mouseClick(button("minimizeButton"), Qt::LeftButton);
  EXPECT_TRUE(top->isMinimized());
  // The window is restored first so that the close click lands on a window that is not minimised.
  top->showNormal();
  QTest::mouseClick(button("closeButton"), Qt::LeftButton);
  EXPECT_FALSE(top->isVisible());
}

TEST_F(FormChrome, DraggingTheCaptionMovesAndTheBorderResizes) {
  // Neither the offscreen platform nor a bare X server moves windows for us: these are
  // the run time's own drags.
  const QRect before = top->geometry();
  QTest::mousePress(top, Qt::LeftButton, {}, QPoint(60, 12));
  QTest::mouseMove(top, QPoint(90, 32));
  QTest::mouseRelease(top, Qt::LeftButton, {}, QPoint(90, 32));
  // The drag went from (60, 12) to (90, 32), so the window's corner moves by (30, 20) and its size
  // is unchanged.
  EXPECT_EQ(top->geometry().topLeft(), before.topLeft() + QPoint(30, 20));
  EXPECT_EQ(top->size(), before.size());

  const QRect moved = top->geometry();
  // This is the bottom-right pixel inside the window, which lies on the border, so a drag from
  // here resizes the window instead of moving it.
  const QPoint corner(moved.width() - 1, moved.height() - 1);
  QTest::mousePress(top, Qt::LeftButton, {}, corner);
  QTest::mouseMove(top, corner + QPoint(40, 25));
  QTest::mouseRelease(top, Qt::LeftButton, {}, corner + QPoint(40, 25));
  EXPECT_EQ(top->geometry().topLeft(), moved.topLeft());
  // Dragging the corner by (40, 25) grows the size by exactly that amount while the top-left
  // corner stays where it was.
  EXPECT_EQ(top->size(), moved.size() + QSize(40, 25));
}

// A drag of local files is taken while the form has a FilesDropped handler, which hears
// the paths in order once the drop has ended; a drag carrying anything else is not.
TEST_F(FormChrome, DroppedFilesGoToFilesDropped) {
  enum class Handler { Set, None };
  struct Case {
    const char* what;
    Handler handler;
    QList<QUrl> urls;
    bool taken;
  };
  // The space in "a b.otf" checks that the handler receives plain local paths, not URL-encoded
  // text.
  const QList<QUrl> files = {QUrl::fromLocalFile(QStringLiteral("/tmp/b.ttf")),
                             QUrl::fromLocalFile(QStringLiteral("/tmp/a b.otf"))};
  const Case cases[] = {
      {"local files", Handler::Set, files, true},
      {"local files, no one listening", Handler::None, files, false},
      {"a web address among them",
       Handler::Set,
       {files.front(), QUrl(QStringLiteral("https://example.org/font.ttf"))},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<std::string>> heard;
    // The handler is cleared first so that one set in the previous case cannot answer this one.
    form->FilesDropped = nullptr;
    if (c.handler == Handler::Set)
      form->FilesDropped = [&](const std::vector<std::string>& paths) { heard.push_back(paths); };
    QMimeData data;
    data.setUrls(c.urls);
    const QPoint at = top->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(top, &drop);
    EXPECT_EQ(drop.isAccepted(), c.taken);
    // Accepting the enter and drop events does not by itself call the handler; it runs only once
    // processEvents lets the event loop turn.
    EXPECT_TRUE(heard.empty()) << "raised only once the drop has ended";
    QApplication::processEvents();
    const std::vector<std::vector<std::string>> expected =
        c.taken ? std::vector<std::vector<std::string>>{{"/tmp/b.ttf", "/tmp/a b.otf"}}
                : std::vector<std::vector<std::string>>{};
    EXPECT_EQ(heard, expected);
  }
}

}  // namespace
