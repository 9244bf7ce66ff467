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
  int count();
  // The entry's bytes as given, which its text need not hold (a name that is not valid
  // UTF-8 is drawn with replacement characters); "" outside the list.
  std::string item(int row) const;
  int currentRow() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void flush();
  bool focusArriving_ = false;
  ListItems* model_;
  int pressedCurrentRow_ = -1;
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
