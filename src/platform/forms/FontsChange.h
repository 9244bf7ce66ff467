#pragma once
// The run time's side of fonts that change while it runs: every open form is told.

namespace forms {

// The screen font list is read again and every open form hears FontsChange.
void RaiseFontsChange();

}  // namespace forms
