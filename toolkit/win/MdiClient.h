#pragma once
// The MDI client: the window of class "MDIClient" that fills an MDI frame's
// client area and holds its MDI children (child windows with
// WS_EX_MDICHILD). It keeps the active child and answers the WM_MDI*
// messages: activation, destruction, maximising and restoring, tiling and
// cascading. A maximised child's frame lies outside the client area; a
// minimised one is a caption strip along its bottom. The client shows
// standard scroll bars while children reach beyond its client area and
// scrolls them with the bars. The class is registered by
// RegisterMdiClientClass.

#include "toolkit/win/Window.h"

constexpr const char* MdiClientClass = "MDIClient";
constexpr DWORD WS_EX_MDICHILD = 0x00000040;

// The client measures its scroll bars again (posted when children move).
constexpr UINT WM_MDICALCCHILDSCROLL = 0x003F;
constexpr UINT WM_MDICREATE = 0x0220;
// WParam: the child.
constexpr UINT WM_MDIDESTROY = 0x0221;
// To the client: WParam the child to activate. To the children it tells:
// WParam the child losing the activation, LParam the one gaining it.
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
// WParam: the child after which to go on (null: the active one); LParam non-zero: backwards.
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDITILE = 0x0226;
constexpr UINT WM_MDICASCADE = 0x0227;
// Answers the active child; LParam, when set, points to a bool told whether it is maximised.
constexpr UINT WM_MDIGETACTIVE = 0x0229;
// Answers the frame's menu.
constexpr UINT WM_MDIREFRESHMENU = 0x0234;
constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;

void RegisterMdiClientClass();

// The window core's hooks: an MDI child of the client moved, changed size
// or visibility; ShowWindow's maximising, minimising and restoring of an
// MDI child, which happen inside its client.
void MdiChildPlaced(HWND client);
void ShowMdiChild(HWND child, int command);
// The child was shown or hidden: hiding the active child activates the next
// visible one; a child shown while none is active becomes the active one.
void MdiChildVisibilityChanged(HWND client, HWND child, bool shown);
// The MDI keys of the client's children: Ctrl+F6 activates the next child
// (with Shift the one before), Ctrl+F4 closes the active one. Answers
// whether the key was one of them, pressed in the client's frame.
bool TranslateMDISysAccel(HWND client, const MSG& message);
// A mouse press in window: the MDI child holding it (or the window itself)
// becomes its client's active child when it is not yet.
void ActivateMdiChildPressed(HWND window);
