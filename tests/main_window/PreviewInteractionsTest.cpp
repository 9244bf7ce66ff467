// The user's picks and keys, as simulated input on the real window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "support/Support.h"

namespace {

const std::vector<std::string> kFamilies = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Zeta"};

class PreviewInteractions : public testing::Test {
 protected:
  void SetUp() override {
    window = ShowMainWindow(kFamilies);
    list = static_cast<QListView*>(WidgetOf(window->List1));
    entry = static_cast<QLineEdit*>(WidgetOf(window->Text1));
    window->List1.Click = [this] {
      ++clicks;
      window->List1_Click();
    };
  }

  void clickRow(int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // keyClicks takes ASCII only; other characters go as key events that carry text.
  void type(const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  void enter() { QTest::keyClick(entry, Qt::Key_Return); }
  std::string caption() const { return window->form.Caption(); }

  std::unique_ptr<Form1> window;
  QListView* list = nullptr;
  QLineEdit* entry = nullptr;
  int clicks = 0;
};

TEST_F(PreviewInteractions, APickShowsTheEntryOrTheSampleInThePickedFont) {
  struct Case {
    const char* entryText;
    int row;
    std::string preview;
  };
  const Case cases[] = {
      {"", 2, kSampleText},
      {"abc", 1, "abc"},
      {"   ", 0, "   "},  // blanks are not empty
      {"", 3, kSampleText},  // the sample comes back once the entry is emptied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    window->Text1.SetText(c.entryText);
    clickRow(c.row);
    EXPECT_EQ(window->Text2.Text(), c.preview);
    EXPECT_EQ(window->fontIndex, c.row);
    EXPECT_EQ(window->Text2.FontName(), kFamilies[c.row]);
    EXPECT_EQ(caption(), "Quillory V1.1----->" + kFamilies[c.row]);
  }
  EXPECT_EQ(clicks, 4);
}

TEST_F(PreviewInteractions, EachUserSelectionRaisesClickOnce) {
  clickRow(1);
  EXPECT_EQ(clicks, 1);
  window->Text1.SetText("again");
  clickRow(1);  // the same entry again: text set again, font kept
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(window->Text2.Text(), "again");
  EXPECT_EQ(window->Text2.FontName(), kFamilies[1]);

  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(window->fontIndex, 2);
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(clicks, 4);
  EXPECT_EQ(window->Text2.FontName(), kFamilies[3]);
  QTest::keyClick(list, Qt::Key_Down);  // already at the end: no selection, no Click
  EXPECT_EQ(clicks, 4);
}

TEST_F(PreviewInteractions, EnterCopiesTheEntryIntoThePreviewKeepingItsFont) {
  clickRow(1);
  type("Hello 你好");
  EXPECT_EQ(window->Text2.Text(), kSampleText) << "typing alone changes nothing";
  enter();
  EXPECT_EQ(window->Text2.Text(), "Hello 你好");
  EXPECT_EQ(window->Text2.FontName(), kFamilies[1]);
  EXPECT_EQ(window->Text1.Text(), "Hello 你好") << "Enter reaches the entry and alters nothing";

  entry->clear();
  enter();
  EXPECT_EQ(window->Text2.Text(), "Hello 你好") << "Enter on an empty entry keeps the preview";
}

TEST_F(PreviewInteractions, EveryKeyRebuildsTheCaption) {
  struct Case {
    const char* label;
    std::function<void()> press;
  };
  const Case cases[] = {
      {"letter", [this] { type("x"); }},
      {"Backspace", [this] { QTest::keyClick(entry, Qt::Key_Backspace); }},
      {"Enter on empty", [this] {
         entry->clear();
         enter();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    window->form.SetCaption("stale");
    c.press();
    EXPECT_EQ(caption(), "Quillory V1.1----->宋体");
  }
}

TEST_F(PreviewInteractions, InputMethodCharactersCountAsKeyPresses) {
  std::vector<forms::Integer> codes;
  window->Text1.KeyPress = [&](forms::Integer& k) {
    codes.push_back(k);
    window->Text1_KeyPress(k);
  };
  window->form.SetCaption("stale");
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("字体"));
  QApplication::sendEvent(entry, &commit);
  EXPECT_EQ(codes, (std::vector<forms::Integer>{0x5B57, 0x4F53}));
  EXPECT_EQ(window->Text1.Text(), "字体");
  EXPECT_EQ(caption(), "Quillory V1.1----->宋体");
}

TEST_F(PreviewInteractions, AKeyCodeZeroedByAHandlerIsSwallowed) {
  window->Text1.KeyPress = [](forms::Integer& k) {
    if (k == 'x') k = 0;
  };
  type("axb");
  EXPECT_EQ(window->Text1.Text(), "ab");
}

// A character beyond U+FFFF comes as two key presses; a handler that swallows either
// half swallows the character, leaving no lone half in the entry.
TEST_F(PreviewInteractions, ASwallowedHalfOfASurrogatePairSwallowsThePair) {
  window->Text1.KeyPress = [](forms::Integer& k) {
    if (static_cast<char16_t>(k) == 0xD840) k = 0;
  };
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("a\U00020000b\U0001F600"));
  QApplication::sendEvent(entry, &commit);
  EXPECT_EQ(entry->text(), QString::fromUtf8("ab\U0001F600"));
}

TEST_F(PreviewInteractions, GainingTheFocusSelectsTheWholeEntry) {
  window->Text1.SetText("abc");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
  entry->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(entry->hasFocus());
  EXPECT_EQ(window->Text1.SelStart(), 0);
  EXPECT_EQ(window->Text1.SelLength(), 3);
  EXPECT_EQ(entry->selectedText(), "abc");
}

TEST_F(PreviewInteractions, AClickWithNothingSelectedKeepsTheFont) {
  ASSERT_EQ(window->List1.ListIndex(), -1);
  window->List1_Click();
  EXPECT_EQ(window->fontIndex, -1);
  EXPECT_EQ(window->Text2.FontName(), "宋体");
  EXPECT_EQ(window->Text2.Text(), kSampleText);
  EXPECT_EQ(caption(), "Quillory V1.1----->宋体");
}

TEST_F(PreviewInteractions, AHugePasteIsShownWhole) {
  const std::string huge(300000, 'W');
  window->Text1.SetText(huge);
  enter();
  EXPECT_EQ(window->Text1.Text().size(), huge.size()) << "the entry has no length limit of its own";
  EXPECT_EQ(window->Text2.Text().size(), huge.size());
}

}  // namespace
