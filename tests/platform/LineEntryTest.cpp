// The one-line entry edited from the keyboard and the mouse, as QLineEdit is.

#include "platform/widgets/LineEntry.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

// One user action, replayed on a QLineEdit and on the entry alike.
struct Action {
  enum class Kind { Key, Type, Click, DoubleClick } kind;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text;      // typed, one character (or surrogate pair) a key
  int position = 0;  // clicked, as the character position under the mouse
};
Action K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {Action::Kind::Key, key, modifiers, {}, 0}; }
Action T(const QString& text) { return {Action::Kind::Type, Qt::Key_unknown, Qt::NoModifier, text, 0}; }
Action Click(int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {Action::Kind::Click, Qt::Key_unknown, modifiers, {}, position};
}
Action DoubleClick(int position) { return {Action::Kind::DoubleClick, Qt::Key_unknown, Qt::NoModifier, {}, position}; }

// The point of a box whose character position is `position`, found by asking the box.
template <class PositionAt>
QPoint pointOf(QWidget& box, int position, PositionAt positionAt) {
  for (int x = 0; x < box.width(); ++x)
    if (positionAt(QPoint(x, box.height() / 2)) == position) return QPoint(x, box.height() / 2);
  ADD_FAILURE() << "no point shows position " << position;
  return {};
}

void replay(QWidget& box, const Action& action, const std::function<int(QPoint)>& positionAt) {
  switch (action.kind) {
    case Action::Kind::Key: QTest::keyClick(&box, action.key, action.modifiers); break;
    case Action::Kind::Type:
      for (qsizetype i = 0; i < action.text.size(); ++i) {
        const qsizetype units = action.text.at(i).isHighSurrogate() && i + 1 < action.text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, action.text.mid(i, units), Qt::NoModifier);
        i += units - 1;
      }
      break;
    case Action::Kind::Click:
      QTest::mouseClick(&box, Qt::LeftButton, action.modifiers, pointOf(box, action.position, positionAt));
      break;
    case Action::Kind::DoubleClick: {
      const QPoint at = pointOf(box, action.position, positionAt);
      QTest::mousePress(&box, Qt::LeftButton, {}, at);
      QTest::mouseRelease(&box, Qt::LeftButton, {}, at);
      QTest::mouseDClick(&box, Qt::LeftButton, {}, at);
      break;
    }
  }
}

// QLineEdit is the oracle: every sequence leaves the entry with QLineEdit's text, cursor
// and selection.
TEST_F(Entry, EditsAsQLineEditDoes) {
  const QString astral = QString::fromUcs4(U"\U00020000"), astral2 = QString::fromUcs4(U"\U0001F600");
  const QString hebrew = QString::fromUtf8("שלום עולם");
  struct Case {
    const char* label;
    QString start;
    std::vector<Action> actions;
  };
  const Case cases[] = {
      {"typing at the end", "ab", {T("cd")}},
      {"typing astral and CJK characters", "a", {T(astral + "字" + astral2)}},
      {"Backspace takes a surrogate pair whole", "a" + astral, {K(Qt::Key_Backspace)}},
      {"Backspace takes a combining mark alone", "e\u0301", {K(Qt::Key_Backspace)}},
      {"Delete takes a character with its mark", "e\u0301x", {K(Qt::Key_Home), K(Qt::Key_Delete)}},
      {"Left steps over a character with its mark", "ae\u0301", {K(Qt::Key_Left)}},
      {"Left steps over a surrogate pair", "a" + astral, {K(Qt::Key_Left)}},
      {"Shift+Home selects, typing replaces", "abc", {K(Qt::Key_Left), K(Qt::Key_Home, Qt::ShiftModifier), T("x")}},
      {"Shift+Left twice, Shift+Right once", "abcd",
       {K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"Ctrl+A then Delete", "abc", {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_Delete)}},
      {"Left ends a selection at its start", "abc", {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_Left)}},
      {"Right ends a selection at its end", "abc",
       {K(Qt::Key_Home), K(Qt::Key_End, Qt::ShiftModifier), K(Qt::Key_Right)}},
      {"copy and paste", "ab",
       {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_C, Qt::ControlModifier), K(Qt::Key_End),
        K(Qt::Key_V, Qt::ControlModifier)}},
      {"cut and paste", "abc",
       {K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_X, Qt::ControlModifier), K(Qt::Key_Home),
        K(Qt::Key_V, Qt::ControlModifier)}},
      {"a typed run undoes at once", "ab", {T("cd"), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"undo, undo, redo", "ab",
       {T("c"), K(Qt::Key_Left), T("d"), K(Qt::Key_Z, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier),
        K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"a Backspace run undoes at once", "abcd",
       {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"a Delete run undoes at once", "abcd",
       {K(Qt::Key_Home), K(Qt::Key_Delete), K(Qt::Key_Delete), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"typing then Backspace undo apart", "ab",
       {T("cd"), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"typing over a selection undoes to the selection", "abc",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier), T("xy"), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"a paste undoes on its own", "ab",
       {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_C, Qt::ControlModifier), K(Qt::Key_End), T("x"),
        K(Qt::Key_V, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"redo after undoing a Backspace run", "abcd",
       {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier),
        K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"word moves", "one two three",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"word moves back", "one two  three", {K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"word moves over punctuation", "foo.bar, baz",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
        K(Qt::Key_Right, Qt::ControlModifier)}},
      {"word moves over astral text", astral + astral2 + " x" + astral,
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier)}},
      {"word moves over Chinese", "中文 字体，预览", {K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"Ctrl+Backspace takes a word", "one two", {K(Qt::Key_Backspace, Qt::ControlModifier)}},
      {"Ctrl+Delete takes a word", "one two",
       {K(Qt::Key_Home), K(Qt::Key_Delete, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"Ctrl+Shift+Left selects words back", "one two three",
       {K(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier), K(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"right to left: the arrows are mirrored", hebrew,
       {K(Qt::Key_Home), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"right to left: word moves", hebrew, {K(Qt::Key_Home), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"mixed direction, starting left to right", "abc " + hebrew,
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"mixed direction, starting right to left", hebrew + " abc", {K(Qt::Key_End), K(Qt::Key_Right), T("x")}},
      {"a click places the cursor", "abcdef", {Click(2)}},
      {"Shift+click selects", "abcdef", {Click(1), Click(4, Qt::ShiftModifier)}},
      {"a double click selects a word", "one two three", {DoubleClick(5)}},
      {"a double click on the last word", "one two", {DoubleClick(6)}},
  };
  QLineEdit oracle;
  oracle.resize(entry.size());
  oracle.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oracle.setText(c.start);
    entry.setText(c.start);
    for (const Action& a : c.actions) {
      replay(oracle, a, [&](QPoint p) { return oracle.cursorPositionAt(p); });
      replay(entry, a, [&](QPoint p) { return entry.positionAt(p); });
    }
    EXPECT_EQ(entry.text(), oracle.text());
    EXPECT_EQ(entry.cursorPosition(), oracle.cursorPosition());
    EXPECT_EQ(entry.selectedText(), oracle.selectedText());
    if (oracle.hasSelectedText()) {
      EXPECT_EQ(entry.selectionStart(), oracle.selectionStart());
    }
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
