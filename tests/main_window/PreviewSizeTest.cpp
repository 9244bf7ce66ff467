// The preview's size at the user's keys, wheel and window menu.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "platform/widgets/LineEntry.h"
#include "support/Support.h"

namespace {

// The design's preview size.
constexpr double kDesignPoints = 26.25;

// Each test gets a fresh main window listing two families, with the preview, list and entry
// widgets looked up once so every case can reach them.
class PreviewSize : public testing::Test {
 protected:
  void SetUp() override {
    window = ShowMainWindow({"DejaVu Sans", "DejaVu Serif"});
    top = WindowOf(window->form);
    preview = static_cast<QPlainTextEdit*>(WidgetOf(window->Text2));
    list = static_cast<QListView*>(WidgetOf(window->List1));
    entry = static_cast<forms::LineEntry*>(WidgetOf(window->Text1));
  }
  // The size is read from the preview widget's own font, so each check sees what Qt will draw
  // with.
  double points() const { return preview->font().pointSizeF(); }
  // Repaints the whole window first so the grabbed viewport shows the latest font and not a stale
  // frame.
  QImage shown() {
    top->repaint();
    return preview->viewport()->grab().toImage();
  }
  // Builds a wheel event at the viewport's centre with only a vertical angle delta and no pixel
  // delta, and sends it straight to the viewport, so the event has been handled by the time this
  // returns.
  void wheel(int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at = QPointF(preview->viewport()->rect().center());
    QWheelEvent turn(at, preview->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview->viewport(), &turn);
  }

  std::unique_ptr<Form1> window;
  QWidget* top = nullptr;
  QPlainTextEdit* preview = nullptr;
  QListView* list = nullptr;
  forms::LineEntry* entry = nullptr;
};

// Rows of the image that hold ink of the first line of text: its glyphs' height.
int firstLineInk(const QImage& image) {
  // Counts the unbroken run of inked rows from the first inked one down and stops at the first
  // blank row after it, so later lines are never counted; an image with no ink gives 0. A pixel
  // whose gray is below 128 counts as ink, so this reads dark text on a light face.
  int rows = 0;
  bool seen = false;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 128;
    if (ink) {
      seen = true;
      ++rows;
    } else if (seen) {
      break;
    }
  }
  return rows;
}

// The cases run in order and each starts from the size the one before left. The expectations step
// along 24, 26.25, 36 and 48: 26.25 goes to 36, then 48, back to 36, 26.25 and 24, a notch up
// gives 26.25, two half notches of 60 add up to one step and give 36, and -240 is two steps down
// to 24.
TEST_F(PreviewSize, KeysFromTheListAndTheEntryAndTheWheelStepTheSize) {
  ASSERT_DOUBLE_EQ(points(), kDesignPoints);
  struct Case {
    const char* label;
    std::function<void()> press;
    double expected;
  };
  auto key = [](QWidget* at, Qt::Key k) {
    return [at, k] {
      at->setFocus();
      QTest::keyClick(at, k, Qt::ControlModifier);
    };
  };
  const Case cases[] = {
      {"Ctrl+Plus in the list", key(list, Qt::Key_Plus), 36},
      {"Ctrl+= in the entry", key(entry, Qt::Key_Equal), 48},
      {"Ctrl+Minus in the entry", key(entry, Qt::Key_Minus), 36},
      {"Ctrl+Minus in the list", key(list, Qt::Key_Minus), 26.25},
      {"Ctrl+Minus again", key(list, Qt::Key_Minus), 24},
      {"Ctrl+wheel up a notch over the preview", [this] { wheel(120, Qt::ControlModifier); }, 26.25},
      {"two half notches", [this] { wheel(60, Qt::ControlModifier), wheel(60, Qt::ControlModifier); }, 36},
      {"Ctrl+wheel down two notches", [this] { wheel(-240, Qt::ControlModifier); }, 24},
      {"a wheel without Ctrl scrolls", [this] { wheel(-120, Qt::NoModifier); }, 24},
      {"Ctrl+0 in the entry", key(entry, Qt::Key_0), kDesignPoints},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.press();
    EXPECT_DOUBLE_EQ(points(), c.expected);
    const QString note = preview->toolTip();
    // The tooltip must hold the size as QString::number writes it, such as "26.25" or "36".
    EXPECT_TRUE(note.contains(QString::number(c.expected))) << note.toStdString();
    // A screen reader's description of the preview must read the same as its tooltip.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Description), note);
  }
  // The keys went to the entry, yet its text stays empty, so none of them was typed into it.
  EXPECT_EQ(window->Text1.Text(), "") << "the entry took none of the keys";
  EXPECT_EQ(window->form.Caption(), CaptionPrefix() + "宋体") << "the caption keeps its design";
}

TEST_F(PreviewSize, LargerGlyphsThenTheDesignsPixelsAgainAndAPickKeepsTheSize) {
  const QImage design = shown();
  const int designInk = firstLineInk(design);
  ASSERT_GT(designInk, 0);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_GT(firstLineInk(shown()), designInk);
  QTest::keyClick(list, Qt::Key_0, Qt::ControlModifier);
  // The check is on pixels, not only the point size, so any drawing left over from the larger size
  // fails it.
  EXPECT_EQ(shown(), design) << "Ctrl+0 gives back the design's pixels";

  QTest::keyClick(list, Qt::Key_Plus, Qt::ControlModifier);
  // Picking another family after Ctrl+Plus keeps 36 rather than going back to the design's size.
  ClickRow(*list, 1);
  EXPECT_DOUBLE_EQ(points(), 36);
  EXPECT_EQ(window->Text2.FontName(), "DejaVu Serif");
  // Moving in the list with the arrow key keeps the size too.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_DOUBLE_EQ(points(), 36);
}

TEST_F(PreviewSize, TheWindowMenuOffersTheSameNamedForScreenReaders) {
  QMenu* menu = top->findChild<QMenu*>("windowMenu");
  ASSERT_TRUE(menu);
  struct Case {
    const char* objectName;
    const char* name;  // as Qt reads a menu item: the access key kept in its brackets
    const char* shortcut;
    double expected;
  };
  const Case cases[] = {
      {"largerTextAction", "放大预览(I)", "Ctrl++", 36},
      {"largerTextAction", "放大预览(I)", "Ctrl++", 48},
      {"smallerTextAction", "缩小预览(O)", "Ctrl+-", 36},
      {"designTextAction", "预览原始大小(A)", "Ctrl+0", kDesignPoints},
  };
  // The menu's accessible children are looked up by the action's position in menu->actions(), so
  // the two orders have to match.
  QAccessibleInterface* readMenu = QAccessible::queryAccessibleInterface(menu);
  ASSERT_TRUE(readMenu);
  // The triggers build on one another like the key cases: 26.25 goes to 36, 48, 36 and back to
  // 26.25.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectName);
    auto* action = menu->findChild<QAction*>(c.objectName);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->shortcut().toString().toStdString(), c.shortcut);
    const int index = static_cast<int>(menu->actions().indexOf(action));
    ASSERT_GE(index, 0);
    QAccessibleInterface* item = readMenu->child(index);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(QAccessible::Name).toStdString(), c.name);
    action->trigger();
    EXPECT_DOUBLE_EQ(points(), c.expected);
  }
  // The size items sit after Maximize, and the design-size item sits before Close.
  const QList<QAction*> all = menu->actions();
  EXPECT_LT(all.indexOf(menu->findChild<QAction*>("maximizeAction")),
            all.indexOf(menu->findChild<QAction*>("largerTextAction")));
  EXPECT_LT(all.indexOf(menu->findChild<QAction*>("designTextAction")),
            all.indexOf(menu->findChild<QAction*>("closeAction")));
}

}  // namespace
