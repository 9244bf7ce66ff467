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
#include <QMenu>
#include <QMimeData>
#include <tuple>
#include <QTest>
#include <functional>

#include "support/Support.h"

namespace {

// Each test gets a fresh entry, 250 by 22 pixels, shown and focused, so it renders and takes key
// and mouse events as on screen. The oracles copy its size so both lay text out in the same width.
class Entry : public testing::Test {
 public:
  void SetUp() override {
    entry.resize(250, 22);
    entry.show();
    entry.setFocus();
  }
  // Sends one press and release of a key, with its modifiers, straight to the entry.
  void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&entry, k, modifiers); }
  // Sends each UTF-16 unit of the text as its own key event with no key code, so only its text
  // reaches the entry. Unlike replay, it does not join surrogate pairs, so it suits text without
  // astral characters.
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

  // Created with the fixture, so no test sees text, selection or read-only state left by another.
  forms::LineEntry entry;
};

// One user action, replayed on a QLineEdit and on the entry alike.
struct Action {
  // Key uses key and modifiers, Type uses text, Click uses position and modifiers, and DoubleClick
  // uses position only. Fields a kind does not use stay at their defaults.
  enum class Kind { Key, Type, Click, DoubleClick } kind;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  QString text;      // typed, one character (or surrogate pair) a key
  int position = 0;  // clicked, as the character position under the mouse
};
// The builders K, T, Click and DoubleClick keep each case on one line. A click's position is a
// character position, turned into a point only when it is replayed in a given box.
Action K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {Action::Kind::Key, key, modifiers, {}, 0};
}
Action T(const QString& text) { return {Action::Kind::Type, Qt::Key_unknown, Qt::NoModifier, text, 0}; }
Action Click(int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return {Action::Kind::Click, Qt::Key_unknown, modifiers, {}, position};
}
Action DoubleClick(int position) { return {Action::Kind::DoubleClick, Qt::Key_unknown, Qt::NoModifier, {}, position}; }

// The point of a box whose character position is `position`, found by asking the box.
template <class PositionAt>
QPoint pointOf(QWidget& box, int position, PositionAt positionAt) {
  // Scans the middle row from the left and returns the first x whose position matches, so the
  // leftmost such point. When no point matches, the test fails and the origin is returned so the
  // replay still goes on.
  for (int x = 0; x < box.width(); ++x)
    if (positionAt(QPoint(x, box.height() / 2)) == position) return QPoint(x, box.height() / 2);
  ADD_FAILURE() << "no point shows position " << position;
  return {};
}

// The box and its position lookup are passed apart because QLineEdit answers with cursorPositionAt
// and the entry with positionAt. The same action thus lands on each box's own point for a
// position.
void replay(QWidget& box, const Action& action, const std::function<int(QPoint)>& positionAt) {
  switch (action.kind) {
    case Action::Kind::Key: QTest::keyClick(&box, action.key, action.modifiers); break;
    case Action::Kind::Type:
      for (qsizetype i = 0; i < action.text.size(); ++i) {
        // A high surrogate with a unit after it is sent together with that unit. An astral
        // character such as U+20000, two UTF-16 units, thus arrives as one key text; a lone high
        // surrogate at the end is sent alone.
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
      // The press and release give the box the first click that a real double click begins with,
      // and mouseDClick then sends the double click itself.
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
  // U+20000 and U+1F600 both lie outside the Basic Multilingual Plane, so each is a surrogate pair
  // of two UTF-16 units. The cases use them to check that no edit or step splits a pair.
  const QString astral = QString::fromUcs4(U"\U00020000"), astral2 = QString::fromUcs4(U"\U0001F600");
  const QString hebrew = QString::fromUtf8("שלום עולם");
  struct Case {
    const char* label;
    QString start;
    std::vector<Action> actions;
  };
  // For instance, in "Shift+Home selects, typing replaces", Left puts the cursor at 2 in "abc".
  // Shift+Home then selects "ab", and typing x leaves "xc" with the cursor at 1, in both boxes.
  const Case cases[] = {
      {"typing at the end", "ab", {T("cd")}},
      {"typing astral and CJK characters", "a", {T(astral + "字" + astral2)}},
      {"Backspace takes a surrogate pair whole", "a" + astral, {K(Qt::Key_Backspace)}},
      {"Backspace takes a combining mark alone", "e\u0301", {K(Qt::Key_Backspace)}},
      {"Delete takes a character with its mark", "e\u0301x", {K(Qt::Key_Home), K(Qt::Key_Delete)}},
      {"Left steps over a character with its mark", "ae\u0301", {K(Qt::Key_Left)}},
      {"Left steps over a surrogate pair", "a" + astral, {K(Qt::Key_Left)}},
      {"Shift+Home selects, typing replaces", "abc", {K(Qt::Key_Left), K(Qt::Key_Home, Qt::ShiftModifier), T("x")}},
      {"Shift+Left twice, Shift+Right once",
       "abcd",
       {K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"Ctrl+A then Delete", "abc", {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_Delete)}},
      {"Left ends a selection at its start", "abc", {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_Left)}},
      {"Right ends a selection at its end",
       "abc",
       {K(Qt::Key_Home), K(Qt::Key_End, Qt::ShiftModifier), K(Qt::Key_Right)}},
      {"copy and paste",
       "ab",
       {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_C, Qt::ControlModifier), K(Qt::Key_End),
        K(Qt::Key_V, Qt::ControlModifier)}},
      {"cut and paste",
       "abc",
       {K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_X, Qt::ControlModifier), K(Qt::Key_Home),
        K(Qt::Key_V, Qt::ControlModifier)}},
      {"a typed run undoes at once", "ab", {T("cd"), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"undo, undo, redo",
       "ab",
       {T("c"), K(Qt::Key_Left), T("d"), K(Qt::Key_Z, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier),
        K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"a Backspace run undoes at once",
       "abcd",
       {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"a Delete run undoes at once",
       "abcd",
       {K(Qt::Key_Home), K(Qt::Key_Delete), K(Qt::Key_Delete), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"typing then Backspace undo apart", "ab", {T("cd"), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"typing over a selection undoes to the selection",
       "abc",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier), T("xy"), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"a paste undoes on its own",
       "ab",
       {K(Qt::Key_A, Qt::ControlModifier), K(Qt::Key_C, Qt::ControlModifier), K(Qt::Key_End), T("x"),
        K(Qt::Key_V, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"redo after undoing a Backspace run",
       "abcd",
       {K(Qt::Key_Backspace), K(Qt::Key_Backspace), K(Qt::Key_Z, Qt::ControlModifier),
        K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"word moves",
       "one two three",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier),
        K(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"word moves back",
       "one two  three",
       {K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"word moves over punctuation",
       "foo.bar, baz",
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier),
        K(Qt::Key_Right, Qt::ControlModifier)}},
      {"word moves over astral text",
       astral + astral2 + " x" + astral,
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right, Qt::ControlModifier)}},
      {"word moves over Chinese",
       "中文 字体，预览",
       {K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"Ctrl+Backspace takes a word", "one two", {K(Qt::Key_Backspace, Qt::ControlModifier)}},
      {"Ctrl+Delete takes a word",
       "one two",
       {K(Qt::Key_Home), K(Qt::Key_Delete, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier)}},
      {"Ctrl+Shift+Left selects words back",
       "one two three",
       {K(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier),
        K(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier)}},
      {"right to left: the arrows are mirrored",
       hebrew,
       {K(Qt::Key_Home), K(Qt::Key_Left), K(Qt::Key_Left), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"right to left: word moves", hebrew, {K(Qt::Key_Home), K(Qt::Key_Left, Qt::ControlModifier)}},
      {"mixed direction, starting left to right",
       "abc " + hebrew,
       {K(Qt::Key_Home), K(Qt::Key_Right, Qt::ControlModifier), K(Qt::Key_Right), K(Qt::Key_Right, Qt::ShiftModifier)}},
      {"mixed direction, starting right to left", hebrew + " abc", {K(Qt::Key_End), K(Qt::Key_Right), T("x")}},
      {"a click places the cursor", "abcdef", {Click(2)}},
      {"Shift+click selects", "abcdef", {Click(1), Click(4, Qt::ShiftModifier)}},
      {"a double click selects a word", "one two three", {DoubleClick(5)}},
      {"a double click on the last word", "one two", {DoubleClick(6)}},
  };
  // The oracle is reused for every case. Its setText sets the text and cursor anew and, as
  // QLineEdit does, clears its undo history.
  QLineEdit oracle;
  oracle.resize(entry.size());
  oracle.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oracle.setText(c.start);
    entry.setText(c.start);
    // Actions alternate between the boxes, one each, so both write the shared clipboard before
    // either pastes. As both hold the same selection, the clipboard holds the same text for each
    // paste.
    for (const Action& a : c.actions) {
      replay(oracle, a, [&](QPoint p) { return oracle.cursorPositionAt(p); });
      replay(entry, a, [&](QPoint p) { return entry.positionAt(p); });
    }
    EXPECT_EQ(entry.text(), oracle.text());
    EXPECT_EQ(entry.cursorPosition(), oracle.cursorPosition());
    EXPECT_EQ(entry.selectedText(), oracle.selectedText());
    // With no selection QLineEdit reports -1 as its selection start, so the start is compared only
    // when text is selected.
    if (oracle.hasSelectedText()) {
      EXPECT_EQ(entry.selectionStart(), oracle.selectionStart());
    }
  }
}

// What a screen reader reads: Qt's own interface for QLineEdit is the oracle for words,
// characters, lines, the caret and the selection.
TEST_F(Entry, ScreenReadersReadAsFromQLineEdit) {
  const QString astral = QString::fromUcs4(U"\U00020000");
  QLineEdit oracle;
  oracle.resize(entry.size());
  oracle.show();
  struct Case {
    const char* label;
    QString text;
    int cursor, anchor;
  };
  // In "astral text", cursor 4 and anchor 2 select units 2 to 4: the first astral character whole,
  // after "a ".
  const Case cases[] = {
      {"Latin words", "one two, three. Four five?", 5, 5},
      {"astral text", "a " + astral + astral + " b", 4, 2},
      {"empty", "", 0, 0},
  };
  // Not sentences, nor Chinese text: Qt 6.4's own interface loops forever on them.
  const QAccessible::TextBoundaryType boundaries[] = {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                      QAccessible::LineBoundary, QAccessible::NoBoundary};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oracle.setText(c.text);
    // Selecting from the anchor with a length of cursor minus anchor ends the selection, and the
    // cursor, at the cursor offset. Both boxes get the same call.
    oracle.setSelection(c.anchor, c.cursor - c.anchor);
    entry.setText(c.text);
    entry.setSelection(c.anchor, c.cursor - c.anchor);
    // The oracle's interface comes from Qt's own accessibility support for QLineEdit. The entry's
    // is checked for null first, since every call after it goes through it.
    QAccessibleTextInterface* expected = QAccessible::queryAccessibleInterface(&oracle)->textInterface();
    QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&entry)->textInterface();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->characterCount(), expected->characterCount());
    EXPECT_EQ(read->text(0, read->characterCount()), expected->text(0, expected->characterCount()));
    EXPECT_EQ(read->cursorPosition(), expected->cursorPosition());
    EXPECT_EQ(read->selectionCount(), expected->selectionCount());
    // The four results start at zero, so if neither box writes a selection the pairs still compare
    // equal.
    int start = 0, end = 0, oracleStart = 0, oracleEnd = 0;
    read->selection(0, &start, &end);
    expected->selection(0, &oracleStart, &oracleEnd);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(oracleStart, oracleEnd));
    // Every offset is read at every boundary. In the empty case the count is zero, so only the
    // whole-text, caret and selection checks run.
    for (int offset = 0; offset < read->characterCount(); ++offset)
      for (QAccessible::TextBoundaryType boundary : boundaries) {
        SCOPED_TRACE(testing::Message() << "offset " << offset << ", boundary " << boundary);
        const QString got = read->textAtOffset(offset, boundary, &start, &end);
        const QString want = expected->textAtOffset(offset, boundary, &oracleStart, &oracleEnd);
        EXPECT_EQ(got, want);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(oracleStart, oracleEnd));
      }
  }
}

// Edits go through the editable text interface in UTF-16 offsets. Inserting U+20000 and x at 1
// gives a, the pair, x, b, 字. Deleting 0 to 1 drops a, leaving the pair at 0 and 1, x at 2, b at 3
// and 字 at 4, so replacing 3 to 4 turns b into B.
TEST_F(Entry, ScreenReadersEditAndFollowTheCaret) {
  entry.setText("ab字");
  QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&entry);
  QAccessibleEditableTextInterface* edit = shown->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  edit->insertText(1, QString::fromUcs4(U"\U00020000x"));
  EXPECT_EQ(entry.text(), QString::fromUcs4(U"a\U00020000xb字"));
  edit->deleteText(0, 1);
  edit->replaceText(3, 4, "B");
  EXPECT_EQ(entry.text(), QString::fromUcs4(U"\U00020000xB字"));
  QAccessibleTextInterface* read = shown->textInterface();
  // Position 2 lies just after the pair and before x. The selection 2 to 5 then covers x, B and 字.
  read->setCursorPosition(2);
  EXPECT_EQ(entry.cursorPosition(), 2);
  read->setSelection(0, 2, 5);
  EXPECT_EQ(entry.selectedText(), "xB字");
  // Each shown character has a box on screen, and the point in it is its offset.
  for (int offset : {0, 2, 3}) {
    // A point a quarter width left of the centre lies well inside the box, away from the edges
    // shared with neighbours. Offsets 0, 2 and 3 are the pair, x and B.
    const QRect box = read->characterRect(offset);
    ASSERT_FALSE(box.isEmpty()) << offset;
    EXPECT_EQ(read->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), offset);
  }
  // Once read-only, an insertion through the interface leaves the text as it was.
  entry.setReadOnly(true);
  edit->insertText(0, "no");
  EXPECT_EQ(entry.text(), QString::fromUcs4(U"\U00020000xB字")) << "read-only";
}

// The context menu is QLineEdit's: the same entries, enabled alike.
TEST_F(Entry, ContextMenuIsQLineEdits) {
  QLineEdit oracle;
  struct Case {
    const char* label;
    QString text;
    int selected;  // characters selected from the start
    bool readOnly;
  };
  const Case cases[] = {
      {"empty", "", 0, false},
      {"text, nothing selected", "abc", 0, false},
      {"text, part selected", "abc", 2, false},
      {"all selected", "abc", 3, false},
      {"read-only with a selection", "abc", 2, true},
  };
  // Lists each action's text, enabled state and whether it is a separator, in menu order. It then
  // deletes the menu, which both calls hand to the caller.
  auto entries = [](QMenu* menu) {
    std::vector<std::tuple<QString, bool, bool>> items;
    for (QAction* action : menu->actions())
      items.emplace_back(action->text(), action->isEnabled(), action->isSeparator());
    delete menu;
    return items;
  };
  // The clipboard holds text in every case, so whether Paste is enabled turns on the read-only
  // flag alone, alike in both boxes.
  QGuiApplication::clipboard()->setText("clip");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oracle.setText(c.text);
    oracle.setSelection(0, c.selected);
    oracle.setReadOnly(c.readOnly);
    entry.setText(c.text);
    entry.setSelection(0, c.selected);
    entry.setReadOnly(c.readOnly);
    EXPECT_EQ(entries(entry.createContextMenu()), entries(oracle.createStandardContextMenu()));
  }
}

// Text dropped on the entry goes in where it is dropped, as into a QLineEdit.
TEST_F(Entry, DropsGoWhereQLineEditPutsThem) {
  QLineEdit oracle;
  oracle.resize(entry.size());
  oracle.show();
  struct Case {
    const char* label;
    QString text;
    int at;
    QString dropped;
  };
  const Case cases[] = {
      {"into the middle", "abcdef", 3, "XY"},
      {"at the start", "abcdef", 0, QString::fromUcs4(U"\U00020000字")},
      {"over a selection elsewhere", "abcdef", 5, "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A drag enter comes before the drop, as in a real drag, and both land on the point of
    // position at in that box. Each box gets its own copy of the same data.
    auto drop = [&](QWidget& box, const std::function<int(QPoint)>& positionAt) {
      QMimeData data;
      data.setText(c.dropped);
      const QPoint at = pointOf(box, c.at, positionAt);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QGuiApplication::sendEvent(&box, &enter);
      QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QGuiApplication::sendEvent(&box, &dropped);
    };
    oracle.setText(c.text);
    // Both boxes first select characters 1 to 3, so the third case drops past a selection it does
    // not touch.
    oracle.setSelection(1, 2);
    entry.setText(c.text);
    entry.setSelection(1, 2);
    drop(oracle, [&](QPoint p) { return oracle.cursorPositionAt(p); });
    drop(entry, [&](QPoint p) { return entry.positionAt(p); });
    EXPECT_EQ(entry.text(), oracle.text());
    EXPECT_EQ(entry.cursorPosition(), oracle.cursorPosition());
    EXPECT_EQ(entry.selectedText(), oracle.selectedText());
  }
}

// Where the text's ink lies across a box: its leftmost and rightmost dark columns.
std::pair<int, int> inkSpan(QWidget& box) {
  QImage image(box.size(), QImage::Format_RGB32);
  box.render(&image);
  int left = image.width(), right = -1;
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 3; x < image.width() - 3; ++x)
      if (qGray(image.pixel(x, y)) < 100) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

// Right-to-left and mixed lines are placed and scrolled as QLineEdit places them: text
// that runs right to left starts at the right edge, and its end scrolls into view.
TEST_F(Entry, RightToLeftTextShowsAsInQLineEdit) {
  const QString hebrew = QString::fromUtf8("שלום עולם ");
  QLineEdit oracle;
  oracle.resize(entry.size());
  oracle.show();
  struct Case {
    const char* label;
    QString text;
    Qt::Key key;
  };
  const Case cases[] = {
      {"a short line, cursor at the end", hebrew, Qt::Key_End},
      {"a short line, cursor at the start", hebrew, Qt::Key_Home},
      {"a long line at its end", hebrew.repeated(40), Qt::Key_End},
      {"a long line at its start", hebrew.repeated(40), Qt::Key_Home},
      {"mixed, starting right to left", hebrew + "abc def " + hebrew, Qt::Key_End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    oracle.setText(c.text);
    entry.setText(c.text);
    QTest::keyClick(&oracle, c.key);
    QTest::keyClick(&entry, c.key);
    const auto [left, right] = inkSpan(entry);
    const auto [oracleLeft, oracleRight] = inkSpan(oracle);
    // A few pixels either way are allowed, so the test checks on which side and how far the text
    // lies, not each glyph.
    EXPECT_NEAR(left, oracleLeft, 3);
    EXPECT_NEAR(right, oracleRight, 3);
  }
}

// Once read-only, typing and Backspace change nothing, while Ctrl+A and Ctrl+C still select and
// copy all three letters.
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

// The entry reports the role and value of an editable text, and its read-only state follows
// setReadOnly on the same interface.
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

// Each key is sent once and must come back not accepted. In Qt, an ignored key event passes on to
// the parent widget.
TEST_F(Entry, EnterAndEscapeGoToTheParent) {
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QGuiApplication::sendEvent(&entry, &press);
    EXPECT_FALSE(press.isAccepted()) << k;
  }
}

// An x of 1 is left of the first letter, and a y of 11 is the middle of the 22-pixel box. Pressing
// there and moving to x 240 with the left button held selects all six letters.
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

// After Left the cursor is at 1, between a and b. The composed text is drawn but kept out of
// text(), and the commit string goes in at 1, leaving the cursor at 2.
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
  // The line is 100000 x followed by 100000 blanks, so End shows only blanks and no ink, and Home
  // shows letters.
  entry.setText(QString(100000, QLatin1Char('x')) + QString(100000, QLatin1Char(' ')));
  key(Qt::Key_End);
  EXPECT_EQ(ink(), 0) << "the blanks at the end are in view";
  key(Qt::Key_Home);
  EXPECT_GT(ink(), 0) << "the letters at the start are in view";
  // At 100000 the cursor sits where the letters end and the blanks begin, so letters show on its
  // left.
  entry.setCursorPosition(100000);
  {
    // Read within this block, the count must be above zero and under 20000 of the 200000
    // characters. The paint therefore shaped only a window of the line, not the whole of it.
    const EntryShaping shaping;
    EXPECT_GT(ink(), 0) << "letters on the left of the cursor";
    EXPECT_GT(shaping.characters(), 0) << "the paint shaped the window it shows";
    EXPECT_LT(shaping.characters(), 20000);
  }

  // Of 3000 letters, 2990 are selected from 10, putting the cursor at the far end. Deleting leaves
  // 10 letters, and these must be drawn.
  entry.setText(QString(3000, QLatin1Char('x')));
  entry.setSelection(10, 2990);
  key(Qt::Key_Delete);
  EXPECT_GT(ink(), 0) << "deleting the end brings what is left into view";
}

}  // namespace
