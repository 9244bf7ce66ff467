// The forms run time's window: size messages, nesting and the procedures in front of
// a form's own.

#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/win32/Win32.h"
#include "platform/win32/WindowTable.h"
#include "support/BareForm.h"
#include "support/Support.h"

namespace {

std::vector<std::string>* messageLog = nullptr;
win32::LONG previousProcedure = 0;

// Stands in front of the form's own procedure and notes what passes.
win32::LRESULT LoggingProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam) {
  const win32::LRESULT result = win32::CallWindowProcA(previousProcedure, window, message, wParam, lParam);
  if (messageLog) messageLog->push_back("after " + std::to_string(message));
  return result + 1000;
}

win32::LRESULT AnswersFortyTwo(win32::HWND, win32::UINT, win32::WPARAM, win32::LPARAM) { return 42; }

// Form: setting the size raises resize nested before the set returns.
TEST(Form, SetSizeRaisesResizeNested) {
  forms::Form form(BareDesign());
  std::vector<std::string> log;
  int depth = 0;
  form.Resize = [&] {
    ++depth;
    log.push_back("resize " + std::to_string(int(form.Width())) + " depth " + std::to_string(depth));
    if (form.Width() < 4500) {
      form.SetWidth(4500);
      log.push_back("set returned");
    }
    --depth;
  };
  form.Show();
  log.clear();
  form.SetWidth(3600);
  const std::vector<std::string> expected = {"resize 3600 depth 1", "resize 4500 depth 2", "set returned"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(form.Width(), 4500);
}

TEST(Form, ASizeAlreadyDispatchedIsNotDispatchedAgain) {
  forms::Form form(BareDesign());
  int passes = 0;
  form.Resize = [&] { ++passes; };
  form.Show();
  EXPECT_EQ(passes, 1) << "the first showing raises Resize once";
  form.SetHeight(form.Height());
  QApplication::processEvents();
  EXPECT_EQ(passes, 1);
}

// Form: a procedure in front sees size and paint after the forms own handling.
TEST(Form, ProcedureInFrontRunsAfter) {
  forms::Form form(BareDesign());
  std::vector<std::string> log;
  form.Resize = [&] { log.push_back("own resize"); };
  form.Show();
  (void)QTest::qWaitForWindowExposed(WindowOf(form));

  messageLog = &log;
  previousProcedure = win32::SetWindowLongA(form.hWnd(), win32::GWL_WNDPROC, win32::AddressOf(&LoggingProc));
  ASSERT_NE(previousProcedure, 0);

  log.clear();
  form.SetWidth(4500);
  EXPECT_EQ(log, (std::vector<std::string>{"own resize", "after 5"}));

  log.clear();
  (void)WindowOf(form)->grab();
  EXPECT_EQ(log, (std::vector<std::string>{"after 133", "after 15"})) << "non-client paint, then paint";

  EXPECT_EQ(win32::SendMessageA(form.hWnd(), win32::WM_NCACTIVATE, 0, 0), 1000) << "the result comes back";
  messageLog = nullptr;
  win32::SetWindowLongA(form.hWnd(), win32::GWL_WNDPROC, previousProcedure);
}

// A design the run time cannot build (a user control of a type never registered) throws
// and leaves neither a top-level widget nor an entry in the window table behind.
TEST(Form, UnbuildableDesignLeavesNothing) {
  forms::Form earlier(BareDesign());
  const auto widgets = QApplication::topLevelWidgets().size();
  forms::FormDesign design = BareDesign();
  design.controls.push_back({.kind = forms::ControlKind::UserControl,
                             .name = "Odd",
                             .left = 0,
                             .top = 0,
                             .width = 300,
                             .height = 300,
                             .tabIndex = 0,
                             .userControlType = "NoSuchControl"});
  EXPECT_THROW(forms::Form failed(design), forms::RuntimeError);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), widgets);
  // Handles are handed out in sequence: the failed form must not have taken the next one.
  EXPECT_EQ(win32::WindowOf(earlier.hWnd() + 2), nullptr);
}

TEST(WindowCalls, PassResultsBackAndRefuseWhatTheyDoNotKnow) {
  forms::Form form(BareDesign());
  const win32::HWND hwnd = form.hWnd();
  const win32::LONG own = win32::GetWindowLongA(hwnd, win32::GWL_WNDPROC);
  const win32::LONG answer = win32::AddressOf(&AnswersFortyTwo);

  EXPECT_EQ(win32::AddressOf(&AnswersFortyTwo), answer) << "one procedure, one id";
  EXPECT_EQ(win32::SetWindowLongA(hwnd, win32::GWL_WNDPROC, answer), own);
  EXPECT_EQ(win32::SendMessageA(hwnd, 0x1234, 0, 0), 42);
  EXPECT_EQ(win32::CallWindowProcA(answer, hwnd, 0, 0, 0), 42);

  struct Refused {
    const char* what;
    win32::LONG result;
  };
  const Refused refused[] = {
      {"an id that names no procedure", win32::SetWindowLongA(hwnd, win32::GWL_WNDPROC, 0x7777)},
      {"an unknown window", win32::GetWindowLongA(0x7FFFFFFE, win32::GWL_STYLE)},
      {"a call through no procedure", win32::CallWindowProcA(0, hwnd, 0, 0, 0)},
      {"an unknown index", win32::SetWindowLongA(hwnd, -21, 5)},
  };
  for (const Refused& r : refused) EXPECT_EQ(r.result, 0) << r.what;
  EXPECT_EQ(win32::GetWindowLongA(hwnd, win32::GWL_WNDPROC), answer) << "a refused change leaves the procedure";
  win32::SetWindowLongA(hwnd, win32::GWL_WNDPROC, own);
}

}  // namespace
