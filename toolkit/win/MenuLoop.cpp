// The menu loop and the "#32768" windows it opens. One loop runs at a
// time; while it runs it takes the desktop's keyboard and mouse input (the
// input layer asks it first), dispatches other messages, and sends the
// owner WM_ENTERIDLE whenever the queue runs dry. The activation moving to
// another window, or away from the program, ends it (the input layer asks
// it to).

#include <algorithm>
#include <limits>

#include "runtime/AsciiCase.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MenuRecord.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// Window property that holds a menu window's HMENU. WM_NCCREATE sets it, so MN_GETHMENU and
// painting find the menu from the window alone.
constexpr const char* MenuProperty = "MenuWindowMenu";

// One open menu level and its window.
struct TOpenMenu {
  HMENU Menu = nullptr;
  HWND Window = nullptr;
  // Position of the highlighted item, -1 for none.
  int Selected = -1;
  TPopupLayout Layout;  // client coordinates of the window
};

// State of one run. It lives on the stack of TrackPopupMenu or TrackMenuBar, and Running points to
// it from Begin to Finish.
struct TMenuLoop {
  HWND Owner = nullptr;
  UINT Flags = 0;
  HWND Bar = nullptr;  // the window whose menu bar is tracked; null for a pop-up menu
  // Highlighted bar position, -1 for none. It stays set while Open is empty; keys then act on the
  // bar itself.
  int BarItem = -1;
  // Outermost menu first; the keyboard acts on the last entry.
  std::vector<TOpenMenu> Open;
  // Only a request to stop: the windows stay open until Run returns and Finish closes them.
  bool Ended = false;
  // Kept apart from Command, so that an item whose id is 0 still counts as a choice.
  bool Chosen = false;
  UINT Command = 0;
};

TMenuLoop* Running = nullptr;

// A position of -1 means no selection and gives null here, before the cast could turn it into a
// huge unsigned position.
const TMenuItemRecord* ItemOf(HMENU menu, int position) {
  return position < 0 ? nullptr : FindMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
}

TRect ToScreen(HWND window, TRect rect) {
  TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
  MapWindowPoints(window, nullptr, corners, 2);
  return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
}

TRect ScreenRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// A bar not shown lays its items out from the window's top left, unclipped.
std::vector<TRect> BarItemsOnScreen(HWND window, bool evenHidden = false) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return {};
  TRect bar = MenuBarRect(*record);
  const bool hidden = IsRectEmpty(bar);
  if (hidden && !evenHidden) return {};
  const TRect screen = ScreenBounds(*record);
  if (hidden) bar = {0, 0, std::numeric_limits<int>::max() - screen.Left, 0};
  std::vector<TRect> items = LayoutMenuBar(record->Menu, window, MenuBarRowWidth(*record));
  for (TRect& item : items) {
    OffsetRect(item, screen.Left + bar.Left, screen.Top + bar.Top);
    // An item that reaches past the bar's right edge is cut there, so the part not shown takes no
    // mouse hits.
    item.Right = std::min(item.Right, screen.Left + bar.Right);
  }
  return items;
}

// The range check lets Select pass -1 for "no item" without testing it first.
void InvalidateItem(const TOpenMenu& level, int item) {
  if (item >= 0 && item < static_cast<int>(level.Layout.Items.size()))
    InvalidateRect(level.Window, &level.Layout.Items[static_cast<size_t>(item)], false);
}

void NotifySelection(const TMenuLoop& loop, HMENU menu, int item) {
  const TMenuItemRecord* record = ItemOf(menu, item);
  if (!record || (loop.Flags & TPM_NONOTIFY)) return;
  const UINT flags = record->Type | record->State | (record->SubMenu ? MF_POPUP : 0);
  // An item with a submenu is reported by its position, a command by its id; MF_POPUP in the flags
  // tells the owner which it got.
  const int id = record->SubMenu ? item : static_cast<int>(record->Id);
  SendMessage(loop.Owner, WM_MENUSELECT, MAKEWPARAM(id, static_cast<int>(flags)), reinterpret_cast<LPARAM>(menu));
}

// Selecting the current item again does nothing, so repeated mouse moves send no repeated
// WM_MENUSELECT. The old item is invalidated while its position is still known, and UpdateWindow
// paints both items before the owner's handler runs. Clearing the selection with -1 sends the
// owner nothing.
void Select(TMenuLoop& loop, size_t levelIndex, int item) {
  TOpenMenu& level = loop.Open[levelIndex];
  if (level.Selected == item) return;
  InvalidateItem(level, level.Selected);
  level.Selected = item;
  InvalidateItem(level, item);
  UpdateWindow(level.Window);
  NotifySelection(loop, level.Menu, item);
}

// The next item the keyboard can select, going by step and wrapping round.
int NextSelectable(HMENU menu, int from, int step) {
  const int count = GetMenuItemCount(menu);
  // Counting up to and including count comes back to the starting item, so a lone selectable item
  // finds itself. An empty menu skips the loop and with it the division by zero.
  for (int i = 1; i <= count; ++i) {
    // The second % handles negative steps: with 5 items, going from 0 by -1 gives -1, then 4.
    // Starting at -1 with step 1 tries item 0 first.
    const int candidate = ((from + step * i) % count + count) % count;
    if (ItemOf(menu, candidate)->IsSelectable()) return candidate;
  }
  return -1;
}

// Closes the innermost level first, down to levelIndex; an index at or past the end closes
// nothing. Each level leaves Open before its window is destroyed, so messages sent during the
// destruction don't find a level with a dying window.
void CloseFrom(TMenuLoop& loop, size_t levelIndex) {
  while (loop.Open.size() > levelIndex) {
    const HWND window = loop.Open.back().Window;
    loop.Open.pop_back();
    DestroyWindow(window);
  }
}

TRect PlaceMenuWindow(TSize size, TPoint at, UINT flags) {
  if (flags & TPM_RIGHTALIGN) at.X -= size.cx;
  if (flags & TPM_CENTERALIGN) at.X -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) at.Y -= size.cy;
  if (flags & TPM_VCENTERALIGN) at.Y -= size.cy / 2;
  const TRect screen = ScreenRect();
  // A menu that would cross the right or bottom edge flips to the other side of the point. With a
  // screen 800 wide, x 750 and width 120, 870 is too far, so x becomes 630 and the menu ends at
  // the point.
  if (at.X + size.cx > screen.Right) at.X = std::max(screen.Left, at.X - size.cx);
  if (at.Y + size.cy > screen.Bottom) at.Y = std::max(screen.Top, at.Y - size.cy);
  return Bounds(std::max(at.X, screen.Left), std::max(at.Y, screen.Top), size.cx, size.cy);
}

// Opens a level: Place turns the window's size into its screen rectangle.
template <class Place>
void OpenMenu(TMenuLoop& loop, HMENU menu, int positionInParent, Place place) {
  // Sent before the menu is measured, because owners commonly add, enable or check items in this
  // handler.
  if (!(loop.Flags & TPM_NONOTIFY))
    SendMessage(loop.Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(positionInParent, 0));
  // The owner may have called EndMenu in the handler above; then no window is created.
  if (loop.Ended) return;
  TOpenMenu level;
  level.Menu = menu;
  level.Layout = LayoutPopupMenu(menu, loop.Owner);
  const TSize size{level.Layout.Size.cx + 2 * MenuWindowBorder, level.Layout.Size.cy + 2 * MenuWindowBorder};
  const TRect bounds = place(size);
  // The window must not take the activation from the owner, since a change of activation ends the
  // loop. The menu travels as the creation parameter, which WM_NCCREATE stores.
  level.Window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, MenuWindowClass, "",
                                WS_POPUP | WS_DLGFRAME, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                                loop.Owner, nullptr, menu);
  if (!level.Window) return;
  // The level joins Open before its window is shown, so the first paint finds the stored layout
  // and selection. Growing Open may move its entries, so references to levels taken earlier must
  // not be used after this.
  loop.Open.push_back(level);
  ShowWindow(level.Window, SW_SHOWNOACTIVATE);
  UpdateWindow(level.Window);
}

// Opens the submenu of the level's selected item. With no selection, a plain command or a disabled
// item it does nothing.
void OpenSubmenu(TMenuLoop& loop, size_t levelIndex) {
  const TOpenMenu& parent = loop.Open[levelIndex];
  const TMenuItemRecord* item = ItemOf(parent.Menu, parent.Selected);
  if (!item || !item->SubMenu || !item->IsEnabled()) return;
  TRect parentBounds;
  // Both rectangles are copied out before OpenMenu, which runs the owner's code and may move the
  // entries of Open that parent refers to.
  GetWindowRect(parent.Window, parentBounds);
  const TRect itemRect = ToScreen(parent.Window, parent.Layout.Items[static_cast<size_t>(parent.Selected)]);
  OpenMenu(loop, item->SubMenu, parent.Selected, [&](TSize size) {
    const TRect screen = ScreenRect();
    // The submenu overlaps its parent's border on the right, or on the left if the right has no
    // room.
    int x = parentBounds.Right - MenuWindowBorder;
    if (x + size.cx > screen.Right) x = std::max(screen.Left, parentBounds.Left - size.cx + MenuWindowBorder);
    // Raising the window by its border puts its first item level with the parent's item. Near the
    // bottom it moves up: with a screen bottom of 600 and a height of 400, y is at most 200.
    const int y = std::max(screen.Top, std::min(itemRect.Top - MenuWindowBorder, screen.Bottom - size.cy));
    return Bounds(x, y, size.cx, size.cy);
  });
}

void SelectFirst(TMenuLoop& loop) {
  // Open is empty here when OpenBarItem had no submenu to show or its window did not open.
  if (loop.Open.empty()) return;
  const size_t last = loop.Open.size() - 1;
  Select(loop, last, NextSelectable(loop.Open[last].Menu, -1, 1));
}

// The bar belongs to the window's frame, hence RDW_FRAME. BarItem is set first because the repaint
// happens inside the call and MenuBarHotItem reads it.
void SetBarItem(TMenuLoop& loop, int item) {
  if (loop.BarItem == item) return;
  loop.BarItem = item;
  RedrawWindow(loop.Bar, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

// Only records the choice. Finish delivers the command once the menu windows are gone.
void Choose(TMenuLoop& loop, UINT command) {
  loop.Command = command;
  loop.Chosen = true;
  loop.Ended = true;
}

// Highlights a bar item and opens its menu, if it has one.
void OpenBarItem(TMenuLoop& loop, int item, bool selectFirst) {
  CloseFrom(loop, 0);
  SetBarItem(loop, item);
  const HMENU subMenu = GetSubMenu(GetMenu(loop.Bar), item);
  const std::vector<TRect> items = BarItemsOnScreen(loop.Bar);
  // An item without a submenu keeps the highlight set above and leaves Open empty.
  if (!subMenu || item < 0 || item >= static_cast<int>(items.size())) return;
  const TRect anchor = items[static_cast<size_t>(item)];
  OpenMenu(loop, subMenu, item, [&](TSize size) {
    const TRect screen = ScreenRect();
    // The menu drops below the item, or goes above it when the screen ends too soon. With a screen
    // bottom of 600, an item from 560 to 580 and a height of 100, 680 is too low, so y is 460.
    const int y = anchor.Bottom + size.cy > screen.Bottom ? anchor.Top - size.cy : anchor.Bottom;
    return Bounds(std::min(anchor.Left, screen.Right - size.cx), std::max(y, screen.Top), size.cx, size.cy);
  });
  if (selectFirst) SelectFirst(loop);
}

void MoveOnBar(TMenuLoop& loop, int step) {
  const int count = GetMenuItemCount(GetMenu(loop.Bar));
  if (count <= 0) return;
  // Wraps at both ends: with 4 items, a step of -1 from item 0 gives -1, then 3. Disabled items
  // are not skipped; they take the highlight too.
  OpenBarItem(loop, ((loop.BarItem + step) % count + count) % count, true);
}

// An item taken by Enter, a mouse release or its mnemonic.
void Activate(TMenuLoop& loop, size_t levelIndex, int item, bool byKeyboard) {
  const TMenuItemRecord* record = ItemOf(loop.Open[levelIndex].Menu, item);
  // A disabled item or a point on no item leaves the menu open and unchanged.
  if (!record || !record->IsSelectable()) return;
  Select(loop, levelIndex, item);
  if (!record->SubMenu) {
    Choose(loop, record->Id);
    return;
  }
  // Hovering may already have opened this submenu; then the level is no longer the last one and
  // nothing is opened twice.
  if (loop.Open.size() == levelIndex + 1) OpenSubmenu(loop, levelIndex);
  // The keyboard moves on into the submenu, while the mouse leaves it without a selection.
  if (byKeyboard) SelectFirst(loop);
}

// The selectable items whose mnemonic is the character, in order.
std::vector<int> MnemonicItems(HMENU menu, char32_t character) {
  // Only ASCII letters are folded to lower case; other characters are compared as they come.
  const char32_t wanted = character < 128 ? static_cast<char32_t>(AsciiLower(static_cast<char>(character))) : character;
  std::vector<int> matches;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (const TMenuItemRecord* item = ItemOf(menu, i); item->IsSelectable() && MenuMnemonic(item->Text) == wanted)
      matches.push_back(i);
  return matches;
}

// The owner's answer to a character no item of the menu takes: the action
// and the item, MNC_IGNORE when it names no selectable item.
struct TMenuCharAnswer {
  WORD Action = MNC_IGNORE;
  int Item = -1;
};

// Sends WM_MENUCHAR and checks the answer: the high word is the action, the low word an item
// position. Executing or selecting item 2 passes only if item 2 exists and is selectable,
// otherwise the default MNC_IGNORE is returned. Callers can therefore use Item unchecked for those
// two actions.
TMenuCharAnswer AskMenuChar(HWND owner, HMENU menu, char32_t character, bool popup) {
  const auto answer = static_cast<uintptr_t>(SendMessage(owner, WM_MENUCHAR,
                                                         MAKEWPARAM(static_cast<int>(character), popup ? MF_POPUP : 0),
                                                         reinterpret_cast<LPARAM>(menu)));
  const TMenuCharAnswer given{HIWORD(answer), LOWORD(answer)};
  // Closing needs no item, so it is accepted before the item is checked.
  if (given.Action == MNC_CLOSE) return given;
  const TMenuItemRecord* item = ItemOf(menu, given.Item);
  const bool takesItem = given.Action == MNC_EXECUTE || given.Action == MNC_SELECT;
  return takesItem && item && item->IsSelectable() ? given : TMenuCharAnswer{};
}

// What the owner chose for a character of no mnemonic in the open menu or on the bar.
void TakeOwnersChoice(TMenuLoop& loop, HMENU menu, char32_t character, bool onBar) {
  // On the bar, execute and select come to the same thing: the item is opened. Inside a menu,
  // execute takes the item and select only highlights it.
  const TMenuCharAnswer answer = AskMenuChar(loop.Owner, menu, character, !onBar);
  if (answer.Action == MNC_CLOSE) {
    loop.Ended = true;
  } else if (answer.Action != MNC_IGNORE && onBar) {
    OpenBarItem(loop, answer.Item, true);
  } else if (answer.Action == MNC_EXECUTE) {
    Activate(loop, loop.Open.size() - 1, answer.Item, true);
  } else if (answer.Action == MNC_SELECT) {
    Select(loop, loop.Open.size() - 1, answer.Item);
  }
}

// Items whose mnemonic is the character: one is taken at once; among
// several, the next one after the selection is selected; with none, the
// owner is asked.
void TakeMnemonic(TMenuLoop& loop, char32_t character) {
  const bool onBar = loop.Open.empty();
  const HMENU menu = onBar ? GetMenu(loop.Bar) : loop.Open.back().Menu;
  const int current = onBar ? loop.BarItem : loop.Open.back().Selected;
  const std::vector<int> matches = MnemonicItems(menu, character);
  if (matches.empty()) {
    TakeOwnersChoice(loop, menu, character, onBar);
  } else if (onBar) {
    // On the bar the first match is opened even when several items share the mnemonic.
    OpenBarItem(loop, matches.front(), true);
  } else if (matches.size() == 1) {
    Activate(loop, loop.Open.size() - 1, matches.front(), true);
  } else {
    // Works because MnemonicItems returns ascending positions. With matches 1, 4 and 6, a
    // selection at 4 moves to 6, one at 6 wraps to 1, and no selection (-1) gives 1.
    const auto next = std::upper_bound(matches.begin(), matches.end(), current);
    Select(loop, loop.Open.size() - 1, next == matches.end() ? matches.front() : *next);
  }
}

// Backs out one level at a time. Closing the last menu under a bar leaves the bar item
// highlighted, and the next Escape ends the loop; a pop-up menu's first level ends it at once.
void Escape(TMenuLoop& loop) {
  if (loop.Open.size() > 1 || (loop.Open.size() == 1 && loop.Bar)) {
    CloseFrom(loop, loop.Open.size() - 1);
    return;
  }
  loop.Ended = true;
}

void KeyDown(TMenuLoop& loop, WORD key) {
  const bool onBar = loop.Open.empty();
  TOpenMenu* level = onBar ? nullptr : &loop.Open.back();
  // Wraps to a huge value when nothing is open, so it may be used only where level is set or Open
  // is known to hold entries.
  const size_t last = loop.Open.size() - 1;
  switch (key) {
    case VK_DOWN:
    case VK_UP:
      // Up with no selection starts from 0, not -1: with 5 items that gives 4, the last one, where
      // -1 would lead to 3.
      if (level)
        Select(loop, last, NextSelectable(level->Menu, level->Selected < 0 && key == VK_UP ? 0 : level->Selected,
                                          key == VK_DOWN ? 1 : -1));
      else if (loop.Bar)
        OpenBarItem(loop, loop.BarItem, true);
      return;
    case VK_RIGHT:
      // Right enters the selected item's submenu; on any other item it moves along the bar, if
      // there is one.
      if (level && ItemOf(level->Menu, level->Selected) && ItemOf(level->Menu, level->Selected)->SubMenu)
        Activate(loop, last, level->Selected, true);
      else if (loop.Bar)
        MoveOnBar(loop, 1);
      return;
    case VK_LEFT:
      // Left closes a submenu, and its parent keeps its selection. From a first-level menu it
      // moves along the bar.
      if (loop.Open.size() > 1)
        CloseFrom(loop, last);
      else if (loop.Bar)
        MoveOnBar(loop, -1);
      return;
    case VK_RETURN:
      if (level)
        Activate(loop, last, level->Selected, true);
      else if (loop.Bar)
        OpenBarItem(loop, loop.BarItem, true);
      return;
    case VK_ESCAPE: Escape(loop); return;
    case VK_MENU:
    case VK_F10: loop.Ended = true; return;
    default: return;
  }
}

struct TMenuHit {
  int Level = -1;  // index into Open, -1 outside every open menu
  int Item = -1;
};

// Searches the innermost level first, because submenus overlap their parents. The first window
// under the point decides, even where it has only a border or separator there, so a click never
// falls through to the menu beneath. Disabled items do count as hits.
TMenuHit HitTest(const TMenuLoop& loop, TPoint screenPoint) {
  for (int i = static_cast<int>(loop.Open.size()) - 1; i >= 0; --i) {
    const TOpenMenu& level = loop.Open[static_cast<size_t>(i)];
    TRect bounds;
    GetWindowRect(level.Window, bounds);
    if (!PtInRect(bounds, screenPoint)) continue;
    TPoint client = screenPoint;
    ScreenToClient(level.Window, client);
    for (size_t item = 0; item < level.Layout.Items.size(); ++item)
      if (PtInRect(level.Layout.Items[item], client) && !ItemOf(level.Menu, static_cast<int>(item))->IsSeparator())
        return {i, static_cast<int>(item)};
    return {i, -1};
  }
  return {};
}

void Hover(TMenuLoop& loop, const TMenuHit& hit) {
  // Over a border or separator everything stays as it is, including an open submenu.
  if (hit.Item < 0) return;
  const auto levelIndex = static_cast<size_t>(hit.Level);
  // Coming back to the item whose submenu is open keeps that submenu, but closes anything deeper
  // and clears its selection.
  const bool keepsSubmenu = loop.Open.size() > levelIndex + 1 && loop.Open[levelIndex].Selected == hit.Item;
  if (keepsSubmenu) {
    CloseFrom(loop, levelIndex + 2);
    Select(loop, levelIndex + 1, -1);
    return;
  }
  // The order matters: deeper levels go first so that this level is the last, and OpenSubmenu
  // reads the selection that Select has just set.
  CloseFrom(loop, levelIndex + 1);
  Select(loop, levelIndex, hit.Item);
  OpenSubmenu(loop, levelIndex);
}

void Mouse(TMenuLoop& loop, UINT message, TPoint screenPoint) {
  const TMenuHit hit = HitTest(loop, screenPoint);
  // Stays -1 for a pop-up menu, which switches off the bar cases below.
  const int barItem = loop.Bar ? MenuBarItemAt(loop.Bar, screenPoint) : -1;
  switch (message) {
    // Moving along the bar switches menus only while one is open; over a bar that is merely
    // highlighted, a move changes nothing.
    case WM_MOUSEMOVE:
      if (hit.Level >= 0)
        Hover(loop, hit);
      else if (barItem >= 0 && barItem != loop.BarItem && !loop.Open.empty())
        OpenBarItem(loop, barItem, false);
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
      // A press inside a menu does nothing yet; the item is taken on release.
      if (hit.Level >= 0) return;
      // A press on the bar item whose menu is open falls to the else branch and closes the menu,
      // as does a press outside.
      if (barItem >= 0 && (barItem != loop.BarItem || loop.Open.empty()))
        OpenBarItem(loop, barItem, false);
      else
        loop.Ended = true;
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // The release that follows the press on a bar item with a submenu matches neither case, so
      // the menu stays open. A highlighted bar item without a submenu is chosen here.
      if (hit.Level >= 0)
        Activate(loop, static_cast<size_t>(hit.Level), hit.Item, false);
      else if (barItem >= 0 && barItem == loop.BarItem && !GetSubMenu(GetMenu(loop.Bar), barItem))
        if (const TMenuItemRecord* item = ItemOf(GetMenu(loop.Bar), barItem); item->IsSelectable()) Choose(loop, item->Id);
      return;
    default: return;
  }
}

void PaintMenuWindow(HWND window, HDC dc) {
  const auto menu = static_cast<HMENU>(GetProp(window, MenuProperty));
  const HWND owner = GetWindow(window, GW_OWNER);
  const TOpenMenu* open = nullptr;
  if (Running)
    for (const TOpenMenu& level : Running->Open)
      if (level.Window == window) open = &level;
  // A level of the running loop is painted from its stored layout, so the picture agrees with
  // HitTest. Another window of the class is measured afresh and shows no selection.
  const TPopupLayout layout = open ? open->Layout : LayoutPopupMenu(menu, owner);
  for (size_t i = 0; i < layout.Items.size(); ++i)
    PaintPopupItem(dc, menu, static_cast<int>(i), layout.Items[i], open && open->Selected == static_cast<int>(i), owner);
}

LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetProp(window, MenuProperty, reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
      break;
    case MN_GETHMENU: return reinterpret_cast<LRESULT>(GetProp(window, MenuProperty));
    // A click on the menu must leave the activation with the owner.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, paint);
      PaintMenuWindow(window, dc);
      EndPaint(window, paint);
      return 0;
    }
    case WM_PRINTCLIENT: PaintMenuWindow(window, reinterpret_cast<HDC>(wParam)); return 0;
    default: break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void RegisterMenuClass() {
  WNDCLASS windowClass;
  // Begin calls this for every menu, so a class that is already registered is left alone.
  if (GetClassInfo(MenuWindowClass, windowClass)) return;
  windowClass.style = CS_SAVEBITS | CS_DBLCLKS;
  windowClass.lpfnWndProc = &MenuWindowProc;
  windowClass.hbrBackground = COLOR_MENU + 1;
  windowClass.lpszClassName = MenuWindowClass;
  RegisterClass(windowClass);
}

void Run(TMenuLoop& loop) {
  // A handler may destroy the owner while the loop runs; the loop then stops too.
  while (!loop.Ended && IsWindow(loop.Owner)) {
    const TModalStep step = ModalLoopStep();
    if (step == TModalStep::End) return;
    if (step == TModalStep::Dispatched) continue;
    const HWND top = loop.Open.empty() ? nullptr : loop.Open.back().Window;
    SendMessage(loop.Owner, WM_ENTERIDLE, MSGF_MENU, HandleToParam(top));
    // The owner may have ended the menu while handling WM_ENTERIDLE; waiting then would hold the
    // loop until some later message.
    if (!loop.Ended) WaitMessage();
  }
}

// Closes every level and tells the owner; answers what TrackPopupMenu answers.
int Finish(TMenuLoop& loop) {
  CloseFrom(loop, 0);
  if (loop.Bar) SetBarItem(loop, -1);
  // Cleared before the owner hears anything, because TrackPopupMenu and TrackMenuBar refuse to
  // start while Running is set, and a WM_COMMAND handler may well open another menu.
  Running = nullptr;
  SendMessage(loop.Owner, WM_EXITMENULOOP, loop.Bar == nullptr, 0);
  if (!loop.Chosen) return 0;
  // With TPM_RETURNCMD the caller gets the id and the owner gets no WM_COMMAND.
  if (loop.Flags & TPM_RETURNCMD) return static_cast<int>(loop.Command);
  SendMessage(loop.Owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(loop.Command), 0), 0);
  return 1;
}

void Begin(TMenuLoop& loop) {
  RegisterMenuClass();
  // Set before WM_ENTERMENULOOP is sent, so a handler that tries to open a menu is refused.
  Running = &loop;
  if (GetCapture()) ReleaseCapture();
  SendMessage(loop.Owner, WM_ENTERMENULOOP, loop.Bar == nullptr, 0);
}

}  // namespace

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const TRect*) {
  // Refusals come before Begin, so the owner sees no enter or exit message for them.
  if (Running || EndRequested() || !IsMenu(menu) || !IsWindow(owner)) return 0;
  TMenuLoop loop;
  loop.Owner = owner;
  loop.Flags = flags;
  Begin(loop);
  OpenMenu(loop, menu, 0, [&](TSize size) { return PlaceMenuWindow(size, {x, y}, flags); });
  Run(loop);
  // Reached even when the owner ended the menu before it opened, so each WM_ENTERMENULOOP gets its
  // WM_EXITMENULOOP as long as the owner exists.
  return Finish(loop);
}

void TrackMenuBar(HWND window, int item, bool selectFirst) {
  const HMENU bar = GetMenu(window);
  if (Running || EndRequested() || !bar || GetMenuItemCount(bar) <= 0) return;
  TMenuLoop loop;
  loop.Owner = window;
  loop.Bar = window;
  Begin(loop);
  SendMessage(window, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  // A negative item only highlights the first bar item and opens nothing; the keyboard takes over
  // from there.
  if (item >= 0)
    OpenBarItem(loop, item, selectFirst);
  else
    SetBarItem(loop, 0);
  Run(loop);
  Finish(loop);
}

void KeyMenu(HWND window, char32_t character) {
  const HMENU bar = GetMenu(window);
  if (!bar) return;
  if (character == 0) {
    TrackMenuBar(window, -1, false);
    return;
  }
  const std::vector<int> matches = MnemonicItems(bar, character);
  if (!matches.empty()) {
    TrackMenuBar(window, matches.front(), true);
    return;
  }
  // The owner is asked before a loop starts, so MNC_CLOSE and MNC_IGNORE leave without any menu
  // having been entered.
  const TMenuCharAnswer answer = AskMenuChar(window, bar, character, false);
  if (answer.Action == MNC_EXECUTE || answer.Action == MNC_SELECT) TrackMenuBar(window, answer.Item, true);
}

// Callable from handlers running inside the loop, since it only sets the flag and leaves the
// levels in place. The posted WM_NULL wakes a loop that sits in WaitMessage.
bool EndMenu() {
  if (!Running) return false;
  Running->Ended = true;
  PostMessage(nullptr, WM_NULL, 0, 0);
  return true;
}

int MenuBarItemAt(HWND window, TPoint screenPoint) {
  const std::vector<TRect> items = BarItemsOnScreen(window);
  for (size_t i = 0; i < items.size(); ++i)
    if (PtInRect(items[i], screenPoint)) return static_cast<int>(i);
  return -1;
}

int MenuBarHotItem(HWND window) { return Running && Running->Bar == window ? Running->BarItem : -1; }

// Looks among the open menus first, then at the window's own bar, even a hidden one. On failure
// rect is left untouched.
bool GetMenuItemRect(HWND window, HMENU menu, UINT position, TRect& rect) {
  if (Running)
    for (const TOpenMenu& level : Running->Open)
      if (level.Menu == menu && position < level.Layout.Items.size()) {
        rect = ToScreen(level.Window, level.Layout.Items[position]);
        return true;
      }
  if (!menu || GetMenu(window) != menu) return false;
  const std::vector<TRect> items = BarItemsOnScreen(window, true);
  if (position >= items.size()) return false;
  rect = items[position];
  return true;
}

// A menu that has ended takes no more input: what the desktop delivers
// before its loop returns goes to the windows, as it will after.
bool MenuLoopTakesMouse(UINT message, TPoint screenPoint) {
  if (!Running || Running->Ended) return false;
  // The message counts as taken even if the menu did nothing with it, so the windows below don't
  // see it.
  Mouse(*Running, message, screenPoint);
  return true;
}

bool MenuLoopTakesKey(WORD key, bool down, const std::u32string& characters) {
  if (!Running || Running->Ended) return false;
  // Key releases are swallowed, so that the focused window gets no release for a press the menu
  // took.
  if (!down) return true;
  TMenuLoop& loop = *Running;
  if (key == VK_SHIFT || key == VK_CONTROL) return true;
  KeyDown(loop, key);
  // These keys are complete in KeyDown; characters they produce must not be tried as mnemonics.
  if (key == VK_MENU || key == VK_F10 || key == VK_ESCAPE || key == VK_RETURN) return true;
  for (char32_t character : characters)
    if (!loop.Ended && character > ' ') TakeMnemonic(loop, character);
  return true;
}
