// The user's picks and keys, as simulated input on the real window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>

#include "platform/widgets/LineEntry.h"
#include "support/Support.h"

namespace {

const std::vector<std::string> kFamilies = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Zeta"};

class PreviewInteractions : public testing::Test {
 protected:
  void SetUp() override {
    window = ShowMainWindow(kFamilies);
    list = static_cast<QListView*>(WidgetOf(window->List1));
    entry = static_cast<forms::LineEntry*>(WidgetOf(window->Text1));
    window->List1.Click = [this] {
      ++clicks;
      window->List1_Click();
    };
  }

  void clickRow(int row) { ClickRow(*list, row); }
  // keyClicks takes ASCII only; other characters go as key events that carry text.
  void type(const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  void enter() { QTest::keyClick(entry, Qt::Key_Return); }
  std::string caption() const { return window->form.Caption(); }

  std::unique_ptr<Form1> window;
  QListView* list = nullptr;
  forms::LineEntry* entry = nullptr;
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
      {"   ", 0, "   "},     // blanks are not empty
      {"", 3, kSampleText},  // the sample comes back once the entry is emptied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    window->Text1.SetText(c.entryText);
    clickRow(c.row);
    EXPECT_EQ(window->Text2.Text(), c.preview);
    EXPECT_EQ(window->fontIndex, c.row);
    EXPECT_EQ(window->Text2.FontName(), kFamilies[c.row]);
    EXPECT_EQ(caption(), CaptionPrefix() + kFamilies[c.row]);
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
      {"Enter on empty",
       [this] {
         entry->clear();
         enter();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    window->form.SetCaption("stale");
    c.press();
    EXPECT_EQ(caption(), CaptionPrefix() + "宋体");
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
  EXPECT_EQ(caption(), CaptionPrefix() + "宋体");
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

// The entry's GotFocus selects all of it, however the focus comes: by Shift+Tab from the
// list (the prompt and the border between them take no focus), or with the window's
// activation, where Qt's own line edit selects nothing.
TEST_F(PreviewInteractions, FocusSelectsTheEntry) {
  struct Route {
    const char* what;
    std::function<void()> go;
  };
  const Route routes[] = {
      {"Shift+Tab from the list", [&] { QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier); }},
      {"the window activated", [&] { entry->setFocus(Qt::ActiveWindowFocusReason); }},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE(route.what);
    window->Text1.SetText("abc");
    list->setFocus();
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(window->Text1.SelLength(), 0);
    route.go();
    EXPECT_TRUE(entry->hasFocus());
    if (!entry->hasFocus()) continue;
    EXPECT_EQ(window->Text1.SelStart(), 0);
    EXPECT_EQ(window->Text1.SelLength(), 3);
    EXPECT_EQ(entry->selectedText(), "abc");
  }
}

TEST_F(PreviewInteractions, AClickWithNothingSelectedKeepsTheFont) {
  ASSERT_EQ(window->List1.ListIndex(), -1);
  window->List1_Click();
  EXPECT_EQ(window->fontIndex, -1);
  EXPECT_EQ(window->Text2.FontName(), "宋体");
  EXPECT_EQ(window->Text2.Text(), kSampleText);
  EXPECT_EQ(caption(), CaptionPrefix() + "宋体");
}

// Characters the preview has laid out: only its paragraphs in view have lines.
qsizetype LaidOutInPreview(const QPlainTextEdit& preview) {
  qsizetype laidOut = 0;
  for (QTextBlock block = preview.document()->begin(); block.isValid(); block = block.next())
    if (block.layout() && block.layout()->lineCount() > 0) laidOut += block.length();
  return laidOut;
}

// Far more than the entry and the preview show at once, far less than the pastes.
constexpr qsizetype kShownAtMost = 20000;

// A paste through the clipboard, then Enter and a pick: both boxes hold the whole text
// and, when painted, lay out only what they show.
TEST_F(PreviewInteractions, AHugePasteIsShownWhole) {
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  struct Case {
    const char* label;
    std::string paste;
  };
  std::string mixed;  // 10 MB of words, Han, line ends and runs with no break opportunity
  while (mixed.size() < 10'000'000)
    mixed += "Quillory 字体 e\xCC\x81 \xF0\xA0\x80\x80\r\n" + std::string(mixed.size() % 7 == 0 ? 5000 : 30, 'W') + " ";
  const Case cases[] = {
      {"one unbroken run", std::string(300000, 'W')},
      {"10 MB", mixed},
  };
  const EntryShaping shaping;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    window->Text1.SetText("");
    entry->setFocus();
    const qint64 shapedBefore = shaping.characters();
    QGuiApplication::clipboard()->setText(QString::fromStdString(c.paste));
    QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Text1.Text(), c.paste) << "the entry has no length limit of its own";
    enter();
    EXPECT_EQ(window->Text2.Text(), c.paste);

    QWidget* top = WindowOf(window->form);
    top->repaint();
    EXPECT_LT(LaidOutInPreview(*preview), kShownAtMost);
    const qint64 shapedOnce = shaping.characters();
    EXPECT_GT(shapedOnce, shapedBefore) << "the paste was shaped where it shows";
    entry->repaint();
    EXPECT_EQ(shaping.characters(), shapedOnce) << "a repaint shapes nothing again";
    QTest::keyClick(entry, Qt::Key_Home);
    top->repaint();
    EXPECT_LT(shaping.characters() - shapedBefore, kShownAtMost) << "the end and the start shaped, not all";

    clickRow(1);  // the pick sets the text again, in another font
    top->repaint();
    EXPECT_EQ(window->Text2.Text(), c.paste);
    EXPECT_LT(LaidOutInPreview(*preview), kShownAtMost);
  }
}

// Ten Down presses with 10 MB in the entry, as a held key sends them before the window
// paints: each pick sets the same text, which keeps its document, and the one paint after
// them lays out the view once, in the last family picked.
TEST_F(PreviewInteractions, ABurstOfPicksLaysOutOnlyTheLast) {
  auto* preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
  std::string huge;
  while (huge.size() < 10'000'000) huge += "Quillory 字体 \xF0\xA0\x80\x80 " + std::to_string(huge.size()) + "\n";
  window->Text1.SetText(huge);
  clickRow(0);
  QWidget* top = WindowOf(window->form);
  top->repaint();
  const int revision = preview->document()->revision();

  const PreviewLayouts layouts;
  list->setFocus();
  const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up,   Qt::Key_Up,
                          Qt::Key_Up,   Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up};
  for (Qt::Key key : keys) QTest::keyClick(list, key);
  EXPECT_EQ(clicks, 11);
  EXPECT_EQ(window->Text2.FontName(), kFamilies[2]);
  top->repaint();

  const std::vector<PreviewLayouts::Paint> paints = layouts.paints();
  ASSERT_EQ(paints.size(), 1u) << "one paint laid the preview out";
  EXPECT_EQ(paints[0].family, preview->font().family().toStdString());
  EXPECT_LT(paints[0].characters, kShownAtMost);
  EXPECT_EQ(preview->document()->revision(), revision) << "the same text is not built again";
  EXPECT_EQ(window->Text2.Text(), huge);
}

}  // namespace
