#include "toolkit/qt/QtDragDrop.h"

#include <QAbstractNativeEventFilter>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "toolkit/qt/QtMimeTypes.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/qt/XServer.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace {

DWORD EffectsOf(Qt::DropActions actions) {
  return (actions & Qt::CopyAction ? DROPEFFECT_COPY : 0) | (actions & Qt::MoveAction ? DROPEFFECT_MOVE : 0) |
         (actions & Qt::LinkAction ? DROPEFFECT_LINK : 0);
}

Qt::DropAction ActionOf(DWORD effect) {
  switch (effect) {
    case DROPEFFECT_COPY: return Qt::CopyAction;
    case DROPEFFECT_MOVE: return Qt::MoveAction;
    case DROPEFFECT_LINK: return Qt::LinkAction;
    default: return Qt::IgnoreAction;
  }
}

Qt::DropActions ActionsOf(DWORD effects) {
  Qt::DropActions actions;
  for (const DWORD effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (effects & effect) actions |= ActionOf(effect);
  return actions;
}

DWORD KeyStateOf(const QDropEvent& event) {
  const Qt::MouseButtons buttons = event.buttons();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return (buttons & Qt::LeftButton ? MK_LBUTTON : 0) | (buttons & Qt::RightButton ? MK_RBUTTON : 0) |
         (buttons & Qt::MiddleButton ? MK_MBUTTON : 0) | (modifiers & Qt::ShiftModifier ? MK_SHIFT : 0) |
         (modifiers & Qt::ControlModifier ? MK_CONTROL : 0) | (modifiers & Qt::AltModifier ? MK_ALT : 0);
}

TDataObject DataOf(const QMimeData& mime) {
  TDataObject data;
  for (const QString& type : mime.formats()) {
    const std::string name = FormatNameOfMimeType(type);
    if (!name.empty()) data.SetData(name, FormatBytesOf(name, mime.data(type)));
  }
  return data;
}

// Takes a top-level window's drag events to the window core, for the
// registered window under the point (itself or one of its children).
class TDropFilter final : public QObject {
public:
  explicit TDropFilter(HWND window) : window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: return Over(*static_cast<QWidget*>(watched), *static_cast<QDragMoveEvent*>(event));
      case QEvent::DragLeave: DesktopDragLeave(window_); return true;
      case QEvent::Drop: return Drop(*static_cast<QWidget*>(watched), *static_cast<QDropEvent*>(event));
      default: return false;
    }
  }

private:
  // An enter is taken even when refused, so that Qt goes on reporting the
  // moves: the target may accept at another point.
  bool Over(QWidget& widget, QDragMoveEvent& event) {
    const TPoint point = ScreenPoint(widget, event);
    const DWORD effect = DesktopDragOver(WindowAt(point), DataOf(*event.mimeData()), KeyStateOf(event), point,
                                         EffectsOf(event.possibleActions()));
    event.setDropAction(ActionOf(effect));
    event.setAccepted(effect != DROPEFFECT_NONE || event.type() == QEvent::DragEnter);
    return true;
  }

  bool Drop(QWidget& widget, QDropEvent& event) {
    const TPoint point = ScreenPoint(widget, event);
    const DWORD effect =
        DesktopDrop(WindowAt(point), DataOf(*event.mimeData()), KeyStateOf(event), point, EffectsOf(event.possibleActions()));
    event.setDropAction(ActionOf(effect));
    event.setAccepted(effect != DROPEFFECT_NONE);
    return true;
  }

  // The desktop drags over the window it shows at the point: this
  // top-level window's window under the point, else the top-level window.
  HWND WindowAt(TPoint screenPoint) const {
    const HWND under = WindowFromPointIn(window_, screenPoint);
    return under ? under : window_;
  }

  static TPoint ScreenPoint(QWidget& widget, const QDropEvent& event) {
    const QPoint global = widget.mapToGlobal(event.position().toPoint());
    return {global.x(), global.y()};
  }

  HWND window_;
};

class TQtDragSource final : public IDragSource {
public:
  TDragResult Run(const TDataObject& data, DWORD allowedEffects, DWORD& effect) override {
    // Nobody is there to drop: an ending program starts no drag.
    if (EndRequested()) return DRAGDROP_S_CANCEL;
    auto* mime = new QMimeData;
    for (const std::string& name : data.Formats()) {
      const auto bytes = data.Data(name);
      mime->setData(MimeTypeOf(name), MimeBytesOf(name, bytes));
    }
    QDrag drag(&owner_);
    drag.setMimeData(mime);
    const Qt::DropAction action = drag.exec(ActionsOf(allowedEffects));
    DesktopDragLeave(nullptr);
    effect = EffectsOf(action);
    return action == Qt::IgnoreAction ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }

  // Drags reach a top-level window: it takes them while it or a child window is registered.
  void AcceptDrops(HWND window, bool accept) override {
    if (accept) {
      const HWND root = GetAncestor(window, GA_ROOT);
      const HWND host = root ? root : window;
      QWidget* widget = WidgetOfWindow(host);
      if (!widget) return;
      hosts_[window] = host;
      if (++registered_[host] > 1) return;
      widget->setAcceptDrops(true);
      auto& filter = filters_[host];
      filter = std::make_unique<TDropFilter>(host);
      widget->installEventFilter(filter.get());
      return;
    }
    // The host is remembered: a window going away may have lost its parent already.
    const auto found = hosts_.find(window);
    if (found == hosts_.end()) return;
    const HWND host = found->second;
    hosts_.erase(found);
    if (--registered_[host] > 0) return;
    registered_.erase(host);
    filters_.erase(host);
    if (QWidget* widget = WidgetOfWindow(host)) widget->setAcceptDrops(false);
  }

private:
  QObject owner_;
  std::map<HWND, std::unique_ptr<TDropFilter>> filters_;
  std::map<HWND, int> registered_;
  std::map<HWND, HWND> hosts_;
};

// The head of an X input extension's device event (a button's press or
// release), as the server sends it.
struct TXInputDeviceEvent {
  uint8_t ResponseType;
  uint8_t Extension;
  uint16_t Sequence;
  uint32_t Length;
  uint16_t EventType;
  uint16_t Device;
  uint32_t Time;
  uint32_t Detail;
};
constexpr uint16_t XInputButtonRelease = 5;

// The X server's time of a release of the left, middle or right button, or 0.
uint32_t ButtonReleaseTime(const xcb_generic_event_t& event, uint8_t xinput) {
  const int kind = event.response_type & ~0x80;
  if (kind == XCB_BUTTON_RELEASE) {
    const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
    return release.detail >= 1 && release.detail <= 3 ? release.time : 0;
  }
  if (kind != XCB_GE_GENERIC || xinput == 0) return 0;
  const auto& device = reinterpret_cast<const TXInputDeviceEvent&>(event);
  if (device.Extension != xinput || device.EventType != XInputButtonRelease) return 0;
  return device.Detail >= 1 && device.Detail <= 3 ? device.Time : 0;
}

// The X input extension's major opcode on the connection, 0 without it.
uint8_t XInputOpcode(xcb_connection_t* connection) {
  constexpr std::string_view name = "XInputExtension";
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
      connection, xcb_query_extension(connection, static_cast<uint16_t>(name.size()), name.data()), nullptr);
  const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
  std::free(reply);
  return opcode;
}

bool IsDragWindow(const QObject& object) { return object.inherits("QShapedPixmapWindow"); }

// A drag of Qt's own runs a loop of its own until the release. Qt delivers
// a release that comes away from the last move it delivered as a move
// there, the button still held, and then the release; while the program
// was busy, Qt kept only the latest of the moves waiting, so that this move
// is the first to go past the drag distance, and a text view or field
// begins its drag inside it. The drag's loop then waits for the release
// being delivered, which comes only after it: the next click anywhere
// ended it, dropping the text there. So the release read from the server
// is noted as it is read, and the presses and releases as Qt delivers
// them: a drag that shows its window while a release read is newer than
// every press and release delivered begins after the user's release, and
// ends at once, within its own loop; the release then goes on as an
// ordinary one. Input of no server's (synthetic) leaves drags alone.
class TLateDragEnd final : public QObject, public QAbstractNativeEventFilter {
public:
  explicit TLateDragEnd(uint8_t xinput) : QObject(qApp), xinput_(xinput) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    if (const uint32_t time = ButtonReleaseTime(*static_cast<const xcb_generic_event_t*>(message), xinput_))
      releaseRead_ = time;
    return false;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched->isWindowType() && event->spontaneous()) Delivered(*event);
    if (event->type() == QEvent::Show && IsDragWindow(*watched) && releaseRead_ > delivered_)
      QTimer::singleShot(0, this, [] { QDrag::cancel(); });
    return false;
  }

  // The desktop's input, delivered to a window now.
  void Delivered(const QEvent& input) {
    switch (input.type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        delivered_ = std::max(delivered_, static_cast<const QMouseEvent&>(input).timestamp());
        return;
      default: return;
    }
  }

private:
  uint8_t xinput_;
  // The server's time of the newest release read, and of the newest press
  // or release delivered.
  quint64 releaseRead_ = 0;
  quint64 delivered_ = 0;
};

// The desktop's input to a window, as Qt delivers it.
bool IsInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel: return true;
    default: return false;
  }
}

// A drag of Qt's own ends at the release, within its loop, but what the
// release does comes once the loop has returned: the drag's source
// finishes there (a text field removes the text moved away), and the
// release itself, which the drag kept, reaches the window as an event Qt
// posts at the drag's end and delivers after the loop. Input read with the
// release, in one batch, was delivered at once, inside the loop, before
// both: a key typed at once replaced the dragged text, still selected, and
// the keys after it went where the release then put the caret. So the
// desktop's input that comes after a drag's end at the release (its window
// hides, every button up) waits, in the order read, and is delivered once
// the release posted is done: a step posted at the end posts a second,
// which comes after the release Qt posted behind the first. A held input
// whose delivery reads input in a loop of its own (a dialog it opens) has
// the input held behind it delivered there first. A drag cancelled while
// the button is down (Esc, or one begun late, once the release was read)
// holds nothing: its release comes as an ordinary one, at once, before the
// field that began the drag is done with the move (see QtNativeWidget).
class TInputAfterTheDrag final : public QObject {
public:
  explicit TInputAfterTheDrag(TLateDragEnd& late) : QObject(qApp), late_(late) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && IsDragWindow(*watched) && QGuiApplication::mouseButtons() == Qt::NoButton)
      Hold();
    if (!watched->isWindowType() || !event->spontaneous() || !IsInput(*event)) return false;
    // Come while held input still waits (read in a loop that a held input's
    // delivery runs): that goes first.
    DeliverHeld();
    if (holds_ == 0) return false;
    held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
  }

private:
  struct THeldInput {
    QPointer<QObject> Window;
    std::unique_ptr<QEvent> Event;
  };

  void Hold() {
    ++holds_;
    Post([this] { Post([this] { EndHold(); }); });
  }
  void EndHold() {
    --holds_;
    DeliverHeld();
  }
  void Post(std::function<void()> step) { QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection); }

  // Each goes from the queue before it is delivered: a loop that its
  // delivery runs delivers those behind it. A drag that ends meanwhile
  // holds them again.
  void DeliverHeld() {
    while (holds_ == 0 && !held_.empty()) {
      THeldInput next = std::move(held_.front());
      held_.pop_front();
      if (!next.Window) continue;
      late_.Delivered(*next.Event);
      QCoreApplication::sendEvent(next.Window, next.Event.get());
    }
  }

  TLateDragEnd& late_;
  int holds_ = 0;
  std::deque<THeldInput> held_;
};

}  // namespace

void KeepDragsInStepWithTheRelease() {
  xcb_connection_t* connection = XServerConnection();
  if (!connection) return;
  auto* late = new TLateDragEnd(XInputOpcode(connection));
  qApp->installEventFilter(late);
  qApp->installNativeEventFilter(late);
  // Installed last, it sees the input first: what it holds is delivered later.
  qApp->installEventFilter(new TInputAfterTheDrag(*late));
}

IDragSource& QtDragSource() {
  static TQtDragSource source;
  return source;
}
