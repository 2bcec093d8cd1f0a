/*
 * Holds the class registry and the table of window records, and carries windows through creation,
 * lookup, restyling, reparenting, stacking and destruction. A handle is turned into its record by
 * FindWindowRecord, and the record carries style, parent, owner, children and the optional backend
 * host. Sending a message or calling a hook runs foreign code that may destroy the window, so a
 * record pointer held across such a call has to be looked up again. Z order is the order of the
 * sibling lists, front first: a parent's Children, or TopLevel in the table.
 */
#include "toolkit/win/Window.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "runtime/AsciiCase.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// Class names compare ignoring case.
std::map<std::string, std::shared_ptr<TWindowClass>>& Classes() {
  static std::map<std::string, std::shared_ptr<TWindowClass>> classes;
  return classes;
}

std::shared_ptr<TWindowClass> FindClass(const std::string& name) {
  const auto found = Classes().find(AsciiLowered(name));
  return found == Classes().end() ? nullptr : found->second;
}

// Other threads look windows up to send them messages, so the table is locked.
struct TWindowTable {
  // Not recursive: FindWindowRecord takes it, so nothing that looks up a record may run while it
  // is held.
  std::mutex Lock;
  // Records are held by pointer, so a record keeps its address when the map grows and stays valid
  // until FreeWindowTree removes it.
  std::unordered_map<HWND, std::unique_ptr<TWindowRecord>> Records;
  // Only counts up, so a handle is not given out again after its window is gone: the first is
  // 0x10000, the next 0x10001.
  uintptr_t NextHandle = 0x10000;
  std::vector<HWND> TopLevel;  // front first
};

TWindowTable& Table() {
  static TWindowTable table;
  return table;
}

TWindowRecord& AddRecord(std::unique_ptr<TWindowRecord> record) {
  std::lock_guard guard(Table().Lock);
  record->Handle = reinterpret_cast<HWND>(Table().NextHandle++);
  TWindowRecord& added = *record;
  Table().Records.emplace(added.Handle, std::move(record));
  return added;
}

// The list is chosen by the record's current Parent. A window must therefore be unlinked before
// Parent changes, or it would be searched for in the wrong list. It locks the table through
// FindWindowRecord.
std::vector<HWND>& SiblingList(const TWindowRecord& record) {
  if (TWindowRecord* parent = FindWindowRecord(record.Parent)) return parent->Children;
  return Table().TopLevel;
}

void Unlink(const TWindowRecord& record) {
  auto& siblings = SiblingList(record);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), record.Handle), siblings.end());
}

// Default placement of top-level windows whose creator leaves it to the system.
void ApplyDefaultPlacement(CREATESTRUCT& create) {
  // The x value decides for both coordinates: x = CW_USEDEFAULT with y = 30 gives 100, 100. Width
  // decides for height in the same way.
  if (create.x == CW_USEDEFAULT) create.x = create.y = 100;
  if (create.cx == CW_USEDEFAULT) {
    create.cx = 640;
    create.cy = 480;
  }
}

// Sends WM_DESTROY to the window, then to its descendants, parents first.
void SendDestroy(HWND window) {
  SendMessage(window, WM_DESTROY, 0, 0);
  if (TWindowRecord* record = FindWindowRecord(window)) {
    // A copy, since WM_DESTROY handlers may create, move or destroy children while the loop runs.
    const std::vector<HWND> children = record->Children;
    for (HWND child : children) SendDestroy(child);
  }
}

// Frees the window and its descendants, children first; each gets WM_NCDESTROY last.
void FreeWindowTree(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  // Makes DestroyWindow refuse this window if a handler calls it during the teardown. Descendants
  // get the mark here too, as DestroyWindow sets it only on the window it was given.
  record->Destroying = true;
  // A copy, since each child freed unlinks itself from record->Children.
  const std::vector<HWND> children = record->Children;
  for (HWND child : children) FreeWindowTree(child);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  // The WM_NCDESTROY handler ran in between, so the old pointer can't be relied on.
  record = FindWindowRecord(window);
  if (!record) return;
  KillWindowTimers(window);
  DropPostedMessages(*record);
  ForgetInputWindow(window);
  ForgetCaretWindow(window);
  // Needs the record still in the table's reach and the lock free, because finding the sibling
  // list looks up the parent.
  Unlink(*record);
  record->Host.reset();
  --record->Class->WindowCount;
  // Declared outside the locked block so that the record is destroyed after the lock is released;
  // a destructor that looked up a window would otherwise deadlock.
  std::unique_ptr<TWindowRecord> freed;
  {
    std::lock_guard guard(Table().Lock);
    auto found = Table().Records.find(window);
    freed = std::move(found->second);
    Table().Records.erase(found);
  }
}

// The parent gets the event in the low word and the child's id in the high word of WParam, with
// the child's handle in LParam. Top-level windows and those with WS_EX_NOPARENTNOTIFY stay silent.
void NotifyParent(const TWindowRecord& record, UINT event) {
  if (!record.IsChild() || (record.ExStyle & WS_EX_NOPARENTNOTIFY)) return;
  SendMessage(record.Parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<int>(event), static_cast<int>(record.Id)),
              HandleToParam(record.Handle));
}

void DestroyOwnedWindows(HWND owner) {
  // A copy, since DestroyWindow takes windows out of TopLevel. The lookup in the loop skips those
  // already gone, for instance because an earlier one owned them.
  const std::vector<HWND> topLevel = Table().TopLevel;
  for (HWND window : topLevel)
    if (TWindowRecord* record = FindWindowRecord(window); record && record->Owner == owner) DestroyWindow(window);
}

std::unique_ptr<TWindowRecord> NewRecord(const std::shared_ptr<TWindowClass>& windowClass, const CREATESTRUCT& create,
                                         bool messageOnly) {
  auto record = std::make_unique<TWindowRecord>();
  record->Class = windowClass;
  record->Thread = std::this_thread::get_id();
  // WS_VISIBLE is held back so that the window counts as hidden until it is shown after creation.
  record->Style = create.style & ~WS_VISIBLE;
  record->ExStyle = create.dwExStyle;
  record->Text = create.lpszName;
  record->MessageOnly = messageOnly;
  if (record->IsChild()) {
    // CreateWindowEx has one argument for two meanings: a child's parent or a top-level window's
    // owner. The menu argument likewise is the id of a child.
    record->Parent = create.hwndParent;
    record->Id = reinterpret_cast<LONG_PTR>(create.hMenu);
  } else {
    record->Owner = create.hwndParent;
  }
  record->Bounds = Bounds(create.x, create.y, create.cx, create.cy);
  return record;
}

// Creation after the hook has agreed: the record becomes a window that has
// had WM_NCCREATE and WM_CREATE. False when the window refused or was destroyed.
bool CompleteCreation(HWND window, CREATESTRUCT& create) {
  TWindowRecord* record = FindWindowRecord(window);
  // Taken from create a second time because the hook was given a pointer to it and may have
  // changed style, position or size.
  record->Style = create.style & ~WS_VISIBLE;
  record->Bounds = Bounds(create.x, create.y, create.cx, create.cy);
  if (IWindowBackend* backend = WindowBackend(); backend && !record->MessageOnly)
    record->Host = backend->CreateHost(window, record->Parent);
  // A window made with its text shows it as its title from the start.
  if (record->Host) {
    record->Host->SetBounds(record->Bounds);
    record->Host->SetTitle(record->Text.c_str());
  }
  // An answer of 0 here, or of -1 to WM_CREATE below, refuses the window; the caller then destroys
  // what has been built so far.
  if (!SendMessage(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) return false;
  // Comes before WM_CREATE so that its handler already finds a computed client area.
  RecalculateClient(window);
  if (!(record = FindWindowRecord(window))) return false;
  WindowSizeChanged(*record);
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return false;
  record = FindWindowRecord(window);
  if (!record) return false;
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(record->Client.Width(), record->Client.Height()));
  // Reports the client area's origin, not the window's: Bounds.Left 100 with Client.Left 8 sends
  // 108.
  SendMessage(window, WM_MOVE, 0, MAKELPARAM(record->Bounds.Left + record->Client.Left,
                                             record->Bounds.Top + record->Client.Top));
  if ((record = FindWindowRecord(window))) NotifyParent(*record, WM_CREATE);
  return IsWindow(window);
}

// Lets the window adjust the new style before it is stored: the WM_STYLECHANGING handler gets a
// pointer to change, and whatever it leaves in styleNew is applied.
void SetStyle(TWindowRecord& record, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? record.Style : record.ExStyle;
  STYLESTRUCT change{field, value};
  SendMessage(record.Handle, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
  TWindowRecord* current = FindWindowRecord(record.Handle);
  if (!current) return;
  DWORD& target = index == GWL_STYLE ? current->Style : current->ExStyle;
  // Read again because the handler may itself have set a style, which would make the value
  // captured earlier stale.
  change.styleOld = target;
  target = change.styleNew;
  // The exclusive or leaves the WS_VISIBLE bit set only if it flipped, so placement is recomputed
  // for a real show or hide and not for other style bits.
  if (index == GWL_STYLE && ((change.styleOld ^ target) & WS_VISIBLE))
    PlacementChanged(*current, current->Bounds, current->Client, current->Shared);
  if (index == GWL_STYLE && current->Host) current->Host->SetVisible((target & WS_VISIBLE) != 0, true);
  SendMessage(record.Handle, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
}

}  // namespace

// The lock covers the lookup, not the use of the answer: the pointer lives only until the window
// is freed. A null or unknown handle gives nullptr.
TWindowRecord* FindWindowRecord(HWND window) {
  if (!window) return nullptr;
  std::lock_guard guard(Table().Lock);
  const auto found = Table().Records.find(window);
  return found == Table().Records.end() ? nullptr : found->second.get();
}

std::vector<HWND> ThreadWindows() {
  std::vector<HWND> windows;
  std::lock_guard guard(Table().Lock);
  for (const auto& [handle, record] : Table().Records)
    if (record->Thread == std::this_thread::get_id()) windows.push_back(handle);
  // The map has no useful order; sorting by handle gives creation order, as handles count up.
  std::sort(windows.begin(), windows.end());
  return windows;
}

bool RegisterClass(const WNDCLASS& windowClass) {
  if (windowClass.lpszClassName.empty() || !windowClass.lpfnWndProc) return false;
  // The subscript inserts an empty pointer for a new name, so a filled one means that the class is
  // already registered and must not be overwritten.
  auto& entry = Classes()[AsciiLowered(windowClass.lpszClassName)];
  if (entry) return false;
  entry = std::make_shared<TWindowClass>();
  entry->Definition = windowClass;
  return true;
}

bool UnregisterClass(const std::string& className) {
  const auto found = Classes().find(AsciiLowered(className));
  // WindowCount rises in CreateWindowEx and falls in FreeWindowTree, so a class can go only after
  // its last window has been freed.
  if (found == Classes().end() || found->second->WindowCount > 0) return false;
  Classes().erase(found);
  return true;
}

bool GetClassInfo(const std::string& className, WNDCLASS& windowClass) {
  const auto found = FindClass(className);
  if (found) windowClass = found->Definition;
  return found != nullptr;
}

std::string GetClassName(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record ? record->Class->Definition.lpszClassName : std::string();
}

LONG_PTR GetClassLongPtr(HWND window, int index) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record && index == GCL_STYLE ? static_cast<LONG_PTR>(record->Class->Definition.style) : 0;
}

HWND CreateWindowEx(DWORD exStyle, const std::string& className, const std::string& windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId, void* param) {
  const auto windowClass = FindClass(className);
  if (!windowClass) return nullptr;
  const bool messageOnly = parent == HWND_MESSAGE;
  // HWND_MESSAGE is a marker, not a window, so the record gets no parent or owner. Combined with
  // WS_CHILD, creation therefore fails on the next check.
  if (messageOnly) parent = nullptr;
  if ((style & WS_CHILD) && !FindWindowRecord(parent)) return nullptr;
  // The creation data shows the class name as registered, whatever case the caller used.
  // windowClass keeps the string alive during the call.
  const std::string& registeredName = windowClass->Definition.lpszClassName;
  CREATESTRUCT create{param, menuOrId, parent, height, width, y, x, style, windowName.c_str(),
                      registeredName.c_str(), exStyle};
  if (!(style & WS_CHILD)) ApplyDefaultPlacement(create);

  // The record enters the table and the sibling list before the hook runs, so the hook can already
  // use the handle.
  TWindowRecord& record = AddRecord(NewRecord(windowClass, create, messageOnly));
  const HWND window = record.Handle;
  ++windowClass->WindowCount;
  // New windows start in front of their siblings.
  SiblingList(record).insert(SiblingList(record).begin(), window);

  CBT_CREATEWND hookData{&create, HWND_TOP};
  // Any nonzero answer vetoes the window. It has no host yet and has not had WM_NCCREATE, so it is
  // freed directly, without DestroyWindow's hook and WM_DESTROY.
  if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&hookData)) != 0) {
    FreeWindowTree(window);
    return nullptr;
  }
  if (!CompleteCreation(window, create)) {
    // Does nothing if a handler already destroyed the window, since its record is then gone.
    DestroyWindow(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  // Showing sends messages too, and a handler may have destroyed the window.
  return IsWindow(window) ? window : nullptr;
}

// Works in a fixed order: ask the hook, destroy owned windows, hide, tell the parent, send
// WM_DESTROY down the tree, then free it from the leaves up. During WM_DESTROY the whole tree's
// records thus still exist.
bool DestroyWindow(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record || record->Destroying) return false;
  if (CallCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(window), 0) != 0) return false;
  // Set before any further messages so that a nested DestroyWindow on the same window returns
  // false instead of starting a second teardown.
  record->Destroying = true;
  DestroyOwnedWindows(window);
  if (IsWindowVisible(window))
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if ((record = FindWindowRecord(window))) NotifyParent(*record, WM_DESTROY);
  SendDestroy(window);
  FreeWindowTree(window);
  return true;
}

bool IsWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  switch (index) {
    case GWL_STYLE: return record->Style;
    case GWL_EXSTYLE: return record->ExStyle;
    case GWL_ID: return record->Id;
    case GWL_USERDATA: return record->UserData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(record->Procedure());
    case GWL_HWNDPARENT: return HandleToParam(record->IsChild() ? record->Parent : record->Owner);
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  // Read before the change, as the old value is the answer. An index that isn't supported answers
  // 0 and changes nothing.
  const LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: SetStyle(*record, index, static_cast<DWORD>(value)); break;
    case GWL_ID: record->Id = value; break;
    case GWL_USERDATA: record->UserData = value; break;
    case GWL_WNDPROC: ReplaceWindowProcedure(*record, reinterpret_cast<WNDPROC>(value)); break;
    case GWL_HWNDPARENT:
      // Changes the owner of a top-level window only; a child's parent stays as it is, and
      // SetParent is the way to move it.
      if (!record->IsChild()) record->Owner = ParamToHandle<HWND>(value);
      break;
    default: return 0;
  }
  return old;
}

bool SetWindowText(HWND window, const std::string& text) {
  return SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

// Asks the window by message, so a procedure that keeps its own text answers with that.
std::string GetWindowText(HWND window) {
  const auto length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // One more than the length leaves room for the terminator: "OK" needs 3 characters, and the
  // resize below cuts it back to the 2 copied.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const auto copied = SendMessage(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
  return text;
}

HWND GetParent(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  return record->IsChild() ? record->Parent : record->Owner;
}

HWND SetParent(HWND window, HWND newParent) {
  TWindowRecord* record = FindWindowRecord(window);
  // Refusing the window itself and its descendants keeps the parent chain free of cycles, on which
  // the upward walks in IsChild and GetAncestor would not end.
  if (!record || (newParent && !FindWindowRecord(newParent)) || newParent == window || IsChild(window, newParent))
    return nullptr;
  const HWND old = GetParent(window);
  // Saved along with the old parent because ParentChanged needs the state from before the move.
  const bool wasShared = record->Shared;
  Unlink(*record);
  if (newParent) {
    // The style bit and Parent change together, since the code tells children from top-level
    // windows before it follows Parent or Owner.
    record->Style = (record->Style & ~WS_POPUP) | WS_CHILD;
    record->Parent = newParent;
  } else {
    record->Style &= ~WS_CHILD;
    record->Parent = nullptr;
  }
  // The list is looked up anew from the changed Parent, and the window lands in front of its new
  // siblings.
  SiblingList(*record).insert(SiblingList(*record).begin(), window);
  if (record->Host) {
    record->Host->Reparent(record->Parent);
    record->Host->SetBounds(record->Bounds);
    record->Host->SetVisible((record->Style & WS_VISIBLE) != 0, true);
    InvalidateWholeWindow(*record);
  }
  ParentChanged(*record, old, wasShared);
  return old;
}

HWND GetWindow(HWND window, UINT relation) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  if (relation == GW_CHILD) return record->Children.empty() ? nullptr : record->Children.front();
  if (relation == GW_OWNER) return record->Owner;
  const auto& siblings = SiblingList(*record);
  const auto position = std::find(siblings.begin(), siblings.end(), window);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return std::next(position) == siblings.end() ? nullptr : *std::next(position);
    case GW_HWNDPREV: return position == siblings.begin() ? nullptr : *std::prev(position);
    default: return nullptr;
  }
}

HWND GetAncestor(HWND window, UINT flags) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  // Unlike GetParent, this doesn't fall back to the owner: a top-level window answers nullptr.
  if (flags == GA_PARENT) return record->Parent;
  while (record->IsChild()) record = FindWindowRecord(record->Parent);
  // Climbs from the root to its owner until a window has none. Only the root's own Owner is
  // followed, not the parents of the owners.
  if (flags == GA_ROOTOWNER)
    while (const TWindowRecord* owner = FindWindowRecord(record->Owner)) record = owner;
  return record->Handle;
}

HWND GetTopWindow(HWND parent) {
  if (!parent) return Table().TopLevel.empty() ? nullptr : Table().TopLevel.front();
  return GetWindow(parent, GW_CHILD);
}

HWND FindWindowEx(HWND parent, HWND childAfter, const std::string& className, const std::string* windowName) {
  HWND child = childAfter ? GetWindow(childAfter, GW_HWNDNEXT) : GetWindow(parent, GW_CHILD);
  for (; child; child = GetWindow(child, GW_HWNDNEXT))
    if (SameAsciiText(GetClassName(child), className) && (!windowName || GetWindowText(child) == *windowName))
      return child;
  return nullptr;
}

// True for descendants at any depth, false for the window itself. The walk ends at the first
// window that isn't a child, so ownership doesn't count.
bool IsChild(HWND parent, HWND window) {
  for (const TWindowRecord* record = FindWindowRecord(window); record && record->IsChild();
       record = FindWindowRecord(record->Parent))
    if (record->Parent == parent) return true;
  return false;
}

void EnumChildWindows(HWND parent, const std::function<bool(HWND)>& callback) {
  // A std::function, since the lambda has to call itself by name. A false answer travels up
  // through each level and ends the whole walk.
  std::function<bool(HWND)> visit = [&](HWND window) {
    const TWindowRecord* record = FindWindowRecord(window);
    // The callback may have destroyed the window; that ends its branch but not the enumeration.
    if (!record) return true;
    const std::vector<HWND> children = record->Children;
    for (HWND child : children)
      if (!callback(child) || !visit(child)) return false;
    return true;
  };
  visit(parent);
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  for (HWND window : Table().TopLevel)
    if (const TWindowRecord* record = FindWindowRecord(window);
        record && record->Thread == std::this_thread::get_id() && !record->MessageOnly && !IsDesktopOverlay(window))
      windows.push_back(window);
  return windows;
}

namespace {

TAnimationObserver AnimationObserver;

// Follows the chain of owners, so a dialog owned by a dialog of owner counts as well.
bool OwnedBy(HWND window, HWND owner) {
  for (const TWindowRecord* record = FindWindowRecord(window); record && record->Owner;
       record = FindWindowRecord(record->Owner))
    if (record->Owner == owner) return true;
  return false;
}

}  // namespace

void BringTopLevelToFront(HWND window, bool raise) {
  std::vector<HWND>& order = Table().TopLevel;
  if (std::find(order.begin(), order.end(), window) == order.end()) return;
  // Each later partition outranks the earlier ones, and stability keeps the rest in order.
  // Bringing B forward in A, B, C, D, with C owned by B and D topmost, gives B A C D, then C B A
  // D, then D C B A.
  std::stable_partition(order.begin(), order.end(), [window](HWND other) { return other == window; });
  std::stable_partition(order.begin(), order.end(), [window](HWND other) { return OwnedBy(other, window); });
  std::stable_partition(order.begin(), order.end(), [](HWND other) {
    const TWindowRecord* record = FindWindowRecord(other);
    return record && (record->ExStyle & WS_EX_TOPMOST);
  });
  if (!raise) return;
  // Back to front, from the window on: each raised goes in front of the ones before.
  for (auto front = std::find(order.rbegin(), order.rend(), window); front != order.rend(); ++front)
    if (const TWindowRecord* record = FindWindowRecord(*front); record && record->Host && (record->Style & WS_VISIBLE))
      record->Host->PlaceBehind(nullptr);
}

void SetAnimationObserver(TAnimationObserver observer) { AnimationObserver = std::move(observer); }

bool AnimateWindow(HWND window, DWORD time, DWORD flags) {
  if (!IsWindow(window)) return false;
  if (AnimationObserver) AnimationObserver(window, time, flags);
  // AW_HIDE wins over AW_ACTIVATE, and with neither the window is shown without activation. The
  // time has no effect on this.
  ShowWindow(window, (flags & AW_HIDE) ? SW_HIDE : (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNOACTIVATE);
  return true;
}

bool IsWindowVisible(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  // A child is visible only if it and its ancestors up to the top-level window all have
  // WS_VISIBLE; one hidden parent hides it, though its own style still says visible.
  for (; record; record = FindWindowRecord(record->Parent)) {
    if (!(record->Style & WS_VISIBLE)) return false;
    if (!record->IsChild()) return true;
  }
  return false;
}

bool IsZoomed(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record && record->Maximized;
}

bool IsIconic(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record && record->Minimized;
}

// Answers whether the window was disabled before the call, not whether the call succeeded.
bool EnableWindow(HWND window, bool enable) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  const bool wasDisabled = (record->Style & WS_DISABLED) != 0;
  // Already in the wanted state: disabling a disabled window returns true here and sends no
  // WM_ENABLE.
  if (wasDisabled == !enable) return wasDisabled;
  if (!enable) {
    record->Style |= WS_DISABLED;
    // A disabled window takes no input: a button that opened a modal
    // window from its click holds the mouse no longer.
    if (GetFocus() == window || IsChild(window, GetFocus())) SetFocus(nullptr);
    // Checks descendants too, because a child inside the disabled window may be the one holding
    // the mouse.
    if (GetCapture() == window || IsChild(window, GetCapture())) ReleaseCapture();
  } else {
    record->Style &= ~WS_DISABLED;
  }
  if (record->Host) record->Host->SetEnabled(enable);
  SendMessage(window, WM_ENABLE, enable, 0);
  return wasDisabled;
}

bool IsWindowEnabled(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record && !(record->Style & WS_DISABLED);
}

bool SetProp(HWND window, const std::string& name, void* value) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  // Keys are stored in lower case, so GetProp and RemoveProp must lower the name the same way to
  // find them.
  const std::string key = AsciiLowered(name);
  for (auto& [propName, propValue] : record->Properties)
    if (propName == key) {
      // Setting a name again replaces its value, so a name occurs once. The old pointer is
      // dropped, not freed; what it points to remains the caller's to manage.
      propValue = value;
      return true;
    }
  record->Properties.emplace_back(key, value);
  return true;
}

void* GetProp(HWND window, const std::string& name) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const std::string key = AsciiLowered(name);
  for (const auto& [propName, propValue] : record->Properties)
    if (propName == key) return propValue;
  return nullptr;
}

// Hands the stored pointer back to the caller. A nullptr answer can mean no such property or one
// whose value was null.
void* RemoveProp(HWND window, const std::string& name) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const std::string key = AsciiLowered(name);
  auto& properties = record->Properties;
  const auto found = std::find_if(properties.begin(), properties.end(),
                                  [&key](const auto& property) { return property.first == key; });
  if (found == properties.end()) return nullptr;
  void* value = found->second;
  properties.erase(found);
  return value;
}
