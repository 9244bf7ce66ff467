#pragma once
// The Qt widgets behind text boxes and list boxes, with the hooks their events need.

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <functional>
#include <optional>

#include "platform/forms/Types.h"

namespace forms {

// Turns key and input-method events into KeyPress codes. Returns false to swallow.
using KeyFilter = std::function<bool(Integer& code)>;

// The one-line entry of a text box.
class EntryEdit : public QLineEdit {
  Q_OBJECT
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> onFocusIn;
  KeyFilter onKey;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// The multi-line box of a text box.
class MultiLineEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;
  std::function<void()> onFocusIn;
  KeyFilter onKey;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// The list of a list box: tells a click on the entry that was already current apart
// from a new selection.
class ListWidget : public QListWidget {
  Q_OBJECT
 public:
  explicit ListWidget(QWidget* parent);
  std::function<void()> onUserSelection;

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int pressedCurrentRow_ = -1;
};

// The KeyPress code of a key event, or nothing for keys that raise no KeyPress (arrows,
// function keys, lone modifiers).
std::optional<Integer> KeyAsciiOf(const QKeyEvent& event);

}  // namespace forms
