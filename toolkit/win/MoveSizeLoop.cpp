#include "toolkit/win/MoveSizeLoop.h"

#include <algorithm>
#include <memory>

#include "toolkit/win/Input.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// Which edges a hit code drags.
struct TDraggedEdges {
  bool Left = false, Top = false, Right = false, Bottom = false;
};

TDraggedEdges EdgesOf(int hit) {
  switch (hit) {
    case HTLEFT: return {.Left = true};
    case HTRIGHT: return {.Right = true};
    case HTTOP: return {.Top = true};
    case HTTOPLEFT: return {.Left = true, .Top = true};
    case HTTOPRIGHT: return {.Top = true, .Right = true};
    case HTBOTTOM: return {.Bottom = true};
    case HTBOTTOMLEFT: return {.Left = true, .Bottom = true};
    default: return {.Right = true, .Bottom = true};
  }
}

// The bounds at the start moved by the mouse's offset: all of them for a
// move, the dragged edges for sizing, never below the smallest tracking size.
TRect FollowedBounds(const TRect& start, bool moving, int hit, int dx, int dy) {
  if (moving) return {start.Left + dx, start.Top + dy, start.Right + dx, start.Bottom + dy};
  return SizedBounds(start, hit, {dx, dy}, {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)});
}

class TMoveSizeTracker final : public IMouseTracker {
public:
  TMoveSizeTracker(HWND window, const TRect& bounds, bool moving, int hit, bool fromMenu, TPoint mouse)
      : window_(window), start_(bounds), moving_(moving), hit_(hit), fromMenu_(fromMenu), mouse_(mouse) {}
  // Once it tracks: a tracking it replaced has let go of the mouse by then.
  void Start() const {
    if (fromMenu_) GrabDesktopMouse(true);
  }
  ~TMoveSizeTracker() override {
    if (fromMenu_) GrabDesktopMouse(false);
  }

  void MouseMove(TPoint screenPoint) override {
    if (!Follow(screenPoint)) EndMouseTracking();
  }
  void ButtonUp(TPoint screenPoint) override {
    if (!Follow(screenPoint) || !fromMenu_) EndMouseTracking();
  }
  bool ButtonDown(TPoint) override {
    if (!fromMenu_) return false;
    EndMouseTracking();
    return true;
  }
  // The window stays where the last step put it.
  void Cancel() override { EndMouseTracking(); }

private:
  // With no button held the desktop sends the mouse only while it is over
  // the window; a loop from a menu follows it everywhere.
  void GrabDesktopMouse(bool grab) const {
    if (const TWindowRecord* root = FindWindowRecord(GetAncestor(window_, GA_ROOT)); root && root->Host)
      root->Host->SetMouseGrab(grab);
  }

  // False when the window is gone.
  bool Follow(TPoint screenPoint) {
    const TWindowRecord* record = FindWindowRecord(window_);
    if (!record) return false;
    const TRect bounds = FollowedBounds(start_, moving_, hit_, screenPoint.X - mouse_.X, screenPoint.Y - mouse_.Y);
    if (bounds == record->Bounds) return true;
    const UINT keep = SWP_NOZORDER | SWP_NOACTIVATE | (moving_ ? SWP_NOSIZE : 0);
    SetWindowPos(window_, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), keep);
    return IsWindow(window_);
  }

  HWND window_;
  TRect start_;  // the window's bounds when the loop began (parent's client or screen coordinates)
  bool moving_;
  int hit_;
  bool fromMenu_;
  TPoint mouse_;  // the mouse when the loop began
};

}  // namespace

void BeginMoveSizeLoop(HWND window, WPARAM command) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record || GetCapture() == window || record->Maximized) return;
  const bool moving = (command & 0xFFF0) == SC_MOVE;
  if (!moving && record->Minimized) return;
  const int code = static_cast<int>(command & 0x000F);
  const bool fromMenu = code == 0;
  const int hit = moving || fromMenu ? HTBOTTOMRIGHT : code + HTLEFT - 1;
  TPoint mouse;
  GetCursorPos(mouse);
  auto tracker = std::make_unique<TMoveSizeTracker>(window, record->Bounds, moving, hit, fromMenu, mouse);
  const TMoveSizeTracker* started = tracker.get();
  BeginMouseTracking(std::move(tracker));
  started->Start();
}

TRect SizedBounds(const TRect& start, int hit, TPoint offset, TSize minSize) {
  const TDraggedEdges edges = EdgesOf(hit);
  TRect bounds = start;
  if (edges.Left) bounds.Left = std::min(start.Left + offset.X, start.Right - minSize.cx);
  if (edges.Right) bounds.Right = std::max(start.Right + offset.X, start.Left + minSize.cx);
  if (edges.Top) bounds.Top = std::min(start.Top + offset.Y, start.Bottom - minSize.cy);
  if (edges.Bottom) bounds.Bottom = std::max(start.Bottom + offset.Y, start.Top + minSize.cy);
  return bounds;
}
