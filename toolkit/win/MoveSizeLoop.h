#pragma once
// The loop of the system commands SC_MOVE and SC_SIZE, shared by the core's
// sources: the window follows the mouse through SetWindowPos, so that
// WM_WINDOWPOSCHANGING sees (and may change) every step.

#include "toolkit/base/Handles.h"

// Command: SC_MOVE or SC_SIZE with its low four bits. A press on the frame
// adds its hit code (SC_MOVE + HTCAPTION, SC_SIZE + code - 9) and the loop
// ends when the left button is released; without one the command came from
// a menu and the loop ends at the next press, which it takes. Sizing from a
// menu follows the bottom-right corner. Nothing starts while the window
// holds the mouse capture (it moves itself), nor for a maximized window.
void BeginMoveSizeLoop(HWND window, WPARAM command);
