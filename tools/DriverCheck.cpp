// The random driver's check that typed keys land: a line typed at the main
// window's command line, or a program typed into the editor and run, must
// write a probe file, which the driver awaits. The check notes what it
// does among the steps done, as comments: a replay runs the check again,
// which does what the program's state then asks for.

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "tools/DriverPlaces.h"
#include "tools/DriverRun.h"

// What a check clicks before it types.
struct TCheckTarget {
  std::string_view Caption;
  TPoint (*Point)(int width, int height);
  std::string_view What;
};

namespace {

using namespace std::chrono_literals;

// Enough for a pop-up and several dialogs over one another (a question, a
// file dialog, the settings), with room to spare.
constexpr int BringUpRounds = 40;
// Hints are pop-ups too, which Escape does not end.
constexpr int EscapesForPopups = 3;
// A line typed while a run goes on is refused; typed again, it runs once
// the run has ended.
constexpr int ProbeTries = 3;
// The file is there once the program has handled the line; the bound is
// for a busy machine's file system.
constexpr auto ProbeLimit = 5s;
// Pixels kept between a point the check clicks and the screen's edge.
constexpr int ScreenMargin = 8;

// Source indication of _NET_MOVERESIZE_WINDOW (a pager, as a user's own
// request), its flags for x and y, and the north-west gravity: the
// position is the frame's.
constexpr uint32_t MoveFromPager = (2u << 12) | (1u << 8) | (1u << 9) | 1u;

constexpr TCheckTarget CommandLine{MainCaption, CommandLinePoint, "a line typed at the command line after a click"};
constexpr TCheckTarget ProgramTab{EditorCaption, ProgramTabBarEndPoint,
                                  "a program typed after a click on the editor's program tabs"};

bool Contains(int left, int top, int width, int height, TPoint point) {
  return point.X >= left && point.Y >= top && point.X < left + width && point.Y < top + height;
}

std::optional<TProgramWindow> ManagedWindow(const std::vector<TProgramWindow>& windows, std::string_view caption) {
  for (const TProgramWindow& window : windows)
    if (window.Managed && window.Caption == caption) return window;
  return std::nullopt;
}

std::string Quoted(const std::string& caption) { return WindowText({caption, false}); }

TPoint OnScreen(const TProgramWindow& window, const TCheckTarget& target) {
  const TPoint point = target.Point(window.Width, window.Height);
  return {window.X + point.X, window.Y + point.Y};
}

std::string NoFile(const TProbeFiles& probes) {
  return "no " + probes.Name() + " within " + std::to_string(ProbeLimit.count()) + " s";
}

}  // namespace

void TRun::Check(const TStep& step) {
  if (step.Check == TCheckPlace::WhereTheKeysAre) {
    if (TypeProbe(step.Check)) return;
    throw TFault("typed keys are lost: a line typed on at the command line, without a click, did not run (" +
                 NoFile(Probes) + ")");
  }
  const TCheckTarget& target = step.Check == TCheckPlace::Editor ? ProgramTab : CommandLine;
  for (int tries = 1, clicks = 1;; ++clicks) {
    const TProgramWindow window = BringUp(target);
    if (step.Check == TCheckPlace::Editor) {
      // A program to type into, whatever was open before.
      Note("key ctrl+n");
      Input.Chord("ctrl+n");
      Display.Sync();
      Settle();
    }
    Click(window, target.Point(window.Width, window.Height));
    // A window that shows late (a tool window reopened at the start) may
    // come over the point, or take the activation.
    if (Display.ActiveWindow() != window.Id ||
        Cover(Display.ProgramWindows(Program.Id()), window, OnScreen(window, target))) {
      if (clicks == BringUpRounds)
        throw TFault("the check cannot click " + Quoted(window.Caption) + ": another window comes over it each time");
      Note("another window came over " + Quoted(window.Caption) + " as it was clicked; once more");
      continue;
    }
    if (TypeProbe(step.Check)) return;
    if (tries++ == ProbeTries)
      throw TFault("typed keys are lost: " + std::string(target.What) + " did not run, " +
                   std::to_string(ProbeTries) + " times (" + NoFile(Probes) + ")");
    Note(NoFile(Probes) + ": a run may have refused it; once more");
  }
}

// Each round looks at the windows once the program has handled what came
// before, and does one thing. The target counts as up once a round after
// the one that found it active finds it so again: a dialog may take the
// activation from it a moment later. The editor, when hidden, is shown by
// its key in the main window.
TProgramWindow TRun::BringUp(const TCheckTarget& target) {
  int popupEscapes = 0;
  xcb_window_t askedFor = XCB_WINDOW_NONE;
  bool upBefore = false;
  std::map<xcb_window_t, int> endings;  // tried on each window that took the activation
  for (int round = 0; round < BringUpRounds; ++round) {
    Settle();
    const std::vector<TProgramWindow> windows = Display.ProgramWindows(Program.Id());
    const std::optional<TProgramWindow> main = ManagedWindow(windows, MainCaption),
                                        window = ManagedWindow(windows, target.Caption);
    if (!main) continue;
    // The main window shows a hidden editor.
    const TProgramWindow& wanted = window && (window->Visible || target.Caption == MainCaption) ? *window : *main;
    const xcb_window_t active = Display.ActiveWindow();
    const auto activeWindow =
        std::find_if(windows.begin(), windows.end(), [&](const TProgramWindow& w) { return w.Id == active; });
    const bool asked = std::exchange(askedFor, XCB_WINDOW_NONE) == wanted.Id;
    const bool wasUp = std::exchange(upBefore, false);
    const auto activateWanted = [&] {
      Note("wm raise " + Quoted(wanted.Caption));
      Activate(wanted.Id);
      askedFor = wanted.Id;
    };
    const bool popupOpen =
        std::any_of(windows.begin(), windows.end(), [](const TProgramWindow& w) { return w.Popup && w.Visible; });
    if (popupOpen && popupEscapes < EscapesForPopups) {
      ++popupEscapes;
      if (activeWindow == windows.end()) {
        activateWanted();
      } else {
        PressEscape("a pop-up is open");
      }
    } else if (active != wanted.Id) {
      if (activeWindow == windows.end() || !asked) {
        activateWanted();
      } else {
        End(*activeWindow, endings[active]++, wanted);
      }
    } else if (wanted.Caption != target.Caption) {
      // The main window may have the keys nowhere yet (restored by the
      // window manager): a click gives them to the command line.
      Click(wanted, CommandLinePoint(wanted.Width, wanted.Height));
      Note("key F4: the editor is hidden");
      Input.Chord("F4");
      Display.Sync();
    } else if (const TPoint point = OnScreen(wanted, target);
               !Contains(0, 0, Display.ScreenWidth(), Display.ScreenHeight(), point)) {
      MoveOntoScreen(wanted, target.Point(wanted.Width, wanted.Height));
    } else if (const std::optional<TProgramWindow> cover = Cover(windows, wanted, point)) {
      Note("wm close " + Quoted(cover->Caption) + ": it lies over the point to click");
      AskToClose(cover->Id);
    } else if (wasUp) {
      return wanted;
    } else {
      upBefore = true;
    }
  }
  throw TFault("the check cannot bring " + Quoted(std::string(target.Caption)) + " up: after " +
               std::to_string(BringUpRounds) + " rounds of Escape, activation and closing, it is not active");
}

void TRun::Click(const TProgramWindow& window, TPoint point) {
  Note("click 1 at " + std::to_string(point.X) + "," + std::to_string(point.Y) + " in " + Quoted(window.Caption));
  Input.MoveTo(window.X + point.X, window.Y + point.Y);
  Input.Press(1);
  Input.Release(1);
  Display.Sync();
  Settle();
}

// Whatever the command line or the program holds, the probe replaces it.
bool TRun::TypeProbe(TCheckPlace place) {
  const std::string statement = Probes.NextStatement();
  if (place == TCheckPlace::Editor) {
    const std::string program = "program Probe; begin " + statement + " end.";
    Note("key ctrl+a, type \"" + program + "\", key F9");
    Input.Chord("ctrl+a");
    Input.Type(program);
    Input.Chord("F9");
  } else {
    Note("key End, key shift+Home, line \"" + statement + "\"");
    Input.Chord("End");
    Input.Chord("shift+Home");
    Input.Type(statement);
    Input.Chord("Return");
  }
  Display.Sync();
  Settle();
  CheckLog();
  return AwaitProbe();
}

// Woken by the folder's notifications.
bool TRun::AwaitProbe() {
  const auto deadline = TClock::now() + ProbeLimit;
  while (!Probes.Written()) {
    if (Program.Ended() || TClock::now() >= deadline) return false;
    if (const TEvent event = Display.NextEvent(deadline, {Probes.Descriptor(), Program.EndDescriptor()}))
      Clipboard.Handle(*event);
    Probes.Forget();
  }
  return true;
}

// To the screen's left edge, and as high as the point allows.
void TRun::MoveOntoScreen(const TProgramWindow& window, TPoint point) {
  const std::array<int, 4> frame = Display.FrameExtents(window.Id);
  const int y = std::min(0, Display.ScreenHeight() - ScreenMargin - (frame[2] + point.Y));
  Note("wm move " + Quoted(window.Caption) + " to 0," + std::to_string(y) + ": the point to click (" +
       std::to_string(window.X + point.X) + "," + std::to_string(window.Y + point.Y) + ") lies off the screen");
  Display.SendMessage(Display.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                      window.Id, Display.Atom("_NET_MOVERESIZE_WINDOW"), {MoveFromPager, 0, uint32_t(y), 0, 0});
}

// The topmost of the program's windows stacked above the window whose
// frame holds the point: the main window's tool windows stay in front of
// it however it is raised.
std::optional<TProgramWindow> TRun::Cover(const std::vector<TProgramWindow>& windows, const TProgramWindow& window,
                                          TPoint point) {
  const std::vector<xcb_window_t> stack = Display.StackingOrder();
  const auto at = std::find(stack.begin(), stack.end(), window.Id);
  std::optional<TProgramWindow> cover;
  for (auto above = at == stack.end() ? stack.end() : at + 1; above != stack.end(); ++above) {
    const auto other =
        std::find_if(windows.begin(), windows.end(), [&](const TProgramWindow& w) { return w.Id == *above; });
    if (other == windows.end() || !other->Visible) continue;
    const std::array<int, 4> frame = Display.FrameExtents(other->Id);
    if (Contains(other->X - frame[0], other->Y - frame[2], other->Width + frame[0] + frame[1],
                 other->Height + frame[2] + frame[3], point))
      cover = *other;
  }
  return cover;
}

// A dialog that takes the activation from the window wanted: Escape first;
// then its frame's close button; a question that only its buttons answer
// gets its default one (Return).
void TRun::End(const TProgramWindow& dialog, int tries, const TProgramWindow& wanted) {
  if (tries == 0) {
    PressEscape(Quoted(dialog.Caption) + " takes the activation from " + Quoted(wanted.Caption));
  } else if (tries == 1) {
    Note("wm close " + Quoted(dialog.Caption) + ": Escape did not end it");
    AskToClose(dialog.Id);
  } else {
    Note("key Return: neither Escape nor its close button ended " + Quoted(dialog.Caption));
    Input.Chord("Return");
    Display.Sync();
  }
}

void TRun::PressEscape(const std::string& why) {
  Note("key Escape: " + why);
  Input.Chord("Escape");
  Display.Sync();
}

void TRun::Note(const std::string& what) { Done.push_back("# check: " + what); }
