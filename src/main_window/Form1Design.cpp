/*
 * Builds the main window's design as one value: the form's size, colours and sizable border, then
 * each control's place, tab order, text, font and accessibility links. Form1's constructor looks
 * its controls up in it by name, so each name here must match the one asked for there.
 */
#include "main_window/Form1Design.h"

#include "platform/forms/Text.h"

using forms::Alignment;
using forms::BackStyle;
using forms::ControlKind;
using forms::ScrollBars;

// The controls line up by their numbers: Text2 ends at 120 + 4725 = 4845, the same right edge as
// Text1 at 1140 + 3705, and List1 starts at 4965, leaving the same 120 gap as Text2's left margin.
forms::FormDesign Form1Design() {
  // The controls start empty and are set below. Designated initializers must follow the order in
  // which the fields are declared, or the code will not compile.
  forms::FormDesign form{
      .name = "Form1",
      .clientWidth = 7665,
      .clientHeight = 4980,
      .backColor = 0x00E0E0E0,
      .foreColor = static_cast<forms::Long>(0x8000000B),
      .borderStyle = forms::kSizableBorder,
      .controls = {},
  };
  // In the order the design holds them; a control's values are kept together, a few lines
  // each, as a designer lists them.
  // clang-format off
  form.controls = {
      {.kind = ControlKind::TextBox, .name = "Text2", .left = 120, .top = 360, .width = 4725, .height = 4545,
       .tabIndex = 5, .backColor = 0x00E0E0E0, .text = "Text2", .multiLine = true,
       .scrollBars = ScrollBars::Vertical, .locked = true,
       .font = {.name = "宋体", .size = 26.25f, .charset = 134, .weight = 400},
       .accessibleName = Quillory::Text("预览")},
      // A list box keeps its entries in the order they are added.
      {.kind = ControlKind::ListBox, .name = "List1", .left = 4965, .top = 360, .width = 2595, .height = 4530,
       .tabIndex = 3, .backColor = 0x00E0E0E0, .toolTip = Quillory::Text("单击字体查看"),
       .accessibleName = Quillory::Text("字体列表"), .describedBy = "Label3"},
      {.kind = ControlKind::UserControl, .name = "MyBorder1", .left = 3780, .top = 2280, .width = 315,
       .height = 375, .tabIndex = 2, .userControlType = "MyBorder",
       .properties = {{"_extentx", 556}, {"_extenty", 661}, {"setalwaysontop", -1}}},
      {.kind = ControlKind::TextBox, .name = "Text1", .left = 1140, .top = 30, .width = 3705, .height = 270,
       .tabIndex = 0, .backColor = 0x00FFFFFF, .text = "Text1"},
      {.kind = ControlKind::Label, .name = "Label3", .left = 5040, .top = 90, .width = 2475, .height = 195,
       .tabIndex = 4, .text = "Label3", .alignment = Alignment::Center, .backStyle = BackStyle::Transparent},
      {.kind = ControlKind::Label, .name = "Label2", .left = 120, .top = 90, .width = 945, .height = 225,
       .tabIndex = 1, .text = Quillory::Text("自定义字符"), .alignment = Alignment::Left,
       .backStyle = BackStyle::Transparent, .labelFor = "Text1"},
  };
  // clang-format on
  return form;
}
