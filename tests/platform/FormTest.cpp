// The forms run time's window: size messages, nesting and the procedures in front of
// a form's own.

#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/forms/FormImpl.h"
#include "platform/forms/FormWidget.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WindowTable.h"

namespace {

forms::FormDesign SmallDesign() {
  return forms::FormDesign{.name = "Small", .clientWidth = 3000, .clientHeight = 2000, .backColor = 0xE0E0E0,
                           .foreColor = 0, .borderStyle = 2, .controls = {}};
}

std::vector<std::string>* messageLog = nullptr;
win32::LONG previousProcedure = 0;

// Stands in front of the form's own procedure and notes what passes.
win32::LRESULT LoggingProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam) {
  const win32::LRESULT result = win32::CallWindowProcA(previousProcedure, window, message, wParam, lParam);
  if (messageLog) messageLog->push_back("after " + std::to_string(message));
  return result + 1000;
}

win32::LRESULT AnswersFortyTwo(win32::HWND, win32::UINT, win32::WPARAM, win32::LPARAM) { return 42; }

TEST(Form, SettingTheSizeRaisesResizeNestedBeforeTheSetReturns) {
  forms::Form form(SmallDesign());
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
  forms::Form form(SmallDesign());
  int passes = 0;
  form.Resize = [&] { ++passes; };
  form.Show();
  EXPECT_EQ(passes, 1) << "the first showing raises Resize once";
  form.SetHeight(form.Height());
  QApplication::processEvents();
  EXPECT_EQ(passes, 1);
}

TEST(Form, AProcedureInFrontSeesSizeAndPaintAfterTheFormsOwnHandling) {
  forms::Form form(SmallDesign());
  std::vector<std::string> log;
  form.Resize = [&] { log.push_back("own resize"); };
  form.Show();
  (void)QTest::qWaitForWindowExposed(form.impl().widget);

  messageLog = &log;
  previousProcedure = win32::SetWindowLongA(form.hWnd(), win32::GWL_WNDPROC, win32::AddressOf(&LoggingProc));
  ASSERT_NE(previousProcedure, 0);

  log.clear();
  form.SetWidth(4500);
  EXPECT_EQ(log, (std::vector<std::string>{"own resize", "after 5"}));

  log.clear();
  (void)form.impl().widget->grab();
  EXPECT_EQ(log, (std::vector<std::string>{"after 133", "after 15"})) << "non-client paint, then paint";

  EXPECT_EQ(win32::SendMessageA(form.hWnd(), win32::WM_NCACTIVATE, 0, 0), 1000) << "the result comes back";
  messageLog = nullptr;
  win32::SetWindowLongA(form.hWnd(), win32::GWL_WNDPROC, previousProcedure);
}

TEST(WindowCalls, PassResultsBackAndRefuseWhatTheyDoNotKnow) {
  forms::Form form(SmallDesign());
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
