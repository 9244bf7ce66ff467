#pragma once
// What every control of a form has: a name, a tab index and a place in twips.

#include <memory>

#include "platform/forms/Types.h"

namespace forms {

struct ControlImpl;
// Owns a control's Qt side; its deleter lives with the run time, so code that never
// sees the Qt side can still pass one on.
struct ControlImplDeleter {
  void operator()(ControlImpl* impl) const;
};
using ControlImplPtr = std::unique_ptr<ControlImpl, ControlImplDeleter>;

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const String& Name() const;
  Integer TabIndex() const;

  // Twips in the client area. A setter's value reads back as it was set; the widget
  // takes the nearest pixel, and nothing below zero.
  Single Left() const;
  void SetLeft(Single value);
  Single Top() const;
  void SetTop(Single value);
  Single Width() const;
  void SetWidth(Single value);
  Single Height() const;
  void SetHeight(Single value);

  ControlImpl& impl() { return *impl_; }
  const ControlImpl& impl() const { return *impl_; }

 protected:
  explicit Control(ControlImplPtr impl);

 private:
  ControlImplPtr impl_;
};

}  // namespace forms
