// ping-window WINDOW [SECONDS]: pings the client of the window (its id, as
// xdotool prints it) and ends with 0 once it has answered two pings: the
// client has handled every event the server sent it before, such as the
// window manager's change of the window's state or a key typed (Qt
// answers a ping as it reads it and handles the input read with it on the
// next turn of its event loop, which has come by the time the second ping
// is read). Ends with 3 when the window goes meanwhile, and with 1 when no
// answer comes within SECONDS (default 120: only a hang takes so long,
// even on a busy machine). The display tests wait so for the program to
// have seen what they did, before they do the next thing.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/DriverDisplay.h"

namespace {

enum class TAnswer { Answered, Gone, Silent };

TAnswer PingOnce(TDisplay& display, xcb_window_t window, uint32_t token, TClock::time_point deadline) {
  display.Ping(window, token);
  while (const TEvent event = display.NextEvent(deadline)) {
    if (display.AnswersPing(*event, token)) return TAnswer::Answered;
    if (TDisplay::TellsGone(*event, window)) return TAnswer::Gone;
  }
  return TAnswer::Silent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: ping-window WINDOW [SECONDS]\n";
    return 2;
  }
  try {
    const auto window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    const std::chrono::seconds limit(argc == 3 ? std::stoi(argv[2]) : 120);
    TDisplay display;
    const uint32_t events = TDisplay::PingAnswerEvents;
    xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &events);
    const uint32_t gone = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.Connection(), window, XCB_CW_EVENT_MASK, &gone);
    const auto deadline = TClock::now() + limit;
    for (uint32_t token = 1; token <= 2; ++token) {
      switch (PingOnce(display, window, token, deadline)) {
        case TAnswer::Answered: continue;
        case TAnswer::Gone: std::cerr << "ping-window: the window " << argv[1] << " has gone\n"; return 3;
        case TAnswer::Silent:
          std::cerr << "ping-window: no answer from " << argv[1] << " within " << limit.count() << " s\n";
          return 1;
      }
    }
    return 0;
  } catch (const std::exception& fault) {
    std::cerr << "ping-window: " << fault.what() << '\n';
  }
  return 1;
}
