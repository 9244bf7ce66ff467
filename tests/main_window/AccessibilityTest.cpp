// What assistive technology sees of the main window, through Qt's own interfaces.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QToolButton>
#include <QWidget>

#include "support/Support.h"

namespace {

// Qt may give no interface for a widget, so callers check for null before using the result.
QAccessibleInterface* Accessible(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); }

TEST(Accessibility, AFrameNamedByItsCaptionWithNamedControls) {
  auto w = ShowMainWindow({"Alpha", "Beta"});
  QAccessibleInterface* frame = Accessible(WindowOf(w->form));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  // The frame's accessible name is the window caption, the caption prefix followed by the family
  // shown.
  EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), CaptionPrefix() + "宋体");

  struct Case {
    const forms::Control& control;
    QAccessible::Role role;
    std::string name;
    std::string description;
  };
  const Case cases[] = {
      {w->Text1, QAccessible::EditableText, "自定义字符", ""},
      {w->Text2, QAccessible::EditableText, "预览", ""},
      // The count, then the tooltip, which the list view would not tell otherwise.
      {w->List1, QAccessible::List, "字体列表", "字体列表（共有2种字体）。单击字体查看"},
      {w->Label2, QAccessible::StaticText, "自定义字符", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control.Name());
    QAccessibleInterface* i = Accessible(WidgetOf(c.control));
    EXPECT_TRUE(i);
    // A missing interface is already reported by the expectation above, and skipping the case
    // avoids dereferencing null.
    if (!i) continue;
    EXPECT_EQ(i->role(), c.role);
    EXPECT_EQ(i->text(QAccessible::Name).toStdString(), c.name);
    // An empty description in a case means the description is not checked at all.
    if (!c.description.empty()) {
      EXPECT_EQ(i->text(QAccessible::Description).toStdString(), c.description);
    }
  }
}

TEST(Accessibility, ThePromptLabelsTheEntry) {
  auto w = ShowMainWindow({"Alpha"});
  QAccessibleInterface* entry = Accessible(WidgetOf(w->Text1));
  QAccessibleInterface* prompt = Accessible(WidgetOf(w->Label2));
  bool labelled = false;
  // The entry passes if any Label relation points at the prompt's object; the loop keeps going
  // over the remaining pairs.
  for (const auto& [other, relation] : entry->relations(QAccessible::Label))
    labelled = labelled || (other->object() == prompt->object() && (relation & QAccessible::Label));
  EXPECT_TRUE(labelled) << "the entry is labelled by the prompt";
}

TEST(Accessibility, TheCountFollowsIntoTheListsDescription) {
  auto w = ShowMainWindow({"Alpha"});
  // The description is built from Label3's current caption, so a new count shows up without
  // refreshing the list.
  w->Label3.SetCaption("字体列表（共有9种字体）");
  EXPECT_EQ(Accessible(WidgetOf(w->List1))->text(QAccessible::Description).toStdString(),
            "字体列表（共有9种字体）。单击字体查看");
}

TEST(Accessibility, CaptionButtonsKeepTheirPressAction) {
  auto w = ShowMainWindow({"Alpha"});
  // The caption buttons are found by object name among the window's QToolButton children.
  for (const char* name : {"minimizeButton", "maximizeButton", "closeButton"}) {
    SCOPED_TRACE(name);
    auto* button = WindowOf(w->form)->findChild<QToolButton*>(name);
    ASSERT_TRUE(button);
    QAccessibleInterface* i = Accessible(button);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_FALSE(i->text(QAccessible::Name).isEmpty());
    ASSERT_TRUE(i->actionInterface());
    EXPECT_TRUE(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  }
}

}  // namespace
