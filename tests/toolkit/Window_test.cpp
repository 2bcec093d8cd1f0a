/*
 * Exercises the window core through its Win32-style calls: subclassing, hooks, creation order, the
 * message queue, timers, hit testing, activation, focus, caret and deferred moves. The tests run
 * on the fixture of WindowTestSupport.h, so what a window of the recording class receives lands in
 * one shared log, and a test clears that log just before the step it wants to count. Time moves
 * only when a test advances the fake clock, and posted messages and due timers arrive when it
 * pumps the queue. Plain function callbacks keep their state in the globals beside them, which the
 * tests reset before use. The Desktop and Inject calls play the part of the window system
 * reporting events to the core.
 */
#include "toolkit/win/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "tests/toolkit/BackendOver.h"
#include "tests/toolkit/WindowTestSupport.h"
#include "toolkit/win/Caret.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Timers.h"
#include "toolkit/win/WindowBackend.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// Subclass procedures that tag the messages they pass on.
std::vector<std::string> Passed;
// A window procedure is a plain function with no object to hold what it replaced, so each of the
// two subclasses has its own global. Both must be set before a message reaches the procedure that
// uses them.
WNDPROC SavedByA = nullptr;
WNDPROC SavedByB = nullptr;

// Tags only WM_USER but passes everything on, so the window still works normally and other traffic
// does not disturb the expected tags.
LRESULT SubclassA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) Passed.push_back("A");
  return CallWindowProc(SavedByA, window, message, wParam, lParam);
}

LRESULT SubclassB(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) Passed.push_back("B");
  return CallWindowProc(SavedByB, window, message, wParam, lParam);
}

// Returns the procedure that was in place before, as SetWindowLongPtr does. That value serves both
// to pass messages on and, given to Install again, to take the subclass off.
WNDPROC Install(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

WNDPROC CurrentProcedure(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWL_WNDPROC)); }

using WindowCore = WindowTest;

// Each round uses a fresh window with B installed over A, so a message runs B, A and then the
// class procedure. The two rounds differ only in which subclass goes first.
TEST_F(WindowCore, SubclassesRemovedInEitherOrderLeaveNoDanglingProcedure) {
  for (const bool firstInstalledLeavesFirst : {false, true}) {
    const HWND window = Create(WS_OVERLAPPED, Bounds(0, 0, 50, 50));
    SavedByA = Install(window, &SubclassA);
    SavedByB = Install(window, &SubclassB);
    Passed.clear();
    SendMessage(window, WM_USER, 0, 0);
    EXPECT_EQ(Passed, (std::vector<std::string>{"B", "A"}));

    if (firstInstalledLeavesFirst) {
      // Writes back what A replaced although B is the procedure in place. The expected effect is
      // that A alone drops out and B stays on top, not that the whole chain is cut back to the
      // class procedure.
      Install(window, SavedByA);  // A leaves while B still sits on top of it
      Passed.clear();
      SendMessage(window, WM_USER, 0, 0);
      EXPECT_EQ(Passed, std::vector<std::string>{"B"}) << "B passes on past the removed A";
      // What B saved dates from when A was still installed. Giving it back must nevertheless end
      // at the class procedure, which the check after the branches confirms.
      Install(window, SavedByB);
    } else {
      Install(window, SavedByB);
      Install(window, SavedByA);
    }
    EXPECT_EQ(CurrentProcedure(window), &RecordingWindowProc) << "the class procedure is back";
    Passed.clear();
    // Drops the WM_USER messages logged earlier in the round, so that the count of 1 below stands
    // for the next send alone.
    TMessageLog::Current().Messages.clear();
    SendMessage(window, WM_USER, 0, 0);
    EXPECT_TRUE(Passed.empty());
    EXPECT_EQ(TMessageLog::Current().Count(WM_USER), 1u);
  }
}

// The method given to AllocateHWnd acts as the window's procedure: the 42 it stores in Result
// comes back as the value of SendMessage.
TEST_F(WindowCore, ObjectInstanceCallsItsMethodAndUtilityWindowsTakeMessages) {
  std::vector<UINT> received;
  const HWND utility = AllocateHWnd([&received](TMessage& message) {
    received.push_back(message.Msg);
    message.Result = 42;
  });
  ASSERT_TRUE(IsWindow(utility));
  EXPECT_EQ(SendMessage(utility, WM_USER + 1, 0, 0), 42);
  // Looks at the last message rather than at the number of them, so messages the window may get
  // while it is created do not matter.
  EXPECT_EQ(received.back(), WM_USER + 1u);
  DeallocateHWnd(utility);
  EXPECT_FALSE(IsWindow(utility));
}

// A property holds just an address, here that of a local variable, and is compared but not read
// through.
TEST_F(WindowCore, PropertiesAreFoundFromTheHandleAndGoWithTheWindow) {
  const HWND window = Create(WS_OVERLAPPED, Bounds(0, 0, 50, 50));
  int adapter = 0;
  EXPECT_TRUE(SetProp(window, "SKSBSC", &adapter));
  EXPECT_EQ(GetProp(window, "sksbsc"), &adapter) << "names ignore case";
  EXPECT_EQ(RemoveProp(window, "SKSBSC"), &adapter);
  EXPECT_EQ(GetProp(window, "SKSBSC"), nullptr);

  // Set again so that the window is destroyed while it still has the property. Afterwards the old
  // handle finds nothing and accepts no new property.
  SetProp(window, "SKSBSC", &adapter);
  DestroyWindow(window);
  EXPECT_EQ(GetProp(window, "SKSBSC"), nullptr);
  EXPECT_FALSE(SetProp(window, "SKSBSC", &adapter));
}

// A hook procedure is a plain function as well, so what it saw, its own handle and the switch to
// refuse are globals. The two lists are emptied at the start of the test that uses them.
std::vector<std::pair<HWND, std::string>> HookedCreations;
std::vector<HWND> HookedDestructions;
HHOOK CbtHook = nullptr;
bool RefuseCreation = false;

// For both codes handled here wParam is the window. Only for HCBT_CREATEWND does lParam point to
// the creation data, which is why the class name is read inside that branch.
LRESULT WatchingHook(int code, WPARAM wParam, LPARAM lParam) {
  const HWND window = reinterpret_cast<HWND>(wParam);
  if (code == HCBT_CREATEWND) {
    HookedCreations.emplace_back(window, reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->lpszClass);
    // A nonzero answer refuses the window. The creation has been recorded by then, so a refused
    // window still adds an entry to the list.
    if (RefuseCreation) return 1;
  }
  if (code == HCBT_DESTROYWND) HookedDestructions.push_back(window);
  return CallNextHookEx(CbtHook, code, wParam, lParam);
}

TEST_F(WindowCore, CreationHookSeesEveryWindowWithItsClassNameAndMayRefuse) {
  HookedCreations.clear();
  HookedDestructions.clear();
  CbtHook = SetWindowsHookEx(WH_CBT, &WatchingHook, nullptr, 0);
  const HWND parent = Create(WS_OVERLAPPED, Bounds(0, 0, 100, 100));
  const HWND child = Create(WS_CHILD, Bounds(0, 0, 10, 10), parent);
  const HWND utility = AllocateHWnd(nullptr);
  // Stops the test on a shorter list, since the next checks index up to entry 2.
  ASSERT_EQ(HookedCreations.size(), 3u);
  EXPECT_EQ(HookedCreations[0], std::make_pair(parent, std::string(RecordingClass)));
  EXPECT_EQ(HookedCreations[1], std::make_pair(child, std::string(RecordingClass)));
  EXPECT_EQ(HookedCreations[2], std::make_pair(utility, std::string("TPUtilWindow")));

  RefuseCreation = true;
  EXPECT_EQ(Create(WS_OVERLAPPED, Bounds(0, 0, 10, 10)), nullptr);
  // The two are the parent and the child. The utility window has a class of its own and does not
  // write to this log.
  EXPECT_EQ(TMessageLog::Current().Count(WM_NCCREATE), 2u) << "a refused window gets no message";
  RefuseCreation = false;

  DeallocateHWnd(utility);
  // Only the utility window has gone so far; the parent and the child live until the fixture
  // cleans up, after the hook is removed.
  EXPECT_EQ(HookedDestructions, std::vector<HWND>{utility});
  UnhookWindowsHookEx(CbtHook);
  Create(WS_OVERLAPPED, Bounds(0, 0, 10, 10));
  // The four are the parent, the child, the utility window and the refused one. The window created
  // after unhooking would have made it five.
  EXPECT_EQ(HookedCreations.size(), 4u) << "no calls after unhooking";
}

TEST_F(WindowCore, CreationAndDestructionSendTheirMessagesInOrder) {
  const HWND parent = Create(WS_OVERLAPPED, Bounds(0, 0, 100, 100));
  const HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(5, 5, 20, 20), parent);
  const auto childMessages = TMessageLog::Current().Of(child);
  const std::vector<UINT> creation{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  // Guards the copy of the first five messages below. More may follow them, so only the beginning
  // of the list is compared.
  ASSERT_GE(childMessages.size(), creation.size());
  EXPECT_EQ(std::vector<UINT>(childMessages.begin(), childMessages.begin() + 5), creation);
  // The child's creation is reported to its parent once. The parent itself is a top-level window
  // and has nobody to tell.
  EXPECT_EQ(TMessageLog::Current().Only(WM_PARENTNOTIFY).size(), 1u);

  TMessageLog::Current().Messages.clear();
  DestroyWindow(parent);
  // Keeps only the two destruction messages, so others sent in between do not affect the order.
  // WM_DESTROY goes from the parent down and WM_NCDESTROY from the child up, so a parent still
  // exists while its children finish.
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& m : TMessageLog::Current().Messages)
    if (m.Message == WM_DESTROY || m.Message == WM_NCDESTROY) order.emplace_back(m.Window, m.Message);
  const std::vector<std::pair<HWND, UINT>> expected{
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowCore, PostedMessageIsFoundByPeekAndDeliveredByTheLoop) {
  const HWND window = Create(WS_OVERLAPPED, Bounds(0, 0, 50, 50));
  PostMessage(window, WM_USER + 7, 1, 2);
  PostMessage(window, WM_USER + 8, 3, 4);
  EXPECT_EQ(TMessageLog::Current().Count(WM_USER + 7), 0u) << "posting does not deliver";

  MSG message;
  // PM_NOREMOVE leaves both messages queued, so the next peek still finds the first one and Pump
  // later delivers both. With 0 and 0 as the range, that next peek filters nothing.
  ASSERT_TRUE(PeekMessage(message, window, WM_USER + 8, WM_USER + 8, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 3u) << "the range filter skips the first message";
  ASSERT_TRUE(PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_USER + 7u);

  Pump();
  const auto delivered = TMessageLog::Current().Only(WM_USER + 7);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].LParam, 2);
  EXPECT_EQ(TMessageLog::Current().Count(WM_USER + 8), 1u);
  // Pump must have taken both messages out of the queue, not merely delivered them.
  EXPECT_FALSE(PeekMessage(message, nullptr, WM_USER, WM_USER + 100, PM_NOREMOVE));

  PostMessage(window, WM_USER + 9, 0, 0);
  DestroyWindow(window);
  EXPECT_FALSE(PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE)) << "destroying a window takes its messages from the queue";
  Pump();
  EXPECT_EQ(TMessageLog::Current().Count(WM_USER + 9), 0u) << "a message to a destroyed window is dropped";

  PostQuitMessage(3);
  // GetMessage answers false for the quit message, which is what ends a message loop, and the exit
  // code 3 arrives in wParam.
  EXPECT_FALSE(GetMessage(message, nullptr, 0, 0));
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowCore, SendMessageFromAnotherThreadWaitsForTheWindowThread) {
  const HWND window = Create(WS_OVERLAPPED, Bounds(0, 0, 50, 50));
  // Answers WM_USER with twice its wParam, so 21 sent by the worker comes back as 42. Returning
  // false leaves every other message to DefWindowProc.
  TMessageLog::Current().Handler = [](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_USER) return false;
    result = static_cast<LRESULT>(wParam * 2);
    return true;
  };
  LRESULT answer = 0;
  // The worker stays inside SendMessage until this thread has run the window procedure. It writes
  // the answer, which is read only after the join.
  std::thread worker([&] { answer = SendMessage(window, WM_USER, 21, 0); });
  MSG message;
  // Peeking runs messages sent from other threads, even though it removes nothing from the queue.
  // Joining before this loop would leave both threads waiting for each other.
  while (TMessageLog::Current().Count(WM_USER) == 0) {
    WaitMessage();
    PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE);
  }
  worker.join();
  EXPECT_EQ(answer, 42);
}

// With an interval of 100 the clock goes through 99 (nothing), 100 (first), 199 (nothing), 200
// (second) and 1200 (third). The last step spans ten intervals and still gives one message.
TEST_F(WindowCore, TimerFiresWhenItsIntervalHasPassedAndRearms) {
  const HWND window = Create(WS_OVERLAPPED, Bounds(0, 0, 50, 50));
  SetTimer(window, 5, 100, nullptr);
  const auto fired = [] { return TMessageLog::Current().Count(WM_TIMER); };

  clock.Advance(99);
  Pump();
  EXPECT_EQ(fired(), 0u);
  clock.Advance(1);
  Pump();
  ASSERT_EQ(fired(), 1u);
  EXPECT_EQ(TMessageLog::Current().Only(WM_TIMER)[0].WParam, 5u);
  clock.Advance(99);
  Pump();
  EXPECT_EQ(fired(), 1u) << "re-armed from its delivery";
  clock.Advance(1);
  Pump();
  EXPECT_EQ(fired(), 2u);
  clock.Advance(1000);
  Pump();
  EXPECT_EQ(fired(), 3u) << "a late timer is delivered once";

  // Another ten intervals pass after this and the count must stay at 3.
  KillTimer(window, 5);
  clock.Advance(1000);
  Pump();
  EXPECT_EQ(fired(), 3u);
}

TEST_F(WindowCore, TimerWithProcedureCallsItInsteadOfTheWindow) {
  // Static, because a lambda turned into a timer procedure cannot capture. It is set to 0 again
  // below so that a repeated run in the same process starts afresh.
  static int calls = 0;
  calls = 0;
  // With no window the id passed in is not used; the one returned identifies the timer and is
  // needed to stop it. The interval of 1 is raised to USER_TIMER_MINIMUM, so the timer is still
  // silent one unit before that.
  const UINT_PTR id = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
  clock.Advance(USER_TIMER_MINIMUM - 1);
  Pump();
  EXPECT_EQ(calls, 0) << "intervals are at least the minimum";
  clock.Advance(1);
  Pump();
  EXPECT_EQ(calls, 1);
  KillTimer(nullptr, id);
}

// One combination of styles and the client area it should leave. The styles are added to WS_CHILD
// when the window is created.
struct TClientCase {
  const char* Name;
  DWORD Style;
  DWORD ExStyle;
  TRect Client;  // in window coordinates, for a 100 x 80 child window
};

// Borders come off all four sides first, then the bars off what remains. With a border and both
// bars the right edge is 100 - 1 - bar = 99 - bar and the bottom is 80 - 1 - bar = 79 - bar.
TEST_F(WindowCore, NonClientSizeFollowsBordersAndScrollBars) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const TClientCase cases[] = {
      {"plain", 0, 0, {0, 0, 100, 80}},
      {"border", WS_BORDER, 0, {1, 1, 99, 79}},
      {"border and both bars", WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {1, 1, 99 - bar, 79 - bar}},
      {"client edge and vertical bar", WS_VSCROLL, WS_EX_CLIENTEDGE, {2, 2, 98 - bar, 78}},
      {"bar on the left", WS_VSCROLL, WS_EX_LEFTSCROLLBAR, {bar, 0, 100, 80}},
      {"thick frame", WS_THICKFRAME, 0, {4, 4, 96, 76}},
  };
  const HWND parent = Create(WS_OVERLAPPED, Bounds(0, 0, 300, 300));
  for (const auto& c : cases) {
    const HWND child = Create(WS_CHILD | c.Style, Bounds(10, 20, 100, 80), parent, c.ExStyle);
    TPoint origin{0, 0};
    ClientToScreen(child, origin);
    TRect window;
    GetWindowRect(child, window);
    TRect client;
    GetClientRect(child, client);
    // GetClientRect gives a rectangle starting at 0,0, so it is moved by the distance between the
    // client origin and the window corner on screen. For the plain border {0, 0, 98, 78} moves by
    // 1,1 and becomes {1, 1, 99, 79}.
    OffsetRect(client, origin.X - window.Left, origin.Y - window.Top);
    EXPECT_EQ(client, c.Client) << c.Name;
  }
}

TEST_F(WindowCore, CoordinatesMapThroughParentsAndClientOrigins) {
  const HWND top = Create(WS_OVERLAPPED, Bounds(100, 50, 300, 200));
  const HWND child = Create(WS_CHILD | WS_BORDER | WS_VISIBLE, Bounds(10, 20, 100, 80), top);
  TPoint point{0, 0};
  ClientToScreen(child, point);
  // The parent's position, the child's position and the child's border add up: 100 + 10 + 1 = 111
  // and 50 + 20 + 1 = 71. Seen from the parent, 100 and 50 come off again, leaving 11,21.
  EXPECT_EQ(point, (TPoint{111, 71}));
  ScreenToClient(top, point);
  EXPECT_EQ(point, (TPoint{11, 21}));
  // The parent was created hidden, and hit testing finds only windows that are shown.
  ShowWindow(top, SW_SHOW);
  EXPECT_EQ(WindowFromPoint({111, 71}), child);
  EXPECT_EQ(WindowFromPoint({110, 70}), child) << "the child's border belongs to the child";
  EXPECT_EQ(WindowFromPoint({105, 55}), top);
  EnableWindow(child, false);
  EXPECT_EQ(WindowFromPoint({111, 71}), top) << "a disabled child is passed over";
}

TEST_F(WindowCore, ActivationBringsAWindowInFrontWithTheWindowsItOwns) {
  const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  // An overlapped window given a parent is owned by it rather than placed inside it. It covers
  // 50,50 to 150,150, so the point 10,10 misses it while 60,60 lies in all three windows.
  const HWND owned = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(50, 50, 100, 100), back);
  const HWND front = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  EXPECT_EQ(WindowFromPoint({10, 10}), front);
  SetActiveWindow(back);
  EXPECT_EQ(WindowFromPoint({10, 10}), back) << "the mouse reaches the window activated last";
  EXPECT_EQ(WindowFromPoint({60, 60}), owned) << "its own windows stay in front of it";
  SetActiveWindow(front);
  EXPECT_EQ(WindowFromPoint({60, 60}), front);
}

// A window the program or the desktop minimizes lies on the desktop as an
// icon, and one hidden is nowhere: either way the window it covered takes
// the mouse there, and the keyboard leaves it for its owner. Shown again,
// it has both back.
TEST_F(WindowCore, AWindowOutOfSightLeavesTheMouseAndTheKeyboardToTheWindowsBehind) {
  using TShowing = std::function<void(HWND window, bool shown)>;
  // Each way is one function that puts the window out of sight when shown is false and brings it
  // back when it is true, so the same checks run for all three.
  const std::pair<const char*, TShowing> ways[] = {
      {"minimized by the program",
       [](HWND window, bool shown) { ShowWindow(window, shown ? SW_RESTORE : SW_MINIMIZE); }},
      {"minimized by the desktop",
       [](HWND window, bool shown) {
         // The desktop reports the restore and the activation separately, so bringing the window
         // back takes two calls.
         DesktopMinimized(window, !shown);
         if (shown) DesktopActivated(window);
       }},
      {"hidden", [](HWND window, bool shown) { ShowWindow(window, shown ? SW_SHOW : SW_HIDE); }},
  };
  for (const auto& [way, show] : ways) {
    SCOPED_TRACE(way);
    const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
    // Covers y from 170 to 190 of the window behind, so the point 10,180 falls on it as soon as
    // the tool window is out of the way.
    const HWND line = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 170, 300, 20), back);
    const HWND tool = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200), back);
    const HWND text = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 300, 200), tool);
    SetFocus(text);
    show(tool, false);
    EXPECT_EQ(GetActiveWindow(), back);
    EXPECT_EQ(GetFocus(), back) << "the keys go to the window the user sees";
    EXPECT_EQ(WindowFromPoint({10, 180}), line) << "a click reaches the window that was behind";
    show(tool, true);
    EXPECT_EQ(GetActiveWindow(), tool);
    EXPECT_EQ(WindowFromPoint({10, 180}), text);
    // Takes the owned tool window and the children along, so the next way starts without leftovers
    // in front.
    DestroyWindow(back);
  }
}

// The desktop restores a window it minimized and activates it: X tells the
// restore and the activation in either order, or no activation at all when
// the window never lost it (restored before the desktop's focus had left
// it). Restored, the window takes the keys back to the control that had
// them; as an icon it takes none. Restored after the desktop activated
// another window, of the program or not, it leaves the keys where they are.
TEST_F(WindowCore, AWindowTheDesktopRestoresTakesBackTheKeysItHadInEitherOrder) {
  struct TRestore {
    const char* Told;
    std::function<void(HWND tool, HWND back)> WhileAnIcon;  // what the desktop tells before the restore
    bool ActivatedAfter;                                    // the desktop activates it once restored
    bool TakesTheKeys;
  };
  const auto nothing = [](HWND, HWND) {};
  // The first three rows differ in when the activation is told, if at all, and the keys return in
  // each. In the last two the desktop has meanwhile turned to something else, and the restore
  // alone must not take the keys back.
  const TRestore restores[] = {
      {"restored, then activated", nothing, true, true},
      {"activated, then restored", [](HWND tool, HWND) { DesktopActivated(tool); }, false, true},
      {"restored, never deactivated", nothing, false, true},
      {"restored after another of its windows was activated",
       [](HWND, HWND back) { DesktopActivated(back); }, false, false},
      {"restored after another program was activated", [](HWND, HWND) { DesktopDeactivated(); }, false, false},
  };
  for (const TRestore& restore : restores) {
    SCOPED_TRACE(restore.Told);
    const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
    const HWND tool = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200), back);
    const HWND text = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 300, 200), tool);
    // As a form does, the window activated gives the keys to its control.
    TMessageLog::Current().Handler = [tool, text](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT&) {
      // Reacts only when the tool window becomes active. The low word of wParam tells that apart
      // from losing the activation, where moving the focus to its control would be wrong.
      if (window != tool || message != WM_ACTIVATE || LOWORD(wParam) == WA_INACTIVE) return false;
      SetFocus(text);
      return true;
    };
    DesktopActivated(tool);
    // Sets the starting point outright, so the control has the focus whether or not the activation
    // above made the window send WM_ACTIVATE.
    SetFocus(text);
    DesktopMinimized(tool, true);
    restore.WhileAnIcon(tool, back);
    // Only the tool window and its control are ruled out, because what is active instead can
    // differ with what the desktop told.
    EXPECT_NE(GetActiveWindow(), tool) << "an icon takes no keys";
    EXPECT_NE(GetFocus(), text);
    DesktopMinimized(tool, false);
    if (restore.ActivatedAfter) DesktopActivated(tool);
    EXPECT_EQ(GetActiveWindow() == tool, restore.TakesTheKeys);
    EXPECT_EQ(GetFocus() == text, restore.TakesTheKeys);
    // Removed before the windows go, so that activations during their destruction do not send the
    // focus to the control that is being destroyed.
    TMessageLog::Current().Handler = nullptr;
    DestroyWindow(back);
  }
}

// The desktop's own backend, counting the windows the core asks it to
// activate.
class TActivationRequests final : public TBackendOver {
public:
  // Puts itself in front of the backend in use for as long as it lives, and the destructor puts
  // that one back. Only windows created in between get a recording host.
  explicit TActivationRequests(std::vector<HWND>& asked) : TBackendOver(*WindowBackend()), asked_(asked) {
    SetWindowBackend(this);
  }
  ~TActivationRequests() override { SetWindowBackend(&Beneath()); }

  std::unique_ptr<IWindowHost> CreateHost(HWND window, HWND parent) override {
    return std::make_unique<THost>(window, Beneath().CreateHost(window, parent), asked_);
  }

private:
  // Owns the real host and forwards each call to it, so the windows behave as usual. The arguments
  // and results pass through unchanged.
  class THost final : public IWindowHost {
  public:
    THost(HWND window, std::unique_ptr<IWindowHost> real, std::vector<HWND>& asked)
        : window_(window), real_(std::move(real)), asked_(asked) {}
    void SetBounds(const TRect& bounds) override { real_->SetBounds(bounds); }
    void SetVisible(bool visible, bool activate) override { real_->SetVisible(visible, activate); }
    void SetTitle(const char* title) override { real_->SetTitle(title); }
    void Reparent(HWND parent) override { real_->Reparent(parent); }
    void PlaceBehind(HWND sibling) override { real_->PlaceBehind(sibling); }
    void Present(const TRect& changed) override { real_->Present(changed); }
    void PresentNow() override { real_->PresentNow(); }
    // Activate and BringToFront write to the same list, since either asks the desktop to put a
    // window forward. The list therefore tells which window was named, not by which call.
    void Activate() override {
      asked_.push_back(window_);
      real_->Activate();
    }
    void BringToFront() override {
      asked_.push_back(window_);
      real_->BringToFront();
    }
    void SetMaximized(bool maximized) override { real_->SetMaximized(maximized); }
    void SetMinimized(bool minimized) override { real_->SetMinimized(minimized); }
    void FrameOwnerChanged() override { real_->FrameOwnerChanged(); }
    void SetMouseGrab(bool grab) override { real_->SetMouseGrab(grab); }
    void SetEnabled(bool enabled) override { real_->SetEnabled(enabled); }
    void SetStayOnTop(bool stayOnTop) override { real_->SetStayOnTop(stayOnTop); }
    void SetShape(const TRegion* shape) override { real_->SetShape(shape); }
    bool NativeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
      return real_->NativeMessage(message, wParam, lParam, result);
    }
    bool NativeScrollInfo(int bar, SCROLLINFO& info) override { return real_->NativeScrollInfo(bar, info); }

  private:
    HWND window_;
    std::unique_ptr<IWindowHost> real_;
    std::vector<HWND>& asked_;
  };

  std::vector<HWND>& asked_;
};

// The desktop that minimizes the active window activates the next one
// itself: the core follows (the owner takes the keys) but asks the desktop
// for nothing, since its request would arrive late and take the activation
// from a window the user brought back meanwhile. Minimized by the program,
// the core asks the desktop to activate the owner.
TEST_F(WindowCore, AWindowTheDesktopMinimizesLeavesTheDesktopToMoveTheActivation) {
  std::vector<HWND> asked;
  const TActivationRequests requests(asked);
  const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND tool = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200), back);
  SetActiveWindow(tool);
  // Creating and activating the windows may have made requests too. Emptying the list here, and
  // again before the second half, leaves only those caused by minimizing.
  asked.clear();
  DesktopMinimized(tool, true);
  EXPECT_EQ(GetActiveWindow(), back);
  EXPECT_EQ(asked, std::vector<HWND>{}) << "the desktop moves the activation itself";
  // Brings the tool window back to being active, so that both ways of minimizing start from the
  // same state.
  DesktopMinimized(tool, false);
  DesktopActivated(tool);
  asked.clear();
  ShowWindow(tool, SW_MINIMIZE);
  EXPECT_EQ(GetActiveWindow(), back);
  EXPECT_EQ(asked, std::vector<HWND>{back}) << "minimized by the program";
}

// The desktop shows its own stacking of the program's windows, which the
// core's may not know (a window raised by the window manager alone): the
// mouse goes to the window the desktop delivered it to, and to the core's
// order only where that window is not.
TEST_F(WindowCore, TheMouseGoesToTheWindowTheDesktopShowsAtItsPoint) {
  const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND line = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 170, 300, 20), back);
  // Taller than the window behind: 10,180 lies in both, while 10,250 lies only in this one.
  const HWND front = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 300));
  // Presses and releases, so no button is still down at the next call, then returns the window
  // that got the latest press. If there was none it returns null, which fails the comparison.
  const auto pressed = [](TPoint point, HWND desktopWindow) {
    InjectMouseButton(point, TInputButton::Left, true, false, {}, desktopWindow);
    InjectMouseButton(point, TInputButton::Left, false, false, {}, desktopWindow);
    const auto presses = TMessageLog::Current().Only(WM_LBUTTONDOWN);
    return presses.empty() ? nullptr : presses.back().Window;
  };
  EXPECT_EQ(pressed({10, 180}, nullptr), front) << "unknown to the desktop: the core's order decides";
  EXPECT_EQ(pressed({10, 250}, back), front) << "off the desktop's window: the core's order decides";
  InjectMouseWheel({10, 180}, WHEEL_DELTA, false, {}, back);
  ASSERT_GE(TMessageLog::Current().Count(WM_MOUSEWHEEL), 1u);
  // The first wheel message names the window it was delivered to. Later ones could come from
  // passing it on to a parent.
  EXPECT_EQ(TMessageLog::Current().Only(WM_MOUSEWHEEL).front().Window, line) << "the wheel as well";
  EXPECT_EQ(pressed({10, 180}, back), line) << "the press reaches the window under it on the desktop";
}

// The desktop raises the window it activates, also the one the core holds
// active already.
TEST_F(WindowCore, TheDesktopActivatingAWindowPutsItInFrontForTheCore) {
  const HWND active = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND shown = Create(WS_OVERLAPPED, Bounds(0, 0, 300, 200));
  // Shows the window in front without activating it. That gives the state the test needs: one
  // window active and a different one on top.
  ShowWindow(shown, SW_SHOWNA);
  ASSERT_EQ(GetActiveWindow(), active);
  ASSERT_EQ(WindowFromPoint({10, 10}), shown);
  DesktopActivated(active);
  EXPECT_EQ(WindowFromPoint({10, 10}), active);
}

// A window of no owner going out of sight leaves the keys to the frontmost
// window that can take them: not a minimized, disabled or hidden one.
TEST_F(WindowCore, AWindowOfNoOwnerOutOfSightLeavesTheKeysToTheFrontmostWindow) {
  // From front to back the order becomes the tool window, a hidden one, the minimized one, the
  // disabled one and this one. Hiding the tool window must therefore skip three candidates to get
  // here.
  const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND disabled = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  EnableWindow(disabled, false);
  const HWND minimized = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  ShowWindow(minimized, SW_MINIMIZE);
  Create(WS_OVERLAPPED, Bounds(0, 0, 300, 200));
  const HWND tool = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  ASSERT_EQ(GetActiveWindow(), tool);
  ShowWindow(tool, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), back);
}

// Shown again while minimized, a window stays an icon on the desktop: it
// takes no keys until it is restored.
TEST_F(WindowCore, AMinimizedWindowShownAgainTakesNoKeysUntilRestored) {
  const HWND back = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND tool = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  ShowWindow(tool, SW_MINIMIZE);
  ShowWindow(tool, SW_HIDE);
  ShowWindow(tool, SW_SHOW);
  // Visible and minimized at once: SW_SHOW undoes the hiding but not the icon state, so the
  // activation stays with the other window.
  EXPECT_TRUE(IsWindowVisible(tool) && IsIconic(tool));
  EXPECT_EQ(GetActiveWindow(), back);
  ShowWindow(tool, SW_RESTORE);
  EXPECT_EQ(GetActiveWindow(), tool);
}

TEST_F(WindowCore, AWindowsRegionShapesItForTheMouse) {
  const HWND top = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(100, 50, 300, 200));
  const HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 20, 100, 80), top);
  // GetWindowRgn fills a region that already exists, so an empty one is made to receive the copy.
  // The test deletes this one itself, while the regions given to SetWindowRgn pass to the window.
  const HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(top, copy), RGN_ERROR) << "no shape yet";
  EXPECT_NE(SetWindowRgn(top, CreateRectRgn(0, 0, 150, 100), true), 0);
  EXPECT_EQ(GetWindowRgn(top, copy), SIMPLEREGION);
  EXPECT_EQ(copy->Region, TRegion(Rect(0, 0, 150, 100)));
  EXPECT_EQ(WindowFromPoint({105, 55}), top);
  // The shape is in window coordinates and the window starts at 100,50, so the point is 250,150
  // within it: inside the 300 x 200 rectangle but outside the 150 x 100 shape.
  EXPECT_EQ(WindowFromPoint({350, 200}), nullptr) << "outside the shape the window is not there";
  SetWindowRgn(child, CreateRectRgn(0, 0, 5, 5), false);
  EXPECT_EQ(WindowFromPoint({111, 71}), child);
  // The point is 40,30 in the child, beyond its 5 x 5 shape, and 50,50 in the parent, which is
  // inside the parent's shape.
  EXPECT_EQ(WindowFromPoint({150, 100}), top) << "the child's rectangle outside its shape is the parent's";
  SetWindowRgn(top, nullptr, false);
  EXPECT_EQ(WindowFromPoint({350, 200}), top) << "the whole rectangle again";
  EXPECT_EQ(SetWindowRgn(nullptr, nullptr, false), 0);
  DeleteObject(copy);
}

TEST_F(WindowCore, FocusMovesWithKillAndSetFocusAndActivatesTheTopLevelWindow) {
  const HWND top = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 300, 200));
  const HWND first = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 10, 10), top);
  const HWND second = Create(WS_CHILD | WS_VISIBLE, Bounds(20, 0, 10, 10), top);
  EXPECT_EQ(GetActiveWindow(), top);
  SetFocus(first);
  // Forgets the messages of the first focus change, so exactly one loss and one gain remain to be
  // checked.
  TMessageLog::Current().Messages.clear();
  EXPECT_EQ(SetFocus(second), first);
  const auto kill = TMessageLog::Current().Only(WM_KILLFOCUS);
  const auto set = TMessageLog::Current().Only(WM_SETFOCUS);
  ASSERT_EQ(kill.size(), 1u);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(kill[0].Window, first);
  // WM_KILLFOCUS carries the window that receives the focus in wParam.
  EXPECT_EQ(reinterpret_cast<HWND>(kill[0].WParam), second);
  EXPECT_EQ(set[0].Window, second);
  DestroyWindow(second);
  // The focus does not fall back to the window that had it before.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowCore, CaretShowsAfterAsManyShowsAsHidesAndBlinks) {
  const HWND window = Create(WS_OVERLAPPED | WS_VISIBLE | WS_BORDER, Bounds(0, 0, 100, 80));
  ASSERT_TRUE(CreateCaret(window, nullptr, 2, 14));
  SetCaretPos(10, 20);
  TRect rect;
  EXPECT_FALSE(VisibleCaretRect(window, rect)) << "a new caret is hidden";
  ShowCaret(window);
  ASSERT_TRUE(VisibleCaretRect(window, rect));
  // The caret was placed at 10,20 in the client area, and the border of 1 moves it to 11,21.
  EXPECT_EQ(rect, Bounds(11, 21, 2, 14)) << "window coordinates: the border comes first";
  // Hides are counted: two hides and one show leave one hide open, so it takes the second show to
  // make the caret visible.
  HideCaret(window);
  HideCaret(window);
  ShowCaret(window);
  EXPECT_FALSE(VisibleCaretRect(window, rect));
  ShowCaret(window);
  EXPECT_TRUE(VisibleCaretRect(window, rect));
  // Blinking depends on the clock and the queue, so the change appears only after time has
  // advanced and the queue has been pumped.
  clock.Advance(GetCaretBlinkTime());
  Pump();
  EXPECT_FALSE(VisibleCaretRect(window, rect)) << "blinked off";
  SetCaretPos(30, 20);
  EXPECT_TRUE(VisibleCaretRect(window, rect)) << "a moved caret shows at once";
  DestroyWindow(window);
  TPoint position;
  EXPECT_FALSE(GetCaretPos(position)) << "the caret goes with its window";
}

TEST_F(WindowCore, DeferredPlacementsApplyTogetherAndMessageNamesKeepTheirNumbers) {
  const HWND parent = Create(WS_OVERLAPPED, Bounds(0, 0, 200, 200));
  const HWND first = Create(WS_CHILD, Bounds(0, 0, 10, 10), parent);
  const HWND second = Create(WS_CHILD, Bounds(0, 20, 10, 10), parent);
  HDWP batch = BeginDeferWindowPos(2);
  // The handle is taken anew from each call because the batch may be moved as it grows. The two
  // flags make the call ignore the sizes of 0 and the null window to place it behind.
  batch = DeferWindowPos(batch, first, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  batch = DeferWindowPos(batch, second, nullptr, 5, 25, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  TRect bounds;
  GetWindowRect(first, bounds);
  // The parent's corner is at 0,0 on screen, so screen positions equal positions in the parent
  // here.
  EXPECT_EQ(bounds.TopLeft(), (TPoint{0, 0})) << "nothing moves before the batch ends";
  EXPECT_TRUE(EndDeferWindowPos(batch));
  GetWindowRect(second, bounds);
  EXPECT_EQ(bounds.TopLeft(), (TPoint{5, 25}));

  const UINT skinCommand = RegisterWindowMessage("SM_SKINCMD");
  // Registered messages get numbers from 0xC000 up, apart from the WM_USER range. The same name
  // gives the same number whatever its case.
  EXPECT_GE(skinCommand, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("sm_skincmd"), skinCommand);
  EXPECT_NE(RegisterWindowMessage("another"), skinCommand);
}

}  // namespace
