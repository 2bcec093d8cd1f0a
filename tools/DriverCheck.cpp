// The random driver's checks that typed keys land and show: a line typed
// at the main window's command line, or a program typed into the editor
// and run, must write a probe file, which the driver awaits; the program
// typed must show the editor's caret blinking; Tab in the active window
// must change what it shows, or leave the keys on the window's one stop. The signs are read from the window's pixels
// on the display. The check notes what it does among the steps done, as
// comments: a replay runs the check again, which does what the program's
// state then asks for.

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tools/DriverPlaces.h"
#include "tools/DriverRun.h"

// What a check clicks before it types.
struct TCheckTarget {
  std::string_view Caption;
  TPoint (*Point)(int width, int height);
  std::string_view What;
};

// The box round pixels of a picture, both ends included.
struct TBox {
  int Left = INT_MAX;
  int Top = INT_MAX;
  int Right = INT_MIN;
  int Bottom = INT_MIN;

  bool Empty() const { return Right < Left; }
  void Add(int x, int y) {
    Left = std::min(Left, x);
    Top = std::min(Top, y);
    Right = std::max(Right, x);
    Bottom = std::max(Bottom, y);
  }
  bool operator==(const TBox&) const = default;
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
// The file is there once the program has handled the line; the bound (in
// the program's time, see TProcessDeadline) is for a busy machine's file
// system.
constexpr auto ProbeLimit = 5s;
// Pixels kept between a point the check clicks and the screen's edge.
constexpr int ScreenMargin = 8;

// Source indication of _NET_MOVERESIZE_WINDOW (a pager, as a user's own
// request), its flags for x and y, and the north-west gravity: the
// position is the frame's.
constexpr uint32_t MoveFromPager = (2u << 12) | (1u << 8) | (1u << 9) | 1u;

// Each caret, the editor's (530 ms) and a text field's (500 ms), changes
// within so long of the program's time: watched so long before a Tab, the
// pixels that carets change by themselves are known.
constexpr auto BlinkWatch = 1200ms;
// A blink or a repaint comes within this on a busy machine, sanitized (in
// the program's time).
constexpr auto SignLimit = 5s;
// Watches of a window before Tab, while it changes more than a caret.
constexpr int SettlingWatches = 3;
// Between two grabs of a picture watched, in the program's time.
constexpr auto GrabPause = 40ms;
// A caret's blink changes a bar at most this wide and at least this high
// (the editor's caret is 2 pixels wide and its row's height less 2 high).
constexpr int CaretWidestBar = 3;
constexpr int CaretLowestBar = 8;
// Above the editor's program text, its menu bar, tool bar and page tabs,
// and below it the status bar: the tool bar's buttons and the status
// bar's position change as a program is typed.
constexpr int EditorChromeTop = 80;
constexpr int EditorStatusBarHeight = 24;

// The program's own windows name themselves with a blank first; the
// desktop's message boxes and file dialogs, which Qt draws, do not, and a
// box with one button rightly shows nothing new on Tab.
constexpr std::string_view OwnCaptionStart = " ";
// Own windows whose only stop is the plot (their tool bars' buttons take
// no keys), so that Tab leaves the keys, and the picture, where they are.
constexpr std::array<std::string_view, 2> OneStopCaptions{" 2D Graph", " 3D Graph"};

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

// The box round the pixels that differ, but for those marked as moving by
// themselves; all of them when the size differs.
TBox Changed(const TPicture& before, const TPicture& after, const std::vector<bool>& moving = {}) {
  TBox box;
  if (before.Width != after.Width || before.Height != after.Height) {
    box.Add(0, 0);
    box.Add(std::max(before.Width, after.Width) - 1, std::max(before.Height, after.Height) - 1);
    return box;
  }
  for (int y = 0; y < after.Height; ++y)
    for (int x = 0; x < after.Width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(after.Width) + std::size_t(x);
      if (before.Pixels[at] != after.Pixels[at] && (moving.empty() || !moving[at])) box.Add(x, y);
    }
  return box;
}

// The most rows in a row where the pictures differ, between the top and
// the bottom ones left out.
int TallestChangedBand(const TPicture& before, const TPicture& after, int topLeftOut, int bottomLeftOut) {
  if (before.Width != after.Width || before.Height != after.Height) return after.Height;
  int tallest = 0, band = 0;
  for (int y = topLeftOut; y < after.Height - bottomLeftOut; ++y) {
    const auto row = [y, width = std::size_t(after.Width)](const TPicture& picture) {
      return picture.Pixels.begin() + std::ptrdiff_t(std::size_t(y) * width);
    };
    band = std::equal(row(before), row(before) + after.Width, row(after)) ? 0 : band + 1;
    tallest = std::max(tallest, band);
  }
  return tallest;
}

std::string Described(const TBox& box) {
  if (box.Empty()) return "nothing";
  return "a box " + std::to_string(box.Right - box.Left + 1) + " x " + std::to_string(box.Bottom - box.Top + 1) +
         " px at " + std::to_string(box.Left) + "," + std::to_string(box.Top);
}

bool CaretShaped(const TBox& box) {
  return !box.Empty() && box.Right - box.Left < CaretWidestBar && box.Bottom - box.Top + 1 >= CaretLowestBar;
}

// Whether the window, with its frame (left, right, top and bottom widths),
// lies over a part of the other.
bool Overlaps(const TProgramWindow& window, const std::array<int, 4>& frame, const TProgramWindow& other) {
  const int left = window.X - frame[0], top = window.Y - frame[2];
  const int right = window.X + window.Width + frame[1], bottom = window.Y + window.Height + frame[3];
  return left < other.X + other.Width && other.X < right && top < other.Y + other.Height && other.Y < bottom;
}

}  // namespace

void TRun::Check(const TStep& step) {
  if (step.Check == TCheckPlace::ActiveWindow) {
    CheckTab();
    return;
  }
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
      LeaveEditorsMenuBar();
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
  bool escapedPopup = false;
  xcb_window_t askedFor = XCB_WINDOW_NONE;
  bool upBefore = false;
  std::map<xcb_window_t, int> endings;  // tried on each window that took the activation
  for (int round = 0; round < BringUpRounds; ++round) {
    Settle();
    const std::vector<TProgramWindow> windows = Display.ProgramWindows(Program.Id());
    const std::optional<TProgramWindow> main = ManagedWindow(windows, MainCaption),
                                        window = ManagedWindow(windows, target.Caption);
    if (!main) continue;
    // The main window shows a hidden editor; one on another desktop is
    // activated there, as a task bar does.
    const TProgramWindow& wanted =
        window && (window->Visible || window->Elsewhere || target.Caption == MainCaption) ? *window : *main;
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
        escapedPopup = true;
      }
    } else if (std::exchange(escapedPopup, false) && activeWindow != windows.end()) {
      // A menu bar keeps the keys after its drop-down closes by Escape, as
      // the desktop's menu bars do, until a second Escape.
      PressEscape("a menu bar may still hold the keys");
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
      // The program answers pings while a run holds its input back: the
      // key is handled once the editor shows, and a second one would hide it.
      WaitWhile([&] { return !ShownWindow(target.Caption); }, {Program, SignLimit});
    } else if (const TPoint point = OnScreen(wanted, target);
               !Contains(0, 0, Display.ScreenWidth(), Display.ScreenHeight(), point)) {
      MoveOntoScreen(wanted, target.Point(wanted.Width, wanted.Height));
    } else if (const std::optional<TProgramWindow> cover = Cover(windows, wanted, point)) {
      Note("wm close " + Quoted(cover->Caption) + ": it lies over the point to click");
      Display.AskToClose(cover->Id);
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

// Whatever the command line or the program holds, the probe replaces it;
// the program's text is deleted first as a selection.
bool TRun::TypeProbe(TCheckPlace place) {
  const std::string statement = Probes.NextStatement();
  if (place == TCheckPlace::Editor) {
    const std::string program = "program Probe; begin " + statement + " end.";
    const TProgramWindow editor = ShownEditor();
    const TPicture before = Grab(editor);
    Note("key ctrl+a, key BackSpace, type \"" + program + "\"");
    Input.Chord("ctrl+a");
    Input.Chord("BackSpace");
    Input.Type(program);
    Display.Sync();
    Settle();
    // The console's splitter drawn up to the tabs leaves the text a sliver.
    if (TallestChangedBand(before, Grab(editor), EditorChromeTop, EditorStatusBarHeight) < CaretLowestBar)
      Note("the program typed shows no row in full: no room for a caret");
    else
      RequireBlinkingCaret(editor);
    Note("key F9");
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
  const TProcessDeadline deadline(Program, ProbeLimit);
  while (!Probes.Written()) {
    if (Program.Ended() || deadline.Passed()) return false;
    if (const TEvent event = Display.NextEvent(deadline.At(), {Probes.Descriptor(), Program.EndDescriptor()}))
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
  Display.AskWindowManager(window.Id, "_NET_MOVERESIZE_WINDOW", {MoveFromPager, 0, uint32_t(y), 0, 0});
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
    Display.AskToClose(dialog.Id);
  } else {
    Note("key Return: neither Escape nor its close button ended " + Quoted(dialog.Caption));
    Input.Chord("Return");
    Display.Sync();
  }
}

// The editor's menu bar holds the keys in its keyboard mode (after F10),
// framing its item; an Escape gives them back to the control that had
// them, and changes nothing in the program text or the folder tree.
void TRun::LeaveEditorsMenuBar() {
  PressEscape("the editor's menu bar may hold the keys");
  Settle();
}

void TRun::PressEscape(const std::string& why) {
  Note("key Escape: " + why);
  Input.Chord("Escape");
  Display.Sync();
}

void TRun::Note(const std::string& what) { Done.push_back("# check: " + what); }

std::optional<TProgramWindow> TRun::ShownWindow(std::string_view caption) {
  std::optional<TProgramWindow> window = ManagedWindow(Display.ProgramWindows(Program.Id()), caption);
  if (window && !window->Visible) window.reset();
  return window;
}

TProgramWindow TRun::ShownEditor() {
  const std::optional<TProgramWindow> editor = ShownWindow(EditorCaption);
  if (!editor) throw TFault("the editor has gone as a program was typed into it");
  return *editor;
}

// Two changes of the same bar in a row, as the caret goes off and on (or
// on and off): text painted late is no bar that comes back.
bool TRun::CaretBlinks(const TProgramWindow& window, const TBox& at) {
  TPicture last = Grab(window);
  TBox bar;
  int blinks = 0;
  for (const TProcessDeadline deadline(Program, SignLimit); !deadline.Passed();) {
    WaitWhile([] { return true; }, {Program, GrabPause});
    TPicture next = Grab(window);
    const TBox changed = Changed(last, next);
    last = std::move(next);
    if (changed.Empty()) continue;
    const bool caret = CaretShaped(changed) && (at.Empty() || changed == at);
    blinks = caret ? (blinks > 0 && changed == bar ? blinks + 1 : 1) : 0;
    bar = changed;
    if (blinks == 2) return true;
  }
  return false;
}

void TRun::RequireBlinkingCaret(const TProgramWindow& editor) {
  Note("the editor's caret must blink");
  if (CaretBlinks(editor, TBox{})) return;
  throw TFault("the editor shows no caret: after its text was selected and deleted (Ctrl+A, BackSpace), the program "
               "typed there shows no blinking bar within " + std::to_string(SignLimit.count()) + " s");
}

// In a window of the program's own with controls that take the keys, Tab
// hands them on, and the control that takes them shows it (a frame, a
// caret, a focused row): the window's picture changes. The window must be
// the one the actions left active, all of it seen (no pop-up open, no
// window over it), and what changes by itself meanwhile (a caret's blink)
// counts for nothing.
void TRun::CheckTab() {
  const std::vector<TProgramWindow> windows = Display.ProgramWindows(Program.Id());
  const xcb_window_t active = Display.ActiveWindow();
  const auto window = std::find_if(windows.begin(), windows.end(),
                                   [&](const TProgramWindow& w) { return w.Id == active && w.Managed && w.Visible; });
  if (window == windows.end()) {
    Note("no window of the program is active: no Tab");
    return;
  }
  const std::string name = Quoted(window->Caption);
  if (std::any_of(windows.begin(), windows.end(), [](const TProgramWindow& w) { return w.Popup && w.Visible; })) {
    Note("a pop-up is open: no Tab in " + name);
    return;
  }
  if (!window->Caption.starts_with(OwnCaptionStart)) {
    Note(name + " is the desktop's dialog: no Tab");
    return;
  }
  // The window manager may activate a window while a modal dialog that
  // opened a moment before waits behind it.
  if (const auto modal = std::find_if(windows.begin(), windows.end(), [&](const TProgramWindow& w) {
        return w.Id != active && w.Managed && w.Visible && Display.Modal(w.Id);
      });
      modal != windows.end()) {
    Note(Quoted(modal->Caption) + " is modal and keeps the keys from " + name + ": no Tab");
    return;
  }
  if (std::find(OneStopCaptions.begin(), OneStopCaptions.end(), window->Caption) != OneStopCaptions.end()) {
    Note(name + " has one stop, which Tab keeps: no Tab");
    return;
  }
  const std::vector<xcb_window_t> stack = Display.StackingOrder();
  for (auto above = std::find(stack.begin(), stack.end(), active); above != stack.end(); ++above) {
    const auto other = std::find_if(windows.begin(), windows.end(), [&](const TProgramWindow& w) {
      return w.Id == *above && w.Id != active && w.Visible && Overlaps(w, Display.FrameExtents(w.Id), *window);
    });
    if (other == windows.end()) continue;
    Note(Quoted(other->Caption) + " lies over " + name + ": no Tab");
    return;
  }
  if (window->X < 0 || window->Y < 0 || window->X + window->Width > Display.ScreenWidth() ||
      window->Y + window->Height > Display.ScreenHeight()) {
    Note(name + " lies partly off the screen: no Tab");
    return;
  }
  // What changes by itself (the carets) is left out of the comparison. A
  // window still painting what the actions before changed (a view just
  // switched, on a busy machine) changes more than a caret: it is watched
  // again.
  TPicture before;
  std::vector<bool> moving;
  TBox blinking;
  for (int watch = 1;; ++watch) {
    if (!Watch(*window, before, moving, blinking)) {
      Note(name + " has gone or changes its size: no Tab");
      return;
    }
    if (blinking.Empty() || CaretShaped(blinking) || watch == SettlingWatches) break;
    Note(name + " changed more than a caret's bar while watched: once more");
  }
  // The editor's caret blinks where its program text holds the keys, which
  // takes Tab as its own key: it indents, or changes nothing where the
  // selection lies within a row.
  if (window->Caption == EditorCaption && CaretShaped(blinking)) {
    Note("the program text of " + name + " holds the keys and takes Tab itself: no Tab");
    return;
  }
  Note("key Tab in " + name + ": what it shows must change");
  Input.Chord("Tab");
  Display.Sync();
  Settle();
  for (const TProcessDeadline deadline(Program, SignLimit); Changed(before, Grab(*window), moving).Empty();) {
    // A dialog that the actions before opened may come up only now.
    if (const xcb_window_t now = Display.ActiveWindow(); now != active) {
      Note(name + " lost the activation while Tab was pressed: no Tab");
      return;
    }
    if (deadline.Passed()) {
      // The view may have been scrolled away from the program text's
      // caret, which then holds the keys unseen and takes Tab itself; or
      // the menu bar holds them, framing its item, and Tab stays there.
      if (window->Caption == EditorCaption) {
        Note("Tab changed nothing in " + name + ": its program text, scrolled away from the caret, or its menu bar "
             "took it");
        return;
      }
      // The main window's one stop, the command line, keeps the keys.
      if (CaretShaped(blinking) && CaretBlinks(*window, blinking)) {
        Note("Tab left the keys on the one stop of " + name + ": its caret blinks on where it was");
        return;
      }
      throw TFault("Tab in " + name + " changed nothing it shows but a caret's blink: the control that took the " +
                   "keys shows no sign of them (before Tab, " + Described(blinking) + " changed by itself)");
    }
    WaitWhile([] { return true; }, {Program, GrabPause});
  }
}

bool TRun::Watch(const TProgramWindow& window, TPicture& before, std::vector<bool>& moving, TBox& changed) {
  before = Grab(window);
  if (before.Pixels.empty()) return false;
  moving.assign(before.Pixels.size(), false);
  changed = TBox{};
  for (const TProcessDeadline deadline(Program, BlinkWatch); !deadline.Passed();) {
    WaitWhile([] { return true; }, {Program, GrabPause});
    const TPicture now = Grab(window);
    if (now.Width != before.Width || now.Height != before.Height) return false;
    for (std::size_t at = 0; at < now.Pixels.size(); ++at)
      if (now.Pixels[at] != before.Pixels[at]) {
        moving[at] = true;
        changed.Add(int(at % std::size_t(now.Width)), int(at / std::size_t(now.Width)));
      }
  }
  return true;
}
