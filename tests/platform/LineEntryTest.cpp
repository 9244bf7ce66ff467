// The one-line entry edited from the keyboard and the mouse, as QLineEdit is.

#include "platform/widgets/LineEntry.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <functional>

namespace {

class Entry : public testing::Test {
 public:
  void SetUp() override {
    entry.resize(250, 22);
    entry.show();
    entry.setFocus();
  }
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&entry, k, modifiers); }
  void type(const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, &entry, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Pixels of the text's colour drawn in the box.
  int ink() {
    QImage image(entry.size(), QImage::Format_RGB32);
    entry.render(&image);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 3; x < image.width() - 3; ++x) count += qGray(image.pixel(x, y)) < 100;
    return count;
  }

  forms::LineEntry entry;
};

TEST_F(Entry, EditsAsQLineEditDoes) {
  const QString astral = QString::fromUcs4(U"\U00020000");
  struct Case {
    const char* label;
    QString start;
    std::function<void(Entry&)> act;
    QString text;
    int cursor;
    QString selected;
  };
  const Case cases[] = {
      {"typing at the end", "ab", [](Entry& e) { e.type("cd"); }, "abcd", 4, ""},
      {"a key that types a surrogate pair", "a",
       [astral](Entry& e) { QTest::sendKeyEvent(QTest::Click, &e.entry, Qt::Key_unknown, astral, Qt::NoModifier); },
       "a" + astral, 3, ""},
      {"Backspace takes a surrogate pair whole", "a" + astral, [](Entry& e) { e.key(Qt::Key_Backspace); }, "a", 1, ""},
      {"Backspace takes a combining mark alone", "e\u0301", [](Entry& e) { e.key(Qt::Key_Backspace); }, "e", 1, ""},
      {"Left steps over a character with its mark", "ae\u0301", [](Entry& e) { e.key(Qt::Key_Left); }, "ae\u0301", 1,
       ""},
      {"Shift+Home selects, typing replaces", "abc",
       [](Entry& e) {
         e.key(Qt::Key_Left);
         e.key(Qt::Key_Home, Qt::ShiftModifier);
         e.type("x");
       },
       "xc", 1, ""},
      {"Ctrl+A then Delete", "abc",
       [](Entry& e) {
         e.key(Qt::Key_A, Qt::ControlModifier);
         e.key(Qt::Key_Delete);
       },
       "", 0, ""},
      {"copy and paste", "ab",
       [](Entry& e) {
         e.key(Qt::Key_A, Qt::ControlModifier);
         e.key(Qt::Key_C, Qt::ControlModifier);
         e.key(Qt::Key_End);
         e.key(Qt::Key_V, Qt::ControlModifier);
       },
       "abab", 4, ""},
      {"cut", "abc",
       [](Entry& e) {
         e.key(Qt::Key_Left, Qt::ShiftModifier);
         e.key(Qt::Key_X, Qt::ControlModifier);
         e.key(Qt::Key_Home);
         e.key(Qt::Key_V, Qt::ControlModifier);
       },
       "cab", 1, ""},
      {"undo and redo", "ab",
       [](Entry& e) {
         e.type("c");
         e.type("d");
         e.key(Qt::Key_Z, Qt::ControlModifier);
         e.key(Qt::Key_Z, Qt::ControlModifier);
         e.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
       },
       "abc", 3, ""},
      {"word moves", "one two three",
       [](Entry& e) {
         e.key(Qt::Key_Home);
         e.key(Qt::Key_Right, Qt::ControlModifier);
         e.key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
       },
       "one two three", 8, "two "},
      {"Ctrl+Backspace takes a word", "one two", [](Entry& e) { e.key(Qt::Key_Backspace, Qt::ControlModifier); },
       "one ", 4, ""},
      {"Right ends a selection at its end", "abc",
       [](Entry& e) {
         e.key(Qt::Key_A, Qt::ControlModifier);
         e.key(Qt::Key_Right);
       },
       "abc", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    entry.setText(c.start);
    c.act(*this);
    EXPECT_EQ(entry.text(), c.text);
    EXPECT_EQ(entry.cursorPosition(), c.cursor);
    EXPECT_EQ(entry.selectedText(), c.selected);
  }
}

TEST_F(Entry, ReadOnlyKeepsItsTextAndStillCopies) {
  entry.setText("abc");
  entry.setReadOnly(true);
  type("x");
  key(Qt::Key_Backspace);
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(entry.text(), "abc");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
}

TEST_F(Entry, ScreenReadersSeeAnEditableTextWithItsValue) {
  entry.setText("abc");
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&entry);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->role(), QAccessible::EditableText);
  EXPECT_EQ(shown->text(QAccessible::Value), "abc");
  EXPECT_TRUE(shown->state().editable);
  entry.setReadOnly(true);
  EXPECT_TRUE(shown->state().readOnly);
}

TEST_F(Entry, EnterAndEscapeGoToTheParent) {
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QGuiApplication::sendEvent(&entry, &press);
    EXPECT_FALSE(press.isAccepted()) << k;
  }
}

TEST_F(Entry, ClicksPlaceTheCursorAndDragsSelect) {
  entry.setText("abcdef");
  QTest::mouseClick(&entry, Qt::LeftButton, {}, QPoint(1, 11));
  EXPECT_EQ(entry.cursorPosition(), 0);
  QTest::mousePress(&entry, Qt::LeftButton, {}, QPoint(1, 11));
  QMouseEvent drag(QEvent::MouseMove, QPointF(240, 11), entry.mapToGlobal(QPointF(240, 11)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QGuiApplication::sendEvent(&entry, &drag);
  QTest::mouseRelease(&entry, Qt::LeftButton, {}, QPoint(240, 11));
  EXPECT_EQ(entry.selectedText(), "abcdef");
}

TEST_F(Entry, TextBeingComposedIsShownAtTheCursorUntilCommitted) {
  entry.setText("ab");
  key(Qt::Key_Left);
  const int plain = ink();
  QInputMethodEvent composing(QStringLiteral("zizizi"), {});
  QGuiApplication::sendEvent(&entry, &composing);
  EXPECT_EQ(entry.text(), "ab");
  EXPECT_GT(ink(), plain) << "the composed letters are drawn";
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("字"));
  QGuiApplication::sendEvent(&entry, &commit);
  EXPECT_EQ(entry.text(), "a字b");
  EXPECT_EQ(entry.cursorPosition(), 2);
}

// A line far wider than the box shows its end after End and its start after Home, each
// drawn from a window of the text.
TEST_F(Entry, ALongLineScrollsToTheCursor) {
  entry.setText(QString(100000, QLatin1Char('x')) + QString(100000, QLatin1Char(' ')));
  key(Qt::Key_End);
  EXPECT_EQ(ink(), 0) << "the blanks at the end are in view";
  key(Qt::Key_Home);
  EXPECT_GT(ink(), 0) << "the letters at the start are in view";
  entry.setCursorPosition(100000);
  const qint64 before = entry.charactersLaidOut();
  EXPECT_GT(ink(), 0) << "letters on the left of the cursor";
  EXPECT_LT(entry.charactersLaidOut() - before, 20000);

  entry.setText(QString(3000, QLatin1Char('x')));
  entry.setSelection(10, 2990);
  key(Qt::Key_Delete);
  EXPECT_GT(ink(), 0) << "deleting the end brings what is left into view";
}

}  // namespace
