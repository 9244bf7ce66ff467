#pragma once
// The Qt side of a control: its widget and its twip geometry.

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/forms/Design.h"

namespace forms {

class FormImpl;

struct ControlImpl {
  FormImpl* form = nullptr;
  ControlDesign design;
  QPointer<QWidget> widget;                         // the child that stands for the control
  Single left = 0, top = 0, width = 0, height = 0;  // twips, as last set
  String fontName;                                  // text boxes: the name the font was last chosen by
  String caption;                                   // labels: the caption as set; the widget shows its translation
  std::vector<QPointer<QWidget>> describes;         // labels: the widgets their caption describes

  // Moves the widget to the pixels nearest its twip geometry; a label's may reach past
  // them (PlaceLabel).
  void place();
};

// Places a label's widget on `designed` (its twip geometry in pixels), grown where the
// design is too small for its text: a design sized for another system font would cut
// its line off. A label has no background of its own to overflow, so it gets its whole
// line, down and across (GrownSpan). A prompt (a label with a buddy entry) stands its line
// on the entry's baseline, as a form's prompt reads with its field.
void PlaceLabel(ControlImpl& label, const QRect& designed);

}  // namespace forms
