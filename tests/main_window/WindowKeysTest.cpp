// The keys people expect of a window: Ctrl+W and Ctrl+Q close it, F1 shows the help
// (what `quillory --help` says, in the window's language), Ctrl+C in the list copies the
// picked family's name; wherever the focus is, as a plain QLineEdit lets them through.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include "app/CommandLine.h"
#include "platform/desktop/HelpWindow.h"
#include "platform/forms/App.h"
#include "platform/widgets/LineEntry.h"
#include "support/Support.h"

namespace {

const std::vector<std::string> kFamilies = {"Alpha", "Beta"};

enum class Focus { Entry, List };

class WindowKeys : public testing::Test {
 protected:
  void SetUp() override {
    forms::App::SetHelp(HelpTexts());  // as main() does
    window = ShowMainWindow(kFamilies);
    top = WindowOf(window->form);
    entry = WidgetOf(window->Text1);
    list = static_cast<QListView*>(WidgetOf(window->List1));
  }
  void TearDown() override { forms::App::SetHelp({}); }
  QWidget* focus(Focus where) {
    QWidget* widget = where == Focus::Entry ? entry : list;
    QApplication::setActiveWindow(top);
    widget->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), widget);
    return widget;
  }
  forms::HelpWindow* help() const {
    for (auto* shown : top->findChildren<forms::HelpWindow*>(QString(), Qt::FindDirectChildrenOnly))
      if (shown->isVisible()) return shown;
    return nullptr;
  }

  std::unique_ptr<Form1> window;
  QWidget* top = nullptr;
  QWidget* entry = nullptr;
  QListView* list = nullptr;
};

// Whether a window shortcut for `key` fires with the focus in a plain QLineEdit: the
// oracle for what an entry lets through.
bool LineEditLetsThrough(const QKeyCombination& key) {
  QWidget window;
  auto* edit = new QLineEdit(QStringLiteral("some words"), &window);
  (new QVBoxLayout(&window))->addWidget(edit);
  bool fired = false;
  auto* shortcut = new QShortcut(QKeySequence(key), &window);
  QObject::connect(shortcut, &QShortcut::activated, [&fired] { fired = true; });
  window.show();
  QApplication::setActiveWindow(&window);
  edit->setFocus();
  QApplication::processEvents();
  QTest::keyClick(edit, key.key(), key.keyboardModifiers());
  return fired;
}

TEST_F(WindowKeys, CtrlWAndCtrlQCloseTheWindowFromTheEntryAndTheList) {
  const struct {
    QKeyCombination key;
    Focus focus;
  } cases[] = {
      {Qt::CTRL | Qt::Key_W, Focus::Entry},
      {Qt::CTRL | Qt::Key_Q, Focus::Entry},
      {Qt::CTRL | Qt::Key_W, Focus::List},
      {Qt::CTRL | Qt::Key_Q, Focus::List},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString() +
                 (c.focus == Focus::Entry ? " in the entry" : " in the list"));
    window = ShowMainWindow(kFamilies);
    top = WindowOf(window->form);
    entry = WidgetOf(window->Text1);
    list = static_cast<QListView*>(WidgetOf(window->List1));
    if (c.focus == Focus::Entry) QTest::keyClicks(entry, QStringLiteral("some words"));
    ASSERT_TRUE(top->isVisible());
    QTest::keyClick(focus(c.focus), c.key.key(), c.key.keyboardModifiers());
    QApplication::processEvents();
    EXPECT_FALSE(top->isVisible());
    // The entry took nothing of the key on its way, as QLineEdit takes nothing.
    if (c.focus == Focus::Entry) {
      EXPECT_TRUE(LineEditLetsThrough(c.key));
      EXPECT_EQ(window->Text1.Text(), "some words");
    }
  }
}

// F1 from the entry or the list opens the help as a child of the window, named for a
// screen reader, saying what --help says in the language of the window; Escape or Enter
// closes it and gives the keys back.
TEST_F(WindowKeys, F1ShowsTheHelpThatEscapeOrEnterCloses) {
  const struct {
    const char* locale;
    Focus focus;
    Qt::Key closing;
  } cases[] = {
      {"zh_CN", Focus::Entry, Qt::Key_Escape},
      {"en_US", Focus::List, Qt::Key_Return},
      {"en_US", Focus::Entry, Qt::Key_Enter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.focus == Focus::Entry ? " from the entry" : " from the list"));
    InterfaceLanguage language{QLocale(QString::fromLatin1(c.locale))};
    EXPECT_TRUE(LineEditLetsThrough(Qt::Key_F1));
    QTest::keyClick(focus(c.focus), Qt::Key_F1);
    QApplication::processEvents();
    forms::HelpWindow* shown = help();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentWidget(), top);
    EXPECT_FALSE(shown->accessibleName().isEmpty());
    EXPECT_EQ(shown->accessibleName(), shown->windowTitle());
    // --help's text after its usage line, in the same language (a terminal under these
    // locales reads the window's).
    const std::string out = AnswerCommandLine({"--help"}).out;
    EXPECT_EQ(shown->text(), QString::fromStdString(out.substr(out.find('\n') + 1)).trimmed());
    EXPECT_TRUE(shown->text().contains(QStringLiteral("Ctrl+W, Ctrl+Q")));
    EXPECT_EQ(shown->text().contains(QStringLiteral("字体查看器")), std::string_view(c.locale) == "zh_CN");
    // A second F1 brings the same help forward.
    QTest::keyClick(focus(c.focus), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(help(), shown);
    EXPECT_EQ(top->findChildren<forms::HelpWindow*>().size(), 1);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), shown);
    QTest::keyClick(QApplication::focusWidget(), c.closing);
    QApplication::processEvents();
    EXPECT_FALSE(help());
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(top->isActiveWindow());
  }
}

// Ctrl+C in the list copies the picked family's name, as before the window's keys.
TEST_F(WindowKeys, CtrlCInTheListStillCopiesTheName) {
  ClickRow(*list, 1);
  const std::string picked = window->List1.List(1);
  QGuiApplication::clipboard()->clear();
  QTest::keyClick(focus(Focus::List), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), picked);
  EXPECT_TRUE(top->isVisible());
}

}  // namespace
