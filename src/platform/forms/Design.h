#pragma once
// A form's design as plain values: what the run time builds the window and its
// controls from. No toolkit types, so a design is one declarative table.

#include <map>
#include <string>
#include <vector>

#include "platform/forms/Types.h"

namespace forms {

enum class ControlKind { TextBox, ListBox, Label, UserControl };
enum class Alignment { Left, Right, Center };
enum class ScrollBars { None, Horizontal, Vertical, Both };
enum class BackStyle { Transparent, Opaque };

struct FontDesign {
  String name{};    // empty: the run time's default font
  Single size = 0;  // points
  Integer charset = 0;
  Integer weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
};

// What a user control stores in its form's design, keyed without regard to case.
using StoredProperties = std::vector<std::pair<std::string, Long>>;

// Members with no default are what every entry must give; the rest may be left out.
struct ControlDesign {
  ControlKind kind;
  String name;
  Single left, top, width, height;  // twips, client coordinates
  Integer tabIndex;
  Long backColor = -1;  // 0x00BBGGRR; -1: the run time's default
  String text{};        // String of a text box, Caption of a label
  bool multiLine = false;
  ScrollBars scrollBars = ScrollBars::None;
  bool locked = false;
  FontDesign font{};
  String toolTip{};
  Alignment alignment = Alignment::Left;
  BackStyle backStyle = BackStyle::Opaque;
  String userControlType{};  // which registered user control a UserControl entry builds
  StoredProperties properties{};
  // What assistive technology is told: a name for a control that shows none of its
  // own; on a label, the control it names, as a prompt names its entry; a label whose
  // caption describes the control. Nothing of it shows on screen.
  String accessibleName{};
  String labelFor{};
  String describedBy{};
};

// A form's BorderStyle: only a sizable form's frame is painted as one.
inline constexpr Integer kSizableBorder = 2;

struct FormDesign {
  String name;
  Single clientWidth, clientHeight;  // twips
  Long backColor;
  Long foreColor;
  Integer borderStyle = kSizableBorder;
  std::vector<ControlDesign> controls{};  // in the order the design holds them
};

}  // namespace forms
