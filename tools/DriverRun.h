#pragma once
// One run of the random driver: the window manager and the program started
// on the display, the steps sent one after another, each followed by a wait
// until the program has handled it, and the run's faults found and reported.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/DriverActions.h"
#include "tools/DriverClipboard.h"
#include "tools/DriverDisplay.h"
#include "tools/DriverFolder.h"
#include "tools/DriverInput.h"
#include "tools/DriverLog.h"
#include "tools/DriverProbe.h"
#include "tools/DriverProcess.h"
#include "tools/DriverStep.h"

struct TBox;
struct TCheckTarget;

struct TDriverOptions {
  std::string Program;
  uint64_t Seed = 1;
  int Actions = 200;
  std::string StepsFile;  // replayed instead of a seed's actions when given
  TActionSet Set;
  std::string Without;  // the --without argument, for the replay's command
};

// What the program did wrong; the run reports it.
class TFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRun {
 public:
  explicit TRun(TDriverOptions options);
  // 0 without fault, 1 after reporting one.
  int Go();

 private:
  TDriverOptions Options;
  TRunFolder Folder;
  TDisplay Display;
  TInput Input;
  TClipboard Clipboard;
  xcb_window_t Probe;  // asks the window manager for its frame extents
  TProcess WindowManager;
  TProcess Program;
  TLogWatch Log;
  TProbeFiles Probes;
  // Another program's window: the driver's own, which the window manager
  // activates; made once the window manager runs.
  xcb_window_t Other = XCB_WINDOW_NONE;
  std::optional<TActionSource> Source;
  std::vector<TStep> FileSteps;
  std::vector<std::string> Done;  // the steps sent, as lines
  int ActionCount;
  int Action = 0;  // the action under way
  int Starts = 0;
  uint32_t Pings = 0;

  void StartWindowManager();
  void StartProgram();
  void AwaitMainWindow();
  void AwaitShown(const TWindowName& name);
  // The program's top-level window to ping: the main window while there
  // is one.
  xcb_window_t PingTarget();
  std::vector<TTargetWindow> TargetWindows();
  std::optional<TProgramWindow> Find(const TWindowName& name, bool managed);

  std::vector<TStep> NextSteps();
  // Sends the step, waits until the program has handled it, and fails on
  // what the program did wrong meanwhile.
  void Do(const TStep& step);
  // Sends the step and adds it to the steps done.
  void Send(const TStep& step);
  void Point(const TStep& step);
  void WindowManagerMessage(const TStep& step);
  // Asks the window manager to activate the window, as a user's click on
  // it in a task bar, and waits until the activation has changed.
  void Activate(xcb_window_t window);
  // Waits until the window manager has moved the activation from a window
  // it minimized.
  void AwaitActivationLeaving(xcb_window_t minimized);
  // Handles the driver's own events while the condition holds, at most
  // until the deadline.
  void WaitWhile(const std::function<bool()>& holds, const TProcessDeadline& deadline);
  // Activates the driver's own window, as another program.
  void ActivateOther();

  // The check that typed keys land (DriverCheck.cpp): what it types must
  // run, or it throws TFault.
  void Check(const TStep& step);
  // Brings the window the check clicks up as a user would, and returns it:
  // Escape ends menus and dialogs (a dialog that stays is closed by its
  // frame's button, or answered by its default button), then the window is
  // shown and activated, the point to click moved onto the screen and the
  // tool windows over it closed.
  TProgramWindow BringUp(const TCheckTarget& target);
  void Click(const TProgramWindow& window, TPoint point);
  // Types what writes the next probe file where the keys are; whether the
  // file came.
  bool TypeProbe(TCheckPlace place);
  bool AwaitProbe();

  // The program's window of the caption, when it shows.
  std::optional<TProgramWindow> ShownWindow(std::string_view caption);
  // The editor's window, shown; a fault when it has gone.
  TProgramWindow ShownEditor();
  // The checks that the keys show (DriverCheck.cpp); they throw TFault.
  // The editor's caret blinks after the text typed.
  void RequireBlinkingCaret(const TProgramWindow& editor);
  // Whether a caret blinks in the window within the limit: at the bar At,
  // or anywhere when At is empty.
  bool CaretBlinks(const TProgramWindow& window, const TBox& at);
  // Tab in the active window changes what it shows.
  void CheckTab();
  // What the window shows, and the pixels that change by themselves (the
  // carets' blinks) while it is watched, with the box round them; false
  // when the window has gone or changes its size meanwhile.
  bool Watch(const TProgramWindow& window, TPicture& before, std::vector<bool>& moving, TBox& changed);
  // What the part of the window on the screen shows now.
  TPicture Grab(const TProgramWindow& window) { return Display.PictureOnScreen(window.Id); }
  void MoveOntoScreen(const TProgramWindow& window, TPoint point);
  // The program's window over the point of the window, if any.
  std::optional<TProgramWindow> Cover(const std::vector<TProgramWindow>& windows, const TProgramWindow& window,
                                      TPoint point);
  // Tries the next way to end a dialog in the way of the window wanted.
  void End(const TProgramWindow& dialog, int tries, const TProgramWindow& wanted);
  void LeaveEditorsMenuBar();
  void PressEscape(const std::string& why);
  // Notes what the check does among the steps done, as a comment.
  void Note(const std::string& what);

  // Returns once the window manager and the program have handled
  // everything sent so far; starts the program again when it has quit.
  void Settle();
  void SettleWindowManager();
  // Pings the program: true once it answers, false when the window pinged
  // or the program went first. Throws TFault when the program hangs.
  bool Ping();
  // Handles the driver's events until ANSWERS takes one as the answer
  // awaited, or the process has ended: true. False when the process has
  // let HangLimit of its time pass without it.
  bool AwaitAnswer(TProcess& process, const std::function<bool(const xcb_generic_event_t&)>& answers);
  void AwaitWindow();
  void Restart(int status);
  void EndAndStartAgain();
  // Asks the program to end, as a logout does; throws TFault when it has
  // not ended within the limit, or not well, or has not kept aside (in its
  // Recovered folder) a modified text it was asking about.
  void Terminate(std::chrono::seconds limit);
  void AwaitEnd(std::chrono::seconds limit);
  void CheckLog();
  void Finish();
  void Report(const TFault& fault);
};
