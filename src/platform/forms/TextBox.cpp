/*
 * Gives a text box one interface over two widgets: a LineEntry for one line, or a MultiLineEdit
 * otherwise. Each accessor tries the entry first and falls back to the box. The constructor wires
 * the widget's focus and key hooks to the GotFocus and KeyPress members, which may stay empty.
 * Setting text on the box has the font session cover its characters first, and takes any new faces
 * before the text goes in.
 */
#include "platform/forms/TextBox.h"

#include <algorithm>
#include <limits>

#include "platform/fonts/session/FontSession.h"
#include "platform/forms/ControlImpl.h"
#include "platform/widgets/ControlWidgets.h"
#include "platform/widgets/MultiLineEdit.h"

namespace forms {

namespace {
// Null when the widget is not a one-line entry; every member below tests this first and otherwise
// uses the multi-line box.
LineEntry* lineOf(const ControlImpl& impl) { return qobject_cast<LineEntry*>(impl.widget.data()); }
MultiLineEdit* boxOf(const ControlImpl& impl) { return dynamic_cast<MultiLineEdit*>(impl.widget.data()); }
}  // namespace

TextBox::TextBox(ControlImplPtr impl) : Control(std::move(impl)) {
  // The widget must implement TextBoxEvents. The hooks capture this, so they must not be called
  // after the TextBox is gone.
  auto* events = dynamic_cast<TextBoxEvents*>(this->impl().widget.data());
  events->onFocusIn = [this] {
    if (GotFocus) GotFocus();
  };
  // The code is passed by reference so that a handler can change it; a handler that sets it to 0
  // swallows the key.
  events->onKey = [this](Integer& code) {
    if (KeyPress) KeyPress(code);
  };
}
TextBox::~TextBox() = default;

String TextBox::Text() const {
  if (auto* line = lineOf(impl())) return line->text().toStdString();
  return boxOf(impl())->wholeText().toStdString();
}

void TextBox::SetText(const String& value) {
  const QString text = QString::fromStdString(value);
  // The entry covers its text on every change, typed or set (see buildWidget).
  if (auto* line = lineOf(impl())) return line->setText(text);
  MultiLineEdit* box = boxOf(impl());
  // A pick sets the entry's text again: its characters were covered when it came.
  if (box->holds(text)) return box->showFromStart();
  // Cover reports whether it added faces; only then does the box take them, and it does so before
  // the new text is set.
  if (fonts::FontSession::the().Cover(text)) TakeNewFaces(*box);
  box->setWholeText(text);
}

Long TextBox::SelStart() const {
  // With no selection, the cursor position stands in for the start.
  if (auto* line = lineOf(impl())) return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  return boxOf(impl())->selection().first;
}

Long TextBox::SelLength() const {
  if (auto* line = lineOf(impl())) return line->selectionLength();
  const auto [start, end] = boxOf(impl())->selection();
  // The selection is [first, second), so the difference is its length; for example, (3, 7) gives
  // 4.
  return end - start;
}

void TextBox::SetSelStart(Long value) {
  if (auto* line = lineOf(impl())) {
    // Clamped to 0 through the text's length; for example, -5 on a 10-unit text puts the cursor at
    // 0.
    line->setCursorPosition(std::clamp<Long>(value, 0, static_cast<Long>(line->text().size())));
    return;
  }
  boxOf(impl())->select(value, value);
}

void TextBox::SetSelLength(Long value) {
  // The length is measured from the current start, which is either the selection's start or the
  // caret.
  const Long start = SelStart();
  if (auto* line = lineOf(impl())) {
    // Clamped so that start plus length stays within the text: at start 4 in a 10-unit text, a
    // length of 20 becomes 6.
    line->setSelection(start, std::clamp<Long>(value, 0, static_cast<Long>(line->text().size()) - start));
    return;
  }
  // The upper bound keeps start + value within Long; for example, at start 10 the length is held
  // to at most max - 10.
  boxOf(impl())->select(start, start + std::clamp<Long>(value, 0, std::numeric_limits<Long>::max() - start));
}

// Returns the stored name, not the family read back from the widget.
String TextBox::FontName() const { return impl().fontName; }

void FontObject::SetName(const String& name) {
  if (name.empty()) return;
  ControlImpl& impl = owner_.impl();
  // The new font starts from the widget's current one, with the family taken from the session.
  impl.widget->setFont(fonts::FontSession::the().WithFamily(impl.widget->font(), name));
  // Recorded as given, so FontName returns exactly this text.
  impl.fontName = name;
}

}  // namespace forms
