// random-driver: drives the real program on an X display with seeded random
// keys, text, console lines, clicks of every button, double clicks, drags,
// wheel turns, presses on scroll bars and tab headers, pastes of every kind
// of clipboard, the window manager's minimize, raise and close, its
// switches of the desktop shown, another program's activation, and ends
// asked for by SIGTERM after actions the seed picks, until a fixed number
// of actions is done. After every 40 actions of a seed and at its end it
// checks that the keys show and land: Tab in the window the actions left
// active must change what it shows; the editor, brought up as a user
// would, takes a new program whose text is selected and deleted, then a
// program typed there must show a blinking caret and run; and the main
// window brought up, a click on its command line and a line typed there
// must write a file. Five actions look for lost keys: a press on the
// console's scroll bars, a menu of the main window left open while another
// program takes the activation, and the main window minimized and brought
// back by the window manager, after each of which the user types on
// without a click; a click on the editor's program tabs, after which a
// program typed there must run; and the main window closed from another
// desktop and brought back by the window manager, after which what the
// program asks must come where the user is, to be answered by the check,
// and a line typed at the command line must run.
//   random-driver PROGRAM [--seed S] [--actions N] [--without LIST]
//   random-driver PROGRAM --from-file STEPS [--without LIST]
// S defaults to 1, N to 200; tools/DriverStep.h gives the steps' lines.
// It fails (status 1) when the program dies by a signal or ends with a
// non-zero status, writes a sanitizer report, leaves a ping unanswered for
// 10 s, has not ended 10 s after a SIGTERM, does not keep aside (in its
// Recovered folder) a modified text the editor asked about at a SIGTERM,
// loses typed keys (a check's line does not write its file), or does not
// show them (no blinking caret, or a Tab that changes nothing); it then
// prints the seed, the action, every step sent (one line each; a file of
// them replays with --from-file, which checks where the file says so) and
// the end of the program's log, and keeps its folder. LIST leaves out
// actions that meet known faults: middle-button, right-button (no press of
// button 2 or 3), empty-clipboard (pastes always find an owner with
// something to paste), big-clipboard (no paste of 10 MB), sigterm (no end
// before the last action), checks (no check that typed keys land), tab (no
// Tab in the periodic check).
//
// It runs on DISPLAY (a display of its own) and starts openbox there itself, with a
// configuration of its own. The program starts as a user starts it, from a
// copy in a temporary folder that holds its settings, data and runtime
// folders and is its HOME (tools/DriverFolder.h); when it quits normally
// (status 0) or has ended at a SIGTERM, it starts again on them. Random
// keys in its file dialogs reach anywhere, so the program writes only in
// that folder: run as nobody when the driver is root, else confined by
// Landlock; where neither is possible the driver skips (status 77) and
// says why (tools/DriverConfinement.h).

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

#include "tools/DriverRun.h"

namespace {

// The status of a run skipped, as CTest's SKIP_RETURN_CODE of the driver's
// tests names it.
constexpr int SkipStatus = 77;

int Usage() {
  std::cerr << "usage: random-driver PROGRAM [--seed S] [--actions N] [--from-file STEPS]\n"
               "                     [--without middle-button,right-button,empty-clipboard,big-clipboard,sigterm,checks,\n"
               "                                tab]\n";
  return 2;
}

template <class TNumber>
bool ReadNumber(std::string_view text, TNumber& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

bool ReadWithout(std::string_view list, TActionSet& set) {
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    if (name == "middle-button") {
      set.MiddleButton = false;
    } else if (name == "right-button") {
      set.RightButton = false;
    } else if (name == "empty-clipboard") {
      set.EmptyClipboard = false;
    } else if (name == "big-clipboard") {
      set.BigClipboard = false;
    } else if (name == "sigterm") {
      set.Sigterm = false;
    } else if (name == "checks") {
      set.Checks = false;
    } else if (name == "tab") {
      set.TabCheck = false;
    } else {
      return false;
    }
    start = comma + 1;
  }
  return true;
}

bool ReadOptions(int argc, char** argv, TDriverOptions& options) {
  if (argc < 2 || argv[1][0] == '-') return false;
  options.Program = argv[1];
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string_view name = argv[i], value = argv[i + 1];
    if (name == "--seed" && ReadNumber(value, options.Seed)) continue;
    if (name == "--actions" && ReadNumber(value, options.Actions) && options.Actions >= 0) continue;
    if (name == "--from-file") {
      options.StepsFile = value;
      continue;
    }
    if (name == "--without" && ReadWithout(value, options.Set)) {
      options.Without = value;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TDriverOptions options;
  if (!ReadOptions(argc, argv, options)) return Usage();
  try {
    return TRun(options).Go();
  } catch (const ECannotConfine& reason) {
    std::cerr << "random-driver: skipped: " << reason.what() << '\n';
    return SkipStatus;
  } catch (const std::exception& failure) {
    std::cerr << "random-driver: " << failure.what() << '\n';
    return 2;
  }
}
