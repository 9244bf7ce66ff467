// The multi-line box with a long paragraph held as pieces.

#include "platform/widgets/MultiLineEdit.h"

#include <gtest/gtest.h>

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

TEST(MultiLineBox, GivesBackTheTextAndItsPositionsAsSet) {
  forms::MultiLineEdit box(nullptr);
  const QString text = QString(4500, QLatin1Char('W')) + "\r\n\u2029" + QString(2500, QLatin1Char('V'));
  box.setWholeText(text);
  EXPECT_EQ(box.wholeText(), text);
  EXPECT_GT(box.document()->blockCount(), 4) << "held as pieces";
  for (int at : {0, 1999, 2000, 2001, 4000, 4500, 4503, 6503, 7003}) {
    SCOPED_TRACE(at);
    const int inDocument = box.documentPosition(at);
    EXPECT_EQ(box.textPosition(inDocument), at);
    if (at < text.size() && !text.at(at).isSpace()) {
      EXPECT_EQ(box.document()->characterAt(inDocument), text.at(at));
    }
  }
}

}  // namespace
