#pragma once
// Builds the control of a design entry on a form.

#include <memory>

#include "platform/forms/Control.h"
#include "platform/forms/Design.h"

namespace forms {

class FormImpl;

std::unique_ptr<Control> CreateControl(FormImpl& form, const ControlDesign& design);

}  // namespace forms
