#include "tools/DriverRun.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>

namespace {

using namespace std::chrono_literals;

// Longer than anything the program (or the window manager) does for one
// step, even sanitized: no answer for so long is a hang. It counts the time
// the process could run, its waits for a processor left out: on a busy
// machine they grow without bound and are not the process's own. (The
// steps never start a script that runs for long, so the program is never
// rightly busy.)
constexpr auto HangLimit = 30s;
// Sanitized and on a busy machine, a start, a window's showing or a quit
// may take this long (in the process's time, see TProcessDeadline).
constexpr auto StartLimit = 60s;
constexpr auto EndLimit = 60s;
// The rest of a sanitizer report, symbolized, after its first line.
constexpr auto ReportLimit = 30s;
// The window manager changes the activation at once; the bound (in its
// time, see TProcessDeadline) only keeps a request it does not act on from
// holding the run.
constexpr auto ActivationLimit = 2s;
// A program ends its menus a moment after it has lost the activation (in
// its time); a hint may stay.
constexpr auto PopupEndLimit = 3s;
// A check after every so many actions of a seed, and one at its end: Tab
// first, in the window the actions left active.
constexpr int ActionsPerCheck = 40;
constexpr std::array<TCheckPlace, 3> PeriodicChecks{TCheckPlace::ActiveWindow, TCheckPlace::Editor,
                                                    TCheckPlace::CommandLine};

// The editor's question about a modified text.
constexpr std::string_view SaveQuestionCaption = "Saving Confirmation";
constexpr int LogLines = 60;

// Desktops that only the driver's pager switches: no key bindings, so that
// every key reaches the program, and none for the bare desktop's wheel; a
// click in a window focuses and raises it, as on a desktop. A window
// minimized or restored is where it ends at once: the animation would move
// it under the points aimed at.
const std::string OpenboxConfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <desktops><number>)" + std::to_string(Desktops) + R"(</number></desktops>
  <theme><animateIconify>no</animateIconify></theme>
  <keyboard></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Middle" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

constexpr int DragMoves = 6;
constexpr uint32_t IconicState = 3;

std::vector<TStep> ReadSteps(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<TStep> steps;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    try {
      const TStep step = ParseStep(line);
      if (step.Kind != TStepKind::Comment) steps.push_back(step);
    } catch (const std::invalid_argument& fault) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + fault.what());
    }
  }
  return steps;
}

int Clamp(int value, int size) { return std::clamp(value, 0, std::max(size - 1, 0)); }

template <class TEventType>
const TEventType& As(const xcb_generic_event_t& event) {
  return reinterpret_cast<const TEventType&>(event);
}

uint8_t TypeOf(const xcb_generic_event_t& event) { return event.response_type & 0x7F; }

}  // namespace

TRun::TRun(TDriverOptions options)
    : Options(std::move(options)),
      Folder(Options.Program),
      Input(Display),
      Clipboard(Display),
      Probe(Display.CreateHiddenWindow(XCB_EVENT_MASK_PROPERTY_CHANGE)),
      WindowManager({"openbox", "--config-file", Folder.File("openbox.xml")}, Folder.Name(),
                    Folder.File("openbox.log")),
      // Started in the run's folder, where its file dialogs open first.
      Program({Folder.Program()}, Folder.Name(), Folder.File("program.log"), &Folder.Confinement()),
      Log(Folder.File("program.log")),
      Probes(Folder.File("probes")) {
  if (Options.StepsFile.empty()) {
    Source.emplace(Options.Seed, Options.Set);
    ActionCount = Options.Actions;
  } else {
    FileSteps = ReadSteps(Options.StepsFile);
    ActionCount = int(FileSteps.size());
  }
  // Ping answers, and changes of the window manager's client list.
  const uint32_t mask = TDisplay::PingAnswerEvents | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(Display.Connection(), Display.Root(), XCB_CW_EVENT_MASK, &mask);
  Display.Sync();
}

int TRun::Go() {
  StartWindowManager();
  try {
    StartProgram();
    Settle();
    for (Action = 0; Action < ActionCount; ++Action) {
      for (const TStep& step : NextSteps()) Do(step);
      if (Source && Options.Set.Checks && ((Action + 1) % ActionsPerCheck == 0 || Action + 1 == ActionCount))
        for (const TCheckPlace place : PeriodicChecks)
          if (place != TCheckPlace::ActiveWindow || Options.Set.TabCheck) Do(CheckStep(place));
    }
    Finish();
  } catch (const TFault& fault) {
    Report(fault);
    return 1;
  }
  const std::string source = Source ? "seed " + std::to_string(Options.Seed) : Options.StepsFile;
  std::cout << source << ": " << ActionCount << " actions, " << Starts << (Starts == 1 ? " start" : " starts")
            << ", no fault\n";
  return 0;
}

void TRun::StartWindowManager() {
  const xcb_atom_t check = Display.Atom("_NET_SUPPORTING_WM_CHECK");
  if (!Display.Cardinals(Display.Root(), check, XCB_ATOM_WINDOW).empty())
    throw std::runtime_error("a window manager runs on the display already; the driver starts its own");
  std::ofstream(Folder.File("openbox.xml")) << OpenboxConfiguration;
  WindowManager.Start();
  // Running once it names itself on the root window.
  const TProcessDeadline deadline(WindowManager, StartLimit);
  while (Display.Cardinals(Display.Root(), check, XCB_ATOM_WINDOW).empty()) {
    if (WindowManager.Ended() || deadline.Passed()) {
      Folder.Keep();
      throw std::runtime_error("openbox did not start; see " + Folder.File("openbox.log"));
    }
    Display.NextEvent(deadline.At(), {WindowManager.EndDescriptor()});
  }
  Other = Display.CreateClientWindow("random-driver: another program");
}

void TRun::StartProgram() {
  ++Starts;
  Log.Note("--- random-driver: start " + std::to_string(Starts));
  Program.Start();
  AwaitMainWindow();
  if (!Options.Set.EmptyClipboard) {
    // The clipboard is empty on a fresh display and once the program that
    // held it has quit.
    TStep fill;
    fill.Kind = TStepKind::Clipboard;
    fill.Clipboard = TClipboardContent::Text;
    fill.Text = "x := 3";
    Send(fill);
  }
}

void TRun::AwaitMainWindow() {
  const TProcessDeadline deadline(Program, StartLimit);
  while (true) {
    for (const TProgramWindow& window : Display.ProgramWindows(Program.Id()))
      if (window.Managed && window.Caption == MainCaption) return;
    if (const auto status = Program.Ended()) {
      CheckLog();
      throw TFault("the program ended (" + StatusText(*status) + ") before its main window showed");
    }
    if (deadline.Passed())
      throw TFault("no main window within " + std::to_string(StartLimit.count()) + " s of the program's time");
    if (const TEvent event = Display.NextEvent(deadline.At(), {Program.EndDescriptor()})) Clipboard.Handle(*event);
  }
}

// Woken by the window manager's changes to the root window's properties
// and by the mapping of its frames.
void TRun::AwaitShown(const TWindowName& name) {
  const TProcessDeadline deadline(Program, StartLimit);
  while (!Find(name, false)) {
    if (Program.Ended()) return;
    if (deadline.Passed())
      throw TFault("no window " + WindowText(name) + " within " + std::to_string(StartLimit.count()) +
                   " s of the program's time");
    if (const TEvent event = Display.NextEvent(deadline.At(), {Program.EndDescriptor()})) Clipboard.Handle(*event);
  }
}

xcb_window_t TRun::PingTarget() {
  xcb_window_t target = XCB_WINDOW_NONE;
  for (const TProgramWindow& window : Display.ProgramWindows(Program.Id())) {
    if (!window.Managed) continue;
    if (window.Caption == MainCaption) return window.Id;
    if (target == XCB_WINDOW_NONE) target = window.Id;
  }
  return target;
}

std::vector<TTargetWindow> TRun::TargetWindows() {
  std::vector<TTargetWindow> targets;
  for (const TProgramWindow& window : Display.ProgramWindows(Program.Id()))
    targets.push_back({{window.Caption, window.Popup}, window.Width, window.Height, window.Visible, window.Managed});
  return targets;
}

// The first window of the caption, visible (or, for the window manager's
// steps, managed); the topmost pop-up.
std::optional<TProgramWindow> TRun::Find(const TWindowName& name, bool managed) {
  std::optional<TProgramWindow> found;
  for (const TProgramWindow& window : Display.ProgramWindows(Program.Id())) {
    if (window.Popup != name.Popup || !(managed ? window.Managed : window.Visible)) continue;
    if (window.Popup) found = window;
    if (!window.Popup && window.Caption == name.Caption) return window;
  }
  return found;
}

std::vector<TStep> TRun::NextSteps() {
  if (Source) return Source->Next(TargetWindows());
  return {FileSteps[std::size_t(Action)]};
}

void TRun::Do(const TStep& step) {
  Send(step);
  Settle();
  CheckLog();
}

void TRun::Send(const TStep& step) {
  Done.push_back(StepLine(step));
  switch (step.Kind) {
    case TStepKind::Comment: break;
    case TStepKind::Key: Input.Chord(step.Text); break;
    case TStepKind::Type: Input.Type(step.Text); break;
    case TStepKind::Line:
      Input.Type(step.Text);
      Input.Chord("Return");
      break;
    case TStepKind::Click:
    case TStepKind::DoubleClick:
    case TStepKind::Drag:
    case TStepKind::Wheel: Point(step); break;
    case TStepKind::Clipboard: Clipboard.Set(step.Clipboard, step.Text); break;
    case TStepKind::Minimize:
    case TStepKind::Raise:
    case TStepKind::Close:
    case TStepKind::SendToDesktop: WindowManagerMessage(step); break;
    case TStepKind::ActivateOther: ActivateOther(); break;
    case TStepKind::Desktop: Display.ShowDesktop(uint32_t(step.Desktop)); break;
    case TStepKind::Wait: AwaitShown(step.Window); break;
    case TStepKind::Sigterm: EndAndStartAgain(); break;
    case TStepKind::Check: Check(step); break;
  }
  // The input has reached the program before the ping that follows.
  Display.Sync();
}

void TRun::Point(const TStep& step) {
  const std::optional<TProgramWindow> window = Find(step.Window, false);
  if (!window) return;
  const auto moveTo = [&](TPoint point) {
    Input.MoveTo(window->X + Clamp(point.X, window->Width), window->Y + Clamp(point.Y, window->Height));
  };
  const auto click = [&] {
    Input.Press(step.Button);
    Input.Release(step.Button);
  };
  moveTo(step.At);
  switch (step.Kind) {
    case TStepKind::DoubleClick:
      click();
      click();
      break;
    case TStepKind::Drag:
      Input.Press(step.Button);
      for (int move = 1; move <= DragMoves; ++move)
        moveTo({step.At.X + (step.To.X - step.At.X) * move / DragMoves,
                step.At.Y + (step.To.Y - step.At.Y) * move / DragMoves});
      Input.Release(step.Button);
      break;
    case TStepKind::Wheel:
      for (int turn = 0; turn < step.Turns; ++turn) click();
      break;
    default: click(); break;
  }
}

void TRun::WindowManagerMessage(const TStep& step) {
  const std::optional<TProgramWindow> window = Find(step.Window, true);
  if (!window) return;
  switch (step.Kind) {
    case TStepKind::Minimize:
      Display.AskWindowManager(window->Id, "WM_CHANGE_STATE", {IconicState});
      AwaitActivationLeaving(window->Id);
      break;
    case TStepKind::Raise: Activate(window->Id); break;
    case TStepKind::SendToDesktop: Display.SendToDesktop(window->Id, uint32_t(step.Desktop)); break;
    default: Display.AskToClose(window->Id); break;
  }
}

void TRun::Activate(xcb_window_t window) {
  const xcb_window_t before = Display.ActiveWindow();
  if (before == window) return;
  Display.AskToActivate(window);
  WaitWhile([&] { return Display.ActiveWindow() == before; }, {WindowManager, ActivationLimit});
}

// The window manager still names a window it minimized active until it
// has seen the window lose the keyboard, a moment after it handled the
// request: a raise sent meanwhile would find the window active, ask for
// nothing, and leave it minimized.
void TRun::AwaitActivationLeaving(xcb_window_t minimized) {
  SettleWindowManager();
  WaitWhile([&] { return Display.ActiveWindow() == minimized && Display.Minimized(minimized); },
            {WindowManager, ActivationLimit});
}

// Woken by the window manager's changes to the root window's properties
// and the program's windows' showing and going.
void TRun::WaitWhile(const std::function<bool()>& holds, const TProcessDeadline& deadline) {
  while (holds() && !deadline.Passed())
    if (const TEvent event = Display.NextEvent(deadline.At(), {Program.EndDescriptor()})) Clipboard.Handle(*event);
}

// The program learns that it has lost the activation only a moment later
// (Qt waits 400 ms for the focus to come back to one of its windows): a
// user who comes back sooner finds its menus open, as they are drawn. So
// the other program keeps the activation until the program's pop-ups have
// gone, woken as they go.
void TRun::ActivateOther() {
  Activate(Other);
  const auto popupShown = [this] {
    const std::vector<TProgramWindow> windows = Display.ProgramWindows(Program.Id());
    return std::any_of(windows.begin(), windows.end(), [](const TProgramWindow& w) { return w.Popup && w.Visible; });
  };
  WaitWhile(popupShown, {Program, PopupEndLimit});
}

// The window manager first: it takes the clicks that focus and raise a
// window before the program gets them, and acts on its own messages. Then
// two answers of the program's: Qt answers a ping as it reads it, and queues
// the input read with it for the next turn of its event loop, which has
// come by the time the second ping is read.
void TRun::Settle() {
  SettleWindowManager();
  for (int answers = 0; answers < 2;) {
    if (const auto status = Program.Ended()) {
      Restart(*status);
      answers = 0;
    } else if (Ping()) {
      ++answers;
    }
  }
}

// The window manager answers a request for a window's frame extents by
// setting them on the window, once it has handled what came before.
void TRun::SettleWindowManager() {
  const xcb_atom_t extents = Display.Atom("_NET_FRAME_EXTENTS");
  Display.AskWindowManager(Probe, "_NET_REQUEST_FRAME_EXTENTS", {});
  const bool over = AwaitAnswer(WindowManager, [&](const xcb_generic_event_t& event) {
    if (TypeOf(event) != XCB_PROPERTY_NOTIFY) return false;
    const auto& change = As<xcb_property_notify_event_t>(event);
    return change.window == Probe && change.atom == extents;
  });
  if (const std::optional<int> status = WindowManager.Ended())
    throw TFault("the window manager ended with " + StatusText(*status));
  if (!over)
    throw TFault("the window manager has not answered for " + std::to_string(HangLimit.count()) + " s of its time");
}

bool TRun::AwaitAnswer(TProcess& process, const std::function<bool(const xcb_generic_event_t&)>& answers) {
  const TProcessDeadline deadline(process, HangLimit);
  while (!deadline.Passed()) {
    while (const TEvent event = Display.NextEvent(deadline.At(), {process.EndDescriptor()})) {
      if (Clipboard.Handle(*event)) continue;
      if (answers(*event)) return true;
    }
    if (process.Ended()) return true;
  }
  return false;
}

bool TRun::Ping() {
  const xcb_window_t target = PingTarget();
  if (target == XCB_WINDOW_NONE) {
    AwaitWindow();
    return false;
  }
  // Told when the window goes, which then can answer no more.
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(Display.Connection(), target, XCB_CW_EVENT_MASK, &mask);
  const uint32_t token = ++Pings;
  Display.Ping(target, token);
  bool answered = false;
  const bool over = AwaitAnswer(Program, [&](const xcb_generic_event_t& event) {
    if (Display.AnswersPing(event, token)) return answered = true;
    return TDisplay::TellsGone(event, target);
  });
  if (!over)
    throw TFault("no answer to a ping for " + std::to_string(HangLimit.count()) +
                 " s of the program's time: the program hangs");
  return answered;
}

// Between the main window's end and the program's, no window answers.
void TRun::AwaitWindow() {
  const TProcessDeadline deadline(Program, EndLimit);
  while (!Program.Ended() && PingTarget() == XCB_WINDOW_NONE) {
    if (deadline.Passed())
      throw TFault("the program runs without a window for " + std::to_string(EndLimit.count()) +
                   " s of its time");
    if (const TEvent event = Display.NextEvent(deadline.At(), {Program.EndDescriptor()})) Clipboard.Handle(*event);
  }
}

void TRun::Restart(int status) {
  CheckLog();
  if (!NormalEnd(status)) throw TFault("the program ended with " + StatusText(status));
  Done.push_back("# the program has quit; it starts again");
  StartProgram();
}

void TRun::CheckLog() {
  const std::string report = Log.NewReport();
  if (report.empty()) return;
  // The report goes on after its first line; the program ends after it.
  Program.Await(ReportLimit);
  Program.Kill();
  throw TFault("a sanitizer report: " + report);
}

void TRun::Finish() {
  Action = ActionCount;
  Terminate(EndLimit);
  WindowManager.Stop(EndLimit);
}

void TRun::EndAndStartAgain() {
  Terminate(EndLimit);
  Done.push_back("# the program has ended; it starts again");
  StartProgram();
}

// A text the editor asks about is modified and not yet decided about, so
// the end must keep it aside; which other texts are modified the driver
// cannot see. Two questions may ask about the same text.
void TRun::Terminate(std::chrono::seconds limit) {
  const bool asked = Find({std::string(SaveQuestionCaption), false}, true).has_value();
  const int copies = Folder.KeptTexts().Copies;
  Program.AskToEnd();
  AwaitEnd(limit);
  const TKeptTexts kept = Folder.KeptTexts();
  if (asked && kept.Copies == copies)
    throw TFault("the text asked about (\"Save changes?\") is not kept at the end (Recovered)");
  if (kept.Copies > copies && !kept.Named)
    throw TFault("the texts kept at the end (Recovered) are not named in the settings for the next start");
}

// The clipboard is served meanwhile: the program may ask for it as it ends.
void TRun::AwaitEnd(std::chrono::seconds limit) {
  const TProcessDeadline deadline(Program, limit);
  while (!Program.Ended() && !deadline.Passed())
    if (const TEvent event = Display.NextEvent(deadline.At(), {Program.EndDescriptor()})) Clipboard.Handle(*event);
  const std::optional<int> status = Program.Ended();
  if (!status)
    throw TFault("the program has not ended " + std::to_string(limit.count()) +
                 " s (of its time) after it was asked to (SIGTERM)");
  CheckLog();
  if (!NormalEnd(*status)) throw TFault("the program ended with " + StatusText(*status) + " when asked to (SIGTERM)");
}

void TRun::Report(const TFault& fault) {
  Program.Kill();
  Folder.Keep();
  const std::string steps = Folder.File("steps.txt");
  std::ofstream file(steps);
  for (const std::string& line : Done) file << line << '\n';
  std::cout << "random-driver: FAULT: " << fault.what() << '\n';
  const std::string action = Action < ActionCount ? "action " + std::to_string(Action + 1)
                                                  : "the end, after action " + std::to_string(ActionCount);
  const std::string command = "random-driver " + Options.Program;
  const std::string without = Options.Without.empty() ? "" : " --without " + Options.Without;
  const std::string fromFile = command + " --from-file " + steps + without;
  if (Source) {
    std::cout << "seed " << Options.Seed << ", " << action << " of " << ActionCount << '\n'
              << "replay: " << command << " --seed " << Options.Seed << " --actions "
              << std::min(Action + 1, ActionCount) << without << "\n    or: " << fromFile << '\n';
  } else {
    std::cout << Options.StepsFile << ", " << action << " of " << ActionCount << "\nreplay: " << fromFile << '\n';
  }
  std::cout << "steps:\n";
  for (const std::string& line : Done) std::cout << "  " << line << '\n';
  std::cout << "--- the end of the program's log (" << Folder.File("program.log") << "):\n"
            << Log.Tail(LogLines) << "---\nthe run's files are kept in " << Folder.Name() << '\n';
}
