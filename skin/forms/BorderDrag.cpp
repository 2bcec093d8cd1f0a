// The outline drag and screen snapping of a skinned form.

#include "skin/forms/BorderDrag.h"

#include <cstdlib>

#include "skin/forms/SkinProvider.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/MoveSizeLoop.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

// The eight border and corner codes are consecutive, from HTLEFT (10) to HTBOTTOMRIGHT (17), so a
// range test covers them.
bool IsBorderCode(LRESULT code) { return code >= HTLEFT && code <= HTBOTTOMRIGHT; }

// Once this holds, the callers use HostForm() and its handle without testing them again.
bool Dragging(const TSkinProvider& provider) {
  TForm* form = provider.HostForm();
  return provider.ResizeMode == rmBorder && form && form->HandleAllocated();
}

// The outline is drawn on the screen; an MDI child's place is in its
// parent's client area.
TPoint OutlineOffset(const TSkinProvider& provider) {
  TPoint origin{};
  TForm* form = provider.HostForm();
  if (form->FormStyle() == fsMDIChild)
    if (HWND parent = GetParent(form->Handle())) ClientToScreen(parent, origin);
  return origin;
}

// The pressed border's edges follow the mouse from the form's bounds,
// never closer than the minimum size to the opposite edge.
void SizeOutline(TBorderDragState& drag, TForm& form, int dx, int dy) {
  // dx and dy are the whole distance from the press, applied to the form's bounds, which stay put
  // until the drag ends. Adding them to the last outline instead would count earlier moves twice.
  const TRect bounds = SizedBounds(form.BoundsRect(), drag.DragHitCode, {dx, dy}, {drag.DragMinWidth, drag.DragMinHeight});
  drag.DragLeft = bounds.Left;
  drag.DragTop = bounds.Top;
  drag.DragRight = bounds.Right;
  drag.DragBottom = bounds.Bottom;
}

// The desktop window's DC inverting what it draws, taken for one step of
// the outline: the desktop shows what was drawn once its DC is given back.
class TDesktopPen {
public:
  // The DC's state is saved before R2_NOT is set, so that RestoreDC takes the drawing mode back
  // too. Inverting is what lets a second drawing erase the first.
  TDesktopPen() : dc_(GetWindowDC(GetDesktopWindow())), level_(SaveDC(dc_)) { SetROP2(dc_, R2_NOT); }
  ~TDesktopPen() {
    RestoreDC(dc_, level_);
    ReleaseDC(GetDesktopWindow(), dc_);
  }
  TDesktopPen(const TDesktopPen&) = delete;
  TDesktopPen& operator=(const TDesktopPen&) = delete;
  HDC Dc() const { return dc_; }

private:
  // Must stay declared before level_, whose initializer already uses it.
  HDC dc_;
  int level_;
};

// Drawn twice, the outline is gone.
void DrawOutline(HDC dc, const TSkinProvider& provider) {
  const TBorderDragState& drag = BorderDrag();
  TForm& form = *provider.HostForm();
  const TPoint offset = OutlineOffset(provider);
  const int left = drag.DragLeft + offset.X, top = drag.DragTop + offset.Y;
  // A move fills in only DragLeft and DragTop, so the far edges come from the form's size;
  // DragRight and DragBottom count only while sizing.
  const int right = drag.DragMoving ? left + form.Width() : drag.DragRight + offset.X;
  const int bottom = drag.DragMoving ? top + form.Height() : drag.DragBottom + offset.Y;
  // Polyline does not close a figure, hence the first corner again as the fifth point.
  const TPoint points[] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
  Polyline(dc, points, 5);
}

// extent is the distance from p to the side being tested: the form's width for its right side, 0
// for its left. With p 1115, extent 800, edge 1920 and buffer 10, the side at 1915 is 5 away, so p
// becomes 1120.
int Snap(int p, int edge, int extent, int buffer) { return std::abs(p + extent - edge) < buffer ? edge - extent : p; }

}  // namespace

TBorderDragState& BorderDrag() {
  static TBorderDragState state;
  return state;
}

void ResetBorderDrag() { BorderDrag() = {}; }

void RecordDragHitCode(const TSkinProvider& provider, LRESULT code) {
  TBorderDragState& drag = BorderDrag();
  // The first code recorded wins; later ones are ignored while DragHitCode is not 0.
  if (provider.ResizeMode == rmBorder && drag.DragHitCode == 0 && (code == HTCAPTION || IsBorderCode(code)))
    drag.DragHitCode = int(code);
}

void CaptureForBorderDrag(TSkinProvider& provider, WPARAM command) {
  TBorderDragState& drag = BorderDrag();
  // The low four bits are split off the command: 0xF012 gives SC_MOVE (0xF010) and 2, a press on
  // the caption, while a plain 0xF010 from the menu gives 0 and is left alone.
  const WPARAM kind = command & 0xFFF0;
  const bool fromPress = (command & 0x000F) != 0;
  if (!Dragging(provider) || drag.DragActive || !fromPress || (kind != SC_MOVE && kind != SC_SIZE)) return;
  SetCapture(provider.HostForm()->Handle());
  drag.DragCaptured = true;
  drag.DragMoving = kind == SC_MOVE;
  // Back to 0, so that RecordDragHitCode can take the border anew.
  if (!drag.DragMoving) drag.DragHitCode = 0;
}

// A sizing drag measures from the press as a move does: measuring from
// the first mouse move would lose that move's distance.
void StartBorderDrag(TSkinProvider& provider, int x, int y, int hitCode) {
  if (!Dragging(provider)) return;
  TForm& form = *provider.HostForm();
  TBorderDragState& drag = BorderDrag();
  drag.DragActive = true;
  drag.DragMoving = !IsBorderCode(hitCode);
  drag.DragLeft = form.Left();
  drag.DragTop = form.Top();
  drag.DragLastX = x;
  drag.DragLastY = y;
  // A move needs no hit code, minimum size or far edges, so those fields may still hold an earlier
  // drag's values.
  if (!drag.DragMoving) {
    drag.DragHitCode = hitCode;
    drag.DragMinWidth = form.Constraints.MinWidth;
    drag.DragMinHeight = form.Constraints.MinHeight;
    drag.DragRight = form.Left() + form.Width();
    drag.DragBottom = form.Top() + form.Height();
  }
  // Puts the first outline on the screen. TrackBorderDrag begins by erasing one, so without this
  // its first step would leave a stray outline behind.
  DrawDragOutline(provider);
}

void DrawDragOutline(const TSkinProvider& provider) {
  if (!Dragging(provider) || !BorderDrag().DragActive) return;
  const TDesktopPen pen;
  DrawOutline(pen.Dc(), provider);
}

void TrackBorderDrag(TSkinProvider& provider, const TMessage& message) {
  if (!Dragging(provider)) return;
  TBorderDragState& drag = BorderDrag();
  // Cleared by the first mouse move even before a drag is active; EndBorderDrag reads it to tell
  // whether a sizing drag ever moved.
  drag.DragCaptured = false;
  if (!drag.DragActive) return;
  // The casts keep the sign: with the mouse captured, points left of or above the client area are
  // negative.
  TPoint p{short(LOWORD(message.LParam)), short(HIWORD(message.LParam))};
  TForm& form = *provider.HostForm();
  ClientToScreen(form.Handle(), p);
  const TDesktopPen pen;
  // Erases the old outline, so it has to come before the drag state changes; the drawing after the
  // change shows the new one.
  DrawOutline(pen.Dc(), provider);
  if (drag.DragMoving) {
    // A move adds up steps, so the reference point advances with the mouse; sizing keeps it at the
    // press.
    drag.DragLeft += p.X - drag.DragLastX;
    drag.DragTop += p.Y - drag.DragLastY;
    drag.DragLastX = p.X;
    drag.DragLastY = p.Y;
  } else {
    SizeOutline(drag, form, p.X - drag.DragLastX, p.Y - drag.DragLastY);
  }
  DrawOutline(pen.Dc(), provider);
}

void EndBorderDrag(TSkinProvider& provider) {
  TBorderDragState& drag = BorderDrag();
  if (!Dragging(provider) || !drag.DragActive) return;
  ReleaseCapture();
  // Has to run while DragActive is still set, since DrawDragOutline does nothing otherwise and the
  // outline would stay on the desktop.
  DrawDragOutline(provider);
  drag.DragActive = false;
  TForm& form = *provider.HostForm();
  if (drag.DragMoving)
    MoveWindow(form.Handle(), drag.DragLeft, drag.DragTop, form.Width(), form.Height(), true);
  else if (!drag.DragCaptured)
    MoveWindow(form.Handle(), drag.DragLeft, drag.DragTop, drag.DragRight - drag.DragLeft, drag.DragBottom - drag.DragTop, true);
  drag.DragCaptured = false;
}

void SnapToWorkArea(const TSkinProvider& provider, WINDOWPOS& position) {
  TForm* form = provider.HostForm();
  if (!provider.ScreenSnap || !form || !form->HandleAllocated()) return;
  // An MDI child's place is in its client's coordinates: it snaps to that client's area.
  if (form->FormStyle() == fsMDIChild) {
    TRect client;
    GetClientRect(GetParent(form->Handle()), client);
    return SnapToWorkArea(provider, position, client);
  }
  SnapToWorkArea(provider, position, Screen().MonitorFromWindow(form->Handle()).WorkArea);
}

void SnapToWorkArea(const TSkinProvider& provider, WINDOWPOS& position, const TRect& workArea) {
  TForm* form = provider.HostForm();
  if (!provider.ScreenSnap || !form || !form->HandleAllocated() || IsZoomed(form->Handle())) return;
  if (position.x == 0 && position.y == 0) return;
  const int buffer = provider.SnapBuffer;
  // Right and bottom go first so that left and top win when both are near. A form 1915 wide at x 3
  // in a 1920 wide area, buffer 10, snaps to 5 by its right side and then to 0 by its left.
  position.x = Snap(position.x, workArea.Right, form->Width(), buffer);
  position.y = Snap(position.y, workArea.Bottom, form->Height(), buffer);
  position.x = Snap(position.x, workArea.Left, 0, buffer);
  position.y = Snap(position.y, workArea.Top, 0, buffer);
}
