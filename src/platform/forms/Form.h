#pragma once
// A top-level window built from a form design, with its own caption bar and border,
// its Load and Resize events and its controls by name.

#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Design.h"
#include "platform/forms/RuntimeError.h"
#include "platform/forms/Types.h"

namespace forms {

class Control;
class FormImpl;

enum class WindowState : Integer { Normal = 0, Minimized = 1, Maximized = 2 };

class Form {
 public:
  explicit Form(FormDesign design);
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  String Caption() const;
  void SetCaption(const String& value);

  // Outer size in twips, caption bar and border included. A set resizes the window and
  // raises Resize before it returns.
  Single Width() const;
  void SetWidth(Single value);
  Single Height() const;
  void SetHeight(Single value);
  // The least outer size, twips: every window manager and a drag of the form's own border
  // stop there, and a smaller size set is raised to it. A size that a window manager
  // imposes past it is dispatched like any other.
  void SetMinimumSize(Single width, Single height);

  Long hWnd() const;
  Integer BorderStyle() const;
  forms::WindowState WindowState() const;

  // Raised once by Show, before the window is first shown.
  std::function<void()> Load;
  // Raised on each size change, the first showing included.
  std::function<void()> Resize;
  // Beyond a design's events. Raised on every open form when the screen font list has
  // changed while the program runs (fonts installed or removed, font files opened).
  std::function<void()> FontsChange;
  // Raised after font files were opened for this form (named on the command line, or
  // dropped on it), with the first family they brought.
  std::function<void(const String& family)> FontOpened;
  // Raised once local files have been dropped on the window, with their paths in the
  // order the drag held them. The window takes a drop of files only while this is set.
  std::function<void(const std::vector<String>& paths)> FilesDropped;

  // Runs Load, shows the window centred on its screen and gives the focus to the
  // first control of the tab order that takes it.
  void Show();

  // The control of that name; RuntimeError for a name the form has not, std::bad_cast
  // for one of another kind.
  template <class T>
  T& Controls(const String& name) {
    return dynamic_cast<T&>(control(name));
  }

  FormImpl& impl() { return *impl_; }
  const FormImpl& impl() const { return *impl_; }

 private:
  Control& control(const String& name);
  std::unique_ptr<FormImpl> impl_;
};

}  // namespace forms
