#include "toolkit/win/MdiClient.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/NonClient.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/WindowRecord.h"

namespace {

struct TMdiState {
  HWND Active = nullptr;
  // The normal places of maximised and minimised children, parent coordinates.
  std::unordered_map<HWND, TRect> RestoreBounds;
  // Minimised children that were maximised: SW_RESTORE maximises them
  // again, as a minimised top-level window comes back as it was.
  std::unordered_set<HWND> MaximizedBeforeMinimized;
  bool ScrollRecalcPosted = false;
  // While a thumb is dragged the bars keep the range the drag started in.
  bool ThumbTracking = false;
  // The active maximised child's icon as the first item of the frame's menu bar.
  HMENU IconMenu = nullptr;
  HBITMAP IconBitmap = nullptr;
};

std::unordered_map<HWND, TMdiState>& States() {
  static std::unordered_map<HWND, TMdiState> states;
  return states;
}

bool IsMdiChild(HWND window) { return (GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The MDI children, front first.
std::vector<HWND> Children(HWND client) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsMdiChild(child)) children.push_back(child);
  return children;
}

TRect BoundsInParent(HWND window) {
  TRect rect;
  GetWindowRect(window, rect);
  TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
  MapWindowPoints(nullptr, GetParent(window), corners, 2);
  return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

void Place(HWND window, const TRect& rect) {
  SetWindowPos(window, nullptr, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void RemoveFrameIcon(TMdiState& state) {
  if (!state.IconBitmap) return;
  MENUITEMINFO first;
  first.fMask = MIIM_BITMAP;
  if (IsMenu(state.IconMenu) && GetMenuItemInfo(state.IconMenu, 0, true, first) && first.hbmpItem == state.IconBitmap)
    RemoveMenu(state.IconMenu, 0, MF_BYPOSITION);
  DeleteObject(state.IconBitmap);
  state.IconBitmap = nullptr;
  state.IconMenu = nullptr;
}

HBITMAP IconPicture(HICON icon) {
  const int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
  const HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  FillRect(dc, {0, 0, width, height}, GetSysColorBrush(COLOR_MENU));
  DrawIconEx(dc, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

// While the active child is maximised and has an icon, the frame's menu
// bar shows that icon as its first item, as the platform's MDI frames do.
void ShowChildIconOnFrame(HWND client) {
  TMdiState& state = States()[client];
  const HWND frame = GetParent(client);
  const HMENU menu = GetMenu(frame);
  RemoveFrameIcon(state);
  const auto icon = IsZoomed(state.Active) ? reinterpret_cast<HICON>(SendMessage(state.Active, WM_GETICON, ICON_SMALL, 0))
                                           : nullptr;
  if (menu && icon) {
    MENUITEMINFO item;
    item.fMask = MIIM_FTYPE | MIIM_BITMAP;
    item.fType = MFT_BITMAP;
    item.hbmpItem = state.IconBitmap = IconPicture(icon);
    state.IconMenu = menu;
    InsertMenuItem(menu, 0, true, item);
  }
  if (menu) DrawMenuBar(frame);
}

void Activate(HWND client, HWND child) {
  TMdiState& state = States()[client];
  const HWND old = state.Active;
  if (old == child) return;
  // The next child takes over a maximized look, as switching children keeps
  // it; one not shown yet comes up maximized when it shows.
  const bool carryMaximized = child && IsWindowVisible(child) && IsWindow(old) && IsZoomed(old) && !IsIconic(child);
  state.Active = child;
  if (IsWindow(old)) {
    SendMessage(old, WM_NCACTIVATE, false, 0);
    SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), HandleToParam(child));
  }
  if (!child) return;
  SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessage(child, WM_NCACTIVATE, true, 0);
  SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), HandleToParam(child));
  SendMessage(child, WM_CHILDACTIVATE, 0, 0);
  // As a command, so that the child (and whatever hooks its window) hears
  // of it as of any maximizing; maximizing it restores the old one.
  if (carryMaximized) SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ShowChildIconOnFrame(client);
}

// A maximised child's client area fills the MDI client: its frame and
// caption lie outside.
TRect MaximizedBounds(HWND client, HWND child) {
  TRect area;
  GetClientRect(client, area);
  return WindowRectAround(child, area);
}

// Where the next minimised child goes: the first free strip from the left
// along the client's bottom.
TRect MinimizedBounds(HWND client, HWND child) {
  TRect area;
  GetClientRect(client, area);
  const int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
  std::vector<int> taken;
  for (HWND other : Children(client))
    if (other != child && IsIconic(other)) taken.push_back(BoundsInParent(other).Left);
  int left = 0;
  while (std::find(taken.begin(), taken.end(), left) != taken.end()) left += width;
  return Bounds(left, area.Bottom - height, width, height);
}

// Keeps the child's normal place unless it is already away from it.
void LeaveNormalPlace(HWND client, TWindowRecord& record) {
  if (!record.Maximized && !record.Minimized) States()[client].RestoreBounds[record.Handle] = BoundsInParent(record.Handle);
  record.Maximized = record.Minimized = false;
}

void Restore(HWND client, HWND child) {
  TWindowRecord* record = FindWindowRecord(child);
  if (!record || (!record->Maximized && !record->Minimized)) return;
  record->Maximized = record->Minimized = false;
  States()[client].MaximizedBeforeMinimized.erase(child);
  auto& saved = States()[client].RestoreBounds;
  if (const auto found = saved.find(child); found != saved.end()) {
    Place(child, found->second);
    saved.erase(found);
  }
  ShowChildIconOnFrame(client);
}

void Maximize(HWND client, HWND child) {
  TWindowRecord* record = FindWindowRecord(child);
  if (!record || record->Maximized) return;
  // One child is maximised at a time: it covers the others.
  for (HWND other : Children(client))
    if (other != child && IsZoomed(other)) Restore(client, other);
  if (!(record = FindWindowRecord(child))) return;
  LeaveNormalPlace(client, *record);
  record->Maximized = true;
  Place(child, MaximizedBounds(client, child));
  ShowChildIconOnFrame(client);
}

void Minimize(HWND client, HWND child) {
  TWindowRecord* record = FindWindowRecord(child);
  if (!record || record->Minimized) return;
  if (record->Maximized) States()[client].MaximizedBeforeMinimized.insert(child);
  LeaveNormalPlace(client, *record);
  record->Minimized = true;
  Place(child, MinimizedBounds(client, child));
  ShowChildIconOnFrame(client);
}

// A minimised child comes back in the state it left: maximised or in its normal place.
void RestoreAsBefore(HWND client, HWND child) {
  if (IsIconic(child) && States()[client].MaximizedBeforeMinimized.erase(child)) return Maximize(client, child);
  Restore(client, child);
}

std::vector<HWND> Arrangeable(HWND client) {
  std::vector<HWND> children;
  for (HWND child : Children(client))
    if (IsWindowVisible(child)) {
      Restore(client, child);
      children.push_back(child);
    }
  return children;
}

// Rows (MDITILE_HORIZONTAL: columns) of children sharing the client area.
void Tile(HWND client, WPARAM how) {
  const std::vector<HWND> children = Arrangeable(client);
  if (children.empty()) return;
  TRect area;
  GetClientRect(client, area);
  const int count = static_cast<int>(children.size());
  const int lines = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int perLine = (count + lines - 1) / lines;
  for (int i = 0; i < count; ++i) {
    const int line = i / perLine, place = i % perLine;
    const int inLine = std::min(perLine, count - line * perLine);
    TRect rect;
    if (how & MDITILE_HORIZONTAL)
      rect = {area.Width() * place / inLine, area.Height() * line / lines, area.Width() * (place + 1) / inLine,
              area.Height() * (line + 1) / lines};
    else
      rect = {area.Width() * line / lines, area.Height() * place / inLine, area.Width() * (line + 1) / lines,
              area.Height() * (place + 1) / inLine};
    Place(children[static_cast<size_t>(i)], rect);
  }
}

// Each child a caption's height lower and to the right of the one behind it.
void Cascade(HWND client) {
  std::vector<HWND> children = Arrangeable(client);
  std::reverse(children.begin(), children.end());
  TRect area;
  GetClientRect(client, area);
  const int step = GetSystemMetrics(SM_CYCAPTION);
  const int width = area.Width() * 2 / 3, height = area.Height() * 2 / 3;
  for (size_t i = 0; i < children.size(); ++i) {
    const int offset = static_cast<int>(i) * step;
    Place(children[i], Bounds(offset, offset, width, height));
  }
}

// The active child going out of view hands the activation to the topmost
// other visible child; with none, no child is active.
void PassActivationOn(HWND client, HWND child) {
  for (HWND other : Children(client))
    if (other != child && IsWindowVisible(other)) return Activate(client, other);
  Activate(client, nullptr);
  ShowChildIconOnFrame(client);
}

void ChildGone(HWND client, HWND child) {
  TMdiState& state = States()[client];
  state.RestoreBounds.erase(child);
  state.MaximizedBeforeMinimized.erase(child);
  if (state.Active != child) return;
  // A child being destroyed is told nothing more.
  state.Active = nullptr;
  PassActivationOn(client, child);
}

// A bar's range is the union of the children and the client area in
// client coordinates; the client area's own edge is the position, so the
// position is 0 whenever the bars are settled.
void SetBar(HWND client, int bar, int first, int end, int page) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = first;
  info.nMax = end - 1;
  info.nPage = static_cast<UINT>(page);
  info.nPos = 0;
  SetScrollInfo(client, bar, info, true);
}

// Shows the bars while children reach beyond the client area (a maximised
// child fills it: none then). Showing one bar narrows the area, which may
// call for the other.
void CalcChildScroll(HWND client) {
  TMdiState& state = States()[client];
  state.ScrollRecalcPosted = false;
  if (state.ThumbTracking) return;
  for (int pass = 0; pass < 3; ++pass) {
    TRect area;
    GetClientRect(client, area);
    TRect extent = area;
    if (!IsZoomed(state.Active))
      for (HWND child : Children(client))
        if (IsWindowVisible(child)) UnionRect(extent, extent, BoundsInParent(child));
    SetBar(client, SB_HORZ, extent.Left, extent.Right, area.Width());
    SetBar(client, SB_VERT, extent.Top, extent.Bottom, area.Height());
    TRect after;
    GetClientRect(client, after);
    if (after == area) return;
  }
}

int ScrollTarget(int bar, int request, const SCROLLINFO& info) {
  const int line = GetSystemMetrics(bar == SB_HORZ ? SM_CXHSCROLL : SM_CYVSCROLL);
  const int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - page;
    case SB_PAGEDOWN: return info.nPos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return info.nTrackPos;
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    default: return info.nPos;
  }
}

// Moves the children so that the client area shows the requested part of the range.
void ScrollChildren(HWND client, int bar, int request) {
  TMdiState& state = States()[client];
  state.ThumbTracking = request == SB_THUMBTRACK;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(client, bar, info);
  const int last = std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage), 1) + 1);
  const int target = std::clamp(ScrollTarget(bar, request, info), info.nMin, last);
  if (const int shift = info.nPos - target; shift != 0) {
    ScrollWindowEx(client, bar == SB_HORZ ? shift : 0, bar == SB_VERT ? shift : 0, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
    SetScrollPos(client, bar, target, true);
  }
  if (!state.ThumbTracking) CalcChildScroll(client);
}

HWND NextChild(HWND client, HWND from, bool backwards) {
  std::vector<HWND> children = Children(client);
  if (children.size() < 2) return nullptr;
  if (!from) from = States()[client].Active;
  const auto at = std::find(children.begin(), children.end(), from);
  if (at == children.end()) return children.front();
  // Going forward sends the active child to the back and brings up the next.
  return backwards ? children.back() : (std::next(at) == children.end() ? children.front() : *std::next(at));
}

LRESULT MdiClientProc(HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto child = reinterpret_cast<HWND>(wParam);
  switch (message) {
    case WM_MDIACTIVATE: Activate(client, child); return 0;
    case WM_MDIGETACTIVE: {
      const HWND active = States()[client].Active;
      if (lParam) *reinterpret_cast<bool*>(lParam) = IsZoomed(active);
      return HandleToParam(active);
    }
    case WM_MDIDESTROY: DestroyWindow(child); return 0;
    case WM_MDIMAXIMIZE: Maximize(client, child); return 0;
    case WM_MDICALCCHILDSCROLL: CalcChildScroll(client); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: ScrollChildren(client, message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam)); return 0;
    case WM_MDIRESTORE: Restore(client, child); return 0;
    case WM_MDINEXT: {
      const HWND active = States()[client].Active;
      if (const HWND next = NextChild(client, child, lParam != 0)) {
        Activate(client, next);
        if (lParam == 0 && active) SetWindowPos(active, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      return 0;
    }
    case WM_MDITILE: Tile(client, wParam); return 1;
    case WM_MDICASCADE: Cascade(client); return 1;
    case WM_MDIREFRESHMENU:
      ShowChildIconOnFrame(client);
      return reinterpret_cast<LRESULT>(GetMenu(GetParent(client)));
    case WM_PARENTNOTIFY: {
      const auto from = ParamToHandle<HWND>(lParam);
      if (LOWORD(wParam) == WM_CREATE && IsMdiChild(from)) Activate(client, from);
      if (LOWORD(wParam) == WM_DESTROY && IsMdiChild(from)) ChildGone(client, from);
      MdiChildPlaced(client);
      return 0;
    }
    case WM_SIZE:
      if (const HWND active = States()[client].Active; IsZoomed(active)) Place(active, MaximizedBounds(client, active));
      MdiChildPlaced(client);
      break;
    case WM_NCDESTROY:
      RemoveFrameIcon(States()[client]);
      States().erase(client);
      break;
    default: break;
  }
  return DefWindowProc(client, message, wParam, lParam);
}

}  // namespace

void MdiChildPlaced(HWND client) {
  if (GetClassName(client) != MdiClientClass) return;
  TMdiState& state = States()[client];
  if (state.ScrollRecalcPosted) return;
  state.ScrollRecalcPosted = PostMessage(client, WM_MDICALCCHILDSCROLL, 0, 0);
}

// A child coming into view while another is maximized comes up maximized,
// as the platform's MDI makes a new child (already the active one here);
// the form's own normal state applied while it comes up leaves it so.
bool ComesUpMaximized(HWND client, HWND child) {
  if (GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE) return false;
  const std::vector<HWND> children = Children(client);
  return std::any_of(children.begin(), children.end(), [](HWND other) { return IsZoomed(other); });
}

void MdiChildVisibilityChanged(HWND client, HWND child, bool shown) {
  if (GetClassName(client) != MdiClientClass) return;
  const HWND active = States()[client].Active;
  if (!shown && active == child) PassActivationOn(client, child);
  if (shown && !active) Activate(client, child);
}

bool TranslateMDISysAccel(HWND client, const MSG& message) {
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (message.wParam != VK_F6 && message.wParam != VK_F4) return false;
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || GetClassName(client) != MdiClientClass) return false;
  const HWND active = States()[client].Active, frame = GetParent(client);
  if (!active || (message.hwnd != frame && !IsChild(frame, message.hwnd))) return false;
  if (message.wParam == VK_F4)
    SendMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
  else
    SendMessage(client, WM_MDINEXT, 0, GetKeyState(VK_SHIFT) < 0 ? 1 : 0);
  return true;
}

void ActivateMdiChildPressed(HWND window) {
  for (HWND w = window; w && (GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD); w = GetParent(w)) {
    if (!IsMdiChild(w)) continue;
    const HWND client = GetParent(w);
    if (ParamToHandle<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != w)
      SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    return;
  }
}

void ShowMdiChild(HWND child, int command) {
  const HWND client = GetParent(child);
  const bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE;
  if (minimize) Minimize(client, child);
  if (!minimize && ComesUpMaximized(client, child)) command = SW_SHOWMAXIMIZED;
  if (command == SW_SHOWMAXIMIZED) Maximize(client, child);
  if (command == SW_RESTORE) RestoreAsBefore(client, child);
  if (command == SW_SHOWNORMAL) Restore(client, child);
}

void RegisterMdiClientClass() {
  WNDCLASS windowClass;
  if (GetClassInfo(MdiClientClass, windowClass)) return;
  windowClass.lpfnWndProc = &MdiClientProc;
  windowClass.hbrBackground = COLOR_APPWORKSPACE + 1;
  windowClass.lpszClassName = MdiClientClass;
  RegisterClass(windowClass);
}
