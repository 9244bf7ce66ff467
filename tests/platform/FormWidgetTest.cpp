// The form's own caption bar and border, used as a user would.

#include "platform/forms/FormWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "platform/forms/Form.h"
#include "platform/forms/FormImpl.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

class FormChrome : public testing::Test {
 protected:
  void SetUp() override {
    form = BareForm(Showing::Shown, 408, 327);
    top = WindowOf(*form);
  }
  QToolButton* button(const char* name) { return top->findChild<QToolButton*>(name); }

  std::unique_ptr<forms::Form> form;
  QWidget* top = nullptr;
};

TEST_F(FormChrome, CaptionDoubleClickMaximisesAndRestores) {
  const QPoint caption(60, 12);
  QTest::mouseDClick(top, Qt::LeftButton, {}, caption);
  EXPECT_TRUE(top->isMaximized());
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
    EXPECT_GE(b->geometry().top(), form->impl().borderPx()) << "clear of the outermost border pixels";
  }
  QTest::mouseClick(button("minimizeButton"), Qt::LeftButton);
  EXPECT_TRUE(top->isMinimized());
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
  EXPECT_EQ(top->geometry().topLeft(), before.topLeft() + QPoint(30, 20));
  EXPECT_EQ(top->size(), before.size());

  const QRect moved = top->geometry();
  const QPoint corner(moved.width() - 1, moved.height() - 1);
  QTest::mousePress(top, Qt::LeftButton, {}, corner);
  QTest::mouseMove(top, corner + QPoint(40, 25));
  QTest::mouseRelease(top, Qt::LeftButton, {}, corner + QPoint(40, 25));
  EXPECT_EQ(top->geometry().topLeft(), moved.topLeft());
  EXPECT_EQ(top->size(), moved.size() + QSize(40, 25));
}

}  // namespace
