// Texts from outside shown safely: a table of hostile names and paths, each made safe for
// a terminal and for a window, and a layout of each inside a sentence showing that none
// reorders the words after it.

#include "platform/desktop/OutsideText.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextLayout>
#include <string>

namespace {

struct Hostile {
  const char* what;
  std::string utf8;      // as a path or a font's name brings it
  std::string terminal;  // what a terminal is given
  QString window;        // what a window shows where the text stands alone
};

// U+2400 + a C0 control: its picture.
QString Picture(char16_t c) { return QString(QChar(static_cast<char16_t>(0x2400 + c))); }

const QString kRlo = QString(QChar(0x202E)), kPdf = QString(QChar(0x202C)), kRli = QString(QChar(0x2067)),
              kPdi = QString(QChar(0x2069)), kRlm = QString(QChar(0x200F));

std::vector<Hostile> HostileTexts() {
  return {
      {"an OSC sequence that retitles the terminal", "x\x1b]0;owned\x07.ttf", "x\\x1B]0;owned\\x07.ttf",
       QStringLiteral("x") + Picture(0x1B) + QStringLiteral("]0;owned") + Picture(0x07) + QStringLiteral(".ttf")},
      {"a CSI sequence", "\x1b[2J\x1b[31mred", "\\x1B[2J\\x1B[31mred",
       Picture(0x1B) + QStringLiteral("[2J") + Picture(0x1B) + QStringLiteral("[31mred")},
      {"BEL, tab, line feed, carriage return", "a\x07\tb\nc\rd", "a\\x07\\x09b\\x0Ac\\x0Dd",
       QStringLiteral("a") + Picture(0x07) + Picture(0x09) + QStringLiteral("b") + Picture(0x0A) + QStringLiteral("c") +
           Picture(0x0D) + QStringLiteral("d")},
      {"the other C0 controls", "\x01\x1f", "\\x01\\x1F", Picture(0x01) + Picture(0x1F)},
      {"DEL", "del\x7f", "del\\x7F", QStringLiteral("del") + QChar(0x2421)},
      {"C1 CSI and NEL",
       "\xc2\x9b"
       "31m\xc2\x85",
       "\\u009B31m\\u0085", QStringLiteral("\\u009B31m\\u0085")},
      {"RLO left open", "evil\u202Efdp.exe", "evil\\u202Efdp.exe", QStringLiteral("evil") + kRlo + "fdp.exe" + kPdf},
      {"RLO closed by its own PDF", "a\u202Eb\u202Cc", "a\\u202Eb\\u202Cc", "a" + kRlo + "b" + kPdf + "c"},
      {"a PDF and a PDI with nothing open", "a\u202C\u2069b", "a\\u202C\\u2069b", QStringLiteral("ab")},
      {"an isolate left open with an override in it", "\u2067x\u202Ey", "\\u2067x\\u202Ey",
       kRli + "x" + kRlo + "y" + kPdf + kPdi},
      {"a PDI that closes the override inside its isolate", "\u2067x\u202Ey\u2069z", "\\u2067x\\u202Ey\\u2069z",
       kRli + "x" + kRlo + "y" + kPdi + "z"},
      {"a right-to-left mark", "a\u200Fb", "a\\u200Fb", "a" + kRlm + "b"},
      {"line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c", QStringLiteral("a\\u2028b\\u2029c")},
      {"bytes that are no UTF-8", "\xff\xfe.ttf", "\\xFF\\xFE.ttf", QString::fromUtf8("\xff\xfe.ttf")},
      {"an overlong slash",
       "a\xc0\xaf"
       "b",
       "a\\xC0\\xAFb",
       QString::fromUtf8("a\xc0\xaf"
                         "b")},
      {"a surrogate written as UTF-8",
       "a\xed\xa0\x80"
       "b",
       "a\\xED\\xA0\\x80b",
       QString::fromUtf8("a\xed\xa0\x80"
                         "b")},
      {"a character cut short", "\xe5\xae", "\\xE5\\xAE", QString::fromUtf8("\xe5\xae")},
      {"Chinese, Hebrew and a character beyond U+FFFF, as they are", "宋体 עברית \U00020000", "宋体 עברית \U00020000",
       QStringLiteral("宋体 עברית \U00020000")},
  };
}

TEST(OutsideText, NoControlReachesATerminalRaw) {
  for (const Hostile& c : HostileTexts()) {
    SCOPED_TRACE(c.what);
    const std::string shown = forms::ForTerminal(c.utf8);
    EXPECT_EQ(shown, c.terminal);
    for (const char byte : shown) EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F);
  }
}

// What a window shows: each control as a picture or an escape, nothing left that a label
// or a window manager would obey.
TEST(OutsideText, NoControlReachesAWindowRaw) {
  std::vector<std::pair<const char*, QString>> texts;
  std::vector<QString> expected;
  for (const Hostile& c : HostileTexts()) {
    texts.emplace_back(c.what, QString::fromStdString(c.utf8));
    expected.push_back(c.window);
  }
  // UTF-16 that is not valid: a font's name table can hold it.
  const struct {
    const char* what;
    QString text, shown;
  } lone[] = {
      {"a lone high surrogate", QStringLiteral("A") + QChar(0xD800) + "B", QStringLiteral("A\\uD800B")},
      {"a lone low surrogate at the end", QStringLiteral("A") + QChar(0xDC00), QStringLiteral("A\\uDC00")},
      {"two high surrogates, then a pair", QString(QChar(0xD83D)) + QStringLiteral("\U0001F600"),
       QStringLiteral("\\uD83D\U0001F600")},
  };
  for (const auto& c : lone) {
    texts.emplace_back(c.what, c.text);
    expected.push_back(c.shown);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].first);
    const QString shown = forms::ForWindow(texts[i].second);
    EXPECT_EQ(shown, expected[i]) << shown.toStdString();
    for (qsizetype k = 0; k < shown.size(); ++k) {
      const char16_t u = shown.at(k).unicode();
      EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029) << "at " << k;
      if (shown.at(k).isHighSurrogate())
        EXPECT_TRUE(k + 1 < shown.size() && shown.at(++k).isLowSurrogate());
      else
        EXPECT_FALSE(shown.at(k).isLowSurrogate()) << "at " << k;
    }
    EXPECT_EQ(forms::Isolated(texts[i].second), QChar(0x2068) + shown + QChar(0x2069));
  }
}

// Where each character of `sentence` stands on one laid-out line, in logical order.
std::vector<qreal> Positions(const QString& sentence) {
  QTextLayout layout(sentence, QFont());
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  std::vector<qreal> x;
  for (int i = 0; i <= sentence.size(); ++i) x.push_back(line.cursorToX(i));
  return x;
}

// Whether the words after position `from` read left to right, each after the last and
// all to the right of everything before them: the text before them took nothing of theirs.
bool TailReadsInOrder(const QString& sentence, qsizetype from) {
  const std::vector<qreal> x = Positions(sentence);
  const auto first = static_cast<std::size_t>(from) + 1;  // past the boundary, whose place is ambiguous
  for (std::size_t i = first; i + 1 < x.size(); ++i)
    if (x[i + 1] <= x[i]) return false;
  for (std::size_t i = 0; i < first; ++i)
    if (x[i] > x[first]) return false;
  return true;
}

// Every hostile text isolated in a sentence (as a tooltip's line stands before the next
// in one paragraph, which a line separator does not end) leaves the words after it in
// their order, while the same text raw reorders them where
// it opens an override: the layout is a real oracle.
TEST(OutsideText, AnIsolatedTextReordersNoWordAfterIt) {
  const QString tail = QStringLiteral(" Licence: OFL 1.1");
  for (const Hostile& c : HostileTexts()) {
    SCOPED_TRACE(c.what);
    const QString head = QStringLiteral("Copyright: ") + forms::Isolated(QString::fromStdString(c.utf8));
    EXPECT_TRUE(TailReadsInOrder(head + tail, head.size()));
    const QString alone = QStringLiteral("Title ") + forms::ForWindow(QString::fromStdString(c.utf8));
    EXPECT_TRUE(TailReadsInOrder(alone + tail, alone.size()));
  }
  const QString raw = QStringLiteral("Copyright: evil") + kRlo + QStringLiteral("fdp");
  EXPECT_FALSE(TailReadsInOrder(raw + tail, raw.size())) << "an open override reorders what follows it";
}

}  // namespace
