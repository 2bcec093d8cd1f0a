#include "toolkit/qt/QtWindowHost.h"

#include <exception>
#include <optional>
#include <unordered_map>
#include <utility>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShowEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/QtBitmap.h"
#include "toolkit/qt/QtInput.h"
#include "toolkit/qt/DesktopWindowInfo.h"
#include "toolkit/qt/KeyboardHandOver.h"
#include "toolkit/qt/QtNativeWidget.h"
#include "toolkit/qt/XServer.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/Caret.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

std::unordered_map<HWND, QWidget*>& Widgets() {
  static std::unordered_map<HWND, QWidget*> widgets;
  return widgets;
}

// The desktop takes a moment to map a new window; a desktop that never
// does (a window manager that keeps it hidden) is not waited for long.
void WaitUntilExposed(QWidget& topLevel) {
  constexpr int LongestWaitMilliseconds = 500;
  QWindow* window = topLevel.windowHandle();
  if (!window) return;
  QTimer bound;
  bound.setSingleShot(true);
  // Its expiry is an event: enough to end the wait for events.
  QObject::connect(&bound, &QTimer::timeout, [] {});
  bound.start(LongestWaitMilliseconds);
  while (!window->isExposed() && bound.isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

HWND WindowOfWidget(const QWidget* widget) {
  for (const auto& [window, shown] : Widgets())
    if (shown == widget) return window;
  return nullptr;
}

// The core's top-level window that the Qt window shows, or nil.
HWND CoreWindowShownBy(const QWindow* window) {
  if (!window) return nullptr;
  for (const auto& [handle, shown] : Widgets())
    if (shown->windowHandle() == window) return handle;
  return nullptr;
}

// Raises and activates its window now and, if the desktop has not mapped
// it yet, once more when it has; then it goes. A window brought to the
// front later ends it first: it must not take the front back. So does its
// window hidden meanwhile (F4 typed twice at once: the editor shown and
// hidden again). The desktop may map it all the same, and Qt then tells of
// its exposure after the hiding: activated then, the hidden window took
// the activation from the main window, which took no key from then on.
class TRaiseWhenMapped final : public QObject {
public:
  explicit TRaiseWhenMapped(QWidget& window) : QObject(&window), window_(window) {
    Supersede();
    Raise();
    window_.winId();
    if (window_.windowHandle()->isExposed()) {
      deleteLater();
      return;
    }
    window_.windowHandle()->installEventFilter(this);
    window_.installEventFilter(this);
    Pending() = this;
  }
  ~TRaiseWhenMapped() override {
    if (Pending() == this) Pending() = nullptr;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (Pending() != this) return false;
    if (watched == &window_ && event->type() == QEvent::Hide) {
      End();
    } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
               window_.windowHandle()->isExposed() && window_.isVisible()) {
      Raise();
      End();
    }
    return false;
  }

private:
  static void Supersede() {
    if (TRaiseWhenMapped* pending = std::exchange(Pending(), nullptr)) pending->deleteLater();
  }
  // At once: another exposure may come before it goes.
  void End() {
    Pending() = nullptr;
    deleteLater();
  }
  static TRaiseWhenMapped*& Pending() {
    static TRaiseWhenMapped* pending = nullptr;
    return pending;
  }
  void Raise() {
    window_.raise();
    window_.activateWindow();
    ActivationRequested(window_);
  }

  QWidget& window_;
};

}  // namespace

void BringToFront(QWidget& window) { new TRaiseWhenMapped(window); }

// One that stays open when asked to close is left to its own end.
void CloseDesktopPopups() {
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (popup == QApplication::activePopupWidget()) break;
  }
}

namespace {

// While one of the desktop's own modal dialogs runs (a message box, a
// file dialog), activating another window of the program brings the
// dialog forward instead.
bool BringModalDialogForward(const QWidget& activated) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == &activated) return false;
  // The program's window it was opened from (a modal form) comes forward under it.
  if (const HWND owner = modal->parentWidget() ? WindowOfWidget(modal->parentWidget()->window()) : nullptr)
    Guarded([owner] { BringTopLevelToFront(owner, true); });
  BringToFront(*modal);
  return true;
}

void ActivatedByTheDesktop(QWidget& widget, HWND window) {
  if (IsStaleActivation(widget) || BringModalDialogForward(widget)) return;
  Guarded([window] { DesktopActivated(window); });
}

// The core's top-level window that the X window shows, or nil.
HWND CoreWindowOfXWindow(xcb_window_t id) { return CoreWindowShownBy(TopLevelOfXWindow(id)); }

// The top-level widget that the Qt window shows, or null.
QWidget* TopLevelWidgetOf(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->windowHandle() == window) return widget;
  return nullptr;
}

// The program's top-level widget that has the desktop's keyboard, or null
// while another program's window, the desktop's own or none has it. Every
// window of the program counts: the core's, a dialog of the desktop's (a
// message box, a file dialog) and a window of Qt's own (the help). On a
// display the server tells where its focus is now (Qt tells of it leaving
// only 0.4 s later); elsewhere Qt's focus window.
QWidget* WidgetWithTheKeyboard() {
  const std::optional<xcb_window_t> focus = KeyboardFocus();
  QWidget* widget = TopLevelWidgetOf(focus ? TopLevelOfXWindow(*focus) : QGuiApplication::focusWindow());
  return widget && widget->isVisible() ? widget : nullptr;
}

// Whether the user works in the program, as the server's focus events
// tell: one of its windows has the server's keyboard, or had it until the
// window manager minimized that window, and handed the keyboard on.
bool& KeyboardInTheProgram() {
  static bool in = false;
  return in;
}

// The user works in the program: so the server's focus events tell on a
// display; elsewhere, no window but the program's widgets has Qt's focus.
bool ProgramInUse() {
  if (QGuiApplication::platformName() == "xcb") return KeyboardInTheProgram();
  return !QGuiApplication::focusWindow() || TopLevelWidgetOf(QGuiApplication::focusWindow());
}

// Where the user may see the top-level widget: shown, not minimized, on
// the desktop shown.
bool ShowsToTheUser(QWidget& widget) {
  return widget.isVisible() && !widget.isMinimized() && OnTheShownDesktop(widget.winId());
}

// The window manager keeps a window in front of the one it stays with,
// and moves it with that one between desktops.
void KeepWith(QWidget& window, QWidget& other) {
  if (window.windowHandle()->transientParent() == other.windowHandle()) return;
  window.windowHandle()->setTransientParent(other.windowHandle());
  StayWith(window.winId(), other.winId());
}

// The window manager shows a window where the user is only on request: a
// modal window on another desktop, or minimized, holds the program out of
// the user's reach, and its activation waits for a mapping that never
// comes. It is brought to the desktop shown and restored there, staying
// with the window the user is in from then on: the window manager moves a
// window between desktops, and restores it, together with the window it
// stays with and all the others that stay with that one, which would
// carry the program's other windows along.
void BringToTheUser(QWidget& modal, QWidget& userIsIn) {
  const bool minimized = modal.isMinimized();
  const bool elsewhere = !OnTheShownDesktop(modal.winId());
  if ((!minimized && !elsewhere) || &modal == &userIsIn) return;
  KeepWith(modal, userIsIn);
  if (elsewhere) MoveToTheShownDesktop(modal.winId());
  // Qt takes a window for restored as soon as it has asked: the window
  // manager's answer tells, and another reach asks again if it was no.
  if (minimized && !AskToRestore(modal.winId())) modal.setWindowState(modal.windowState() & ~Qt::WindowMinimized);
}

// The modal window that the program waits on while the user reaches for
// one of its top-level widgets: the desktop's dialog running, else the
// program's own modal window, shown, unless that is the widget or leaves
// it enabled (a window of the core's it owns); or null.
QWidget* ModalWindowWaitedOn(const QWidget& reached) {
  if (QWidget* dialog = QApplication::activeModalWidget()) return dialog;
  const HWND modal = ModalWindow();
  const HWND window = WindowOfWidget(&reached);
  if (!modal || modal == window || (window && IsWindowEnabled(window)) || !IsWindowVisible(modal)) return nullptr;
  return WidgetOfWindow(modal);
}

// The user reaches for one of the program's top-level widgets (one of the
// core's windows, or one of Qt's own: the help): a modal window out of
// sight comes there.
void BringTheModalWindowWaitedOn(QWidget* reached) {
  if (!reached) return;
  if (QWidget* modal = ModalWindowWaitedOn(*reached)) BringToTheUser(*modal, *reached);
}

// The core sends the keys that the desktop gives one of its top-level
// windows to its focus, else to its active window: there, out of the
// user's sight, they would be lost to the user.
bool KeysGoOutOfSight(HWND window) {
  const HWND keys = GetFocus() ? GetFocus() : GetActiveWindow();
  const HWND root = keys ? GetAncestor(keys, GA_ROOT) : nullptr;
  QWidget* widget = root && root != window ? WidgetOfWindow(root) : nullptr;
  return widget && !ShowsToTheUser(*widget);
}

// A dialog of the desktop's that came up while another program had the
// keyboard, shown without modality meanwhile: Qt asks the window manager
// to activate a modal window as it maps it.
QPointer<QWidget>& DialogAwaitingTheUser() {
  static QPointer<QWidget> dialog;
  return dialog;
}

// The user came to another of the program's windows (it took the server's
// keyboard, was offered it, was clicked or asked to close): the dialog
// awaiting the user becomes modal, which a window becomes as it shows, and
// takes the keys. In the dialog itself the user has it all already.
void TheUserCameTo(const QWindow* topLevel) {
  QPointer<QWidget>& awaiting = DialogAwaitingTheUser();
  if (!awaiting || awaiting->windowHandle() == topLevel) return;
  QWidget& dialog = *std::exchange(awaiting, nullptr);
  if (!dialog.isVisible()) return;
  const QPoint place = dialog.pos();
  dialog.hide();
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAttribute(Qt::WA_ShowWithoutActivating, false);
  dialog.move(place);
  dialog.show();
  BringToFront(dialog);
}

// Qt tells of a top-level window losing the X server's input focus only
// 0.4 s later, and not at all when the focus comes back before: a menu
// left open over a short visit to another program took the keys typed
// after the return. The server tells at once: the focus leaving one of
// the program's top-level windows (for another program's, the desktop's
// own, none, or another of the program's) ends an open menu now, the
// core's and Qt's own pop-ups alike (a field's edit menu, also in a
// dialog of Qt's own); a pop-up of Qt's own holds the keyboard, so that
// the focus leaves while it grabs. Its return, which Qt then leaves
// untold, activates a window of the core's again. A grab beginning or
// ending (a pop-up of Qt's own opening, the window manager's keys) moves
// no activation, nor does the focus moving inside the window or following
// the pointer. The focus coming to a window that waits on a modal window
// brings that one to the user, whatever Qt then does with the focus (it
// hands it to a modal dialog it takes for shown). The focus leaving as the
// window manager minimizes the window that had it leaves the program the
// user's; leaving otherwise, it went where the user went.
class TServerFocusReport final : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    if (kind != XCB_FOCUS_IN && kind != XCB_FOCUS_OUT) return false;
    // A focus-out event has the layout of a focus-in event.
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB) return false;
    if (focus->detail == XCB_NOTIFY_DETAIL_INFERIOR || focus->detail >= XCB_NOTIFY_DETAIL_POINTER) return false;
    QWindow* const topLevel = TopLevelOfXWindow(focus->event);
    if (!topLevel) return false;
    const HWND window = CoreWindowShownBy(topLevel);
    KeyboardInTheProgram() = kind == XCB_FOCUS_IN || ShownMinimized(focus->event);
    if (kind == XCB_FOCUS_IN) TheUserCameTo(topLevel);
    if (kind == XCB_FOCUS_OUT) {
      CloseDesktopPopups();
      if (window) Guarded([] { DesktopDeactivated(); });
    } else {
      BringTheModalWindowWaitedOn(TopLevelWidgetOf(topLevel));
      if (window && QGuiApplication::focusWindow() == topLevel) ActivatedByTheDesktop(*Widgets()[window], window);
    }
    return false;
  }
};

// The user reaches for a window of the program's while the modal window
// it waits on is out of sight, on another desktop or minimized: that one
// is brought to the user. The window manager tells of a click into a
// window, and of its activation, by giving it the focus (WM_TAKE_FOCUS),
// also to the window that has it already, which the server's focus events
// leave untold; a key typed there tells too. Keys typed into a window of the
// core's that the core would send to a window out of sight (the modal
// window, until the window manager has brought it) are dropped. A click,
// the offer of the keyboard or a close request tells a dialog awaiting the
// user that the user came.
class TReachForWindowFilter final : public QAbstractNativeEventFilter {
public:
  TReachForWindowFilter(xcb_atom_t protocols, xcb_atom_t takeFocus, xcb_atom_t close)
      : protocols_(protocols), takeFocus_(takeFocus), close_(close) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    if (kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE) {
      // A key release has the layout of a key press.
      const QWindow* topLevel = TopLevelOfXWindow(static_cast<const xcb_key_press_event_t*>(message)->event);
      const HWND window = CoreWindowShownBy(topLevel);
      const bool lost = window && KeysGoOutOfSight(window);
      if (kind == XCB_KEY_PRESS) BringTheModalWindowWaitedOn(TopLevelWidgetOf(topLevel));
      return lost;
    }
    if (kind == XCB_BUTTON_PRESS) {
      TheUserCameTo(TopLevelOfXWindow(static_cast<const xcb_button_press_event_t*>(message)->event));
      return false;
    }
    if (kind == XCB_CLIENT_MESSAGE) {
      const auto* request = static_cast<const xcb_client_message_event_t*>(message);
      const xcb_atom_t protocol = request->data.data32[0];
      if (request->type != protocols_ || (protocol != takeFocus_ && protocol != close_)) return false;
      const QWindow* topLevel = TopLevelOfXWindow(request->window);
      TheUserCameTo(topLevel);
      if (protocol == takeFocus_) BringTheModalWindowWaitedOn(TopLevelWidgetOf(topLevel));
    }
    return false;
  }

private:
  xcb_atom_t protocols_;
  xcb_atom_t takeFocus_;
  xcb_atom_t close_;
};

// The desktop maps a window a moment after it is shown. A dialog closed by
// a key typed before that (F5, then Enter at once) is mapped all the same
// and unmapped just after; told of that mapping, Qt would carry out the
// activation asked for at the showing, giving its focus to a window no
// longer shown: the field holding the keys then shows no caret. News of
// the mapping of a window hidden since is dropped.
class TStaleMapFilter final : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_MAP_NOTIFY) return false;
    const HWND window = CoreWindowOfXWindow(static_cast<const xcb_map_notify_event_t*>(message)->window);
    return window && !Widgets()[window]->isVisible();
  }
};

// Qt asks the window manager to activate a window with a message to the
// root window, which reaches the program too, and takes any such message
// for the activation itself. The window manager may not do it (the window
// is going, or another took the activation meanwhile): Qt's focus then
// stayed on that window while the server's was on another, and a native
// field there holding the keys showed no caret. The server's focus events
// alone tell where the activation is; the requests are dropped.
class TActivationRequestFilter final : public QAbstractNativeEventFilter {
public:
  explicit TActivationRequestFilter(xcb_atom_t activeWindow) : activeWindow_(activeWindow) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE) return false;
    const auto* request = static_cast<const xcb_client_message_event_t*>(message);
    return request->type == activeWindow_ && TopLevelOfXWindow(request->window);
  }

private:
  xcb_atom_t activeWindow_;
};

// Qt leaves its active window where it was while a pop-up of its own is
// open, and does not look again when the last one closes: a window the
// desktop activated meanwhile (the pop-up's own window minimized under it,
// a press on another) then gives Qt's focus to no widget, and a native
// field there holding the keys shows no blinking caret. Once the pop-up
// has gone, Qt's active window catches up with its focus window.
class TPopupEndCatchUp final : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
      QTimer::singleShot(0, this, &CatchUp);
    return false;
  }

private:
  static void CatchUp() {
    if (QApplication::activePopupWidget()) return;
    const HWND window = CoreWindowShownBy(QGuiApplication::focusWindow());
    if (!window) return;
    QWidget* widget = Widgets()[window];
    if (QApplication::activeWindow() != widget) QApplication::setActiveWindow(widget);
  }
};

}  // namespace

// Qt's focus window follows the desktop's activation, and Qt tells each
// change once (each top-level widget deactivated hears of it apart). When
// none of the core's windows has it (another program's has, the desktop's
// own, a window of Qt's own such as a desktop dialog, or none), the core
// is told. A window of the core's taking it is told twice. First by Qt's
// activation of its widget, which comes before Qt gives the focus to a
// widget inside (a native field), whose focus would otherwise ask the
// desktop to activate the window once more. Then here, for Qt leaves its
// active window where it was while a pop-up of its own is open, and after
// the pop-up closes: a window the desktop activated meanwhile, or
// activated back, is told all the same (told again, the core finds it so).
// A pop-up of Qt's own (a native field's context menu, a drop-down list)
// takes Qt's focus but not the desktop's activation, and the window under
// it hears of no activation when it closes.
void ReportTheDesktopsActivation() {
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* focus) {
    if (focus && focus->type() == Qt::Popup) return;
    const HWND window = CoreWindowShownBy(focus);
    if (!window) {
      Guarded([] { DesktopDeactivated(); });
      return;
    }
    ActivatedByTheDesktop(*Widgets()[window], window);
  });
  static TServerFocusReport serverFocus;
  qApp->installNativeEventFilter(&serverFocus);
  static TStaleMapFilter staleMaps;
  qApp->installNativeEventFilter(&staleMaps);
  if (xcb_connection_t* connection = XServerConnection()) {
    static TActivationRequestFilter activationRequests(InternedAtom(connection, "_NET_ACTIVE_WINDOW"));
    qApp->installNativeEventFilter(&activationRequests);
    static TReachForWindowFilter reaches(InternedAtom(connection, "WM_PROTOCOLS"),
                                         InternedAtom(connection, "WM_TAKE_FOCUS"),
                                         InternedAtom(connection, "WM_DELETE_WINDOW"));
    qApp->installNativeEventFilter(&reaches);
  }
  qApp->installEventFilter(new TPopupEndCatchUp(qApp));
  // Last, so that the filters above see the keys where they go.
  FollowTheKeyboardsHandOvers();
}

namespace {

// The buttons of the desktop's frame: those it chooses, except that a
// modal window cannot be minimized (hidden, it would leave the program
// waiting on nothing to be seen).
Qt::WindowFlags FrameButtonsFor(HWND window, DWORD style) {
  if (window != ModalWindow()) return {};
  const Qt::WindowFlags maximize = (style & WS_MAXIMIZEBOX) ? Qt::WindowMaximizeButtonHint : Qt::WindowFlags();
  return Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | maximize;
}

// Top-level windows with a caption get the desktop's frame (an owned tool
// window's small one) unless they have their own; the others draw their
// own. The desktop keeps a tool window in front of its owner, or without
// one in front of every window of the program: a tool window of no owner
// is a plain window, which the user stacks freely. Tool windows without a
// caption that never activate (hints, menus) float like tool tips, which
// take no keys; the others (an About box) are frameless tool windows.
Qt::WindowFlags FlagsFor(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtr(window, GWL_EXSTYLE));
  const Qt::WindowFlags onTop = (exStyle & WS_EX_TOPMOST) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags();
  if ((style & WS_CAPTION) == WS_CAPTION) {
    const Qt::WindowFlags frame = HasOwnFrame(window) ? Qt::FramelessWindowHint : FrameButtonsFor(window, style);
    const bool ownedTool = (exStyle & WS_EX_TOOLWINDOW) && GetWindow(window, GW_OWNER);
    return (ownedTool ? Qt::Tool : Qt::Window) | frame | onTop;
  }
  if (exStyle & WS_EX_TOOLWINDOW)
    return ((exStyle & WS_EX_NOACTIVATE) ? Qt::ToolTip : Qt::Tool) | Qt::FramelessWindowHint | onTop;
  return Qt::Window | Qt::FramelessWindowHint | onTop;
}

// Keys go to a top-level widget, whose window core routes them to the
// focus window. Qt gives it its focus at the desktop's activation, never at
// a press, which the core handles itself: taken for a moment from a native
// field holding the keys (a click on a label or on the window's body), the
// focus cost the field its selection, which Qt's line edit drops on losing
// the focus to a click, and a box reached so showed its default unselected.
Qt::FocusPolicy FocusPolicyFor(const QWidget* parent) { return parent ? Qt::NoFocus : Qt::TabFocus; }

// An owned top-level window stays with its owner: in front of it, and out
// of the task bar where the desktop lists only the owner. Told as the
// window shows, so a window that never shows costs the desktop nothing. A
// modal window stays with the window where the user is, or with none,
// whatever it stayed with when it showed before.
void StayWithOwner(HWND window, QWidget& widget) {
  const HWND ownerWindow = GetWindow(window, GW_OWNER);
  QWidget* owner = window == ModalWindow() ? WidgetToComeUpWith(ownerWindow) : WidgetOfWindow(ownerWindow);
  if (owner == &widget || (owner && !owner->isWindow())) return;
  if (owner) owner->winId();
  widget.windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

class THostWidget final : public QWidget {
public:
  THostWidget(HWND window, QWidget* parent) : QWidget(parent, parent ? Qt::Widget : FlagsFor(window)), window_(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(FocusPolicyFor(parent));
  }

  HWND Window() const { return window_; }
  // The widget inside, if the window's class names one.
  TNativeWidget* Native = nullptr;
  // How often the surface has been drawn on the desktop.
  unsigned Paints = 0;
  // While the surface is drawn on the desktop, the part drawn: what is
  // painted on the surface meanwhile, there, is shown without asking again.
  QRegion Painting;

protected:
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: Key(*static_cast<QKeyEvent*>(event)); return true;
      case QEvent::WindowActivate: ActivatedByTheDesktop(*this, window_); return true;
      // Keys released elsewhere would stay down.
      case QEvent::WindowDeactivate: ResetKeyboardState(); return true;
      case QEvent::WindowStateChange:
        if (isWindow() && !(window_ == ModalWindow() && RestoredAtOnce(*this)))
          Guarded([this] { DesktopMinimized(window_, isMinimized()); });
        return QWidget::event(event);
      case QEvent::Leave:
        if (isWindow()) Guarded([] { InjectMouseLeave(); });
        return true;
      case QEvent::Move:
      case QEvent::Resize:
        if (isWindow()) Guarded([this] { DesktopMovedWindow(window_, BoundsOf(geometry())); });
        return QWidget::event(event);
      default: return QWidget::event(event);
    }
  }

  // The native widget is made when its window first shows. The desktop
  // window exists by now and is mapped just after this.
  void showEvent(QShowEvent* event) override {
    if (isWindow()) StayWithOwner(window_, *this);
    if (Native) Guarded([this] { Native->Realise(); });
    QWidget::showEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    ++Paints;
    Painting = event->region();
    DesktopPaint(window_);
    Painting = QRegion();
    const TWindowPixels pixels = WindowPixels(window_);
    if (!pixels.Surface || pixels.Surface->IsEmpty()) return;
    pixels.Surface->EndPainting();
    QPainter painter(this);
    painter.drawImage(event->rect(), ImageView(*pixels.Surface), event->rect().translated(pixels.Origin.X, pixels.Origin.Y));
    TRect caret;
    if (VisibleCaretRect(window_, caret)) {
      painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter.fillRect(caret.Left, caret.Top, caret.Width(), caret.Height(), Qt::white);
    }
  }

  // A native widget's input that its default procedure handed on and the
  // widget left alone comes here too: the core has seen it already.
  void mousePressEvent(QMouseEvent* event) override { Mouse(*event); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Mouse(*event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Mouse(*event); }
  void mouseMoveEvent(QMouseEvent* event) override { Mouse(*event); }
  void wheelEvent(QWheelEvent* event) override {
    if (!PassedOnFromNativeDelivery(*this, *event)) ReportWheelEvent(*this, *event);
  }

  // The platform asks for a context menu after the right button is released.
  void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }

  // The window core paints focus itself: Qt would repaint the whole window
  // at each activation. Qt gives the focus to a top-level widget at its
  // activation, where the core keeps the keys where they were: a native
  // widget holding them gets Qt's focus back, or it would show nothing of
  // them (no caret's blink, no focus frame).
  void focusInEvent(QFocusEvent*) override {
    Guarded([this] {
      const auto* keys = static_cast<const THostWidget*>(WidgetOfWindow(GetFocus()));
      if (keys && keys != this && keys->Native && keys->window() == this) keys->Native->TakeQtFocus();
    });
  }
  void focusOutEvent(QFocusEvent*) override {}

  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    DesktopCloseRequest(window_);
  }

private:
  static TRect BoundsOf(const QRect& rect) { return Bounds(rect.x(), rect.y(), rect.width(), rect.height()); }

  void Mouse(const QMouseEvent& event) {
    if (!PassedOnFromNativeDelivery(*this, event)) ReportMouseEvent(*this, event);
  }

  void Key(const QKeyEvent& event) {
    if (!PassedOnFromNativeDelivery(*this, event)) ReportKeyEvent(event);
  }

  HWND window_;
};

class TQtWindowHost final : public IWindowHost {
public:
  TQtWindowHost(HWND window, HWND parent) : window_(window), widget_(new THostWidget(window, WidgetOfWindow(parent))) {
    // Shown only through WS_VISIBLE: Qt would show a child widget never
    // hidden explicitly together with its parent.
    widget_->hide();
    framedModal_ = window == ModalWindow();
    SetEnabled(IsWindowEnabled(window));
    Widgets()[window] = widget_;
    WNDCLASS windowClass;
    if (GetClassInfo(GetClassName(window), windowClass) && !windowClass.NativeWidget.empty()) {
      native_ = CreateNativeWidget(windowClass.NativeWidget, window, widget_);
      widget_->Native = native_.get();
    }
  }
  // The widget may be the one whose event is running now (a close button
  // that destroys its window): it goes once Qt is done with it.
  ~TQtWindowHost() override {
    widget_->Native = nullptr;
    native_.reset();
    Widgets().erase(window_);
    widget_->hide();
    widget_->deleteLater();
  }

  void SetBounds(const TRect& bounds) override {
    TPoint offset{0, 0};
    if (widget_->parentWidget()) offset = ParentClientOffset();
    Place(QRect(bounds.Left + offset.X, bounds.Top + offset.Y, bounds.Width(), bounds.Height()));
    ApplyMask();
  }
  // A child window's widget takes its enabled state, which Qt hands down to
  // the widgets inside it: a native widget in a disabled window looks
  // disabled. A top-level window keeps its look (disabled while a modal
  // dialog runs).
  void SetEnabled(bool enabled) override {
    if (!widget_->isWindow()) widget_->setEnabled(enabled);
  }
  void SetVisible(bool visible, bool activate) override {
    const bool leaveTheKeyboard = visible && activate && LeavesTheKeyboard();
    if (widget_->isWindow()) {
      // Shown modally it is framed as a modal window, shown modelessly again as before.
      if (visible && framedModal_ != (window_ == ModalWindow())) Reframe();
      widget_->setAttribute(Qt::WA_ShowWithoutActivating, !activate || leaveTheKeyboard);
    }
    if (!visible) HandOnTheKeyboard();
    widget_->setVisible(visible);
    if (leaveTheKeyboard) QApplication::alert(widget_);
  }
  void SetTitle(const char* title) override { widget_->setWindowTitle(QString::fromUtf8(title)); }
  void Reparent(HWND parent) override {
    QWidget* parentWidget = WidgetOfWindow(parent);
    widget_->setParent(parentWidget, parentWidget ? Qt::Widget : FlagsFor(window_));
    widget_->setFocusPolicy(FocusPolicyFor(parentWidget));
  }
  void PlaceBehind(HWND sibling) override {
    if (QWidget* front = WidgetOfWindow(sibling))
      widget_->stackUnder(front);
    else
      widget_->raise();
  }
  void Present(const TRect& changed) override {
    const QRect rect(changed.Left, changed.Top, changed.Width(), changed.Height());
    if (!widget_->Painting.contains(rect)) widget_->update(rect);
  }
  // Before the program's loop runs, a window just shown is not on the
  // desktop yet: the desktop maps it through events nobody handles. They
  // are handled here (for a bounded time), and the painting is sent at
  // once. A display shows a new frame at most every FrameMilliseconds, so
  // a window presented again sooner waits for its next presentation, or
  // for the next handling of events, whichever comes first. A minimized
  // window shows nothing, and the desktop maps it only once it is
  // restored: waiting for that would hold typed keys back, to reach the
  // window that has the keys when the wait ends.
  void PresentNow() override {
    if (!widget_->isVisible() || widget_->window()->isMinimized()) return;
    if (lastPresented_.isValid() && !lastPresented_.hasExpired(FrameMilliseconds)) {
      widget_->update();
      return;
    }
    const unsigned paints = widget_->Paints;
    if (!exposureAwaited_) WaitUntilExposed(*widget_->window());
    exposureAwaited_ = true;
    // Painting again what the exposure has just painted would wait for the
    // desktop to take the first.
    if (widget_->Paints == paints) widget_->repaint();
    // Sends the painting to the desktop; input waits for the loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastPresented_.start();
  }
  void Activate() override {
    if (widget_->isVisible() && !LeavesTheKeyboard()) {
      widget_->activateWindow();
      ActivationRequested(*widget_);
    }
  }
  void BringToFront() override {
    if (widget_->isVisible() && !LeavesTheKeyboard()) ::BringToFront(*widget_);
  }
  void SetMaximized(bool maximized) override {
    if (maximized)
      widget_->showMaximized();
    else if (widget_->isMaximized())
      widget_->showNormal();
  }
  void SetMinimized(bool minimized) override {
    if (!widget_->isWindow()) return;
    const Qt::WindowStates state = widget_->windowState();
    widget_->setWindowState(minimized ? state | Qt::WindowMinimized : state & ~Qt::WindowMinimized);
  }
  void FrameOwnerChanged() override { Reframe(); }
  // Qt grabs the mouse by itself while a button is held; an explicit grab
  // keeps it without one (the offscreen platform cannot grab). An open
  // pop-up (a combo box's list) holds the desktop's grab: taking it away
  // would leave the pop-up blind to clicks outside it.
  void SetMouseGrab(bool grab) override {
    if (!widget_->isVisible() || QGuiApplication::platformName() == "offscreen") return;
    if (grab && QApplication::activePopupWidget()) return;
    if (grab)
      widget_->grabMouse();
    else
      widget_->releaseMouse();
  }
  bool NativeMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
    return native_ && native_->Message(message, wParam, lParam, result);
  }
  bool NativeScrollInfo(int bar, SCROLLINFO& info) override { return native_ && native_->ScrollInfo(bar, info); }
  void SetShape(const TRegion* shape) override {
    shape_.reset();
    if (shape) {
      shape_.emplace();
      for (const TRect& r : shape->Rects()) *shape_ += QRect(r.Left, r.Top, r.Width(), r.Height());
    }
    ApplyMask();
  }
  void SetStayOnTop(bool stayOnTop) override {
    if (!widget_->isWindow() || widget_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == stayOnTop) return;
    const bool visible = widget_->isVisible();
    widget_->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    // Changing a window's flags hides it.
    if (visible) widget_->show();
  }

private:
  // The desktop is told how far it may size a top-level window: a window
  // manager sizes a window as far as it is let, and what the window does
  // not paint there shows nothing. Qt keeps a widget within its limits, so
  // they are lifted while the window changes size itself.
  void Place(const QRect& geometry) {
    if (geometry.size() != widget_->size()) {
      widget_->setMinimumSize(0, 0);
      widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    widget_->setGeometry(geometry);
    const auto [least, most] = SizeLimits(geometry.size());
    widget_->setMinimumSize(least);
    widget_->setMaximumSize(most);
  }

  // The least and the most size, both taking in the size it has: those the
  // window gives (WM_GETMINMAXINFO) when the user can size it; none for a
  // child; its size for a window the user cannot size (neither a sizing
  // frame nor a maximize box: a dialog).
  std::pair<QSize, QSize> SizeLimits(const QSize& size) {
    const QSize none(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!widget_->isWindow()) return {QSize(0, 0), none};
    if (!(GetWindowLongPtr(window_, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX))) return {size, size};
    MINMAXINFO limits{{0, 0}, {none.width(), none.height()}};
    SendMessage(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return {QSize(limits.ptMinTrackSize.X, limits.ptMinTrackSize.Y).boundedTo(size),
            QSize(limits.ptMaxTrackSize.X, limits.ptMaxTrackSize.Y).expandedTo(size)};
  }

  // A top-level window going out of sight gives the keys to the window
  // that takes the activation from it.
  void HandOnTheKeyboard() {
    if (widget_->isWindow() && widget_->isVisible())
      ::HandOnTheKeyboard(*widget_, WidgetOfWindow(WindowTakingTheActivationFrom(window_)));
  }

  bool LeavesTheKeyboard() const { return window_ == ModalWindow() && AnotherProgramHasTheKeyboard(); }

  // Changing a window's flags makes a new desktop window, hidden, no longer
  // staying with its owner, and placed by its frame's corner.
  void Reframe() {
    if (!widget_->isWindow()) return;
    const bool visible = widget_->isVisible();
    const QRect geometry = widget_->geometry();
    framedModal_ = window_ == ModalWindow();
    widget_->setWindowFlags(FlagsFor(window_));
    widget_->setGeometry(geometry);
    exposureAwaited_ = false;
    if (visible) widget_->show();
  }

  // The widget shows its window's shape, and a child only what lies in its
  // parent's client area: the parent's widget covers the parent's frame
  // and scroll bars too, and children must not cover those.
  void ApplyMask() {
    const QRect whole = widget_->rect();
    QRegion shown = shape_ ? *shape_ : QRegion(whole);
    if (widget_->parentWidget()) {
      const TPoint offset = ParentClientOffset();
      TRect client;
      GetClientRect(GetParent(window_), client);
      shown &= QRect(offset.X - widget_->x(), offset.Y - widget_->y(), client.Width(), client.Height());
    }
    if (!shape_ && shown == QRegion(whole)) {
      if (!widget_->mask().isEmpty()) widget_->clearMask();
      return;
    }
    // An empty mask would show the whole widget: a pixel outside it shows none.
    widget_->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : shown);
  }

  // A child's bounds are in its parent's client coordinates; the parent's
  // widget covers the parent's whole window.
  TPoint ParentClientOffset() const {
    const HWND parent = GetParent(window_);
    TPoint client{0, 0};
    ClientToScreen(parent, client);
    TRect frame;
    GetWindowRect(parent, frame);
    return {client.X - frame.Left, client.Y - frame.Top};
  }

  HWND window_;
  THostWidget* widget_;
  std::unique_ptr<TNativeWidget> native_;
  // The window's shape (SetWindowRgn), window coordinates; none: its rectangle.
  std::optional<QRegion> shape_;
  // A window the desktop keeps hidden is waited for once only.
  bool exposureAwaited_ = false;
  // Its flags are those of the modal window running.
  bool framedModal_ = false;
  QElapsedTimer lastPresented_;
  static constexpr qint64 FrameMilliseconds = 16;
};

}  // namespace

std::unique_ptr<IWindowHost> CreateQtWindowHost(HWND window, HWND parent) {
  return std::make_unique<TQtWindowHost>(window, parent);
}

// The window manager places a window with the one it stays with, on that
// one's desktop, and moves the two between desktops together: with a
// window hidden (the editor behind its key), minimized or on another
// desktop, a modal window would come up where the user does not look, and
// hold the program there. The program's window that has the keyboard is
// where the user is. While another program has it, the user will come
// back when they will: the modal window comes up with the nearest window
// owning it that shows unminimized, on whichever desktop, else with the
// main window, and is brought to the user once they come to the program.
// While nobody has it, the user looks at the desktop shown: the nearest
// window owning the modal window that shows there, else the main window
// when it does; else it comes up alone, there, rather than take the main
// window along. The main window minimized (the user put the program
// away), the modal window stays with it, and comes back with it.
QWidget* WidgetToComeUpWith(HWND owner) {
  if (QWidget* keyboard = WidgetWithTheKeyboard()) return keyboard;
  const bool userElsewhere = AnotherProgramHasTheKeyboard();
  const auto canStayWith = [userElsewhere](QWidget& widget) {
    return widget.isVisible() && !widget.isMinimized() && (userElsewhere || OnTheShownDesktop(widget.winId()));
  };
  const HWND root = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  for (HWND window = root; window; window = GetWindow(window, GW_OWNER))
    if (QWidget* widget = WidgetOfWindow(window); widget && canStayWith(*widget)) return widget;
  TForm* main = Application().MainForm();
  const bool mainShows = main && main->HandleAllocated() && IsWindowVisible(main->Handle());
  QWidget* mainWidget = mainShows ? WidgetOfWindow(main->Handle()) : nullptr;
  if (!mainWidget) return WidgetOfWindow(root);
  return mainWidget->isMinimized() || canStayWith(*mainWidget) ? mainWidget : nullptr;
}

bool AnotherProgramHasTheKeyboard() {
  const std::optional<xcb_window_t> client = ClientWithTheKeyboard();
  return client && *client != XCB_WINDOW_NONE && !TopLevelOfXWindow(*client);
}

void ShowModalDialog(QDialog& dialog) {
  const bool leaveTheKeyboard = AnotherProgramHasTheKeyboard();
  dialog.setWindowModality(leaveTheKeyboard ? Qt::NonModal : Qt::ApplicationModal);
  dialog.setAttribute(Qt::WA_ShowWithoutActivating, leaveTheKeyboard);
  dialog.show();
  if (!leaveTheKeyboard) {
    BringToFront(dialog);
    return;
  }
  DialogAwaitingTheUser() = &dialog;
  QApplication::alert(&dialog);
}

bool RestoredAtOnce(QWidget& modal) {
  if (!modal.isMinimized() || !ProgramInUse()) return false;
  modal.setWindowState(modal.windowState() & ~Qt::WindowMinimized);
  return true;
}

HWND TopLevelWindowOf(const QWidget& widget) {
  const auto* host = dynamic_cast<const THostWidget*>(widget.window());
  return host ? host->Window() : nullptr;
}

QWidget* WidgetOfWindow(HWND window) {
  const auto found = Widgets().find(window);
  return found == Widgets().end() ? nullptr : found->second;
}

bool GetDesktopWindowInfo(HWND window, TDesktopWindowInfo& info) {
  const QWidget* widget = WidgetOfWindow(window);
  if (!widget || !widget->isWindow()) return false;
  info.ToolWindow = widget->windowType() == Qt::Tool;
  info.Frameless = widget->windowFlags().testFlag(Qt::FramelessWindowHint);
  info.TakesKeys = widget->windowType() != Qt::ToolTip;
  info.Title = widget->windowTitle().toStdString();
  info.OnDesktop = widget->testAttribute(Qt::WA_WState_Created);
  info.Minimizable = widget->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
  info.Size = {widget->width(), widget->height()};
  info.LeastSize = {widget->minimumWidth(), widget->minimumHeight()};
  info.MostSize = {widget->maximumWidth(), widget->maximumHeight()};
  info.StaysWith = nullptr;
  const QWindow* transientParent = widget->windowHandle() ? widget->windowHandle()->transientParent() : nullptr;
  for (const auto& [handle, other] : Widgets())
    if (transientParent && other->windowHandle() == transientParent) info.StaysWith = handle;
  return true;
}
