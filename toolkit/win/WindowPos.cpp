// Window geometry: placement, size, z order, visibility and coordinate mapping.

#include <algorithm>
#include <memory>

#include "toolkit/win/MdiClient.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// Null for a top-level window, whose stacking is left to its host, and for a child whose parent
// has no record.
std::vector<HWND>* Siblings(const TWindowRecord& record) {
  if (!record.IsChild()) return nullptr;
  TWindowRecord* parent = FindWindowRecord(record.Parent);
  return parent ? &parent->Children : nullptr;
}

// A child is taken out of its parent's list and put back at the new place. With children A, B, C,
// placing C after A leaves A, B, finds A, and inserts behind it: A, C, B. An insertAfter that is
// not among the siblings puts the window in front. The list and the host's stacking must change
// together, since hit testing reads the list.
void PlaceInZOrder(TWindowRecord& record, HWND insertAfter) {
  std::vector<HWND>* siblings = Siblings(record);
  if (!siblings) {
    // For a top-level window these two values switch the topmost style. HWND_NOTOPMOST only clears
    // it and does not restack the window.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      const bool topmost = insertAfter == HWND_TOPMOST;
      record.ExStyle = topmost ? record.ExStyle | WS_EX_TOPMOST : record.ExStyle & ~WS_EX_TOPMOST;
      if (record.Host) record.Host->SetStayOnTop(topmost);
    }
    if (record.Host && (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST)) record.Host->PlaceBehind(nullptr);
    return;
  }
  siblings->erase(std::remove(siblings->begin(), siblings->end(), record.Handle), siblings->end());
  auto position = siblings->begin();
  if (insertAfter == HWND_BOTTOM) {
    position = siblings->end();
  } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
    const auto after = std::find(siblings->begin(), siblings->end(), insertAfter);
    if (after != siblings->end()) position = std::next(after);
  }
  position = siblings->insert(position, record.Handle);
  // The host is told the sibling just in front of the window, read from the list after the
  // insertion, so both orders agree.
  if (record.Host) record.Host->PlaceBehind(position == siblings->begin() ? nullptr : *std::prev(position));
}

// Applies visibility flags; answers +1 when the window appeared, -1 when it disappeared.
int ApplyVisibility(TWindowRecord& record, UINT flags) {
  // The WS_VISIBLE style bit is the state that counts. Asking for what already holds answers 0 and
  // leaves the host alone, so the caller sends no second round of visibility changes.
  const bool visible = (record.Style & WS_VISIBLE) != 0;
  if ((flags & SWP_SHOWWINDOW) && !visible) {
    record.Style |= WS_VISIBLE;
    if (record.Host) record.Host->SetVisible(true, !(flags & SWP_NOACTIVATE));
    return 1;
  }
  if ((flags & SWP_HIDEWINDOW) && visible) {
    record.Style &= ~WS_VISIBLE;
    if (record.Host) record.Host->SetVisible(false, false);
    return -1;
  }
  return 0;
}

// Children lie in their parent's client area; a point on the frame belongs to the parent.
HWND DeepestChildAt(HWND window, TPoint screenPoint) {
  // Goes one level down per round, starting from a window that must have a record. The first child
  // in z order that is visible, enabled and contains the point becomes the next window. A hidden
  // or disabled child is passed over, so the point falls to a sibling behind it or to the parent.
  for (;;) {
    const TWindowRecord* record = FindWindowRecord(window);
    const TPoint origin = ClientOrigin(*record);
    const TPoint local{screenPoint.X - origin.X, screenPoint.Y - origin.Y};
    if (!PtInRect({0, 0, record->Client.Width(), record->Client.Height()}, local)) return window;
    const auto& children = record->Children;
    const auto child = std::find_if(children.begin(), children.end(), [&local](HWND candidate) {
      const TWindowRecord* childRecord = FindWindowRecord(candidate);
      // Shapes are in window coordinates, so the child's corner is subtracted: a point at 25 over
      // a child whose left edge is 20 is tested at 5.
      return (childRecord->Style & WS_VISIBLE) && !(childRecord->Style & WS_DISABLED) &&
             PtInRect(childRecord->Bounds, local) &&
             ShapeContains(*childRecord, {local.X - childRecord->Bounds.Left, local.Y - childRecord->Bounds.Top});
    });
    if (child == children.end()) return window;
    window = *child;
  }
}

bool IsMdiChild(const TWindowRecord& record) { return record.IsChild() && (record.ExStyle & WS_EX_MDICHILD); }

// A top-level window minimizes to the desktop, as an icon; an MDI child
// inside its client (ShowMdiChild).
void SetMinimized(TWindowRecord& record, bool minimized) {
  if (record.IsChild() || record.Minimized == minimized) return;
  record.Minimized = minimized;
  if (record.Host) record.Host->SetMinimized(minimized);
}

// A window that can take the activation from the user: on screen, enabled
// and not one that never activates.
bool CanTakeActivation(HWND window) {
  // A child never qualifies, because activation belongs to top-level windows; nor does a handle
  // without a record.
  const TWindowRecord* record = FindWindowRecord(window);
  return record && !record->IsChild() && (record->Style & WS_VISIBLE) && !(record->Style & WS_DISABLED) &&
         !(record->ExStyle & WS_EX_NOACTIVATE) && !record->Minimized;
}

// Who takes the activation from a window going out of sight: its owner,
// else the frontmost window that can take it (nil: none).
HWND NextActiveWindow(HWND leaving) {
  if (const HWND owner = GetWindow(leaving, GW_OWNER); CanTakeActivation(owner)) return owner;
  // The leaving window is excluded by handle because WindowTakingTheActivationFrom can ask while
  // it is still visible and would pass the test.
  for (HWND window : TopLevelWindows())
    if (window != leaving && CanTakeActivation(window)) return window;
  return nullptr;
}

}  // namespace

void WindowOutOfSight(HWND window, TActivationMove move) {
  // The focus is dropped even when the window is not the active one; the activation moves only if
  // this window had it.
  if (GetFocus() == window || IsChild(window, GetFocus())) SetFocus(nullptr);
  if (GetActiveWindow() != window) return;
  const HWND next = NextActiveWindow(window);
  // When the desktop picks the next window itself, the core only records its own expectation;
  // SetActiveWindow here would be a competing request.
  if (move == TActivationMove::ByTheDesktop)
    FollowTheDesktopsActivation(next);
  else
    SetActiveWindow(next);
}

HWND WindowTakingTheActivationFrom(HWND leaving) {
  const HWND active = GetActiveWindow();
  if (active && active != leaving && CanTakeActivation(active)) return active;
  return NextActiveWindow(leaving);
}

TRect ScreenBounds(const TWindowRecord& record) {
  TRect bounds = record.Bounds;
  // Works up the parent chain together with ClientOrigin until it reaches a top-level window. A
  // child at left 10, in a parent at screen left 100 whose client area starts at 4, lies at 100 +
  // 4 + 10 = 114.
  if (record.IsChild())
    if (const TWindowRecord* parent = FindWindowRecord(record.Parent)) {
      const TPoint origin = ClientOrigin(*parent);
      OffsetRect(bounds, origin.X, origin.Y);
    }
  return bounds;
}

TPoint ClientOrigin(const TWindowRecord& record) {
  const TRect bounds = ScreenBounds(record);
  return {bounds.Left + record.Client.Left, bounds.Top + record.Client.Top};
}

void RecalculateClient(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  NCCALCSIZE_PARAMS params;
  // The message works in the coordinates of Bounds, so the old client rectangle, kept relative to
  // the window, is shifted to match. The first rectangle goes in as the window's and comes back as
  // the client area.
  params.rgrc[0] = params.rgrc[1] = record->Bounds;
  params.rgrc[2] = record->Client;
  OffsetRect(params.rgrc[2], record->Bounds.Left, record->Bounds.Top);
  SendMessage(window, WM_NCCALCSIZE, true, reinterpret_cast<LPARAM>(&params));
  // The handler may have destroyed the window, so the record is looked up again before anything is
  // stored.
  if (!(record = FindWindowRecord(window))) return;
  // Back to window coordinates: for a window at (100, 50), an answer starting at (104, 80) gives a
  // client origin of (4, 30).
  TRect client = params.rgrc[0];
  OffsetRect(client, -record->Bounds.Left, -record->Bounds.Top);
  // Whatever the handler answers, the client area stays inside the window. Right and bottom are
  // limited after left and top, and by them, so width and height cannot become negative.
  client.Left = std::clamp(client.Left, 0, record->Width());
  client.Top = std::clamp(client.Top, 0, record->Height());
  client.Right = std::clamp(client.Right, client.Left, record->Width());
  client.Bottom = std::clamp(client.Bottom, client.Top, record->Height());
  const bool clientChanged = client != record->Client;
  record->Client = client;
  // Children are placed in the client area and shown only inside it: their
  // bodies follow its origin and its size.
  if (clientChanged)
    for (HWND child : record->Children)
      if (const TWindowRecord* childRecord = FindWindowRecord(child); childRecord && childRecord->Host)
        childRecord->Host->SetBounds(childRecord->Bounds);
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  // Copies of the state before any message is sent; the comparisons and PlacementChanged below
  // need the old values after the record has changed.
  const TRect oldBounds = record->Bounds;
  const TRect oldClient = record->Client;
  const bool wasShared = record->Shared;
  WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
  // The current values replace the ignored arguments, so WM_WINDOWPOSCHANGING shows the handler
  // real coordinates.
  if (flags & SWP_NOMOVE) position.x = oldBounds.Left, position.y = oldBounds.Top;
  if (flags & SWP_NOSIZE) position.cx = oldBounds.Width(), position.cy = oldBounds.Height();
  // The handler may change the position, size and flags. From here on the code reads position, not
  // the arguments; using the flags parameter again would lose those changes.
  if (!(flags & SWP_NOSENDCHANGING)) SendMessage(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
  if (!(record = FindWindowRecord(window))) return false;

  const TRect newBounds = Bounds(position.x, position.y, std::max(position.cx, 0), std::max(position.cy, 0));
  const bool moved = newBounds.TopLeft() != oldBounds.TopLeft();
  const bool sized = newBounds.Width() != oldBounds.Width() || newBounds.Height() != oldBounds.Height();
  if (!(position.flags & SWP_NOZORDER)) PlaceInZOrder(*record, position.hwndInsertAfter);
  record->Bounds = newBounds;
  if (record->Host && (moved || sized)) record->Host->SetBounds(newBounds);
  // A plain move skips this, because Client is relative to the window and stays valid.
  if (sized || (position.flags & SWP_FRAMECHANGED)) {
    RecalculateClient(window);
    if (!(record = FindWindowRecord(window))) return false;
    WindowSizeChanged(*record);
  }
  // Visibility changes after bounds and client area are settled, so the window appears at its new
  // place and size.
  const int visibility = ApplyVisibility(*record, position.flags);
  if ((visibility > 0 || sized || (position.flags & SWP_FRAMECHANGED)) && !(position.flags & SWP_NOREDRAW))
    InvalidateWholeWindow(*record);
  if (moved || sized || visibility != 0 || (position.flags & SWP_FRAMECHANGED))
    PlacementChanged(*record, oldBounds, oldClient, wasShared);
  if ((moved || sized || visibility != 0) && IsMdiChild(*record)) MdiChildPlaced(record->Parent);
  if (visibility != 0 && IsMdiChild(*record)) MdiChildVisibilityChanged(record->Parent, window, visibility > 0);

  const bool clientSized = record->Client.Width() != oldClient.Width() || record->Client.Height() != oldClient.Height();
  const bool clientMoved = moved || record->Client.TopLeft() != oldClient.TopLeft();
  // The flags tell what happened to the client area: a frame change (a menu
  // bar set) sizes it without sizing the window, and its owner must hear it.
  position.flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
  // With the window size unchanged, a menu bar that takes 20 pixels from the client height leaves
  // SWP_NOSIZE off, while an unchanged client size sets it.
  position.flags |= (clientSized ? 0 : SWP_NOSIZE) | (clientMoved ? 0 : SWP_NOMOVE);
  // Focus and activation move before WM_WINDOWPOSCHANGED is sent, so its handler already sees the
  // new active window.
  if (visibility < 0) WindowOutOfSight(window, TActivationMove::ByTheCore);
  if (visibility > 0 && !record->IsChild() && !(position.flags & SWP_NOACTIVATE)) SetActiveWindow(window);
  SendMessage(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  return true;
}

HDWP BeginDeferWindowPos(int count) {
  // The batch handle is the address of this heap vector. EndDeferWindowPos deletes it, so a batch
  // must be ended once and not used afterwards.
  auto* batch = new std::vector<WINDOWPOS>;
  batch->reserve(static_cast<size_t>(std::max(count, 0)));
  return reinterpret_cast<HDWP>(batch);
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (!batch) return nullptr;
  reinterpret_cast<std::vector<WINDOWPOS>*>(batch)->push_back({window, insertAfter, x, y, width, height, flags});
  return batch;
}

bool EndDeferWindowPos(HDWP batch) {
  if (!batch) return false;
  const std::unique_ptr<std::vector<WINDOWPOS>> positions(reinterpret_cast<std::vector<WINDOWPOS>*>(batch));
  // The moves are carried out one by one in the order they were added, each with its own messages.
  // The result is true even if a window in the batch no longer exists.
  for (const WINDOWPOS& p : *positions) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool ShowWindow(HWND window, int command) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const bool wasVisible = (record->Style & WS_VISIBLE) != 0;
  if (command == SW_HIDE) {
    // The return value tells whether the window was visible before the call, not whether the call
    // succeeded; hiding a hidden window therefore answers false and sends nothing.
    if (!wasVisible) return false;
    SendMessage(window, WM_SHOWWINDOW, false, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
  }
  const bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
  if (IsMdiChild(*record)) {
    ShowMdiChild(window, command);
    if (!(record = FindWindowRecord(window))) return false;
  } else if (minimize || (record->Minimized && command == SW_RESTORE)) {
    // Maximized is left alone here: restoring a maximized window that was minimized brings it back
    // maximized, and only a further SW_RESTORE returns it to normal size.
    SetMinimized(*record, minimize);
  } else {
    const bool maximize = command == SW_SHOWMAXIMIZED;
    if (maximize || command == SW_RESTORE || command == SW_SHOWNORMAL) {
      SetMinimized(*record, false);
      record->Maximized = maximize;
      if (record->Host) record->Host->SetMaximized(maximize);
    }
  }
  // A window minimized to the desktop, now or still, is out of sight: it takes no keys.
  const bool onTheDesktopAsIcon = !record->IsChild() && record->Minimized;
  // Decided once for both paths below: a hidden window is activated by SetWindowPos unless
  // SWP_NOACTIVATE is passed, a visible one by SetActiveWindow directly.
  const bool activate = !onTheDesktopAsIcon && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                        command != SW_SHOWMINNOACTIVE;
  if (!wasVisible) {
    SendMessage(window, WM_SHOWWINDOW, true, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
  } else if (activate && !record->IsChild()) {
    SetActiveWindow(window);
  }
  // The messages sent above may have destroyed the window, so the saved flag is used instead of
  // the record, and the handle is checked first.
  if (onTheDesktopAsIcon && IsWindow(window)) WindowOutOfSight(window, TActivationMove::ByTheCore);
  return wasVisible;
}

bool GetWindowRect(HWND window, TRect& rect) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  rect = ScreenBounds(*record);
  return true;
}

bool GetClientRect(HWND window, TRect& rect) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  rect = {0, 0, record->Client.Width(), record->Client.Height()};
  return true;
}

bool ClientToScreen(HWND window, TPoint& point) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const TPoint origin = ClientOrigin(*record);
  point = {point.X + origin.X, point.Y + origin.Y};
  return true;
}

bool ScreenToClient(HWND window, TPoint& point) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const TPoint origin = ClientOrigin(*record);
  point = {point.X - origin.X, point.Y - origin.Y};
  return true;
}

void MapWindowPoints(HWND from, HWND to, TPoint* points, int count) {
  // Each point goes through screen coordinates, and a null window on either side stands for the
  // screen. With client origins (104, 80) and (204, 100), the point (10, 10) becomes (114, 90) and
  // then (-90, -10).
  for (int i = 0; i < count; ++i) {
    if (from) ClientToScreen(from, points[i]);
    if (to) ScreenToClient(to, points[i]);
  }
}

HWND ChildWindowFromPoint(HWND parent, TPoint clientPoint) {
  const TWindowRecord* record = FindWindowRecord(parent);
  if (!record) return nullptr;
  // Looks at direct children only, front first, and unlike WindowFromPoint also finds hidden and
  // disabled ones.
  for (HWND child : record->Children)
    if (const TWindowRecord* childRecord = FindWindowRecord(child); PtInRect(childRecord->Bounds, clientPoint))
      return child;
  // The window rectangle in its own client coordinates: a client origin of (4, 30) makes it start
  // at (-4, -30), so a point on the frame still answers the parent and one outside answers null.
  TRect area = record->Bounds;
  OffsetRect(area, -area.Left - record->Client.Left, -area.Top - record->Client.Top);
  return PtInRect(area, clientPoint) ? parent : nullptr;
}

HWND WindowFromPoint(TPoint screenPoint) {
  for (HWND window : TopLevelWindows())
    if (const HWND found = WindowFromPointIn(window, screenPoint)) return found;
  return nullptr;
}

HWND WindowFromPointIn(HWND root, TPoint screenPoint) {
  // The tests here cover the root only, and a disabled root still counts; DeepestChildAt relies on
  // the record found here when it starts its descent.
  const TWindowRecord* record = FindWindowRecord(root);
  // A minimized window lies on the desktop as an icon, not where it was.
  if (!record || record->IsChild() || record->MessageOnly || IsDesktopOverlay(root) || !(record->Style & WS_VISIBLE) ||
      record->Minimized || !PtInRect(record->Bounds, screenPoint) ||
      !ShapeContains(*record, {screenPoint.X - record->Bounds.Left, screenPoint.Y - record->Bounds.Top}))
    return nullptr;
  return DeepestChildAt(root, screenPoint);
}
