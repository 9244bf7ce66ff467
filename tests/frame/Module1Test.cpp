#include "frame/Module1.h"

#include <gtest/gtest.h>

#include "frame/FrameFixtures.h"
#include "platform/win32/CallLog.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/WindowTable.h"
#include "support/Support.h"

namespace {

using win32::LoggedCall;
using win32::LONG;

// A procedure a test puts in front of a form's own before hooking, so the hook's
// previous procedure is one that says when it has finished and what it answered.
LONG ownProcedure = 0;
win32::LRESULT RecordingProc(win32::HWND h, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam) {
  win32::CallWindowProcA(ownProcedure, h, message, wParam, lParam);
  const win32::LRESULT answer = static_cast<win32::LRESULT>(0x5A000000 | message);
  win32::LogCall("RecordingProc", {static_cast<LONG>(message), wParam, lParam}, answer);
  return answer;
}
LONG PutRecordingProcInFront(const forms::Form& form) {
  ownProcedure = win32::SetWindowLongA(form.hWnd(), win32::GWL_WNDPROC, win32::AddressOf(&RecordingProc));
  return win32::AddressOf(&RecordingProc);
}

LONG ProcedureOf(const forms::Form& form) { return win32::GetWindowLongA(form.hWnd(), win32::GWL_WNDPROC); }
LONG SizableId() { return win32::AddressOf(&Module1::SizableFrameProc); }
LONG FixedId() { return win32::AddressOf(&Module1::FixedFrameProc); }

int Count(const win32::CallLog& log, const std::string& name) {
  int n = 0;
  for (const LoggedCall& call : log.Calls()) n += call.name == name;
  return n;
}

// HookFrame: border style two gets the sizable frame and every other style the fixed one.
TEST(HookFrame, FrameByBorderStyle) {
  struct Case {
    forms::Integer borderStyle;
    LONG (*procedure)();
    std::vector<std::uint32_t> rings;
  };
  const std::vector<std::uint32_t> sizable(kSizableRings.begin(), kSizableRings.end());
  const std::vector<std::uint32_t> fixed(kFixedRings.begin(), kFixedRings.end());
  const Case cases[] = {
      {2, &SizableId, sizable}, {0, &FixedId, fixed}, {1, &FixedId, fixed},
      {3, &FixedId, fixed},     {4, &FixedId, fixed}, {5, &FixedId, fixed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "border style " << c.borderStyle);
    auto form = BareForm(Showing::Shown, 200, 100, c.borderStyle);
    const LONG own = ProcedureOf(*form);
    Module1::HookFrame(*form);
    EXPECT_EQ(ProcedureOf(*form), c.procedure());
    EXPECT_EQ(Module1::prevWndProc, own);

    const QImage image = Grab(*form);
    ExpectRings(image, c.rings);
    const int n = static_cast<int>(c.rings.size());
    EXPECT_EQ(ColourAt(image, n, image.height() / 2), kBareBackColour) << "a ring too many";
  }
}

// The previous procedure answers every message with 0x5A000000 | message, so a hook
// that drops, answers or alters a message shows in the result or in the log.
// FrameProc: paints after the windows own handling of the three messages only.
TEST(FrameProc, PaintsAfterOwnHandling) {
  struct Case {
    win32::UINT message;
    bool repaintsFrame;
  };
  const Case cases[] = {
      {win32::WM_PAINT, true},       {win32::WM_SIZE, true}, {win32::WM_NCPAINT, true}, {win32::WM_NCACTIVATE, false},
      {win32::WM_ERASEBKGND, false}, {0x0001000F, false},  // all 32 bits count
      {0x00010005, false},           {0x0000, false},
  };
  for (forms::Integer style : {forms::Integer{2}, forms::Integer{1}}) {
    auto form = BareForm(Showing::Hidden, 200, 100, style);
    const LONG recording = PutRecordingProcInFront(*form);
    Module1::HookFrame(*form);
    const win32::HWND h = form->hWnd();
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "border style " << style << ", message 0x" << std::hex << c.message);
      win32::CallLog log;
      const win32::LRESULT result = win32::SendMessageA(h, c.message, 0x1234, 0x00560078);
      const win32::LRESULT answer = static_cast<win32::LRESULT>(0x5A000000 | c.message);
      EXPECT_EQ(result, answer);

      // The own procedure, then the recording one finishing, then the hook's forwarded
      // call returning to it: only then may the frame be painted.
      std::vector<std::string> expected{"CallWindowProcA", "RecordingProc", "CallWindowProcA"};
      if (c.repaintsFrame) {
        const auto paint = PaintCalls(style == 2 ? 4 : 3);
        expected.insert(expected.end(), paint.begin(), paint.end());
      }
      EXPECT_EQ(log.Names(), expected);
      if (log.Calls().size() < 3) continue;  // the names above already failed
      const LONG message = static_cast<LONG>(c.message);
      EXPECT_EQ(log.Calls()[1], (LoggedCall{"RecordingProc", {message, 0x1234, 0x00560078}, answer}));
      EXPECT_EQ(log.Calls()[2], (LoggedCall{"CallWindowProcA", {recording, h, message, 0x1234, 0x00560078}, answer}));
    }
  }
}

// The window's own handling may send the window another message before it returns,
// as the layout does when it corrects the size; the nested one is forwarded and
// painted after in the same way, before the outer one is.
// FrameProc: a message sent while one is handled is forwarded and painted too.
TEST(FrameProc, NestedMessagePaintedToo) {
  auto form = BareForm(Showing::Hidden);
  int nested = 0;
  form->Resize = [&] {
    if (nested++ == 0) win32::SendMessageA(form->hWnd(), win32::WM_SIZE, 0, 0);
  };
  Module1::HookFrame(*form);
  win32::CallLog log;
  win32::SendMessageA(form->hWnd(), win32::WM_SIZE, 0, 0);
  EXPECT_EQ(nested, 2);
  // A forwarded call is recorded as it returns: the inner one and its frame come first,
  // inside the outer forwarding, then the outer one and its frame.
  std::vector<std::string> expected;
  for (int message = 0; message < 2; ++message) {
    const auto paint = PaintCalls(4);
    expected.push_back("CallWindowProcA");
    expected.insert(expected.end(), paint.begin(), paint.end());
  }
  EXPECT_EQ(log.Names(), expected);
}

TEST(HookFrame, AddsExactlyTheSystemMenuBitToTheStyle) {
  struct Case {
    LONG before, after;
  };
  const Case cases[] = {
      {0x00C70000, 0x00CF0000},                                          // a sizable captioned window without it
      {0x00C00000 | win32::WS_SYSMENU, 0x00C00000 | win32::WS_SYSMENU},  // already there: unchanged
      {0, win32::WS_SYSMENU},
      {static_cast<LONG>(0xFFFFFFFF), static_cast<LONG>(0xFFFFFFFF)},
      {static_cast<LONG>(0x90000000), static_cast<LONG>(0x90080000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.before);
    auto form = BareForm(Showing::Hidden);
    win32::SetWindowLongA(form->hWnd(), win32::GWL_STYLE, c.before);
    Module1::HookFrame(*form);
    EXPECT_EQ(win32::GetWindowLongA(form->hWnd(), win32::GWL_STYLE), c.after);
  }
}

// UnhookFrame: gives back the saved procedure and the next repaint has no rings.
TEST(UnhookFrame, GivesBackTheProcedure) {
  auto form = BareForm(Showing::Shown);
  const LONG own = ProcedureOf(*form);
  Module1::HookFrame(*form);
  ExpectRings(Grab(*form), kSizableRings);

  Module1::UnhookFrame(*form);
  EXPECT_EQ(ProcedureOf(*form), own);
  EXPECT_EQ(Module1::prevWndProc, own) << "the saved procedure is kept";
  EXPECT_NE(win32::GetWindowLongA(form->hWnd(), win32::GWL_STYLE) & win32::WS_SYSMENU, 0) << "the style stays";
  ExpectRings(Grab(*form), std::vector<std::uint32_t>(4, kBareBackColour));
}

// One saved procedure serves the process. Hooking again while the hooked window lives
// would save the hook itself (same window: it would forward to itself) or another
// window's procedure over the first one's, so a second HookFrame changes nothing.
TEST(HookFrame, ASecondHookWhileAWindowIsHookedChangesNothing) {
  enum class Target { SameWindow, AnotherWindow };
  for (Target target : {Target::SameWindow, Target::AnotherWindow}) {
    SCOPED_TRACE(target == Target::SameWindow ? "same window" : "another window");
    auto first = BareForm(Showing::Hidden);
    auto other = BareForm(Showing::Hidden, 200, 100, 1);
    const LONG recording = PutRecordingProcInFront(*first);
    const LONG otherOwn = ProcedureOf(*other);
    const LONG otherStyle = win32::GetWindowLongA(other->hWnd(), win32::GWL_STYLE);
    Module1::HookFrame(*first);

    Module1::HookFrame(target == Target::SameWindow ? *first : *other);
    // Checked before a message is sent: a window that forwards to itself never returns.
    ASSERT_EQ(Module1::prevWndProc, recording);
    ASSERT_EQ(ProcedureOf(*first), SizableId());
    EXPECT_EQ(ProcedureOf(*other), otherOwn);
    EXPECT_EQ(win32::GetWindowLongA(other->hWnd(), win32::GWL_STYLE), otherStyle);

    // The hooked window still reaches its own procedure, once, and is painted once.
    win32::CallLog log;
    EXPECT_EQ(win32::SendMessageA(first->hWnd(), win32::WM_PAINT, 0, 0), 0x5A000000 | win32::WM_PAINT);
    EXPECT_EQ(Count(log, "RecordingProc"), 1);
    EXPECT_EQ(Count(log, "GetWindowDC"), 1);
  }
}

// HookFrame: a hooked window that has gone away leaves the hook free for another.
TEST(HookFrame, GoneWindowFreesTheHook) {
  auto first = BareForm(Showing::Hidden);
  Module1::HookFrame(*first);
  first.reset();

  auto second = BareForm(Showing::Hidden);
  const LONG own = ProcedureOf(*second);
  Module1::HookFrame(*second);
  EXPECT_EQ(ProcedureOf(*second), SizableId());
  EXPECT_EQ(Module1::prevWndProc, own);
}

// Only the window HookFrame hooked may be handed the saved procedure: any other would
// get a procedure that was never its own, and one already given back might have
// something else in front of it by then.
TEST(UnhookFrame, LeavesAWindowItDidNotHookAsItIs) {
  enum class Situation { AnotherWindowIsHooked, AlreadyUnhooked, NothingHooked };
  for (Situation situation : {Situation::AnotherWindowIsHooked, Situation::AlreadyUnhooked, Situation::NothingHooked}) {
    SCOPED_TRACE(static_cast<int>(situation));
    auto hooked = BareForm(Showing::Hidden);
    auto target = BareForm(Showing::Hidden);
    if (situation == Situation::AnotherWindowIsHooked) Module1::HookFrame(*hooked);
    if (situation == Situation::AlreadyUnhooked) {
      Module1::HookFrame(*target);
      Module1::UnhookFrame(*target);
    }
    const LONG recording = PutRecordingProcInFront(*target);
    const LONG saved = Module1::prevWndProc;

    Module1::UnhookFrame(*target);
    EXPECT_EQ(ProcedureOf(*target), recording);
    EXPECT_EQ(Module1::prevWndProc, saved);
    if (situation == Situation::AnotherWindowIsHooked) {
      EXPECT_EQ(ProcedureOf(*hooked), SizableId());
    }
  }
}

}  // namespace
