#pragma once
// A text box: one-line entry or multi-line box, with focus and key events.

#include <functional>

#include "platform/forms/Control.h"
#include "platform/widgets/KeyCodes.h"

namespace forms {

class TextBox;

// The Font object of a text box: setting its Name chooses a font by family name.
class FontObject {
 public:
  explicit FontObject(TextBox& owner) : owner_(owner) {}
  // An empty name names no font and leaves the font as it is.
  void SetName(const String& name);

 private:
  TextBox& owner_;
};

class TextBox : public Control {
 public:
  explicit TextBox(ControlImplPtr impl);
  ~TextBox() override;

  String Text() const;
  void SetText(const String& value);
  // Both count in Len's unit and are clamped to the text.
  void SetSelStart(Long value);
  void SetSelLength(Long value);
  Long SelStart() const;
  Long SelLength() const;

  String FontName() const;
  FontObject& Font() { return font_; }

  // Raised after the box has gained the input focus.
  std::function<void()> GotFocus;
  // Raised for each character key, Enter, Backspace and Escape before the box sees
  // it, and for each character an input method commits. A code set to 0 is swallowed.
  std::function<void(Integer& KeyAscii)> KeyPress;

 private:
  friend class FontObject;
  FontObject font_{*this};
};

}  // namespace forms
