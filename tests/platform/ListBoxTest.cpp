// A list box: the bytes it was given back, the text it shows, rows added before and after
// it is shown, and the view's own ways in (typing a name), none of which edits an entry.

#include "platform/forms/ListBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

class ListBoxOnForm : public testing::Test {
 protected:
  void SetUp() override { build(); }
  // A form with an empty list box, in place of the one before.
  void build() {
    form.reset();
    clicks = 0;
    forms::FormDesign design = BareDesign();
    design.controls.push_back({.kind = forms::ControlKind::ListBox,
                               .name = "List1",
                               .left = 60,
                               .top = 60,
                               .width = 1300,
                               .height = 600,
                               .tabIndex = 0});
    form = std::make_unique<forms::Form>(std::move(design));
    box = &form->Controls<forms::ListBox>("List1");
    view = static_cast<QListView*>(WidgetOf(*box));
    box->Click = [this] { ++clicks; };
  }
  void show() {
    form->Show();
    QApplication::setActiveWindow(WindowOf(*form));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowOf(*form)));
    QApplication::processEvents();
  }
  QPoint centreOf(int row) const { return view->visualRect(view->model()->index(row, 0)).center(); }

  std::unique_ptr<forms::Form> form;
  forms::ListBox* box = nullptr;
  QListView* view = nullptr;
  int clicks = 0;
};

// Bytes that are not UTF-8 stay as given in List and are drawn as Qt decodes them.
TEST_F(ListBoxOnForm, RowsBeforeAndAfterShowingKeepTheirBytes) {
  const std::vector<std::string> before = {"Alpha", "", "宋体 Song",
                                           "A\xff"
                                           "B"};
  const std::vector<std::string> after = {
      "A\xED\xB0\x80"
      "B",
      "Zeta", std::string("nul\0byte", 8)};
  for (const auto& item : before) box->AddItem(item);
  show();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(2));
  ASSERT_EQ(box->ListIndex(), 2);
  for (const auto& item : after) box->AddItem(item);

  std::vector<std::string> all = before;
  all.insert(all.end(), after.begin(), after.end());
  ASSERT_EQ(box->ListCount(), static_cast<forms::Long>(all.size()));
  ASSERT_EQ(view->model()->rowCount(), static_cast<int>(all.size())) << "rows added to a shown list show at once";
  for (std::size_t row = 0; row < all.size(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(box->List(static_cast<forms::Long>(row)), all[row]);
    EXPECT_EQ(view->model()->index(static_cast<int>(row), 0).data().toString(),
              QString::fromUtf8(all[row].data(), static_cast<qsizetype>(all[row].size())));
  }
  EXPECT_EQ(box->List(-1), "");
  EXPECT_EQ(box->List(static_cast<forms::Long>(all.size())), "");
  EXPECT_EQ(box->ListIndex(), 2) << "rows added later keep the pick";
  EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(clicks, 1);
}

// A double click or F2 opens no editor: what the list shows is what List returns.
TEST_F(ListBoxOnForm, EntriesAreNotEditable) {
  box->AddItem("Alpha");
  box->AddItem("Beta");
  show();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(1));
  QTest::keyClick(view, Qt::Key_F2);
  EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr) << "no editor";
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("Beta"));
  EXPECT_EQ(box->List(1), "Beta");
}

// Typing the start of a name picks it, as any list does.
TEST_F(ListBoxOnForm, TypingANamePicksIt) {
  enum class Typed { ByKey, ByInputMethod };
  struct Case {
    QString text;
    Typed how;
    int row;
  };
  const Case cases[] = {{QStringLiteral("g"), Typed::ByKey, 2}, {QStringLiteral("宋"), Typed::ByInputMethod, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    build();  // a list of its own: its search starts afresh, not after what the case before typed
    for (const char* name : {"Alpha", "Beta", "Gamma", "宋体"}) box->AddItem(name);
    show();
    view->setFocus();
    if (c.how == Typed::ByKey) {
      QTest::keyClicks(view, c.text);
    } else {
      QKeyEvent committed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.text);  // as an input method commits it
      QApplication::sendEvent(view, &committed);
    }
    EXPECT_EQ(box->ListIndex(), c.row);
    EXPECT_EQ(clicks, 1);
  }
}

}  // namespace
