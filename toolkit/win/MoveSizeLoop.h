#pragma once
// The loop of the system commands SC_MOVE and SC_SIZE, shared by the core's
// sources: the window follows the mouse through SetWindowPos, so that
// WM_WINDOWPOSCHANGING sees (and may change) every step.

#include "toolkit/base/Handles.h"
#include "toolkit/base/Rect.h"

// Command: SC_MOVE or SC_SIZE with its low four bits. A press on the frame
// adds its hit code (SC_MOVE + HTCAPTION, SC_SIZE + code - 9) and the loop
// ends when the left button is released; without one the command came from
// a menu and the loop ends at the next press, which it takes. Sizing from a
// menu follows the bottom-right corner. Nothing starts while the window
// holds the mouse capture (it moves itself), nor for a maximized window.
void BeginMoveSizeLoop(HWND window, WPARAM command);

// The bounds of a sizing drag by its hit code (HTLEFT .. HTBOTTOMRIGHT): the
// dragged edges moved by the mouse's offset, never closer than minSize to
// the opposite edge; a dragged left or top edge stops short of it.
TRect SizedBounds(const TRect& start, int hit, TPoint offset, TSize minSize);
