// ping-window WINDOW: pings the client of the window (its id, as xdotool
// prints it) and ends with 0 once it answers: the client has handled every
// event the server sent it before, such as the window manager's change of
// the window's state. Ends with 1 when no answer comes within 10 s. The
// display tests wait so for the program to have seen what the window
// manager did, before they do the next thing.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/DriverDisplay.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) {
    std::cerr << "usage: ping-window WINDOW\n";
    return 2;
  }
  try {
    const auto window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    TDisplay display;
    const uint32_t events = TDisplay::PingAnswerEvents;
    xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &events);
    constexpr uint32_t Token = 1;
    display.Ping(window, Token);
    const auto deadline = TClock::now() + 10s;
    while (const TEvent event = display.NextEvent(deadline))
      if (display.AnswersPing(*event, Token)) return 0;
    std::cerr << "ping-window: no answer from " << argv[1] << " within 10 s\n";
  } catch (const std::exception& fault) {
    std::cerr << "ping-window: " << fault.what() << '\n';
  }
  return 1;
}
