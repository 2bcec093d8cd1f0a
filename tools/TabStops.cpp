// tab-stops WINDOW [ELSEWHERE]: presses Tab in the program's active window
// WINDOW (its id, as xdotool prints it) until the keys are back where the
// window put them first, and ends with 0 when every stop on the way showed
// that it held them, the first one included; with 1 and the reason when one
// showed nothing, or Tab never came back (unless a stop kept it, as a
// grid moving between its cells does).
//
// What a stop shows is what the window shows with the keys there and not
// without them. ELSEWHERE, another window of the program, is activated for
// the picture without them; "-" stands for a window of another program,
// which the tool makes, for a dialog that keeps the keys from the program's
// other windows. Without ELSEWHERE, such a dialog is Tabbed around several
// times instead: each pixel shows most often what it shows without the
// keys, once the window has three stops.
// A stop is known by the box around what it shows; a caret blinking there
// shows within a limit. The first stop is checked as the window has it
// back when activated again.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <set>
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
// Tabs around a window that keeps the keys; more than twice its stops.
constexpr int TabsAround = 40;
constexpr int MostStops = 60;
constexpr uint32_t UserSource = 2;
// ELSEWHERE as "-".
constexpr xcb_window_t AnotherProgram = ~xcb_window_t(0);
constexpr uint32_t ToWindowManager = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;

struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  bool operator==(const TPicture&) const = default;
};

// Left, top, right and bottom (exclusive) of what differs; all 0 when nothing does.
using TBox = std::tuple<int, int, int, int>;

struct TFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TPicture Grab(TDisplay& display, xcb_window_t window) {
  xcb_connection_t* link = display.Connection();
  const auto geometry = Owned(xcb_get_geometry_reply(link, xcb_get_geometry(link, window), nullptr));
  if (!geometry) throw std::runtime_error("the window has gone");
  const auto image = Owned(xcb_get_image_reply(
      link, xcb_get_image(link, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
      nullptr));
  if (!image) throw std::runtime_error("cannot read the window's pixels");
  const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
  TPicture picture{geometry->width, geometry->height, {}};
  picture.Pixels.assign(data, data + picture.Width * picture.Height);
  for (uint32_t& pixel : picture.Pixels) pixel &= 0xFFFFFF;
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

// Each pixel as most of the pictures show it.
TPicture MostOften(const std::vector<TPicture>& pictures) {
  TPicture result = pictures.front();
  for (size_t at = 0; at < result.Pixels.size(); ++at) {
    std::map<uint32_t, int> counts;
    for (const TPicture& picture : pictures) ++counts[picture.Pixels[at]];
    result.Pixels[at] = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  }
  return result;
}

class TWindowTabs {
public:
  TWindowTabs(xcb_window_t window, xcb_window_t elsewhere) : window_(window), elsewhere_(elsewhere), input_(display_) {
    const uint32_t events = TDisplay::PingAnswerEvents;
    xcb_change_window_attributes(display_.Connection(), display_.Root(), XCB_CW_EVENT_MASK, &events);
  }

  // The stops met, in order.
  int Run() {
    AwaitActive(window_);
    if (elsewhere_ == AnotherProgram) elsewhere_ = MakeAnotherProgram();
    return elsewhere_ ? TabAround() : TabAroundAndAgain();
  }

private:
  TDisplay display_;
  xcb_window_t window_;
  xcb_window_t elsewhere_;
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
    display_.SendMessage(display_.Root(), ToWindowManager, window, display_.Atom("_NET_ACTIVE_WINDOW"),
                         {UserSource, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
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
      TPicture picture = Grab(display_, window_);
      if (holds(picture)) return picture;
      if (TClock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(PollPause);
    }
  }

  // The box of what the stop holding the keys shows: new, unless Tab left
  // the keys where they were.
  TBox AwaitStop(const TPicture& without, const TBox& before, int tabs) {
    const auto shows = [&](const TPicture& picture) {
      const TBox box = Difference(picture, without);
      return box != TBox{} && box != before;
    };
    if (const std::optional<TPicture> picture = Await(shows)) return Difference(*picture, without);
    // A caret blinking where it was shows in one of the pictures within the limit.
    if (!Await([&](const TPicture& picture) { return Difference(picture, without) != TBox{}; }))
      throw TFailure(tabs ? "after " + std::to_string(tabs) + " Tabs the keys are on a stop that shows nothing"
                          : "the first stop shows nothing");
    return before;
  }

  // The window's picture once it has stayed the same for longer than a
  // caret blinks: no caret is left.
  TPicture AwaitStill() {
    const auto deadline = TClock::now() + ShowLimit;
    TPicture still = Grab(display_, window_);
    auto since = TClock::now();
    while (TClock::now() - since < StillFor) {
      if (TClock::now() > deadline) throw std::runtime_error("the window does not keep still without the keys");
      std::this_thread::sleep_for(PollPause);
      if (TPicture now = Grab(display_, window_); now != still) {
        still = std::move(now);
        since = TClock::now();
      }
    }
    return still;
  }

  int TabAround() {
    Activate(elsewhere_);
    const TPicture without = AwaitStill();
    Activate(window_);
    const TBox home = AwaitStop(without, TBox{}, 0);
    TBox stop = home;
    for (int tabs = 1; tabs <= MostStops; ++tabs) {
      Tab();
      const TBox next = AwaitStop(without, stop, tabs);
      if (next == home) return tabs;
      if (next == stop) {
        // A grid or a text that takes Tab itself keeps the keys: the walk ends there.
        std::cout << "tab-stops: the stop after " << tabs - 1 << " Tabs keeps Tab for itself\n";
        return tabs;
      }
      stop = next;
    }
    throw TFailure("Tab did not come back to the first stop");
  }

  int TabAroundAndAgain() {
    Settle(window_);
    std::vector<TPicture> pictures{Grab(display_, window_)};
    for (int tabs = 1; tabs <= TabsAround; ++tabs) {
      Tab();
      const TPicture& before = pictures.back();
      std::optional<TPicture> picture = Await([&](const TPicture& now) { return now != before; });
      if (!picture) throw TFailure("Tab " + std::to_string(tabs) + " changed nothing");
      pictures.push_back(std::move(*picture));
    }
    const TPicture without = MostOften(pictures);
    std::set<TBox> stops;
    for (size_t tabs = 0; tabs < pictures.size(); ++tabs) {
      const TBox box = Difference(pictures[tabs], without);
      if (box == TBox{})
        throw TFailure(tabs ? "after " + std::to_string(tabs) + " Tabs the keys are on a stop that shows nothing"
                            : "the first stop shows nothing");
      stops.insert(box);
    }
    if (stops.size() < 3) throw TFailure("fewer than three stops: no picture without the keys to compare with");
    return static_cast<int>(stops.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: tab-stops WINDOW [ELSEWHERE]\n";
    return 2;
  }
  try {
    const auto window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    const std::string elsewhereArgument = argc == 3 ? argv[2] : "";
    const xcb_window_t elsewhere = elsewhereArgument.empty() ? xcb_window_t(XCB_WINDOW_NONE)
                                   : elsewhereArgument == "-" ? AnotherProgram
                                                              : xcb_window_t(std::stoul(elsewhereArgument, nullptr, 0));
    std::cout << "tab-stops: " << TWindowTabs(window, elsewhere).Run() << " stops\n";
    return 0;
  } catch (const TFailure& failure) {
    std::cerr << "tab-stops: " << failure.what() << '\n';
  } catch (const std::exception& fault) {
    std::cerr << "tab-stops: " << fault.what() << '\n';
  }
  return 1;
}
