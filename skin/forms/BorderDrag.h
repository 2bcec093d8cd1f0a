#pragma once
// The outline drag of a skinned form (ResizeMode rmBorder): the form is
// moved or sized by an inverted outline on the desktop and placed only
// when the button is released. And screen snapping (ScreenSnap): a moving
// form's edges snap onto the work area's. The provider's window method
// calls these; every drag operation does nothing unless the provider's
// ResizeMode is rmBorder.

#include "toolkit/base/Handles.h"
#include "toolkit/base/Rect.h"
#include "toolkit/win/Messages.h"

class TSkinProvider;

// One drag at a time in the process, on the GUI thread.
struct TBorderDragState {
  bool DragActive = false;
  // SC_MOVE or SC_SIZE captured the mouse and no mouse move came yet.
  bool DragCaptured = false;
  bool DragMoving = false;
  // The border the sizing follows (10 to 17); 0 when none is recorded.
  int DragHitCode = 0;
  // The outline in screen coordinates (an MDI child's in its parent's client's).
  int DragLeft = 0, DragTop = 0, DragRight = 0, DragBottom = 0;
  // The mouse's screen point the drag measures from.
  int DragLastX = 0, DragLastY = 0;
  int DragMinWidth = 0, DragMinHeight = 0;
};
TBorderDragState& BorderDrag();
void ResetBorderDrag();

// A press's hit code while hovering: HTCAPTION or a border code is kept
// until SC_SIZE clears it.
void RecordDragHitCode(const TSkinProvider& provider, LRESULT code);
// SC_MOVE or SC_SIZE of a press (its hit code in the low bits): the form
// takes the mouse for the drag to come. From a menu no press starts a
// drag, so the captured mouse would never be given back: the desktop's
// own loop moves or sizes the form then.
void CaptureForBorderDrag(TSkinProvider& provider, WPARAM command);
// Starts the outline at the press's screen point; a border code 10 to 17
// sizes by that border, any other code moves.
void StartBorderDrag(TSkinProvider& provider, int x, int y, int hitCode);
// Erases the outline, gives the desktop DC and the mouse back and places
// the form where the outline was (not for a sizing drag without a move).
void EndBorderDrag(TSkinProvider& provider);
// Draws (or, drawn again, erases) the outline of the drag state.
void DrawDragOutline(const TSkinProvider& provider);
// WM_MOUSEMOVE: the outline follows the mouse.
void TrackBorderDrag(TSkinProvider& provider, const TMessage& message);

// WM_WINDOWPOSCHANGING with ScreenSnap: the new place snapped onto the
// work area of the form's monitor, an MDI child's onto its client's area
// (its right and bottom edges, then its left and top ones, within
// SnapBuffer); a maximized form and a place at (0, 0) are left alone.
void SnapToWorkArea(const TSkinProvider& provider, WINDOWPOS& position);
void SnapToWorkArea(const TSkinProvider& provider, WINDOWPOS& position, const TRect& workArea);
