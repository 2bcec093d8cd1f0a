#include "toolkit/win/Input.h"

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/win/Clock.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/WindowRecord.h"

namespace {

HWND Focus = nullptr;
HWND Capture = nullptr;
HWND Active = nullptr;
// The window the desktop says it activated last, nil once it said another
// program took the activation: the one a restored window may take it back.
HWND DesktopActive = nullptr;
HWND MouseWindow = nullptr;  // the window the mouse was over last
HWND LeaveWatch = nullptr;   // the window that asked for WM_MOUSELEAVE
// The modal windows running, outermost first.
std::vector<HWND> ModalWindows;
// Whether each loop that waits for the user has what it waits for,
// outermost first.
std::vector<std::function<bool()>> UserLoops;
// A key as the desktop reported it.
struct TKeyEvent {
  WORD VirtualKey;
  bool Down;
  bool AutoRepeat;
  std::u32string Characters;
  TInputModifiers Modifiers;
};
// Keys that came while the innermost loop that waits for the user had its
// answer, and those that came after them, oldest first.
std::deque<TKeyEvent> HeldKeys;
TPoint LastMousePos;
std::unique_ptr<IMouseTracker> Tracker;
TKeyPreview KeyPreview = nullptr;
// The characters of the key-down message being sent.
std::u32string CurrentKeyCharacters;

void ApplyModifiers(TInputModifiers modifiers) {
  SetKeyDown(VK_SHIFT, modifiers.Shift);
  SetKeyDown(VK_CONTROL, modifiers.Control);
  SetKeyDown(VK_MENU, modifiers.Alt);
}

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (KeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (KeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (KeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (KeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (KeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

LPARAM PointParam(TPoint point) { return MAKELPARAM(point.X, point.Y); }

void MouseEnters(HWND window) {
  if (window == MouseWindow) return;
  const HWND left = MouseWindow;
  MouseWindow = window;
  if (LeaveWatch && LeaveWatch == left) {
    LeaveWatch = nullptr;
    SendMessage(left, WM_MOUSELEAVE, 0, 0);
  }
}

bool AcceptsMouse(HWND window) { return IsWindowEnabled(GetAncestor(window, GA_ROOT)) || window == Capture; }

bool IsButtonPress(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDOWN || message == WM_MBUTTONDBLCLK;
}

HWND ActivateRoot(HWND window, bool fromDesktop);

// What a disabled top-level window waits on: the modal window running,
// when it shows; nil when there is none.
HWND WindowWaitedOn() {
  const HWND modal = ModalWindow();
  return modal && IsWindowVisible(modal) ? modal : nullptr;
}

// Raised in front of every window of the program, with the keyboard.
void BringForward(HWND root) {
  if (root != Active) {
    ActivateRoot(root, false);
    return;
  }
  BringTopLevelToFront(root, true);
  if (const TWindowRecord* record = FindWindowRecord(root); record && record->Host) record->Host->Activate();
}

// A disabled window takes no activation and no click: the window it waits
// on comes forward instead. False when the window is not disabled.
bool ForwardToWindowWaitedOn(HWND window) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (!root || IsWindowEnabled(root)) return false;
  if (const HWND waited = WindowWaitedOn()) BringForward(waited);
  return true;
}

// The window the mouse is over and the hit-test code of the point in it.
struct TMouseTarget {
  HWND Window = nullptr;
  LRESULT Hit = HTNOWHERE;
};

// The window under the mouse. The desktop delivers the mouse to the
// top-level window it shows at the point: that window's, when the point
// lies on it, whatever the core's own order says; else by that order.
HWND WindowUnderMouse(TPoint screenPoint, HWND desktopWindow) {
  if (Capture) return Capture;
  if (desktopWindow)
    if (const HWND inside = WindowFromPointIn(desktopWindow, screenPoint)) return inside;
  return WindowFromPoint(screenPoint);
}

TMouseTarget FindMouseTarget(TPoint screenPoint, UINT message, HWND desktopWindow) {
  const HWND window = WindowUnderMouse(screenPoint, desktopWindow);
  MouseEnters(window);
  if (!window) return {};
  if (!AcceptsMouse(window)) {
    if (IsButtonPress(message)) ForwardToWindowWaitedOn(window);
    return {};
  }
  if (Capture) return {window, HTCLIENT};
  const LRESULT hit = SendMessage(window, WM_NCHITTEST, 0, PointParam(screenPoint));
  if (!IsWindow(window)) return {};
  SendMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(static_cast<int>(hit), static_cast<int>(message)));
  return {window, hit};
}

// Message is the client message (WM_MOUSEMOVE ... WM_MBUTTONDBLCLK); over
// the non-client area its WM_NC* twin is sent instead.
void DeliverMouse(UINT message, TPoint screenPoint, HWND desktopWindow) {
  LastMousePos = screenPoint;
  SetCurrentMessageInfo(screenPoint, GetTickCount());
  if (MenuLoopTakesMouse(message, screenPoint)) return;
  const TMouseTarget target = FindMouseTarget(screenPoint, message, desktopWindow);
  if (!target.Window || target.Hit == HTERROR || target.Hit == HTTRANSPARENT) return;
  if (IsButtonPress(message)) ActivateMdiChildPressed(target.Window);
  if (target.Hit == HTCLIENT) {
    TPoint client = screenPoint;
    ScreenToClient(target.Window, client);
    SendMessage(target.Window, message, MouseKeyFlags(), PointParam(client));
  } else {
    SendMessage(target.Window, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(target.Hit),
                PointParam(screenPoint));
  }
}

UINT ButtonMessage(TInputButton button, bool down, bool doubleClick) {
  const UINT base = button == TInputButton::Left ? WM_LBUTTONDOWN : button == TInputButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  if (!down) return base + 1;
  return doubleClick ? base + 2 : base;
}

int ButtonKey(TInputButton button) {
  return button == TInputButton::Left ? VK_LBUTTON : button == TInputButton::Right ? VK_RBUTTON : VK_MBUTTON;
}

// A double click reaches the client area only of windows that ask for it.
bool WantsDoubleClicks(TPoint screenPoint, HWND desktopWindow) {
  const HWND window = WindowUnderMouse(screenPoint, desktopWindow);
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  if (Capture) return (record->Class->Definition.style & CS_DBLCLKS) != 0;
  const LRESULT hit = SendMessage(window, WM_NCHITTEST, 0, PointParam(screenPoint));
  return hit != HTCLIENT || (record->Class->Definition.style & CS_DBLCLKS);
}

LPARAM KeyParam(bool down, bool autoRepeat, bool alt) {
  LPARAM param = 1;
  if (alt) param |= LPARAM(1) << 29;
  if (autoRepeat || !down) param |= LPARAM(1) << 30;
  if (!down) param |= LPARAM(1) << 31;
  return param;
}

HWND ActivateRoot(HWND window, bool fromDesktop) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (root == Active) return Active;
  CBTACTIVATESTRUCT hookData{false, Active};
  if (root && CallCbtHooks(HCBT_ACTIVATE, reinterpret_cast<WPARAM>(root), reinterpret_cast<LPARAM>(&hookData)) != 0)
    return nullptr;
  // A menu ends as the activation moves, as the platform's do: the clicks
  // and keys that follow go to the window now active, not to a menu left
  // open behind it that would take the first click to close.
  EndMenu();
  const HWND old = Active;
  if (Focus && (Focus == old || IsChild(old, Focus))) SetFocus(nullptr);
  Active = root;
  if (IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, false, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, HandleToParam(root));
  }
  if (root) {
    BringTopLevelToFront(root, !fromDesktop);
    SendMessage(root, WM_NCACTIVATE, true, 0);
    SendMessage(root, WM_ACTIVATE, WA_ACTIVE, HandleToParam(old));
    if (const TWindowRecord* record = FindWindowRecord(root); record && record->Host && !fromDesktop)
      record->Host->Activate();
  }
  return old;
}

// Sends a key message unless the key preview takes it; true when sent.
bool SendKeyMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG queued;
  queued.hwnd = target;
  queued.message = message;
  queued.wParam = wParam;
  queued.lParam = lParam;
  queued.time = GetTickCount();
  queued.pt = LastMousePos;
  if (KeyPreview && KeyPreview(queued)) return false;
  if (IsWindow(target)) SendMessage(target, message, wParam, lParam);
  return true;
}

void SetHostGrab(HWND window, bool grab) {
  if (const TWindowRecord* root = FindWindowRecord(GetAncestor(window, GA_ROOT)); root && root->Host)
    root->Host->SetMouseGrab(grab);
}

}  // namespace

HWND SetFocus(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  if (window == Focus) return Focus;
  if (window && CallCbtHooks(HCBT_SETFOCUS, reinterpret_cast<WPARAM>(window), HandleToParam(Focus)) != 0)
    return nullptr;
  if (window && GetAncestor(window, GA_ROOT) != Active) ActivateRoot(window, false);
  const HWND old = Focus;
  Focus = window;
  if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (window && Focus == window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return Focus; }

HWND SetCapture(HWND window) {
  const HWND old = Capture;
  if (old == window || !IsWindow(window)) return old;
  Capture = window;
  if (IsWindow(old)) SendMessage(old, WM_CAPTURECHANGED, 0, HandleToParam(window));
  SetHostGrab(window, true);
  return old;
}

bool ReleaseCapture() {
  const HWND old = Capture;
  if (!old) return true;
  Capture = nullptr;
  SetHostGrab(old, false);
  SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND GetCapture() { return Capture; }

HWND SetActiveWindow(HWND window) { return ActivateRoot(window, false); }

HWND GetActiveWindow() { return Active; }

// The desktop raises the window it activates: the core's order says the
// same, also of a window that was active already. An activation that
// reaches a window minimized since is stale: the desktop restores a window
// before it activates it. So is one that reaches a window hidden since
// (shown and hidden again at once): the desktop activates another as it
// unmaps it, and tells so next; taken, it would leave the keys with a
// window out of sight until the desktop activated another.
void DesktopActivated(HWND window) {
  const HWND root = GetAncestor(window, GA_ROOT);
  if (!IsWindowVisible(root)) return;
  DesktopActive = root;
  if (IsIconic(root) || ForwardToWindowWaitedOn(window)) return;
  if (root == Active)
    BringTopLevelToFront(root, false);
  else
    ActivateRoot(root, true);
}

// The core keeps its active window and focus for when one of its windows
// is activated again; an open menu ends, as when another of its windows
// is activated: the keys typed after the return go to the focused control.
void DesktopDeactivated() {
  DesktopActive = nullptr;
  EndMenu();
}

// A request of the core's own would reach the desktop late, and take the
// activation from a window the user brought back meanwhile; what the
// desktop activates in truth, it tells.
void FollowTheDesktopsActivation(HWND window) { ActivateRoot(window, true); }

// The desktop may restore a window before it tells of the activation, or
// not tell of it at all: a window minimized and restored before the
// desktop said its activation had gone still has it there.
void WindowRestored(HWND window) {
  if (window == DesktopActive) DesktopActivated(window);
}

bool SetForegroundWindow(HWND window) {
  const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
  if (!root || !IsWindowVisible(root)) return false;
  BringForward(root);
  if (const TWindowRecord* record = FindWindowRecord(root); record && record->Host) record->Host->BringToFront();
  return true;
}

void BeginModalWindow(HWND window) { ModalWindows.push_back(window); }

void EndModalWindow(HWND window) { std::erase(ModalWindows, window); }

HWND ModalWindow() { return ModalWindows.empty() ? nullptr : ModalWindows.back(); }

bool BlockedByModalWindow(HWND window) {
  const HWND modal = ModalWindow();
  if (!modal) return false;
  for (HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr; root; root = GetWindow(root, GW_OWNER))
    if (root == modal) return false;
  return true;
}

void ForgetInputWindow(HWND window) {
  EndModalWindow(window);
  if (Focus == window) Focus = nullptr;
  if (Capture == window) Capture = nullptr;
  if (Active == window) Active = nullptr;
  if (DesktopActive == window) DesktopActive = nullptr;
  if (MouseWindow == window) MouseWindow = nullptr;
  if (LeaveWatch == window) LeaveWatch = nullptr;
}

void BeginMouseTracking(std::unique_ptr<IMouseTracker> tracker) {
  if (Tracker) Tracker->Cancel();
  Tracker = std::move(tracker);
}

void EndMouseTracking() { Tracker.reset(); }

void ResetInputState() {
  Tracker.reset();
  Focus = nullptr;
  Capture = nullptr;
  Active = nullptr;
  MouseWindow = nullptr;
  LeaveWatch = nullptr;
  ModalWindows.clear();
  UserLoops.clear();
  HeldKeys.clear();
  LastMousePos = {};
  ResetKeyboardState();
}

void CancelMouseTracking() {
  if (Tracker) Tracker->Cancel();
}

void InjectMouseMove(TPoint screenPoint, TInputModifiers modifiers, HWND desktopWindow) {
  ApplyModifiers(modifiers);
  LastMousePos = screenPoint;
  if (Tracker) {
    SetCurrentMessageInfo(screenPoint, GetTickCount());
    Tracker->MouseMove(screenPoint);
    return;
  }
  DeliverMouse(WM_MOUSEMOVE, screenPoint, desktopWindow);
}

void InjectMouseButton(TPoint screenPoint, TInputButton button, bool down, bool doubleClick, TInputModifiers modifiers,
                       HWND desktopWindow) {
  ApplyModifiers(modifiers);
  SetKeyDown(ButtonKey(button), down);
  if (Tracker) {
    SetCurrentMessageInfo(screenPoint, GetTickCount());
    if (button == TInputButton::Left && !down) {
      Tracker->ButtonUp(screenPoint);
      return;
    }
    if (button == TInputButton::Left && Tracker->ButtonDown(screenPoint)) return;
    Tracker->Cancel();
  }
  DeliverMouse(ButtonMessage(button, down, doubleClick && WantsDoubleClicks(screenPoint, desktopWindow)), screenPoint,
               desktopWindow);
}

void InjectMouseWheel(TPoint screenPoint, int delta, bool horizontal, TInputModifiers modifiers, HWND desktopWindow) {
  ApplyModifiers(modifiers);
  LastMousePos = screenPoint;
  SetCurrentMessageInfo(screenPoint, GetTickCount());
  HWND target = WindowUnderMouse(screenPoint, desktopWindow);
  if (!target) target = Focus;
  if (!target || !AcceptsMouse(target)) return;
  SendMessage(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<int>(MouseKeyFlags()), delta), PointParam(screenPoint));
}

void InjectMouseLeave() { MouseEnters(nullptr); }

namespace {

bool UserLoopAnswered() { return !UserLoops.empty() && UserLoops.back()(); }

void DeliverKey(WORD virtualKey, bool down, bool autoRepeat, const std::u32string& characters,
                TInputModifiers modifiers) {
  ApplyModifiers(modifiers);
  SetKeyDown(virtualKey, down);
  if (MenuLoopTakesKey(virtualKey, down, characters)) return;
  const HWND target = Focus ? Focus : Active;
  if (!target) return;
  const bool system = (modifiers.Alt && !modifiers.Control) || virtualKey == VK_F10;
  const LPARAM param = KeyParam(down, autoRepeat, modifiers.Alt);
  SetCurrentMessageInfo(LastMousePos, GetTickCount());
  const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // A key message sent while another is handled has its own characters.
  const std::u32string outer = std::exchange(CurrentKeyCharacters, down ? characters : std::u32string());
  const bool sent = SendKeyMessage(target, message, virtualKey, param);
  CurrentKeyCharacters = outer;
  if (!sent || !down) return;
  for (char32_t character : characters) SendKeyMessage(target, system ? WM_SYSCHAR : WM_CHAR, character, param);
}

}  // namespace

TUserLoop::TUserLoop(std::function<bool()> answered) { UserLoops.push_back(std::move(answered)); }

TUserLoop::~TUserLoop() { UserLoops.pop_back(); }

void InjectKey(WORD virtualKey, bool down, bool autoRepeat, const std::u32string& characters,
               TInputModifiers modifiers) {
  if (UserLoopAnswered() || !HeldKeys.empty()) {
    HeldKeys.push_back({virtualKey, down, autoRepeat, characters, modifiers});
    return;
  }
  DeliverKey(virtualKey, down, autoRepeat, characters, modifiers);
}

// A key may answer a loop again: those after it wait on. Each is taken
// before it goes, since one may run a loop that takes the others.
bool DeliverHeldKeys() {
  bool delivered = false;
  while (!HeldKeys.empty() && !UserLoopAnswered()) {
    const TKeyEvent key = std::move(HeldKeys.front());
    HeldKeys.pop_front();
    DeliverKey(key.VirtualKey, key.Down, key.AutoRepeat, key.Characters, key.Modifiers);
    delivered = true;
  }
  return delivered;
}

void SetKeyPreview(TKeyPreview preview) { KeyPreview = preview; }

const std::u32string& KeyDownCharacters() { return CurrentKeyCharacters; }

bool TrackMouseEvent(TRACKMOUSEEVENT& track) {
  if (track.dwFlags & TME_CANCEL) {
    if (LeaveWatch == track.hwndTrack) LeaveWatch = nullptr;
    return true;
  }
  if (!(track.dwFlags & TME_LEAVE) || !IsWindow(track.hwndTrack)) return false;
  if (MouseWindow != track.hwndTrack)
    PostMessage(track.hwndTrack, WM_MOUSELEAVE, 0, 0);
  else
    LeaveWatch = track.hwndTrack;
  return true;
}

bool GetCursorPos(TPoint& point) {
  point = LastMousePos;
  return true;
}
