// The window in the session's language: every text of the design, its menus and what a
// screen reader hears, while the caption and what the handlers read back keep the
// design's form.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "platform/forms/FormImpl.h"
#include "platform/desktop/WindowMenu.h"
#include "support/Support.h"

namespace {

struct Texts {
  const char* prompt;
  const char* count;
  const char* tip;
  const char* preview;
  const char* list;
  const char* description;  // of the list: count, then tip
  const char* close;        // the caption button
  const char* move;         // in the window menu
};

const Texts kDesign = {"自定义字符",   "字体列表（共有2种字体）",
                       "单击字体查看", "预览",
                       "字体列表",     "字体列表（共有2种字体）。单击字体查看",
                       "关闭",         "移动(&M)"};
const Texts kEnglish = {"Your text",
                        "Font list (2 fonts)",
                        "Click a font to see it",
                        "Preview",
                        "Font list",
                        "Font list (2 fonts). Click a font to see it",
                        "Close",
                        "&Move"};

std::string NameOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString();
}

TEST(WindowLanguage, TheDesignsTextsUnderChineseAndCEnglishUnderOthers) {
  struct Case {
    const char* locale;
    const Texts& texts;
  };
  const Case cases[] = {{"zh_CN", kDesign}, {"C", kDesign}, {"en_US", kEnglish}, {"de_DE", kEnglish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
    auto w = ShowMainWindow({"Alpha", "Beta"});
    const Texts& t = c.texts;
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(w->Label2))->text().toStdString(), t.prompt);
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(w->Label3))->text().toStdString(), t.count);
    EXPECT_EQ(WidgetOf(w->List1)->toolTip().toStdString(), t.tip);
    EXPECT_EQ(NameOf(WidgetOf(w->Text1)), t.prompt);
    EXPECT_EQ(NameOf(WidgetOf(w->Text2)), t.preview);
    EXPECT_EQ(NameOf(WidgetOf(w->List1)), t.list);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(w->List1))->text(QAccessible::Description).toStdString(),
              t.description);
    auto* close = WindowOf(w->form)->findChild<QToolButton*>("closeButton");
    ASSERT_TRUE(close);
    EXPECT_EQ(NameOf(close), t.close);
    EXPECT_EQ(close->toolTip().toStdString(), t.close);
    EXPECT_EQ(w->form.impl().windowMenu()->action(forms::WindowMenu::Command::Move)->text().toStdString(), t.move);
    // What the design's code reads back, and the caption, stay as the design has them.
    EXPECT_EQ(w->Label2.Caption(), "自定义字符");
    EXPECT_EQ(w->Label3.Caption(), "字体列表（共有2种字体）");
    EXPECT_EQ(w->form.Caption(), CaptionPrefix() + "宋体");
  }
}

}  // namespace
