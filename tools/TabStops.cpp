// tab-stops WINDOW ELSEWHERE [LIVE]: presses Tab in the program's active window
// WINDOW (its id, as xdotool prints it) until the keys are back where they
// were, and then round once more; it ends with 0 when every stop showed
// that it held them and showed the same in both rounds, and with 1 and the
// reason when one showed nothing or showed otherwise the second time (a
// cue that a stop, or the window's showing, left behind), or when Tab
// never came back (unless the walk went round inside one control that
// keeps Tab, as a grid moving between its cells does). A window whose one
// stop keeps the keys has one stop.
//
// The first round starts with the keys where the window put them. Then
// ELSEWHERE, another window of the program, is activated for the picture
// without the keys ("-" stands for a window of another program, which the
// tool makes, for a dialog that keeps the keys from the program's other
// windows), and the second round starts as the window has the keys back.
// What a stop shows is what the window shows with the keys there and not
// without them; a caret blinking there shows within a limit, and pictures
// that differ only by a caret's bar count as the same. LIVE, as
// "LEFT,TOP,RIGHT,BOTTOM" in the window, is an area that tells a figure of
// the moment (as a status bar's memory in use), left out of every picture.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tools/DriverDisplay.h"
#include "tools/DriverInput.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a busy machine to repaint, and for a caret to blink on.
constexpr auto ShowLimit = 5s;
constexpr auto PollPause = 20ms;
// Longer than a caret stays on or off.
constexpr auto StillFor = 700ms;
// A picture that stays the same but for a caret so long after a Tab is
// painted whole.
constexpr auto PaintedFor = 100ms;
// A caret's bar is at most so wide, and so high: a text line's height.
constexpr int CaretWidestBar = 3;
constexpr int CaretHighestBar = 30;
constexpr int MostStops = 60;
// ELSEWHERE as "-".
constexpr xcb_window_t AnotherProgram = ~xcb_window_t(0);

// Left, top, right and bottom (exclusive) of what differs; all 0 when nothing does.
using TBox = std::tuple<int, int, int, int>;

struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The area "LEFT,TOP,RIGHT,BOTTOM" names.
TBox ParsedBox(const std::string& text) {
  TBox box;
  auto& [left, top, right, bottom] = box;
  char comma[3] = {};
  std::istringstream in(text);
  if (!(in >> left >> comma[0] >> top >> comma[1] >> right >> comma[2] >> bottom) || !in.eof() ||
      std::string(comma, 3) != ",,," || left > right || top > bottom)
    throw std::invalid_argument("not an area LEFT,TOP,RIGHT,BOTTOM: " + text);
  return box;
}

TPicture Grab(TDisplay& display, xcb_window_t window, const TBox& live) {
  xcb_connection_t* link = display.Connection();
  const auto geometry = Owned(xcb_get_geometry_reply(link, xcb_get_geometry(link, window), nullptr));
  if (!geometry) throw std::runtime_error("the window has gone");
  TPicture picture = display.Picture(window, 0, 0, geometry->width, geometry->height);
  if (picture.Pixels.empty()) throw std::runtime_error("the window has gone");
  const auto [left, top, right, bottom] = live;
  for (int y = std::max(top, 0); y < std::min(bottom, picture.Height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, picture.Width); ++x)
      picture.Pixels[static_cast<size_t>(y) * picture.Width + x] = 0;
  return picture;
}

TBox Difference(const TPicture& shown, const TPicture& without) {
  if (shown.Width != without.Width || shown.Height != without.Height) return {0, 0, shown.Width, shown.Height};
  int left = shown.Width, top = shown.Height, right = 0, bottom = 0;
  for (int y = 0; y < shown.Height; ++y)
    for (int x = 0; x < shown.Width; ++x)
      if (const size_t at = static_cast<size_t>(y) * shown.Width + x; shown.Pixels[at] != without.Pixels[at]) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
  return right ? TBox{left, top, right, bottom} : TBox{};
}

// Pictures the same but for one caret's bar, or for nothing.
bool SameButCaret(const TPicture& one, const TPicture& other) {
  const auto [left, top, right, bottom] = Difference(one, other);
  return right - left <= CaretWidestBar && bottom - top <= CaretHighestBar;
}

std::string Described(const TBox& box) {
  const auto [left, top, right, bottom] = box;
  std::ostringstream text;
  text << "(" << left << ", " << top << ") to (" << right << ", " << bottom << ")";
  return text.str();
}

class TWindowTabs {
public:
  TWindowTabs(xcb_window_t window, xcb_window_t elsewhere, const TBox& live)
      : window_(window), elsewhere_(elsewhere), live_(live), input_(display_) {
    const uint32_t events = TDisplay::PingAnswerEvents;
    xcb_change_window_attributes(display_.Connection(), display_.Root(), XCB_CW_EVENT_MASK, &events);
  }

  // The number of stops met.
  int Run() {
    MovePointerAway();
    AwaitActive(window_);
    const TRound first = TabRound();
    if (elsewhere_ == AnotherProgram) elsewhere_ = MakeAnotherProgram();
    Activate(elsewhere_);
    const TPicture without = AwaitStill();
    Activate(window_);
    TabRoundAgain(first, without);
    return static_cast<int>(first.Shown.size());
  }

private:
  // What the window showed at each stop of the first round, from the one
  // that had the keys as the round began, and the stop Tab came back to:
  // the first, or one in a control that keeps Tab.
  struct TRound {
    std::vector<TPicture> Shown;
    size_t Back = 0;
  };

  TDisplay display_;
  xcb_window_t window_;
  xcb_window_t elsewhere_;
  TBox live_;
  TInput input_;
  uint32_t token_ = 0;

  // The window's client has handled what came before.
  void Settle(xcb_window_t window) {
    display_.Ping(window, ++token_);
    const auto deadline = TClock::now() + ShowLimit;
    while (const TEvent event = display_.NextEvent(deadline))
      if (display_.AnswersPing(*event, token_)) return;
    throw std::runtime_error("the program did not answer");
  }

  // The window is active and the program has handled what came with that.
  void AwaitActive(xcb_window_t window) {
    const auto deadline = TClock::now() + ShowLimit;
    while (display_.ActiveWindow() != window) {
      if (TClock::now() > deadline) throw std::runtime_error("the window is not the active one");
      std::this_thread::sleep_for(PollPause);
    }
    Settle(window_);
  }

  // A control under the pointer would show that, not the keys: the
  // pointer goes to a corner of the screen outside the window.
  void MovePointerAway() {
    xcb_connection_t* link = display_.Connection();
    const auto geometry = Owned(xcb_get_geometry_reply(link, xcb_get_geometry(link, window_), nullptr));
    const auto origin = Owned(
        xcb_translate_coordinates_reply(link, xcb_translate_coordinates(link, window_, display_.Root(), 0, 0), nullptr));
    if (!geometry || !origin) throw std::runtime_error("the window has gone");
    const int left = origin->dst_x, top = origin->dst_y;
    const int right = left + geometry->width, bottom = top + geometry->height;
    for (const int x : {0, display_.ScreenWidth() - 1})
      for (const int y : {0, display_.ScreenHeight() - 1})
        if (x < left || x >= right || y < top || y >= bottom) {
          input_.MoveTo(x, y);
          display_.Sync();
          return;
        }
  }

  // Once the window manager lists it, so that it may be activated.
  xcb_window_t MakeAnotherProgram() {
    const xcb_window_t other = display_.CreateClientWindow("tab-stops: another program");
    const auto deadline = TClock::now() + ShowLimit;
    while (std::ranges::count(display_.StackingOrder(), other) == 0) {
      if (TClock::now() > deadline) throw std::runtime_error("the window manager does not take another program");
      std::this_thread::sleep_for(PollPause);
    }
    return other;
  }

  void Activate(xcb_window_t window) {
    display_.AskToActivate(window);
    AwaitActive(window);
  }

  void Tab() {
    input_.Chord("Tab");
    display_.Sync();
    Settle(window_);
  }

  // The window's picture once it holds; null when it does not within the limit.
  template <class Condition>
  std::optional<TPicture> Await(Condition holds) {
    const auto deadline = TClock::now() + ShowLimit;
    while (true) {
      TPicture picture = Grab(display_, window_, live_);
      if (holds(picture)) return picture;
      if (TClock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(PollPause);
    }
  }

  // The window's picture once it has stayed the same for longer than a
  // caret blinks: no caret is left.
  TPicture AwaitStill() {
    const auto deadline = TClock::now() + ShowLimit;
    TPicture still = Grab(display_, window_, live_);
    auto since = TClock::now();
    while (TClock::now() - since < StillFor) {
      if (TClock::now() > deadline) throw std::runtime_error("the window does not keep still without the keys");
      std::this_thread::sleep_for(PollPause);
      if (TPicture now = Grab(display_, window_, live_); Difference(now, still) != TBox{}) {
        still = std::move(now);
        since = TClock::now();
      }
    }
    return still;
  }

  // The window's picture from Picture on, once it has stayed the same but
  // for a caret for a while: painted whole.
  TPicture Steady(TPicture picture) {
    const auto deadline = TClock::now() + ShowLimit;
    for (auto since = TClock::now(); TClock::now() - since < PaintedFor && TClock::now() < deadline;) {
      std::this_thread::sleep_for(PollPause);
      if (TPicture now = Grab(display_, window_, live_); !SameButCaret(now, picture)) {
        picture = std::move(now);
        since = TClock::now();
      }
    }
    return picture;
  }

  // The window's picture after a Tab: the first one that differs from
  // Before by more than a caret, once steady; the one shown after the limit
  // when none does (Tab kept the keys where they were).
  TPicture AwaitPainted(const TPicture& before) {
    std::optional<TPicture> changed = Await([&](const TPicture& picture) { return !SameButCaret(picture, before); });
    return Steady(changed ? std::move(*changed) : Grab(display_, window_, live_));
  }

  // Tab until the keys are back at a stop met before: the first, or one
  // in a control that keeps Tab, moving between its parts.
  TRound TabRound() {
    TRound round{{Steady(Grab(display_, window_, live_))}, 0};
    for (int tabs = 1; tabs <= MostStops; ++tabs) {
      Tab();
      TPicture shown = AwaitPainted(round.Shown.back());
      const auto met = std::ranges::find_if(round.Shown, [&](const TPicture& stop) { return SameButCaret(shown, stop); });
      if (met != round.Shown.end()) {
        round.Back = static_cast<size_t>(met - round.Shown.begin());
        if (round.Back > 0) std::cout << "tab-stops: the stops after " << round.Back << " Tabs keep Tab for themselves\n";
        return round;
      }
      round.Shown.push_back(std::move(shown));
    }
    throw TFailure("Tab did not come back to the first stop");
  }

  // From the stop the first round came back to, round again: each stop
  // shows the keys, and shows what it showed in the first round, so that
  // nothing a stop showed stays once the keys have left it.
  void TabRoundAgain(const TRound& first, const TPicture& without) {
    const size_t stops = first.Shown.size();
    for (size_t tabs = 0; tabs <= stops - first.Back; ++tabs) {
      if (tabs > 0) Tab();
      const size_t stop = tabs < stops - first.Back ? first.Back + tabs : first.Back;
      const TPicture& expected = first.Shown[stop];
      const std::string where = tabs ? "after " + std::to_string(tabs) + " more Tabs" : "as the window is active again";
      const auto holdsTheKeys = [&](const TPicture& picture) {
        return SameButCaret(picture, expected) && Difference(picture, without) != TBox{};
      };
      if (Await(holdsTheKeys)) continue;
      const TPicture shown = Grab(display_, window_, live_);
      if (!SameButCaret(shown, expected))
        throw TFailure(where + " the window shows otherwise than the first time at that stop, at " +
                       Described(Difference(shown, expected)) + ": a cue was left behind, or is gone");
      throw TFailure(where + " the keys are on a stop that shows nothing");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: tab-stops WINDOW ELSEWHERE [LEFT,TOP,RIGHT,BOTTOM]\n";
    return 2;
  }
  try {
    const auto window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    const std::string elsewhereArgument = argv[2];
    const xcb_window_t elsewhere =
        elsewhereArgument == "-" ? AnotherProgram : xcb_window_t(std::stoul(elsewhereArgument, nullptr, 0));
    const TBox live = argc == 4 ? ParsedBox(argv[3]) : TBox{};
    const int stops = TWindowTabs(window, elsewhere, live).Run();
    std::cout << "tab-stops: " << stops << " stops\n";
    return 0;
  } catch (const TFailure& failure) {
    std::cerr << "tab-stops: " << failure.what() << '\n';
  } catch (const std::exception& fault) {
    std::cerr << "tab-stops: " << fault.what() << '\n';
  }
  return 1;
}
