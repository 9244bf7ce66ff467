// The multi-line box with a long paragraph held as pieces.

#include "platform/widgets/MultiLineEdit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "support/Support.h"

namespace {

using forms::PieceCuts;

TEST(PieceCuts, CutsLongParagraphsAtBlanksOrAtTheLength) {
  const QString w1000(1000, QLatin1Char('W')), w1999(1999, QLatin1Char('W'));
  struct Case {
    const char* label;
    QString text;
    std::vector<qsizetype> cuts;
  };
  const Case cases[] = {
      {"short", "a b c", {}},
      {"one run", QString(4500, QLatin1Char('W')), {2000, 4000}},
      {"after a blank in the final quarter", w1000 + QString(900, QLatin1Char('W')) + " " + w1000, {1901}},
      {"a blank too early is passed by", w1000 + " " + w1999, {2000}},
      {"line ends start afresh", QString(1500, QLatin1Char('W')) + "\r\n" + QString(1500, QLatin1Char('W')), {}},
      {"not inside a surrogate pair", w1999 + QString::fromUcs4(U"\U00020000") + w1000, {1999}},
      {"not before a combining mark", w1999 + "e\u0301" + w1000, {1999}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PieceCuts(c.text, 2000), c.cuts);
  }
}

// A paragraph of `length` characters cycled from `alphabet`.
QString paragraph(const QString& alphabet, qsizetype length) {
  QString text;
  text.reserve(length);
  while (text.size() < length) text += alphabet.left(length - text.size());
  return text;
}
const QString kLatin = QStringLiteral("the quick brown fox jumps over a lazy dog ");
const QString kChinese = QStringLiteral("字体预览中文你好汉字排版测试");

class Box : public testing::Test {
 public:
  void SetUp() override {
    box.resize(333, 300);
    box.show();
  }
  // Shows every piece once from the top, so that each is drawn, as scrolling through does.
  void scrollThrough() {
    QScrollBar* bar = box.verticalScrollBar();
    for (int at = 0;; at += std::max(1, bar->pageStep())) {
      bar->setValue(at);
      (void)box.grab();
      if (at >= bar->maximum()) break;
    }
    bar->setValue(0);
    (void)box.grab();
  }
  QString copied(int start, int end) {
    box.select(start, end);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
  }
  forms::MultiLineEdit box;
};

TEST_F(Box, GivesBackTheTextAndItsPositionsAsSet) {
  const QString text = QString(4500, QLatin1Char('W')) + "\r\n\u2029" + QString(2500, QLatin1Char('V'));
  box.setWholeText(text);
  EXPECT_EQ(box.wholeText(), text);
  EXPECT_GT(box.document()->blockCount(), 4) << "held as pieces";
  scrollThrough();
  for (int at : {0, 1999, 2000, 2001, 4000, 4500, 4503, 6503, 7003}) {
    SCOPED_TRACE(at);
    const int inDocument = box.documentPosition(at);
    EXPECT_EQ(box.textPosition(inDocument), at);
    if (at < text.size() && !text.at(at).isSpace()) {
      EXPECT_EQ(box.document()->characterAt(inDocument), text.at(at));
    }
  }
}

// Copies (Ctrl+A, or a selection, then Ctrl+C) and what a screen reader reads are the
// text as set, drawn or not, whatever it holds.
TEST_F(Box, CopiesAndScreenReadersGetTheTextAsSet) {
  struct Case {
    const char* label;
    QString text;
  };
  QString odd = QStringLiteral("a\u0001b\u0007\tc");
  odd += QChar(0xD800);  // unpaired surrogates
  odd += QStringLiteral("d");
  odd += QChar(0xDC00);
  odd += QStringLiteral("\u200F\uFEFF\u0085e");
  const Case cases[] = {
      {"a 10 000-character Latin paragraph", paragraph(kLatin, 10000)},
      {"a 6 000-character Chinese paragraph", paragraph(kChinese, 6000)},
      {"paragraphs and line ends", paragraph(kLatin, 4500) + "\r\n\u2029" + paragraph(kChinese, 2500)},
      {"control characters and unpaired surrogates", paragraph(odd, 5000)},
      {"10 MB", paragraph(kLatin + kChinese, 10 * 1024 * 1024)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    box.setWholeText(c.text);
    (void)box.grab();
    const int length = static_cast<int>(c.text.size());
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text() == c.text) << "Ctrl+A, Ctrl+C";
    EXPECT_TRUE(copied(length / 3, length - 5) == c.text.mid(length / 3, length - 5 - length / 3)) << "a selection";
    QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&box)->textInterface();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->characterCount(), length);
    EXPECT_TRUE(read->text(0, length) == c.text);
  }
}

// The lines of a long paragraph are those of the same paragraph laid out unbroken at the
// same width, by Qt itself.
TEST_F(Box, ALongParagraphWrapsAsItWouldUnbroken) {
  struct Case {
    const char* label;
    QString text;
  };
  const Case cases[] = {
      {"Latin words", paragraph(kLatin, 10000)},
      {"Chinese", paragraph(kChinese, 6000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    box.setWholeText(c.text);
    scrollThrough();
    std::vector<int> shown;  // where each line starts, in the text
    qreal width = 0;
    for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
      box.document()->documentLayout()->blockBoundingRect(block);
      const QTextLayout* layout = block.layout();
      for (int i = 0; i < layout->lineCount(); ++i) {
        shown.push_back(box.textPosition(block.position() + layout->lineAt(i).textStart()));
        width = layout->lineAt(i).width();
      }
    }
    QTextLayout unbroken(c.text, box.document()->defaultFont());
    unbroken.setTextOption(box.document()->defaultTextOption());
    std::vector<int> expected;
    unbroken.beginLayout();
    for (QTextLine line = unbroken.createLine(); line.isValid(); line = unbroken.createLine()) {
      line.setLineWidth(width);
      expected.push_back(line.textStart());
    }
    unbroken.endLayout();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), forms::MultiLineEdit::kLongestPiece), 0)
        << "the text is cut where no line starts, so the pieces had to move";
  }
}

// Ink on a row: the rightmost dark pixel of each line of text in the view.
std::vector<int> lineEnds(const QImage& image, int right) {
  std::vector<int> ends;
  bool inLine = false;
  for (int y = 0; y < image.height(); ++y) {
    int end = -1;
    for (int x = 0; x < right; ++x)
      if (qGray(image.pixel(x, y)) < 128) end = x;
    if (end >= 0 && !inLine) ends.push_back(end);
    if (end >= 0) ends.back() = std::max(ends.back(), end);
    inLine = end >= 0;
  }
  return ends;
}

// Where a piece ends, the line still reaches the right edge, as in a QPlainTextEdit
// showing a paragraph short enough to be one block.
TEST_F(Box, EveryLineOfALongChineseParagraphReachesTheEdge) {
  QPlainTextEdit oracle;
  oracle.resize(box.size());
  oracle.setFont(box.font());
  oracle.setPlainText(paragraph(kChinese, 400));
  oracle.show();
  const std::vector<int> full = lineEnds(oracle.viewport()->grab().toImage(), oracle.viewport()->width());
  ASSERT_GE(full.size(), 3u);
  const int edge = full.front();

  const QString text = paragraph(kChinese, 6000);
  box.setWholeText(text);
  // Pieces ends in view: around the first cut, and around the second.
  for (int at : {forms::MultiLineEdit::kLongestPiece, 2 * forms::MultiLineEdit::kLongestPiece}) {
    SCOPED_TRACE(at);
    box.select(at, at);
    box.centerCursor();
    const std::vector<int> ends = lineEnds(box.viewport()->grab().toImage(), box.viewport()->width());
    ASSERT_GE(ends.size(), 3u);
    for (std::size_t i = 0; i + 1 < ends.size(); ++i) EXPECT_EQ(ends[i], edge) << "line " << i;
  }
}

// Edits keep what the text holds: keys at and across the pieces' breaks do to the text
// exactly what they do in a QPlainTextEdit showing the paragraph unbroken.
TEST_F(Box, EditsGiveWhatQPlainTextEditGives) {
  const QString text = paragraph(kLatin, 5000) + "\n" + paragraph(kChinese, 4500);
  struct Case {
    const char* label;
    int block;  // the keys start where this block starts in the text, moved by `offset`
    int offset;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    QString typed;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
  const Case cases[] = {
      {"Backspace at a piece's start", 1, 0, {{Qt::Key_Backspace, none}}, ""},
      {"Delete before a piece's start", 1, -1, {{Qt::Key_Delete, none}, {Qt::Key_Delete, none}}, ""},
      {"Enter inside a piece", 1, 300, {{Qt::Key_Return, none}}, "x"},
      {"Enter at a piece's start", 2, 0, {{Qt::Key_Return, none}}, ""},
      {"steps across a piece's break",
       1,
       -2,
       {{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none}},
       "x"},
      {"steps back across a piece's break",
       1,
       2,
       {{Qt::Key_Left, none}, {Qt::Key_Left, none}, {Qt::Key_Left, none}},
       "x"},
      {"typing over a selection across a piece's break",
       1,
       -3,
       {{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
       "yz"},
      {"a selection across a line end deleted",
       3,
       1,
       {{Qt::Key_Left, shift}, {Qt::Key_Left, shift}, {Qt::Key_Delete, none}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QPlainTextEdit oracle;
    oracle.setPlainText(text);
    box.setWholeText(text);
    scrollThrough();
    const int at = box.textPosition(box.document()->findBlockByNumber(c.block).position()) + c.offset;
    QTextCursor put = oracle.textCursor();
    put.setPosition(at);
    oracle.setTextCursor(put);
    box.select(at, at);
    for (const auto& [key, modifiers] : c.keys) {
      QTest::keyClick(&oracle, key, modifiers);
      QTest::keyClick(&box, key, modifiers);
    }
    QTest::keyClicks(&oracle, c.typed);
    QTest::keyClicks(&box, c.typed);
    EXPECT_TRUE(box.wholeText() == oracle.toPlainText());
    const QTextCursor expected = oracle.textCursor();
    EXPECT_EQ(box.selection(), std::make_pair(expected.selectionStart(), expected.selectionEnd()));
    (void)box.grab();
    EXPECT_TRUE(box.wholeText() == oracle.toPlainText()) << "after a paint";
  }
}

// Far more than the box shows at once, far less than the text.
constexpr long long kShownAtMost = 20000;

// A text of 10 MB is laid out where the box shows it: when set, when set again in
// another font (as a pick does), and at its end, where the view shows the text's own end
// as a QPlainTextEdit holding only that end shows it.
TEST_F(Box, ATenMegabyteTextLaysOutOnlyWhatIsShown) {
  const QString text = paragraph(kLatin + kChinese + "\n", 10 * 1024 * 1024) + QStringLiteral("the end 终");
  const PreviewLayouts layouts;
  box.setWholeText(text);
  // Qt shows the scroll bar its range asks for through a queued call.
  QApplication::processEvents();
  (void)box.grab();
  const int revision = box.document()->revision();
  QFont larger = box.font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  box.setFont(larger);
  box.setWholeText(text);
  (void)box.grab();
  EXPECT_EQ(box.document()->revision(), revision) << "the same text is not built again";

  QScrollBar* bar = box.verticalScrollBar();
  bar->setValue(bar->maximum());
  (void)box.grab();
  bar->setValue(bar->maximum());
  const std::vector<PreviewLayouts::Paint> paints = layouts.paints();
  ASSERT_GE(paints.size(), 2u) << "the text set, and set again in another font";
  for (const PreviewLayouts::Paint& paint : paints) EXPECT_LT(paint.characters, kShownAtMost);
  // Qt lays the last page out to know how far the view scrolls, before any paint there.
  long long laidOut = 0;
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next())
    if (block.layout() && block.layout()->lineCount() > 0) laidOut += block.length();
  EXPECT_LT(laidOut, kShownAtMost) << "the start and the end laid out, not all";

  // Whole paragraphs of the end: the last page starts at a line start in both.
  const qsizetype tail = text.lastIndexOf(QLatin1Char('\n'), text.size() - 4000) + 1;
  QPlainTextEdit oracle;
  oracle.resize(box.size());
  oracle.setFont(box.font());
  oracle.setPlainText(text.mid(tail));
  oracle.show();
  QApplication::processEvents();
  (void)oracle.grab();
  oracle.verticalScrollBar()->setValue(oracle.verticalScrollBar()->maximum());
  EXPECT_EQ(box.viewport()->grab().toImage(), oracle.viewport()->grab().toImage());
}

}  // namespace
