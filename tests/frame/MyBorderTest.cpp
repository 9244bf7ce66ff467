/*
 * Tests for the border component, which reads a stored always-on-top flag, hooks its host window's
 * procedure and sets the window's z-order when made. Each test runs the component inside a form
 * and checks the Win32 calls that a win32::CallLog records while the log is alive. The tests
 * filter those calls down to the ones that Make aims at the host's handle. Make finds its host
 * form, adds a system menu to the style, swaps in Module1's frame procedure and then calls
 * SetWindowPos. Only forms::True itself makes the window topmost.
 */
#include "frame/MyBorder.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <optional>

#include "frame/Module1.h"
#include "platform/forms/ControlImpl.h"
#include "platform/win32/CallLog.h"
#include "platform/win32/Gdi.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

using win32::LoggedCall;
using win32::LONG;

// A form carrying one border component with the stored properties given.
struct BorderOnAForm {
  // The form is built first and border then refers to a control inside it, so form must stay
  // declared before border; members are initialised in declaration order.
  explicit BorderOnAForm(forms::StoredProperties stored)
      : form(WithBorder(std::move(stored))), border(form.Controls<MyBorder>("MyBorder1")) {}
  static forms::FormDesign WithBorder(forms::StoredProperties stored) {
    forms::FormDesign design = BareDesign();
    // The control's name must match the one that the constructor looks up with Controls<MyBorder>.
    design.controls.push_back({.kind = forms::ControlKind::UserControl,
                               .name = "MyBorder1",
                               .left = 3780,
                               .top = 2280,
                               .width = 315,
                               .height = 375,
                               .tabIndex = 0,
                               .userControlType = "MyBorder",
                               .properties = std::move(stored)});
    return design;
  }
  forms::Form form;
  MyBorder& border;
};

// Topmost is read back from Qt's window flags, so it checks the effect on the window and not just
// the logged call.
bool Topmost(const forms::Form& form) { return WindowOf(form)->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// The calls Make makes on the window: the hook's and the z-order's.
std::vector<LoggedCall> CallsOnWindow(const win32::CallLog& log, win32::HWND h) {
  std::vector<LoggedCall> calls;
  for (const LoggedCall& call : log.Calls()) {
    // The log holds every call made while it lives, so other calls and other windows are dropped
    // here by name and by first argument.
    const bool makeCall = call.name == "GetWindowLongA" || call.name == "SetWindowLongA" || call.name == "SetWindowPos";
    // The empty check guards the arguments[0] read for calls logged without arguments.
    if (makeCall && !call.arguments.empty() && call.arguments[0] == h) calls.push_back(call);
  }
  return calls;
}

// MyBorder: the main windows stored border reads true and its load hooks then goes
// topmost.
TEST(MyBorder, MainWindowLoadHooksAndGoesTopmost) {
  FakeFonts fonts({"Alpha"});
  Form1 window;
  auto& border = dynamic_cast<MyBorder&>(window.MyBorder1);
  EXPECT_EQ(border.SetAlwaysOnTop(), forms::True);
  // TForm stays null until Make runs during Show, so constructing the form alone touches no
  // window.
  EXPECT_EQ(border.TForm, nullptr) << "nothing is made before Load";

  const win32::HWND h = window.form.hWnd();
  const LONG style = win32::GetWindowLongA(h, win32::GWL_STYLE);
  // The style must lack WS_SYSMENU at first, or the expected OR below would leave it unchanged and
  // prove nothing.
  ASSERT_EQ(style & win32::WS_SYSMENU, 0);
  win32::CallLog log;
  window.form.Show();
  const std::vector<LoggedCall> expected{
      {"GetWindowLongA", {h, win32::GWL_STYLE}, style},
      {"SetWindowLongA", {h, win32::GWL_STYLE, style | win32::WS_SYSMENU}, style},
      {"SetWindowLongA", {h, win32::GWL_WNDPROC, win32::AddressOf(&Module1::SizableFrameProc)}, Module1::prevWndProc},
      {"SetWindowPos", {h, win32::HWND_TOPMOST, 0, 0, 0, 0, 3}, 1},
  };
  EXPECT_EQ(CallsOnWindow(log, h), expected);
  EXPECT_EQ(border.TForm, &window.form);
  EXPECT_TRUE(Topmost(window.form));
}

TEST(MyBorder, ReadsItsStoredValueAsABoolean) {
  struct Case {
    const char* what;
    forms::StoredProperties stored;
    forms::Boolean expected;
  };
  // Any nonzero stored value reads as True and the key matches in any case, so 65536 counts even
  // though its low 16 bits are zero. A bag without the key reads False.
  const Case cases[] = {
      {"no key", {}, forms::False},
      {"only the run time's extents", {{"_extentx", 556}, {"_extenty", 661}}, forms::False},
      {"0", {{"setalwaysontop", 0}}, forms::False},
      {"-1", {{"setalwaysontop", -1}}, forms::True},
      {"1", {{"setalwaysontop", 1}}, forms::True},
      {"7, keyed in another case", {{"SETALWAYSONTOP", 7}}, forms::True},
      {"65536, nonzero only above 16 bits", {{"SetAlwaysOnTop", 65536}}, forms::True},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BorderOnAForm host(c.stored);
    EXPECT_EQ(host.border.SetAlwaysOnTop(), c.expected);
    // Loading calls the setter once, so each freshly loaded border has exactly one change notice.
    EXPECT_EQ(host.border.PropertyChangedCount(), 1) << "the read goes through the setter";
    EXPECT_TRUE(host.border.IsPropertyChanged("SetAlwaysOnTop"));
  }
}

// Only True itself makes the window topmost; every other value held, and an empty
// bag, still make the call, with -2.
TEST(MyBorder, MakeHooksTheHostThenSetsItsZOrderFromTheValueHeld) {
  struct Case {
    const char* what;
    forms::StoredProperties stored;
    std::optional<forms::Boolean> setTo;
    LONG insertAfter;
  };
  // A stored 1 reads back as True, but a raw Boolean{1} passed to the setter is kept as is and
  // does not equal True, so it leaves the window not topmost.
  const Case cases[] = {
      {"stored True", {{"setalwaysontop", -1}}, std::nullopt, win32::HWND_TOPMOST},
      {"empty bag", {}, std::nullopt, win32::HWND_NOTOPMOST},
      {"set to True", {}, forms::True, win32::HWND_TOPMOST},
      {"stored True, set to False", {{"setalwaysontop", -1}}, forms::False, win32::HWND_NOTOPMOST},
      {"set to a raw 1", {}, forms::Boolean{1}, win32::HWND_NOTOPMOST},
      {"set to a raw 0x7FFF", {}, forms::Boolean{0x7FFF}, win32::HWND_NOTOPMOST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BorderOnAForm host(c.stored);
    if (c.setTo) host.border.SetSetAlwaysOnTop(*c.setTo);
    const win32::HWND h = host.form.hWnd();

    win32::CallLog log;
    host.border.Make();

    EXPECT_EQ(host.border.TForm, &host.form);
    const std::vector<LoggedCall> calls = CallsOnWindow(log, h);
    EXPECT_EQ(calls.size(), 4u) << testing::PrintToString(log.Calls());
    // Skipping here keeps the indexing of calls[2] and calls[3] inside a short vector.
    if (calls.size() != 4) continue;
    EXPECT_EQ(calls[2].name, "SetWindowLongA") << "the hook is in place before the z-order is set";
    EXPECT_EQ(calls[3], (LoggedCall{"SetWindowPos", {h, c.insertAfter, 0, 0, 0, 0, 3}, 1}));
    EXPECT_EQ(win32::GetWindowLongA(h, win32::GWL_WNDPROC), win32::AddressOf(&Module1::SizableFrameProc));
    EXPECT_EQ(Topmost(host.form), c.insertAfter == win32::HWND_TOPMOST);
  }
}

TEST(MyBorder, SettingTheValueAfterMakeLeavesTheZOrderAsItWas) {
  BorderOnAForm host({{"setalwaysontop", -1}});
  host.border.Make();
  ASSERT_TRUE(Topmost(host.form));
  const int notices = host.border.PropertyChangedCount();

  win32::CallLog log;
  host.border.SetSetAlwaysOnTop(forms::False);
  host.border.SetSetAlwaysOnTop(forms::False);
  EXPECT_TRUE(Topmost(host.form));
  // The setter only stores the value and gives notice; it makes no window call, so the z-order set
  // at Make stays until Make runs again.
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_EQ(host.border.SetAlwaysOnTop(), forms::False);
  EXPECT_EQ(host.border.PropertyChangedCount(), notices + 2) << "a notice on every set, changed or not";
}

TEST(MyBorder, SavingWritesTheKeyForTrueAndForFalse) {
  for (forms::Boolean value : {forms::True, forms::False}) {
    SCOPED_TRACE(value);
    BorderOnAForm host({});
    host.border.SetSetAlwaysOnTop(value);
    // False is written under the key too, instead of being left out as a default.
    const forms::StoredProperties expected{{"SetAlwaysOnTop", value}};
    EXPECT_EQ(host.border.SaveProperties().Contents(), expected);
  }
}

TEST(MyBorder, MakeOnNoFormFailsBeforeHookingOrSettingTheZOrder) {
  forms::ControlImplPtr impl(new forms::ControlImpl());
  impl->design.name = "Loose";
  MyBorder loose(std::move(impl));
  win32::CallLog log;
  // With no host form, Make throws before any window call is made, and TForm is left null.
  EXPECT_THROW(loose.Make(), forms::RuntimeError);
  EXPECT_TRUE(log.Calls().empty());
  EXPECT_EQ(loose.TForm, nullptr);
}

}  // namespace
