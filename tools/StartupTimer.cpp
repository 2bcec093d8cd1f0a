// startup-timer: how long a program takes to show its window.
//   startup-timer [--marker FILE] CAPTION PROGRAM [ARGUMENTS...]
// Starts PROGRAM on the display (DISPLAY) and prints "visible N" once a
// top-level window titled CAPTION is mapped, then, with --marker, "ready N"
// once FILE exists; N is in milliseconds from the start. It then ends the
// program (SIGTERM) and waits for it. Fails when either does not come
// within 30 s or the program ends first. Watching the server's map events
// needs no polling, so the figure does not depend on a poll's period.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <xcb/xcb.h>

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto Limit = std::chrono::seconds(30);

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const TReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window's title as the program set it (UTF-8 name first, then WM_NAME).
std::string Title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8) {
  for (const auto& [property, type] : {std::pair{netName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                           xcb_atom_t(XCB_ATOM_STRING)}}) {
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr),
        &std::free);
    if (reply && xcb_get_property_value_length(reply.get()) > 0)
      return {static_cast<const char*>(xcb_get_property_value(reply.get())),
              std::size_t(xcb_get_property_value_length(reply.get()))};
  }
  return {};
}

long Milliseconds(TClock::time_point start) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count());
}

bool Running(pid_t child) { return waitpid(child, nullptr, WNOHANG) == 0; }

int Fail(pid_t child, const char* why) {
  std::fprintf(stderr, "startup-timer: %s\n", why);
  if (child > 0 && Running(child)) kill(child, SIGKILL);
  return 1;
}

// Waits for a map event of a top-level window with the caption.
bool AwaitWindow(xcb_connection_t* connection, const std::string& caption, pid_t child, TClock::time_point start) {
  const xcb_atom_t netName = Atom(connection, "_NET_WM_NAME"), utf8 = Atom(connection, "UTF8_STRING");
  pollfd watched{xcb_get_file_descriptor(connection), POLLIN, 0};
  while (TClock::now() - start < Limit) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
      const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
      const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
      std::free(event);
      if (mapped && Title(connection, window, netName, utf8) == caption) return true;
    }
    if (xcb_connection_has_error(connection) || !Running(child)) return false;
    poll(&watched, 1, 100);
  }
  return false;
}

bool AwaitFile(const char* file, pid_t child, TClock::time_point start) {
  struct stat status;
  while (TClock::now() - start < Limit) {
    if (stat(file, &status) == 0) return true;
    if (!Running(child)) return false;
    usleep(500);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const char* marker = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "--marker") == 0) {
    marker = argv[2];
    first = 3;
  }
  if (argc - first < 2) {
    std::fprintf(stderr, "usage: startup-timer [--marker FILE] CAPTION PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const std::string caption = argv[first];
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return Fail(0, "no display");
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  // Listening before the program starts: a round trip settles the request.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  // The program does not inherit the connection.
  fcntl(xcb_get_file_descriptor(connection), F_SETFD, FD_CLOEXEC);

  const TClock::time_point start = TClock::now();
  const pid_t child = fork();
  if (child < 0) return Fail(0, "cannot start the program");
  if (child == 0) {
    execv(argv[first + 1], argv + first + 1);
    _exit(127);
  }
  if (!AwaitWindow(connection, caption, child, start)) return Fail(child, "no window of that caption");
  std::printf("visible %ld\n", Milliseconds(start));
  if (marker) {
    if (!AwaitFile(marker, child, start)) return Fail(child, "no marker");
    std::printf("ready %ld\n", Milliseconds(start));
  }
  std::fflush(stdout);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  xcb_disconnect(connection);
  return 0;
}
