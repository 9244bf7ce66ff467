#pragma once
// A label: a plain-text caption that never takes the focus.

#include "platform/forms/Control.h"

namespace forms {

class Label : public Control {
 public:
  explicit Label(ControlImplPtr impl);
  ~Label() override;

  String Caption() const;
  void SetCaption(const String& value);
};

}  // namespace forms
