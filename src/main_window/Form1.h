#pragma once
// The font viewer's main window: its controls, its one field and its event handlers.

#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"

// Shown in the preview box after loading, and whenever a font is picked while the
// entry box is empty.
extern const char* const kSampleText;

class Form1 {
 public:
  Form1();

  forms::Form form;
  forms::TextBox& Text1;  // the entry box
  forms::TextBox& Text2;  // the preview box
  forms::ListBox& List1;  // the font list
  forms::Label& Label2;   // the prompt
  forms::Label& Label3;   // the font count
  forms::UserControl& MyBorder1;

  // The font loop's counter, then the index of the last picked entry. 32-bit: a
  // machine can hold more than 32 767 families.
  forms::Long fontIndex = 0;

  void RefreshCaption();

  void Form_Load();
  void Form_Resize();
  void List1_Click();
  void Text1_GotFocus();
  void Text1_KeyPress(forms::Integer& KeyAscii);

  // Beyond the design: the list follows the fonts while the window is open, keeping the
  // pick; font files dropped on the window are opened, and opened ones are picked; the
  // count says how many the list's filter shows.
  void Form_FontsChange();
  void Form_FontOpened(const forms::String& family);
  void Form_FilesDropped(const std::vector<forms::String>& paths);
  void List1_ShownChange();
};
