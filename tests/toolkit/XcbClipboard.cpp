// The clipboard of a real X server (run under xvfb-run with the xcb
// platform by CTest), owned by another client that refuses every request,
// as an owner does that cannot give its content or has hung. What the
// clipboard offers is asked of such an owner once per content: the
// program's actions ask at every idle moment, and each question to an
// owner that does not answer waits seconds for it. Exits with 0 when three
// questions asked no more than one, and a new content was asked again.

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/qt/QtPlatform.h"

namespace {

// Owns the clipboard from a connection and a thread of its own, and
// answers each request with a refusal.
class TRefusingOwner {
public:
  TRefusingOwner() : link_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link_)).data;
    window_ = xcb_generate_id(link_);
    xcb_create_window(link_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = Atom("CLIPBOARD");
    serving_ = std::thread([this] { Serve(); });
  }
  ~TRefusingOwner() {
    // A message to its own window ends the thread's wait.
    xcb_client_message_event_t stop{};
    stop.response_type = XCB_CLIENT_MESSAGE;
    stop.format = 32;
    stop.window = window_;
    xcb_send_event(link_, false, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&stop));
    xcb_flush(link_);
    serving_.join();
    xcb_disconnect(link_);
  }

  // Takes the clipboard anew: a new content for every other client.
  void Own() {
    xcb_set_selection_owner(link_, window_, clipboard_, XCB_CURRENT_TIME);
    xcb_flush(link_);
  }
  int Requests() const { return requests_; }

private:
  xcb_atom_t Atom(const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(link_, xcb_intern_atom(link_, false, std::strlen(name), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  void Serve() {
    while (xcb_generic_event_t* raw = xcb_wait_for_event(link_)) {
      const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
      const auto type = event->response_type & ~0x80;
      if (type == XCB_CLIENT_MESSAGE) return;
      if (type == XCB_SELECTION_REQUEST) Refuse(*reinterpret_cast<const xcb_selection_request_event_t*>(raw));
    }
  }

  void Refuse(const xcb_selection_request_event_t& request) {
    ++requests_;
    xcb_selection_notify_event_t refusal{};
    refusal.response_type = XCB_SELECTION_NOTIFY;
    refusal.time = request.time;
    refusal.requestor = request.requestor;
    refusal.selection = request.selection;
    refusal.target = request.target;
    refusal.property = XCB_ATOM_NONE;
    xcb_send_event(link_, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&refusal));
    xcb_flush(link_);
  }

  xcb_connection_t* link_;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = XCB_ATOM_NONE;
  std::atomic<int> requests_{0};
  std::thread serving_;
};

// Qt learns of a new owner from the server: the program's events run until
// the clipboard says its content changed.
bool ContentChanges(const std::function<void()>& change) {
  bool changed = false;
  const QMetaObject::Connection watch =
      QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&changed] { changed = true; });
  change();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!changed && std::chrono::steady_clock::now() < deadline) ProcessEverything();
  QObject::disconnect(watch);
  return changed;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  StartQtPlatform(argc, argv);
  TRefusingOwner owner;
  if (!ContentChanges([&] { owner.Own(); })) {
    std::puts("the clipboard never told of its new owner");
    return 1;
  }
  bool offered = Clipboard().HasFormat(CF_TEXT);
  const int firstQuestion = owner.Requests();
  offered |= Clipboard().HasFormat(CF_TEXT) || Clipboard().HasFormat(CF_TEXT);
  const int threeQuestions = owner.Requests();
  if (!ContentChanges([&] { owner.Own(); })) {
    std::puts("the clipboard never told of its new content");
    return 1;
  }
  offered |= Clipboard().HasFormat(CF_TEXT);
  const int newContent = owner.Requests();
  std::printf("text offered: %s; requests after one question %d, after three %d, after a new content %d\n",
              offered ? "yes" : "no", firstQuestion, threeQuestions, newContent);
  return !offered && firstQuestion > 0 && threeQuestions == firstQuestion && newContent > threeQuestions ? 0 : 1;
}
