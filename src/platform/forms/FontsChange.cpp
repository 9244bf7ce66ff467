#include "platform/forms/FontsChange.h"

#include <algorithm>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/OpenForms.h"
#include "platform/forms/Screen.h"

namespace forms {

void RaiseFontsChange() {
  Screen::ReadAgain();
  // A handler may open or close a form.
  const std::vector<Form*> forms = OpenForms();
  for (Form* form : forms)
    if (std::find(OpenForms().begin(), OpenForms().end(), form) != OpenForms().end() && form->FontsChange)
      form->FontsChange();
}

}  // namespace forms
