// The entry's text alone: edits, steps, selection and undo, as QLineEdit's own control
// makes them.

#include "platform/widgets/LineText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <vector>

namespace {

using Mark = forms::LineText::Mark;
using Step = forms::LineText::Step;

// One editing operation, made on the text alone and through QLineEdit's own slots.
struct Op {
  // Next and Previous step one character, NextWord and PreviousWord one word, and Select sets a
  // selection from start with a signed length.
  enum class Kind {
    Insert,
    Paste,
    Backspace,
    Delete,
    Next,
    Previous,
    NextWord,
    PreviousWord,
    Home,
    End,
    Select,
    Undo,
    Redo
  } kind;
  // Select extends the selection as the cursor moves, and Move, the default, drops it. The
  // QLineEdit overload turns it into the mark flag of its moves.
  Mark mark = Mark::Move;
  QString text;               // inserted or pasted
  int start = 0, length = 0;  // selected
};
// Do covers every kind that needs no text. Select is the only builder that takes a start and
// length.
Op Insert(const QString& text) { return {Op::Kind::Insert, Mark::Move, text}; }
Op Paste(const QString& text) { return {Op::Kind::Paste, Mark::Move, text}; }
Op Do(Op::Kind kind, Mark mark = Mark::Move) { return {kind, mark, {}}; }
Op Select(int start, int length) { return {Op::Kind::Select, Mark::Move, {}, start, length}; }
constexpr Op::Kind kBackspace = Op::Kind::Backspace, kDelete = Op::Kind::Delete, kNext = Op::Kind::Next,
                   kPrevious = Op::Kind::Previous, kNextWord = Op::Kind::NextWord,
                   kPreviousWord = Op::Kind::PreviousWord, kHome = Op::Kind::Home, kEnd = Op::Kind::End,
                   kUndo = Op::Kind::Undo, kRedo = Op::Kind::Redo;

// Moves take two steps: next or previous finds the position one Step from the cursor, then
// moveCursor goes there with the op's mark. Insert and Paste write the text directly, with no
// clipboard.
void apply(forms::LineText& line, const Op& op) {
  switch (op.kind) {
    case Op::Kind::Insert: return line.insert(op.text);
    case Op::Kind::Paste:  // as the entry pastes: an undo step of its own
      line.separate();
      line.insert(op.text);
      return line.separate();
    case Op::Kind::Backspace: return line.backspace();
    case Op::Kind::Delete: return line.deleteForward();
    case Op::Kind::Next: return line.moveCursor(line.next(line.cursor(), Step::Character), op.mark);
    case Op::Kind::Previous: return line.moveCursor(line.previous(line.cursor(), Step::Character), op.mark);
    case Op::Kind::NextWord: return line.moveCursor(line.next(line.cursor(), Step::Word), op.mark);
    case Op::Kind::PreviousWord: return line.moveCursor(line.previous(line.cursor(), Step::Word), op.mark);
    case Op::Kind::Home: return line.moveCursor(0, op.mark);
    case Op::Kind::End: return line.moveCursor(line.length(), op.mark);
    case Op::Kind::Select: return line.setSelection(op.start, op.length);
    case Op::Kind::Undo: return line.undo();
    case Op::Kind::Redo: return line.redo();
  }
}

// QLineEdit only pastes from the clipboard, so a Paste puts its text there first. Each move kind
// maps to the slot that takes the mark flag.
void apply(QLineEdit& oracle, const Op& op) {
  const bool mark = op.mark == Mark::Select;
  switch (op.kind) {
    case Op::Kind::Insert: return oracle.insert(op.text);
    case Op::Kind::Paste: QGuiApplication::clipboard()->setText(op.text); return oracle.paste();
    case Op::Kind::Backspace: return oracle.backspace();
    case Op::Kind::Delete: return oracle.del();
    case Op::Kind::Next: return oracle.cursorForward(mark);
    case Op::Kind::Previous: return oracle.cursorBackward(mark);
    case Op::Kind::NextWord: return oracle.cursorWordForward(mark);
    case Op::Kind::PreviousWord: return oracle.cursorWordBackward(mark);
    case Op::Kind::Home: return oracle.home(mark);
    case Op::Kind::End: return oracle.end(mark);
    case Op::Kind::Select: return oracle.setSelection(op.start, op.length);
    case Op::Kind::Undo: return oracle.undo();
    case Op::Kind::Redo: return oracle.redo();
  }
}

// QLineEdit's control is the oracle: every sequence leaves the text, the cursor, the
// selection and what can be undone and redone as it leaves QLineEdit's. A copy of the
// text kept only from what the text announces stays equal to it, as the entry's view
// and screen readers rely on.
TEST(LineText, EditsAsQLineEditsControlDoes) {
  const QString astral = QString::fromUcs4(U"\U00020000"), astral2 = QString::fromUcs4(U"\U0001F600");
  struct Case {
    const char* label;
    QString start;
    std::vector<Op> ops;
  };
  // For instance, "typing then Backspace undo apart" makes "abcd", Backspace leaves "abc", and one
  // undo restores "abcd", not "ab". In "a typed run undoes at once", "abcd" goes straight back to
  // "ab".
  const Case cases[] = {
      {"insert at the end", "ab", {Insert("cd")}},
      {"insert astral and CJK characters mid-text", "ab", {Do(kPrevious), Insert(astral + "字" + astral2)}},
      {"Backspace takes a surrogate pair whole", "a" + astral, {Do(kBackspace)}},
      {"Backspace over two pairs", astral + astral2, {Do(kBackspace), Do(kBackspace)}},
      {"Backspace takes a combining mark alone", "e\u0301", {Do(kBackspace)}},
      {"Backspace at the start does nothing", "ab", {Do(kHome), Do(kBackspace)}},
      {"Delete takes a character with its mark", "e\u0301x", {Do(kHome), Do(kDelete)}},
      {"Delete takes a surrogate pair whole", astral + "x", {Do(kHome), Do(kDelete)}},
      {"Delete at the end does nothing", "ab", {Do(kDelete)}},
      {"steps over surrogate pairs", "a" + astral + "b", {Do(kHome), Do(kNext), Do(kNext)}},
      {"steps back over a character with its mark", "ae\u0301", {Do(kPrevious)}},
      {"word moves over Latin", "one two  three", {Do(kHome), Do(kNextWord), Do(kNextWord), Do(kPreviousWord)}},
      {"word moves over punctuation", "foo.bar, baz", {Do(kHome), Do(kNextWord), Do(kNextWord), Do(kNextWord)}},
      {"word moves over astral text", astral + astral2 + " x" + astral, {Do(kHome), Do(kNextWord), Do(kNextWord)}},
      {"word moves over Chinese", "中文 字体，预览", {Do(kPreviousWord), Do(kPreviousWord), Do(kNextWord)}},
      {"a word move over Chinese without blanks", "你好世界abc", {Do(kHome), Do(kNextWord)}},
      {"word moves over Hebrew, in logical order", "שלום עולם", {Do(kHome), Do(kNextWord)}},
      {"words selected forward",
       "one two three",
       {Do(kHome), Do(kNextWord, Mark::Select), Do(kNextWord, Mark::Select)}},
      {"words selected back, then a step moves from the cursor",
       "one two three",
       {Do(kPreviousWord, Mark::Select), Do(kPreviousWord, Mark::Select), Do(kNext)}},
      {"Home and End select", "abc", {Do(kPrevious), Do(kHome, Mark::Select), Do(kEnd, Mark::Select)}},
      {"typing replaces a selection", "abc", {Select(1, 1), Insert("xy")}},
      {"Backspace and Delete take a selection", "abcdef", {Select(1, 2), Do(kBackspace), Select(3, -2), Do(kDelete)}},
      {"a selection backwards", "abcd", {Select(3, -2)}},
      {"a typed run undoes at once", "ab", {Insert("c"), Insert("d"), Do(kUndo)}},
      {"undo, undo, redo", "ab", {Insert("c"), Do(kPrevious), Insert("d"), Do(kUndo), Do(kUndo), Do(kRedo)}},
      {"a Backspace run undoes at once", "abcd", {Do(kBackspace), Do(kBackspace), Do(kUndo)}},
      {"a Delete run undoes at once", "abcd", {Do(kHome), Do(kDelete), Do(kDelete), Do(kUndo)}},
      {"a Backspace run over pairs undoes at once",
       "a" + astral + astral2,
       {Do(kBackspace), Do(kBackspace), Do(kUndo)}},
      {"typing then Backspace undo apart", "ab", {Insert("cd"), Do(kBackspace), Do(kUndo)}},
      {"Backspace then Delete undo apart", "abcd", {Do(kPrevious), Do(kBackspace), Do(kDelete), Do(kUndo)}},
      {"typing over a selection undoes to the selection", "abc", {Select(0, 2), Insert("x"), Insert("y"), Do(kUndo)}},
      {"what follows a removed selection undoes with it",
       "abcd",
       {Select(1, 2), Do(kBackspace), Insert("x"), Do(kUndo)}},
      {"a move ends a typed run", "ab", {Insert("c"), Do(kPrevious), Do(kNext), Insert("d"), Do(kUndo)}},
      {"a paste undoes on its own", "ab", {Insert("x"), Paste("yz"), Insert("w"), Do(kUndo), Do(kUndo)}},
      {"redo after undoing a Backspace run", "abcd", {Do(kBackspace), Do(kBackspace), Do(kUndo), Do(kRedo)}},
      {"an edit after undo leaves nothing to redo", "ab", {Insert("c"), Do(kUndo), Insert("d"), Do(kRedo)}},
      {"undo and redo with nothing to replay", "ab", {Do(kUndo), Do(kRedo)}},
  };
  // The oracle is reused across cases, and QLineEdit clears its undo history on setText. Each case
  // thus starts with nothing to undo, as the fresh line does.
  QLineEdit oracle;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    forms::LineText line;
    // The copy is filled only from the line's signals: reset copies the whole text, and replaced
    // splices in each change. The slots are connected before setText, so the copy follows the text
    // from the start.
    QString copy;
    QObject::connect(&line, &forms::LineText::reset, [&] { copy = line.text(); });
    QObject::connect(&line, &forms::LineText::replaced, [&](int at, const QString& removed, const QString& added) {
      // Checking that the removed text is what the copy holds at that offset catches a replaced
      // signal with a wrong offset or stale text before it is spliced in.
      EXPECT_EQ(copy.mid(at, removed.size()), removed);
      copy.replace(at, removed.size(), added);
    });
    oracle.setText(c.start);
    line.setText(c.start);
    for (const Op& op : c.ops) {
      // The oracle goes first each time. For a paste it sets the clipboard, which the line does
      // not read.
      apply(oracle, op);
      apply(line, op);
    }
    EXPECT_EQ(line.text(), oracle.text());
    EXPECT_EQ(copy, line.text());
    EXPECT_EQ(line.cursor(), oracle.cursorPosition());
    EXPECT_EQ(line.selectedText(), oracle.selectedText());
    if (oracle.hasSelectedText()) {
      EXPECT_EQ(line.selectionStart(), oracle.selectionStart());
    }
    // Undo and redo availability are compared too, so "an edit after undo leaves nothing to redo"
    // checks that the redo step is gone.
    EXPECT_EQ(line.canUndo(), oracle.isUndoAvailable());
    EXPECT_EQ(line.canRedo(), oracle.isRedoAvailable());
  }
}

}  // namespace
