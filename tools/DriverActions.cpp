#include "tools/DriverActions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "tools/DriverKeys.h"

namespace {

// Lines of the console language that end at once, some of them opening
// graph windows, one failing, and two giving the console its scroll bars: a
// listing taller than it, a line wider.
constexpr std::array<std::string_view, 18> ConsoleLines{
    "x := 3",
    "Write(6*7)",
    "v := {1, 2, 3}",
    "m := {{1, 2}, {3, 4}}",
    "Sin(1)",
    "Write(x + 1)",
    "s := 'text'",
    "Write(s + '!')",
    "Write(v[2])",
    "Write(m[2, 1])",
    "w := m * m",
    "Sqrt(2)",
    "1/0",
    "Write(nothing)",
    "Plot(Sin, {0, 6.3})",
    "Plot3D(Hypot, {-1, 1}, {-1, 1})",
    "u := MakeVec(80, 1.25)",
    "Write(MakeVec(40, 123456.5))",
};

constexpr std::string_view TextCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 +-*/:=(){}[],.;'";
constexpr uint64_t LongestText = 8;

// The keys that chords hold with their modifiers.
constexpr std::string_view ChordCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr uint64_t ChordKeyCount = ChordCharacters.size() + FunctionKeys.size() + NavigationKeys.size();

constexpr uint64_t MostWheelTurns = 5;
constexpr uint64_t WheelButtons = 4;  // 4 to 7: up, down, left, right

// One action in so many is followed by an end: four runs of 1,000 actions
// in five have one at least.
constexpr uint64_t ActionsPerEnd = 600;
// Sets the end's generator apart from the actions' for the same seed.
constexpr uint64_t EndingSeed = 0x9E3779B97F4A7C15;

constexpr std::array<std::string_view, 3> PasteKeys{"ctrl+v", "shift+Insert", ""};  // "": the middle button

std::vector<TStep> OneStep(TStep step) { return {std::move(step)}; }

TStep TextStep(TStepKind kind, std::string text) {
  TStep step;
  step.Kind = kind;
  step.Text = std::move(text);
  return step;
}

std::vector<TStep> NoWindow() {
  TStep comment;
  comment.Text = "no window to aim at";
  return OneStep(comment);
}

TStep WindowStep(TStepKind kind, std::string_view caption) {
  TStep step;
  step.Kind = kind;
  step.Window = {std::string(caption), false};
  return step;
}

TStep DesktopStep(uint64_t desktop) {
  TStep step;
  step.Kind = TStepKind::Desktop;
  step.Desktop = int(desktop);
  return step;
}

TPoint PointIn(const TTargetWindow& window, uint64_t x, uint64_t y) {
  return {int(x % uint64_t(std::max(window.Width, 1))), int(y % uint64_t(std::max(window.Height, 1)))};
}

}  // namespace

// Mostly keys and clicks in the windows, as a user gives them; pastes
// often, since the clipboard's states are many; closes seldom, so that most
// of a run goes on in a running program. The checks that typed keys land
// take time: the actions that end in one come seldom.
const TActionSource::TWeightedAction TActionSource::Actions[] = {
    {&TActionSource::FunctionKey, 6},
    {&TActionSource::Chord, 12},
    {&TActionSource::NavigationKey, 14},
    {&TActionSource::Text, 6},
    {&TActionSource::ConsoleLine, 8},
    {&TActionSource::Click, 16},
    {&TActionSource::DoubleClick, 5},
    {&TActionSource::Drag, 5},
    {&TActionSource::Wheel, 6},
    {&TActionSource::Paste, 10},
    {&TActionSource::Minimize, 3},
    {&TActionSource::Raise, 7},
    {&TActionSource::Close, 2},
    {&TActionSource::ActivateOther, 3},
    {&TActionSource::SwitchDesktop, 3},
    {&TActionSource::SendToDesktop, 2},
    {&TActionSource::Press, 6},
    {&TActionSource::ScrollBack, 1},
    {&TActionSource::MenuMeanwhile, 1},
    {&TActionSource::SwitchProgram, 1},
    {&TActionSource::MinimizedMeanwhile, 1},
    {&TActionSource::ClosedFromAnotherDesktop, 1},
};

TActionSource::TActionSource(uint64_t seed, TActionSet set) : Random(seed), Ending(seed ^ EndingSeed), Set(set) {}

std::vector<TStep> TActionSource::Next(const std::vector<TTargetWindow>& windows) {
  std::vector<TStep> steps = Action(windows);
  if (Ending() % ActionsPerEnd == 0 && Set.Sigterm) steps.push_back(TextStep(TStepKind::Sigterm, ""));
  return steps;
}

std::vector<TStep> TActionSource::Action(const std::vector<TTargetWindow>& windows) {
  int total = 0;
  for (const TWeightedAction& action : Actions) total += action.Weight;
  auto drawn = static_cast<int>(Below(uint64_t(total)));
  for (const TWeightedAction& action : Actions) {
    if (drawn < action.Weight) return (this->*action.Make)(windows);
    drawn -= action.Weight;
  }
  return {};
}

// Left three times in five, middle and right once each.
int TActionSource::Button() {
  constexpr std::array<int, 5> Buttons{1, 1, 1, 2, 3};
  const int button = Buttons[Below(Buttons.size())];
  return (button == 2 && !Set.MiddleButton) || (button == 3 && !Set.RightButton) ? 1 : button;
}

const TTargetWindow* TActionSource::Window(const std::vector<TTargetWindow>& windows, bool TTargetWindow::*filter) {
  std::vector<const TTargetWindow*> admitted;
  for (const TTargetWindow& window : windows)
    if (window.*filter) admitted.push_back(&window);
  const uint64_t drawn = Random();
  return admitted.empty() ? nullptr : admitted[drawn % admitted.size()];
}

std::vector<TStep> TActionSource::FunctionKey(const std::vector<TTargetWindow>&) {
  return OneStep(TextStep(TStepKind::Key, std::string(FunctionKeys[Below(FunctionKeys.size())])));
}

// One to three modifiers with a letter, a digit, a function or a navigation key.
std::vector<TStep> TActionSource::Chord(const std::vector<TTargetWindow>&) {
  const uint64_t modifiers = Below(7) + 1;
  uint64_t key = Below(ChordKeyCount);
  std::string chord;
  for (std::size_t i = 0; i < Modifiers.size(); ++i)
    if (modifiers & (1u << i)) chord += std::string(Modifiers[i]) + "+";
  if (key < ChordCharacters.size()) return OneStep(TextStep(TStepKind::Key, chord + ChordCharacters[key]));
  key -= ChordCharacters.size();
  if (key < FunctionKeys.size()) return OneStep(TextStep(TStepKind::Key, chord + std::string(FunctionKeys[key])));
  return OneStep(TextStep(TStepKind::Key, chord + std::string(NavigationKeys[key - FunctionKeys.size()])));
}

std::vector<TStep> TActionSource::NavigationKey(const std::vector<TTargetWindow>&) {
  return OneStep(TextStep(TStepKind::Key, std::string(NavigationKeys[Below(NavigationKeys.size())])));
}

std::vector<TStep> TActionSource::Text(const std::vector<TTargetWindow>&) {
  std::string text(Below(LongestText) + 1, ' ');
  for (char& c : text) c = TextCharacters[Below(TextCharacters.size())];
  return OneStep(TextStep(TStepKind::Type, std::move(text)));
}

std::vector<TStep> TActionSource::ConsoleLine(const std::vector<TTargetWindow>&) {
  return OneStep(TextStep(TStepKind::Line, std::string(ConsoleLines[Below(ConsoleLines.size())])));
}

// A window, a point and (for a drag) a second point in it.
std::vector<TStep> TActionSource::PointerStep(TStepKind kind, int button, const std::vector<TTargetWindow>& windows) {
  const TTargetWindow* window = Window(windows, &TTargetWindow::Visible);
  const std::array<uint64_t, 4> drawn{Random(), Random(), Random(), Random()};
  if (!window) return NoWindow();
  TStep step;
  step.Kind = kind;
  step.Button = button;
  step.At = PointIn(*window, drawn[0], drawn[1]);
  if (kind == TStepKind::Drag) step.To = PointIn(*window, drawn[2], drawn[3]);
  step.Window = window->Name;
  return OneStep(step);
}

std::vector<TStep> TActionSource::Click(const std::vector<TTargetWindow>& windows) {
  return PointerStep(TStepKind::Click, Button(), windows);
}

std::vector<TStep> TActionSource::DoubleClick(const std::vector<TTargetWindow>& windows) {
  return PointerStep(TStepKind::DoubleClick, Button(), windows);
}

std::vector<TStep> TActionSource::Drag(const std::vector<TTargetWindow>& windows) {
  return PointerStep(TStepKind::Drag, Button(), windows);
}

std::vector<TStep> TActionSource::Wheel(const std::vector<TTargetWindow>& windows) {
  const int button = int(4 + Below(WheelButtons));
  const int turns = int(1 + Below(MostWheelTurns));
  std::vector<TStep> steps = PointerStep(TStepKind::Wheel, button, windows);
  steps[0].Turns = turns;
  return steps;
}

// The clipboard and the primary selection set, then pasted by a key or the
// middle button.
std::vector<TStep> TActionSource::Paste(const std::vector<TTargetWindow>& windows) {
  // No owner twice in nine, text three times, an image twice, a quit owner and 10 MB once each.
  constexpr std::array<TClipboardContent, 9> Contents{
      TClipboardContent::None, TClipboardContent::None,  TClipboardContent::Text,
      TClipboardContent::Text, TClipboardContent::Text,  TClipboardContent::Image,
      TClipboardContent::Image, TClipboardContent::Quit, TClipboardContent::Big};
  TStep clipboard;
  clipboard.Kind = TStepKind::Clipboard;
  clipboard.Clipboard = Contents[Below(Contents.size())];
  const std::string_view text = ConsoleLines[Below(ConsoleLines.size())];
  const bool empty = clipboard.Clipboard == TClipboardContent::None || clipboard.Clipboard == TClipboardContent::Quit;
  const bool big = clipboard.Clipboard == TClipboardContent::Big;
  if ((empty && !Set.EmptyClipboard) || (big && !Set.BigClipboard)) clipboard.Clipboard = TClipboardContent::Text;
  if (clipboard.Clipboard == TClipboardContent::Text) clipboard.Text = text;

  std::string_view key = PasteKeys[Below(PasteKeys.size())];
  if (key.empty() && !Set.MiddleButton) key = PasteKeys[0];
  std::vector<TStep> steps = PointerStep(TStepKind::Click, 2, windows);
  if (!key.empty()) steps[0] = TextStep(TStepKind::Key, std::string(key));
  steps.insert(steps.begin(), clipboard);
  return steps;
}

std::vector<TStep> TActionSource::WindowManagerStep(TStepKind kind, const std::vector<TTargetWindow>& windows) {
  const TTargetWindow* window = Window(windows, &TTargetWindow::Managed);
  if (!window) return NoWindow();
  TStep step;
  step.Kind = kind;
  step.Window = window->Name;
  return OneStep(step);
}

std::vector<TStep> TActionSource::Minimize(const std::vector<TTargetWindow>& windows) {
  return WindowManagerStep(TStepKind::Minimize, windows);
}

std::vector<TStep> TActionSource::Raise(const std::vector<TTargetWindow>& windows) {
  return WindowManagerStep(TStepKind::Raise, windows);
}

std::vector<TStep> TActionSource::Close(const std::vector<TTargetWindow>& windows) {
  return WindowManagerStep(TStepKind::Close, windows);
}

std::vector<TStep> TActionSource::ActivateOther(const std::vector<TTargetWindow>&) {
  return OneStep(TextStep(TStepKind::ActivateOther, ""));
}

// The pager shows one of the desktops, the one shown maybe.
std::vector<TStep> TActionSource::SwitchDesktop(const std::vector<TTargetWindow>&) {
  return OneStep(DesktopStep(Below(Desktops)));
}

// A pager sends the main window or the editor to one of the desktops (the
// one it is on, maybe), where the user may follow it or not; a modal box
// of the program's may be up, and go with its window.
std::vector<TStep> TActionSource::SendToDesktop(const std::vector<TTargetWindow>&) {
  constexpr std::array<std::string_view, 2> Sent{MainCaption, EditorCaption};
  TStep step = WindowStep(TStepKind::SendToDesktop, Sent[Below(Sent.size())]);
  step.Desktop = int(Below(Desktops));
  return OneStep(step);
}

// The user shows a desktop other than the first, where the program
// started, and closes the main window from there as a task bar does:
// the editor may ask whether to save a modified program, and save it
// under a name asked for. The user goes back to the main window by the
// task bar; the check deals with what asks, then a line typed at the
// command line must run.
std::vector<TStep> TActionSource::ClosedFromAnotherDesktop(const std::vector<TTargetWindow>&) {
  std::vector<TStep> steps{DesktopStep(1 + Below(Desktops - 1)), WindowStep(TStepKind::Close, MainCaption),
                           WindowStep(TStepKind::Raise, MainCaption)};
  if (Set.Checks) steps.push_back(CheckStep(TCheckPlace::CommandLine));
  return steps;
}

std::vector<TStep> TActionSource::PlaceClick(std::span<const TPlace> places,
                                             const std::vector<TTargetWindow>& windows) {
  const std::array<uint64_t, 3> drawn{Random(), Random(), Random()};
  std::vector<std::pair<const TPlace*, const TTargetWindow*>> admitted;
  for (const TPlace& place : places) {
    const auto window = std::find_if(windows.begin(), windows.end(), [&](const TTargetWindow& window) {
      return window.Visible && !window.Name.Popup && LiesIn(place, window.Name.Caption, window.Width, window.Height);
    });
    if (window != windows.end()) admitted.emplace_back(&place, &*window);
  }
  if (admitted.empty()) return NoWindow();
  const auto [place, window] = admitted[drawn[0] % admitted.size()];
  TStep step;
  step.Kind = TStepKind::Click;
  step.Button = place->Button == 3 && !Set.RightButton ? 1 : place->Button;
  step.At = PointOf(*place, window->Width, window->Height, drawn[1], drawn[2]);
  step.Window = window->Name;
  return OneStep(step);
}

// Scroll bars and tab headers, which random points seldom hit.
std::vector<TStep> TActionSource::Press(const std::vector<TTargetWindow>& windows) {
  return PlaceClick(PressPlaces(), windows);
}

// The user types at the console, scrolls back to read and types the next
// line without a click: the first check leaves the keys at the command line.
std::vector<TStep> TActionSource::ScrollBack(const std::vector<TTargetWindow>& windows) {
  return TypedOnAfter(PlaceClick(ConsolePlaces(), windows));
}

// A menu of the main window is open as another program takes the
// activation; the user comes back by the window manager and types on.
std::vector<TStep> TActionSource::MenuMeanwhile(const std::vector<TTargetWindow>& windows) {
  std::vector<TStep> steps = PlaceClick(MainMenuPlaces(), windows);
  steps.push_back(TextStep(TStepKind::ActivateOther, ""));
  steps.push_back(WindowStep(TStepKind::Raise, MainCaption));
  return TypedOnAfter(std::move(steps));
}

// The user minimizes the main window, brings it back by the window manager
// (a task bar, a pager) and types on without a click.
std::vector<TStep> TActionSource::MinimizedMeanwhile(const std::vector<TTargetWindow>&) {
  return TypedOnAfter({WindowStep(TStepKind::Minimize, MainCaption), WindowStep(TStepKind::Raise, MainCaption)});
}

std::vector<TStep> TActionSource::TypedOnAfter(std::vector<TStep> steps) const {
  if (!Set.Checks) return steps;
  steps.insert(steps.begin(), CheckStep(TCheckPlace::CommandLine));
  steps.push_back(CheckStep(TCheckPlace::WhereTheKeysAre));
  return steps;
}

// The user goes back to a program in the editor by its tabs and types on:
// the check clicks the right end of their bar.
std::vector<TStep> TActionSource::SwitchProgram(const std::vector<TTargetWindow>&) {
  if (!Set.Checks) return OneStep(TextStep(TStepKind::Comment, "a check left out"));
  return OneStep(CheckStep(TCheckPlace::Editor));
}
