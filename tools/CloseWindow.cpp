// close-window WINDOW: asks the window manager to close the window (its id,
// as xdotool prints it) as a task bar or a pager does, from whatever desktop
// is shown (_NET_CLOSE_WINDOW, from the user). The display tests close so a
// window that is not in sight.

#include <xcb/xcb.h>

#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/DriverDisplay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: close-window WINDOW\n";
    return 2;
  }
  try {
    const auto window = xcb_window_t(std::stoul(argv[1], nullptr, 0));
    TDisplay display;
    display.AskToClose(window);
    display.Sync();
    return 0;
  } catch (const std::exception& fault) {
    std::cerr << "close-window: " << fault.what() << '\n';
  }
  return 1;
}
