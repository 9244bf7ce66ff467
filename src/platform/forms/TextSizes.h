#pragma once
// The sizes a box's text steps through at the user's keys, wheel and window menu.

#include <vector>

namespace forms {

class Form;
class TextBox;

// The point sizes stepped through, smallest first: the usual ones, and the design's
// preview size (26.25) among them.
const std::vector<double>& TextSizeSteps();

// The size `steps` steps of TextSizeSteps above `points` (below, when negative), held at
// the ends; a size between two steps goes first to the next one in that direction.
double SteppedSize(double points, int steps);

// Ctrl+Plus (Ctrl+= too), Ctrl+Minus and Ctrl+0 anywhere in `form`, Ctrl+wheel over
// `box`, and the same commands in the window menu size `box`'s text in points; Ctrl+0
// goes back to the size it has now. Picks of a family keep the size (fontlist's
// PreviewNote says it in the box's tooltip). `box` must be multi-line.
void OfferTextSizes(Form& form, TextBox& box);

}  // namespace forms
