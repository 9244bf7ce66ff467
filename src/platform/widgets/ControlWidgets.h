#pragma once
// The Qt widgets behind text boxes and list boxes, with the hooks their events need.

#include <QListView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/widgets/KeyCodes.h"
#include "platform/widgets/LineEntry.h"
#include "platform/widgets/ListItems.h"

namespace forms {

// Takes a KeyPress code; a code it sets to 0 is swallowed.
using KeyFilter = std::function<void(KeyCode& code)>;

// Raises KeyPress for a key event; false when the handler swallowed the key.
bool PassKey(const KeyFilter& filter, const QKeyEvent& event);
// Raises KeyPress for each committed character; keeps those the handler let through.
void PassCommit(const KeyFilter& filter, QInputMethodEvent& event);

// Where a text box's widget hands its focus and key events on.
struct TextBoxEvents {
  virtual ~TextBoxEvents() = default;
  std::function<void()> onFocusIn;
  KeyFilter onKey;
};

// The widget of a text box: a one-line entry (LineEntry) or a multi-line box
// (QPlainTextEdit), with its focus and key events turned into the box's events.
template <class Edit>
class TextBoxWidget : public Edit, public TextBoxEvents {
 public:
  using Edit::Edit;

 protected:
  // Raised after the edit's own handling, so that a selection made by the handler is
  // not undone by the edit's focus-in behaviour.
  void focusInEvent(QFocusEvent* event) override {
    Edit::focusInEvent(event);
    if (onFocusIn) onFocusIn();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (PassKey(onKey, *event)) Edit::keyPressEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    PassCommit(onKey, *event);
    Edit::inputMethodEvent(event);
  }
};

using EntryEdit = TextBoxWidget<LineEntry>;

// The list of a list box. Its model (ListItems) holds no item object per entry and gets
// the entries added while the list is hidden in one batch, when the list is first shown
// or counted. Tells a click on the entry already current apart from a new selection.
class ListWidget : public QListView {
  Q_OBJECT
 public:
  explicit ListWidget(QWidget* parent);
  std::function<void()> onUserSelection;

  // `item` as the program gave it; the list draws it decoded from UTF-8.
  void append(std::string_view item);
  // Empties the list. The entries appended next reach the view in one step, and the
  // entry current before, appended again, is current again with no selection raised:
  // a list filled anew under the user's pick keeps it.
  void clear();
  int count();
  // The entry's bytes as given, which its text need not hold (a name that is not valid
  // UTF-8 is drawn with replacement characters); "" outside the list.
  std::string item(int row) const;
  int currentRow() const;
  // Makes `row` current and selected, raised as a selection of the user's.
  void pick(int row);

  // Shows only the entries whose `keep` is set (one per entry, filter or not); nullptr
  // shows every entry. The current entry stays current while it is shown. Emits
  // shownChanged.
  void filter(const std::vector<char>* keep);
  ListItems& items() { return *model_; }

  // What a row tells when the pointer rests on it, as plain text below the list's own
  // tooltip; empty: the list's own tooltip alone.
  std::function<QString(int row)> rowNotes;
  // The widest a row's tooltip text grows: longer lines of it wrap.
  int toolTipWidth() const;
  // A context menu asked for at `row` (-1: none), by mouse or keyboard, at `at` on screen.
  std::function<void(int row, QPoint at)> onContextMenu;

 signals:
  // The entries were filled anew after a clear, and reached the view.
  void refilled();
  // A filter was put on or taken off, or ran again: the entries shown may differ.
  void shownChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void flush();
  // Makes the entry current and selected without raising a selection; none when absent.
  void restoreCurrent(const std::string& entry);
  bool focusArriving_ = false;
  bool silent_ = false;  // the program moves the current row, not the user
  ListItems* model_;
  int pressedCurrentRow_ = -1;
  bool refilling_ = false;
  std::optional<std::string> currentBeforeClear_;
  std::optional<std::string> hiddenCurrent_;  // the current entry while the filter hides it
};

// Makes `widget` lay its text out with the faces Qt has now. A font shares the faces Qt
// chose for it with its copies, and Qt's cache can keep those past a change of the font
// list (a script laid out before a face for it came stays without it), so the widget gets
// a font built anew.
void TakeNewFaces(QWidget& widget);

// The KeyPress code of a key event, or nothing for keys that raise no KeyPress (arrows,
// function keys, lone modifiers).
std::optional<KeyCode> KeyAsciiOf(const QKeyEvent& event);

}  // namespace forms
