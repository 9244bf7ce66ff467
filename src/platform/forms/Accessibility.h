#pragma once
// What assistive technology sees of a form: the top level as a frame named by its
// caption, and the controls named and described as their design says.

#include <memory>
#include <vector>

namespace forms {

class Control;
struct ControlImpl;

// The top level of every form is a frame (a window, not a filler). Once per process,
// before the first form is built.
void ExposeFormsAsFrames();

// Ties prompts to the controls they name, and gives names and descriptions from the
// design; the controls are those of one form, all built.
void DescribeControls(const std::vector<std::unique_ptr<Control>>& controls);

// A label's caption changed: the controls it describes follow.
void DescribedByChanged(const ControlImpl& label);

}  // namespace forms
