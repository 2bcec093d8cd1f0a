#include "toolkit/qt/KeyboardHandOver.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <unordered_map>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "toolkit/qt/XServer.h"

namespace {

// One window's hand-over: the X windows that gave and took the keyboard.
struct THandOver {
  xcb_window_t From;
  xcb_window_t To;
};

// The latest hand-overs, newest last. The keys on their way when one
// happens come within moments: a few suffice.
std::deque<THandOver>& HandOvers() {
  static std::deque<THandOver> handOvers;
  return handOvers;
}
constexpr std::size_t KeptHandOvers = 8;

bool Shows(xcb_window_t window) {
  const QWindow* shown = TopLevelOfXWindow(window);
  return shown && shown->isVisible();
}

// The window a key sent to the X window should reach, when that no longer
// shows: the one it handed the keyboard to, or, where that one went too
// and handed it on in turn (a dialog answered by Esc, then its window
// hidden by the key typed after), the one at the end of the hand-overs
// that still shows; else none.
xcb_window_t TakerOfKeysSentTo(xcb_window_t window) {
  if (Shows(window)) return xcb_window_t(XCB_WINDOW_NONE);
  // The window that took the keyboard handed it on after it took it: each
  // step looks only at later hand-overs, so none comes twice.
  auto later = HandOvers().rend();
  while (true) {
    const auto handOver =
        std::find_if(HandOvers().rbegin(), later, [window](const THandOver& entry) { return entry.From == window; });
    if (handOver == later) return xcb_window_t(XCB_WINDOW_NONE);
    if (Shows(handOver->To)) return handOver->To;
    window = handOver->To;
    later = handOver;
  }
}

// The server sent them before it had the hand-over: they arrive addressed
// to the window that gave the keyboard away, which Qt then drops once the
// window is gone (a dialog of the desktop's, destroyed as it answers).
class TKeysOnTheirWay final : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || HandOvers().empty()) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    // A key release has the layout of a key press.
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    if (const xcb_window_t taker = TakerOfKeysSentTo(key->event); taker != XCB_WINDOW_NONE) {
      key->event = taker;
      key->child = XCB_WINDOW_NONE;
    }
    return false;
  }
};

// The program's latest request for an activation: the X window asked for,
// and the sequence number of a request sent after it.
struct TActivationRequest {
  xcb_window_t Window = XCB_WINDOW_NONE;
  unsigned int Sequence = 0;
};

TActivationRequest& LatestActivationRequest() {
  static TActivationRequest request;
  return request;
}

// Of each of the program's top-level X windows, the sequence number the
// server gave the latest news of its focus coming there: that of the last
// request of the program's it had then.
std::unordered_map<xcb_window_t, unsigned int>& FocusNews() {
  static std::unordered_map<xcb_window_t, unsigned int> news;
  return news;
}

class TFocusNewsFilter final : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_FOCUS_IN) return false;
    const xcb_window_t window = static_cast<const xcb_focus_in_event_t*>(message)->event;
    if (TopLevelOfXWindow(window)) FocusNews()[window] = event->full_sequence;
    return false;
  }
};

}  // namespace

// A window that never takes the keyboard (a hint, a menu) is not asked about.
void HandOnTheKeyboard(QWidget& leaving, QWidget* taking) {
  if (!taking || taking == &leaving || !taking->isWindow() || !leaving.isWindow() || !leaving.windowHandle() ||
      leaving.windowType() == Qt::ToolTip)
    return;
  const QWindow* takingWindow = taking->windowHandle();
  if (!takingWindow || !takingWindow->isExposed()) return;
  const auto from = static_cast<xcb_window_t>(leaving.winId());
  if (KeyboardFocus() != from) return;
  const auto to = static_cast<xcb_window_t>(taking->winId());
  GiveKeyboardFocus(to);
  HandOvers().push_back({from, to});
  if (HandOvers().size() > KeptHandOvers) HandOvers().pop_front();
}

// The window manager carries out no request for a window that no longer
// shows (hidden, or gone, since it was asked for): the news of the focus
// coming elsewhere after it is the activation.
bool IsStaleActivation(QWidget& window) {
  const TActivationRequest& request = LatestActivationRequest();
  if (request.Window == XCB_WINDOW_NONE || !window.isWindow() || !window.windowHandle() || !Shows(request.Window))
    return false;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto news = FocusNews().find(id);
  return id != request.Window && news != FocusNews().end() &&
         static_cast<int>(news->second - request.Sequence) < 0;
}

void ActivationRequested(QWidget& window) {
  xcb_connection_t* connection = XServerConnection();
  if (!connection || QGuiApplication::platformName() != "xcb" || !window.isWindow()) return;
  LatestActivationRequest() = {static_cast<xcb_window_t>(window.winId()), xcb_no_operation(connection).sequence};
  xcb_flush(connection);
}

void FollowTheKeyboardsHandOvers() {
  static TKeysOnTheirWay keysOnTheirWay;
  qApp->installNativeEventFilter(&keysOnTheirWay);
  static TFocusNewsFilter focusNews;
  qApp->installNativeEventFilter(&focusNews);
}
