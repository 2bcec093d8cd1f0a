// The default handling of window messages.

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MenuRecord.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/MoveSizeLoop.h"
#include "toolkit/win/NonClient.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// Each half of the parameter is a signed 16-bit coordinate, so points left of or above the origin
// stay negative.
TPoint PointOf(LPARAM param) { return {GET_X_LPARAM(param), GET_Y_LPARAM(param)}; }

// Takes the proposed window rectangle and overwrites it with the client area in the same
// coordinates. FrameLayout measures from the window's own corner, so a client corner at (4, 23) in
// a window proposed at (100, 50) comes back as (104, 73).
LRESULT CalcSize(TWindowRecord& record, LPARAM lParam) {
  auto& proposed = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
  const TRect oldBounds = record.Bounds;
  const TRect newBounds = proposed;
  // The layout depends on the size; measure it at the proposed size.
  record.Bounds = newBounds;
  TRect client = FrameLayout(record).Client;
  // The new bounds were lent to the record only for measuring; the position is not changed here,
  // so the old ones must be back before returning.
  record.Bounds = oldBounds;
  OffsetRect(client, newBounds.Left, newBounds.Top);
  proposed = client;
  return 0;
}

LRESULT NonClientPaint(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record || !IsWindowVisible(window)) return 0;
  const HDC dc = GetWindowDC(window);
  PaintFrame(*record, dc);
  ReleaseDC(window, dc);
  return 0;
}

// The class background holds a system colour index plus one: 16 fills with colour 15. Zero means
// no background, becomes -1 here, and the answer 0 tells the sender that nothing was erased.
LRESULT EraseBackground(const TWindowRecord& record, HDC dc) {
  const int color = record.Class->Definition.hbrBackground - 1;
  if (color < 0) return 0;
  FillRect(dc, {0, 0, record.Client.Width(), record.Client.Height()}, GetSysColorBrush(color));
  return 1;
}

LRESULT Paint(HWND window) {
  PAINTSTRUCT paint;
  // Nothing is drawn, but the begin/end pair is still needed: it takes the pending update off the
  // window, which would otherwise keep being asked to paint.
  BeginPaint(window, paint);
  EndPaint(window, paint);
  return 0;
}

// Draws the frame, erases and asks for the client area into the given DC,
// then does the same for the visible children at their places.
LRESULT Print(HWND window, HDC dc, LPARAM flags) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record || ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(window))) return 0;
  if (flags & PRF_NONCLIENT) PaintFrame(*record, dc);
  // The origin and clip set below are undone by level at the end, so the caller gets its DC back
  // as it was even when the window goes away in between.
  const int level = SaveDC(dc);
  // Shifts the current origin so that logical (0, 0) falls on the client corner. The shift is
  // relative, so the offsets of nested children add up.
  OffsetWindowOrgEx(dc, -record->Client.Left, -record->Client.Top, nullptr);
  IntersectClipRect(dc, 0, 0, record->Client.Width(), record->Client.Height());
  if (flags & PRF_ERASEBKGND) SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  if (flags & PRF_CLIENT) SendMessage(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  if (flags & PRF_CHILDREN)
    if ((record = FindWindowRecord(window))) {
      // A copy, because the messages sent while printing can change the parent's list. Each child
      // is looked up again for the same reason.
      const std::vector<HWND> children = record->Children;
      // Goes from last to first, so where siblings overlap the first child in the list ends up on
      // top.
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const TWindowRecord* childRecord = FindWindowRecord(*child);
        // Tests the child's own style bit, not IsWindowVisible, so that children of a hidden
        // window can still be printed when PRF_CHECKVISIBLE is not given.
        if (!childRecord || !(childRecord->Style & WS_VISIBLE)) continue;
        const int childLevel = SaveDC(dc);
        OffsetWindowOrgEx(dc, -childRecord->Bounds.Left, -childRecord->Bounds.Top, nullptr);
        // Children print their frames even if the caller asked only for the client area, since a
        // child's frame lies inside its parent's client area.
        Print(*child, dc, flags | PRF_NONCLIENT);
        RestoreDC(dc, childLevel);
      }
    }
  RestoreDC(dc, level);
  return 0;
}

// A caption of the window's own shows the text and the active state.
void RepaintOwnCaption(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (record && FramesItself(*record)) NonClientPaint(window);
}

LRESULT SetText(HWND window, TWindowRecord& record, LPARAM lParam) {
  // A null pointer clears the text.
  record.Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  if (record.Host) record.Host->SetTitle(record.Text.c_str());
  RepaintOwnCaption(window);
  return 1;
}

LRESULT NonClientActivate(HWND window, TWindowRecord& record, WPARAM active) {
  record.CaptionActive = active != 0;
  RepaintOwnCaption(window);
  return 1;
}

LRESULT GetText(const TWindowRecord& record, WPARAM size, LPARAM lParam) {
  // A size of zero has to stop here, as size - 1 below would wrap around to a huge count.
  if (size == 0 || !lParam) return 0;
  // The size includes the terminating zero: "Window" with a size of 5 copies "Wind" and returns 4.
  const size_t count = std::min<size_t>(record.Text.size(), size - 1);
  char* buffer = reinterpret_cast<char*>(lParam);
  std::memcpy(buffer, record.Text.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

// Turns one position change into WM_SIZE and then WM_MOVE, each left out when its SWP_NO flag is
// set. The record is looked up again before the move because the size handler may have destroyed
// the window.
LRESULT PositionChanged(HWND window, const WINDOWPOS& position) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  if (!(position.flags & SWP_NOSIZE))
    SendMessage(window, WM_SIZE, record->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                MAKELPARAM(record->Client.Width(), record->Client.Height()));
  if (!(position.flags & SWP_NOMOVE) && (record = FindWindowRecord(window)))
    SendMessage(window, WM_MOVE, 0,
                MAKELPARAM(record->Bounds.Left + record->Client.Left, record->Bounds.Top + record->Client.Top));
  return 0;
}

// A child asks its parent first; the class cursor serves the client area.
LRESULT SetCursorFor(const TWindowRecord& record, WPARAM wParam, LPARAM lParam) {
  // A parent that falls back on this default asks its own parent in turn, so the outermost window
  // decides first and any non-zero answer ends the search.
  if (record.IsChild() && SendMessage(record.Parent, WM_SETCURSOR, wParam, lParam)) return 1;
  // Hit codes can be negative, so the low word is sign-extended: 0xFFFF becomes -1.
  const int hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
  switch (hit) {
    case HTCLIENT:
      if (!record.Class->Definition.hCursor) return 0;
      SetCursor(record.Class->Definition.hCursor);
      return 1;
    case HTLEFT:
    case HTRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZEWE)); return 1;
    case HTTOP:
    case HTBOTTOM: SetCursor(LoadCursor(nullptr, IDC_SIZENS)); return 1;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: SetCursor(LoadCursor(nullptr, IDC_SIZENWSE)); return 1;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: SetCursor(LoadCursor(nullptr, IDC_SIZENESW)); return 1;
    default: SetCursor(LoadCursor(nullptr, IDC_ARROW)); return 1;
  }
}

LRESULT SystemCommand(HWND window, WPARAM command, LPARAM lParam) {
  // The low four bits carry a detail of the command and are masked off to find its kind: SC_MOVE +
  // HTCAPTION is 0xF012 and matches SC_MOVE, 0xF010.
  switch (command & 0xFFF0) {
    case SC_CLOSE: return SendMessage(window, WM_CLOSE, 0, 0);
    case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); return 0;
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); return 0;
    case SC_RESTORE: ShowWindow(window, SW_RESTORE); return 0;
    case SC_KEYMENU: KeyMenu(window, static_cast<char32_t>(lParam)); return 0;
    case SC_MOVE:
    // Gets the unmasked command, because its low bits tell which edge or corner was pressed.
    case SC_SIZE: BeginMoveSizeLoop(window, command); return 0;
    default: return 0;  // SC_CONTEXTHELP too: there is no context-help mode
  }
}

bool IsCaptionButton(WPARAM hit) { return hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON; }

// Relies on the eight border codes being consecutive, HTLEFT (10) to HTBOTTOMRIGHT (17).
bool IsSizingBorder(WPARAM hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

// A press on the frame: the scroll bars and the menu bar follow the mouse
// themselves; the caption moves the window and a sizing border sizes it
// (system commands, which the window may handle itself); a caption button
// acts when released over it.
LRESULT NonClientButtonDown(HWND window, WPARAM hit, LPARAM lParam) {
  if (hit == HTVSCROLL || hit == HTHSCROLL) BeginScrollBarTracking(window, hit == HTVSCROLL ? SB_VERT : SB_HORZ, PointOf(lParam));
  if (hit == HTMENU) TrackMenuBar(window, MenuBarItemAt(window, PointOf(lParam)), false);
  // The record is fetched after the tracking calls, so no pointer is held across them. A press
  // anywhere else stores 0, which drops a press remembered from before.
  if (TWindowRecord* record = FindWindowRecord(window)) record->PressedCaptionButton = IsCaptionButton(hit) ? static_cast<int>(hit) : 0;
  if (hit == HTCAPTION) SendMessage(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
  // Maps the hit code to the sizing directions 1 to 8: HTLEFT gives 10 - 9 = 1, HTBOTTOMRIGHT
  // gives 17 - 9 = 8.
  if (IsSizingBorder(hit)) SendMessage(window, WM_SYSCOMMAND, SC_SIZE + hit - (HTLEFT - 1), lParam);
  return 0;
}

LRESULT NonClientButtonUp(HWND window, TWindowRecord& record, WPARAM hit) {
  // Reads and clears the press in one step, before any command is sent: a release uses it up
  // wherever it happens, and SC_CLOSE may destroy the record.
  const int pressed = std::exchange(record.PressedCaptionButton, 0);
  if (pressed == 0 || static_cast<WPARAM>(pressed) != hit) return 0;
  // The maximize button works both ways, restoring a window that is already maximized.
  const WPARAM command = hit == HTCLOSE ? SC_CLOSE : hit == HTMINBUTTON ? SC_MINIMIZE : IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(window, WM_SYSCOMMAND, command, 0);
  return 0;
}

// A double click on the caption maximizes a window that has the box for it,
// and restores a maximized or minimized one; elsewhere it is a press.
LRESULT NonClientDoubleClick(HWND window, WPARAM hit, LPARAM lParam) {
  // Passing the press on lets the second of two quick clicks on a caption button count as a click
  // of its own.
  if (hit != HTCAPTION) return NonClientButtonDown(window, hit, lParam);
  if (IsZoomed(window) || IsIconic(window))
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
  else if (GetWindowLongPtr(window, GWL_STYLE) & WS_MAXIMIZEBOX)
    SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, lParam);
  return 0;
}

// The keyboard's ways into menus: Alt+letter and F10 for the menu bar of the
// top-level window, Shift+F10 and the menu key for the context menu.
LRESULT SystemKey(HWND window, UINT message, WPARAM key) {
  // Menu bar keys go to the top-level window, while the context menu request below goes to the
  // window that got the key.
  const HWND root = GetAncestor(window, GA_ROOT);
  if (message == WM_SYSCHAR) {
    SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
    return 0;
  }
  // The high bit of the key state means the key is down; the low bit is only its toggle state.
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (message == WM_SYSKEYDOWN && key == VK_F10 && !shift) SendMessage(root, WM_SYSCOMMAND, SC_KEYMENU, 0);
  // A position of -1 marks a request from the keyboard, which has no mouse point.
  if ((message == WM_SYSKEYDOWN && key == VK_F10 && shift) || (message == WM_KEYUP && key == VK_APPS))
    SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), -1);
  return 0;
}

}  // namespace

// Finds the record once and hands the message to its helper. An unknown handle and an unhandled
// message both answer 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  switch (message) {
    case WM_NCCREATE: return 1;
    case WM_NCCALCSIZE: return CalcSize(*record, lParam);
    case WM_NCHITTEST: return HitTestFrame(*record, PointOf(lParam));
    case WM_NCPAINT: return NonClientPaint(window);
    case WM_NCACTIVATE: return NonClientActivate(window, *record, wParam);
    case WM_NCLBUTTONDOWN: return NonClientButtonDown(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK: return NonClientDoubleClick(window, wParam, lParam);
    case WM_NCLBUTTONUP: return NonClientButtonUp(window, *record, wParam);
    case WM_PAINT: return Paint(window);
    case WM_ERASEBKGND: return EraseBackground(*record, reinterpret_cast<HDC>(wParam));
    case WM_PRINT: return Print(window, reinterpret_cast<HDC>(wParam), lParam);
    case WM_SETTEXT: return SetText(window, *record, lParam);
    case WM_GETTEXT: return GetText(*record, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(record->Text.size());
    // Only stores the flag; turning redrawing back on does not repaint, so the sender has to
    // invalidate what changed.
    case WM_SETREDRAW: record->RedrawEnabled = wParam != 0; return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND: return SystemCommand(window, wParam, lParam);
    case WM_WINDOWPOSCHANGED: return PositionChanged(window, *reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_SETCURSOR: return SetCursorFor(*record, wParam, lParam);
    case WM_ACTIVATE:
      // The window takes the focus on activation only if neither it nor a window inside it has it,
      // so a focused child keeps it.
      if (LOWORD(wParam) != WA_INACTIVE && GetFocus() != window && !IsChild(window, GetFocus())) SetFocus(window);
      return 0;
    case WM_MOUSEACTIVATE:
      if (record->IsChild()) {
        // Parents are asked first, so a non-zero answer further up, such as MA_NOACTIVATE,
        // overrides the default for the whole branch.
        const LRESULT answer = SendMessage(record->Parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (answer) return answer;
      }
      return MA_ACTIVATE;
    case WM_RBUTTONUP: {
      TPoint point = PointOf(lParam);
      // The button message carries client coordinates but WM_CONTEXTMENU expects screen ones. The
      // non-client message below is in screen coordinates already and passes unchanged.
      ClientToScreen(window, point);
      SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(point.X, point.Y));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessage(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), lParam);
      return 0;
    case WM_SYSCHAR:
    case WM_SYSKEYDOWN:
    case WM_KEYUP: return SystemKey(window, message, wParam);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      // Climbs one parent at a time until a window handles the message or a top-level window ends
      // it with 0. Their points are in screen coordinates, so the parameters hold for every
      // parent.
      return record->IsChild() ? SendMessage(record->Parent, message, wParam, lParam) : 0;
    case WM_CANCELMODE:
      CancelMouseTracking();
      // The capture is released only if this window holds it, so that another window's is not
      // taken away.
      if (GetCapture() == window) ReleaseCapture();
      return 0;
    default: return 0;
  }
}
