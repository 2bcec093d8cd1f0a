/*
 * Keeps a tree of menu items in step with native menus and routes the messages of those menus back
 * to the items. A setter stores its value and calls Changed, which has the parent remake the one
 * entry or its whole handle and has the bar redrawn where it is affected. Handles are made on
 * first request, and each entry carries its item's command id and pointer. DispatchMenuMessage
 * uses these, with two process-wide tables of ids and handles, to click, update, measure or draw
 * the right item. Merging links two root items, and changes of the merged menu are passed on to
 * the bar showing it.
 */
#include "toolkit/controls/Menus.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "runtime/AsciiCase.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"

namespace {

// Command ids in use, so that WM_COMMAND finds its item. Ids stay within
// the 16 bits WM_COMMAND carries; freed ones are taken again.
class TCommandPool {
public:
  // The search goes on from the last id given, so a freed id comes back only after the counter has
  // gone round. After 0xFFFF it restarts at 1; 0 is never given.
  UINT Allocate(TMenuItem* item) {
    do next_ = next_ >= 0xFFFF ? 1 : next_ + 1;
    while (items_.count(next_));
    items_[next_] = item;
    return next_;
  }
  void Release(UINT command) { items_.erase(command); }
  TMenuItem* Find(UINT command) const {
    const auto found = items_.find(command);
    return found == items_.end() ? nullptr : found->second;
  }

private:
  std::unordered_map<UINT, TMenuItem*> items_;
  UINT next_ = 0;
};

TCommandPool& Commands() {
  static TCommandPool pool;
  return pool;
}

// Filled by Handle and emptied by the item's destructor; WM_INITMENUPOPUP brings only a menu
// handle, and this finds its item.
std::unordered_map<HMENU, TMenuItem*>& ItemsOfHandles() {
  static std::unordered_map<HMENU, TMenuItem*> items;
  return items;
}

std::string StripAmpersands(const std::string& text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The character after an ampersand is taken as it is: "Save &As" gives "Save As" and "A && B"
    // gives "A & B". An ampersand at the very end has nothing to mark and stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    result += text[i];
  }
  return result;
}

// Keys without a name give an empty string, which ShortCutToText takes as "no text for this
// shortcut". Function keys are counted from VK_F1: 0x74 - 0x70 + 1 gives "F5".
std::string KeyName(WORD key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "Num " + std::to_string(key - VK_NUMPAD0);
  static const std::unordered_map<WORD, const char*> names = {
      {VK_BACK, "BkSp"},     {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},
      {VK_SPACE, "Space"},   {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},      {VK_END, "End"},
      {VK_HOME, "Home"},     {VK_LEFT, "Left"},      {VK_UP, "Up"},          {VK_RIGHT, "Right"},
      {VK_DOWN, "Down"},     {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},     {VK_MULTIPLY, "Num *"},
      {VK_ADD, "Num +"},     {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
      {VK_OEM_1, ";"},       {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},
      {VK_OEM_PERIOD, "."},  {VK_OEM_2, "/"},        {VK_OEM_3, "`"},        {VK_OEM_4, "["},
      {VK_OEM_5, "\\"},      {VK_OEM_6, "]"},        {VK_OEM_7, "'"},
  };
  const auto found = names.find(key);
  return found == names.end() ? std::string() : found->second;
}

// The entry of the item in the menu, or -1.
int EntryPosition(HMENU menu, const TMenuItem* item) {
  MENUITEMINFO entry;
  // Entries are matched by the item pointer that ItemInfo stores in them, so entries of no item
  // are passed over.
  for (int i = 0; i < GetMenuItemCount(menu); ++i)
    if (GetMenuItemInfo(menu, UINT(i), true, entry) && entry.dwItemData == reinterpret_cast<uintptr_t>(item)) return i;
  return -1;
}

// A device context with the menu font for measuring owner-drawn items.
class TMeasureCanvas : public TCanvas {
public:
  TMeasureCanvas() : dc_(CreateCompatibleDC(nullptr)) {
    SetHandle(dc_);
    Font().Assign(Screen().MenuFont());
  }
  ~TMeasureCanvas() override {
    // The canvas lets go of the device context before it is deleted, so the base destructor does
    // not meet a dead handle.
    SetHandle(nullptr);
    DeleteDC(dc_);
  }

private:
  HDC dc_;
};

}  // namespace

HWND PopupList() {
  static HWND window = nullptr;
  // Made on first use, and made again if the window has been destroyed since.
  if (!IsWindow(window))
    window = AllocateHWnd([](TMessage& message) {
      // While a menu is open its own message loop runs in place of the application's, so idle work
      // is done from here.
      if (message.Msg == WM_ENTERIDLE) {
        Application().DoIdle();
        return;
      }
      if (!TMenuItem::DispatchMenuMessage(message))
        message.Result = DefWindowProc(window, message.Msg, message.WParam, message.LParam);
    });
  return window;
}

TShortCut ShortCut(WORD key, TShiftState shift) {
  // Only the low byte holds the key, and the modifiers are flags above it: Ctrl+C is 0x43 | 0x4000
  // = 0x4043.
  TShortCut result = key & 0xFF;
  if (shift & ssShift) result |= scShift;
  if (shift & ssCtrl) result |= scCtrl;
  if (shift & ssAlt) result |= scAlt;
  return result;
}

TClipboardCommand ClipboardCommandOf(TShortCut shortCut) {
  static const std::pair<TShortCut, TClipboardCommand> keys[] = {
      {ShortCut('C', ssCtrl), ccCopy},    {ShortCut(VK_INSERT, ssCtrl), ccCopy}, {ShortCut('X', ssCtrl), ccCut},
      {ShortCut(VK_DELETE, ssShift), ccCut}, {ShortCut('V', ssCtrl), ccPaste}, {ShortCut(VK_INSERT, ssShift), ccPaste}};
  // The whole value is compared, so a further modifier makes another key: Shift+Ctrl+C is no copy
  // command.
  for (const auto& [key, command] : keys)
    if (key == shortCut) return command;
  return ccNone;
}

void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  shift = 0;
  if (shortCut & scShift) shift |= ssShift;
  if (shortCut & scCtrl) shift |= ssCtrl;
  if (shortCut & scAlt) shift |= ssAlt;
}

std::string ShortCutToText(TShortCut shortCut) {
  const std::string name = KeyName(shortCut & 0xFF);
  if (name.empty()) return {};
  std::string text;
  // The order Shift, Ctrl, Alt is fixed. TextToShortCut compares with this text, so it knows
  // "Shift+Ctrl+C" but not "Ctrl+Shift+C".
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

TShortCut TextToShortCut(const std::string& text) {
  // Tries the text of each combination instead of parsing: the three flags are neighbouring bits,
  // so steps of 0x2000 up to 0xE000 give all 8 sets of modifiers. "Ctrl+C" is met in the third
  // pass (0x4000) at key 0x43. The counter is an int because the last step reaches 0x10000, which
  // a WORD would wrap to 0, and the loop would not end.
  for (int modifiers = 0; modifiers <= (scShift | scCtrl | scAlt); modifiers += scShift)
    for (int key = 1; key < 0x100; ++key) {
      const auto shortCut = static_cast<TShortCut>(modifiers | key);
      if (SameAsciiText(ShortCutToText(shortCut), text)) return shortCut;
    }
  return scNone;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) { command_ = Commands().Allocate(this); }

TMenuItem::~TMenuItem() {
  // Comes first, because RebuildHandle and Changed do nothing for an item being destroyed, and the
  // steps below would otherwise remake a menu that is going away.
  Destroying();
  // The bar showing this menu is rebuilt while the items still exist; its entries hold pointers to
  // them.
  if (mergedInto_) mergedInto_->SetMerged(nullptr);
  SetMerged(nullptr);
  // The parent drops its entry here. The children deleted next do the same to this item through
  // their own destructors, which is what empties items_ and ends the loop.
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) delete items_.back();
  Commands().Release(command_);
  if (handle_) {
    // The system may give the same handle value to a later menu, which must not lead to this item.
    ItemsOfHandles().erase(handle_);
    // The children's menus belong to the children, which are gone.
    while (GetMenuItemCount(handle_) > 0) RemoveMenu(handle_, 0, MF_BYPOSITION);
    DestroyMenu(handle_);
  }
}

TAction* TMenuItem::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TMenuItem::SetAction(TAction* action) {
  // The link is made once and kept. Setting a null action leaves it in place with no action, and
  // Click then falls back to OnClick.
  if (!actionLink_)
    actionLink_ = std::make_unique<TActionLink>([this](const TAction& source) {
      SetCaption(source.Caption());
      SetHint(source.Hint());
      SetEnabled(source.Enabled());
      SetChecked(source.Checked());
      SetImageIndex(source.ImageIndex());
      SetShortCut(source.ShortCut());
      SetVisible(source.Visible());
    });
  actionLink_->SetAction(action);
}

void TMenuItem::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TMenuItem::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // checked_ is already set here, and the siblings are only ever unchecked, so their SetChecked
  // calls do not come back to this group.
  if (checked && radioItem_) UncheckGroup();
  Changed();
}

void TMenuItem::UncheckGroup() {
  // Without a parent there are no siblings yet; Insert calls this again once the item has one.
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->SetChecked(false);
}

void TMenuItem::SetRadioItem(bool radioItem) {
  if (radioItem == radioItem_) return;
  radioItem_ = radioItem;
  // An item that was checked before it became a radio item takes over its group now. SetGroupIndex
  // does the same when a checked item changes groups.
  if (checked_ && radioItem) UncheckGroup();
  Changed();
}

void TMenuItem::SetGroupIndex(int groupIndex) {
  if (groupIndex == groupIndex_) return;
  groupIndex_ = groupIndex;
  if (checked_ && radioItem_) UncheckGroup();
  if (parent_ && (parent_->merged_ || parent_->mergedInto_)) {
    // The group places the item on a bar with merged items.
    parent_->RebuildHandle();
    Changed();
  }
}

void TMenuItem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TMenuItem::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TMenuItem::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  if (isDefault && parent_)
    for (TMenuItem* sibling : parent_->items_) sibling->default_ = false;
  default_ = isDefault;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void TMenuItem::SetImageIndex(int imageIndex) {
  if (imageIndex == imageIndex_) return;
  imageIndex_ = imageIndex;
  Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
  if (value == break_) return;
  break_ = value;
  Changed();
}

TBitmap& TMenuItem::Bitmap() {
  // Made on first request. Picture treats a bitmap that is still empty as none, so merely asking
  // for it shows nothing.
  if (!bitmap_) bitmap_ = std::make_unique<TBitmap>();
  return *bitmap_;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto found = std::find(items_.begin(), items_.end(), item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->parent_) item->parent_->Remove(item);
  // Clamped after the item has left its old parent, which may be this one. Moving an item to the
  // end of its own list of three passes 3, but only two are left, so it goes in at 2. An index
  // within the same parent therefore counts without the item.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  // Needs parent_ set, as the group is looked for among the parent's children.
  if (item->checked_ && item->radioItem_) item->UncheckGroup();
  RebuildHandle();
  // This item's own entry changes too: with its first child it gains a submenu.
  Changed();
}

void TMenuItem::Delete(int index) {
  // An index out of range throws before anything is changed; a negative one becomes a huge size_t
  // and throws as well.
  TMenuItem* item = items_.at(static_cast<size_t>(index));
  items_.erase(items_.begin() + index);
  item->parent_ = nullptr;
  RebuildHandle();
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
}

// Each child's destructor removes it from items_, so the loop moves on without erasing here. Going
// from the back spares moving the others.
void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

// Looks only at direct children, hidden ones included, and returns the first match. The searched
// text is stripped too, so "&File" and "file" find the same item.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
  for (TMenuItem* item : items_)
    if (SameAsciiText(StripAmpersands(item->caption_), StripAmpersands(caption))) return item;
  return nullptr;
}

HMENU TMenuItem::Handle() {
  if (!handle_) {
    // The kind of menu is settled here for good, so menuBar_ has to be set before the first call.
    handle_ = menuBar_ ? CreateMenu() : CreatePopupMenu();
    ItemsOfHandles()[handle_] = this;
    // handle_ must be set by now, or RebuildHandle would return at once. Filling the menu asks
    // each shown child that has children for its own handle, so one call on the root builds the
    // visible tree.
    RebuildHandle();
  }
  return handle_;
}

TMenu* TMenuItem::GetParentMenu() const {
  // Only a root item has menu_ set; an item outside any menu yields null.
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

bool TMenuItem::IsOwnerDraw() const {
  const TMenu* menu = GetParentMenu();
  // A root has no entry of its own to draw. DrawItem relies on this when it uses parent_
  // unchecked.
  return menu && menu->OwnerDraw() && parent_;
}

// The picture of the check column: the menu's image, else the item's bitmap.
HBITMAP TMenuItem::Picture() {
  const TMenu* menu = GetParentMenu();
  TImageList* images = menu ? menu->Images() : nullptr;
  if (images && imageIndex_ >= 0 && imageIndex_ < images->Count()) {
    TBitmap drawn(images->Width(), images->Height());
    // The background is filled first, so that pixels the image leaves uncovered show the menu's
    // colour.
    drawn.Canvas().Brush().SetColor(clMenu);
    drawn.Canvas().FillRect({0, 0, images->Width(), images->Height()});
    images->Draw(drawn.Canvas(), 0, 0, imageIndex_, enabled_);
    // The menu draws the picture through a device context of its own, so
    // the item keeps a copy that no canvas holds.
    if (!picture_) picture_ = std::make_unique<TBitmap>();
    picture_->Assign(drawn);
    return picture_->Handle();
  }
  return bitmap_ && !bitmap_->Empty() ? bitmap_->Handle() : nullptr;
}

MENUITEMINFO TMenuItem::ItemInfo() {
  MENUITEMINFO info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING | MIIM_BITMAP;
  if (IsLine()) info.fType |= MFT_SEPARATOR;
  if (radioItem_) info.fType |= MFT_RADIOCHECK;
  if (break_ == mbBreak) info.fType |= MFT_MENUBREAK;
  if (break_ == mbBarBreak) info.fType |= MFT_MENUBARBREAK;
  if (IsOwnerDraw()) info.fType |= MFT_OWNERDRAW;
  if (!enabled_) info.fState |= MFS_GRAYED;
  if (checked_) info.fState |= MFS_CHECKED;
  if (default_) info.fState |= MFS_DEFAULT;
  info.wID = command_;
  // An item without children must have no submenu, or choosing it would open an empty menu instead
  // of sending its command.
  info.hSubMenu = items_.empty() ? nullptr : Handle();
  // The way back from an entry to its item: EntryPosition, RebuildHandle and the measure and draw
  // messages depend on it. Zero marks an entry of no item.
  info.dwItemData = reinterpret_cast<uintptr_t>(this);
  info.dwTypeData = caption_;
  if (shortCut_ != scNone && !menuBar_) info.dwTypeData += "\t" + ShortCutToText(shortCut_);
  info.hbmpItem = Picture();
  return info;
}

// The menu's entries are made again from the shown items. Entries of no
// item (the window core's MDI child icon on a bar) keep their places; the
// items' go where the first of them was.
void TMenuItem::RebuildHandle() {
  // Without a handle there is nothing to bring up to date; Handle fills the menu when it is first
  // asked for.
  if (!handle_ || IsDestroying()) return;
  int position = -1;
  MENUITEMINFO entry;
  for (int i = GetMenuItemCount(handle_) - 1; i >= 0; --i)
    if (GetMenuItemInfo(handle_, UINT(i), true, entry) && entry.dwItemData != 0) {
      // RemoveMenu, unlike DeleteMenu, leaves the submenu alive, which belongs to the child's
      // handle_. Going from the last entry down keeps the indexes still to come valid and leaves
      // the lowest one in position: from icon, A, B, C the entries 3, 2 and 1 go, and the new ones
      // start at 1.
      RemoveMenu(handle_, UINT(i), MF_BYPOSITION);
      position = i;
    }
  // No item had an entry, so the new ones follow whatever else is there.
  if (position < 0) position = GetMenuItemCount(handle_);
  for (TMenuItem* item : ShownItems()) InsertMenuItem(handle_, UINT(position++), true, item->ItemInfo());
  if (mergedInto_) mergedInto_->RebuildHandle();
}

std::vector<TMenuItem*> TMenuItem::ShownItems() const {
  std::vector<TMenuItem*> shown;
  for (TMenuItem* item : items_)
    if (item->visible_) shown.push_back(item);
  if (!merged_) return shown;
  // With own items File (0), Edit (1), Window (9) and merged X (1), Y (1), Z (5): X takes Edit's
  // place, Y finds no own item of group 1 left and goes before Window, as does Z. The result is
  // File, X, Y, Z, Window.
  for (TMenuItem* item : merged_->items_) {
    if (!item->visible_) continue;
    // The parent test tells own items from merged ones already placed; without it Y in such a case
    // would throw out X.
    const auto ownOfGroup = [this, item](const TMenuItem* entry) {
      return entry->parent_ == this && entry->groupIndex_ == item->groupIndex_;
    };
    const auto replaced = std::find_if(shown.begin(), shown.end(), ownOfGroup);
    if (replaced != shown.end()) {
      // Kept as an index, since erasing makes the iterator invalid.
      const auto at = replaced - shown.begin();
      shown.erase(std::remove_if(replaced, shown.end(), ownOfGroup), shown.end());
      shown.insert(shown.begin() + at, item);
      continue;
    }
    // With no higher group this is the end of the list. Items of equal group keep their order, as
    // the search stops only at a strictly higher one.
    const auto higher = std::find_if(shown.begin(), shown.end(),
                                     [item](const TMenuItem* entry) { return entry->groupIndex_ > item->groupIndex_; });
    shown.insert(higher, item);
  }
  return shown;
}

void TMenuItem::UpdateEntry(TMenuItem* child) {
  if (handle_) {
    const int position = EntryPosition(handle_, child);
    // An entry can be changed in place only while it stays where it is. An item that appears or
    // vanishes has the whole menu made again.
    if (child->visible_ && position >= 0)
      SetMenuItemInfo(handle_, UINT(position), true, child->ItemInfo());
    else
      RebuildHandle();
  }
  // Passed on even when this menu has no handle, since the bar holds entries of its own for these
  // items.
  if (mergedInto_) mergedInto_->UpdateEntry(child);
}

void TMenuItem::SetMerged(TMenuItem* merged) {
  if (merged == merged_) return;
  if (merged_) merged_->mergedInto_ = nullptr;
  // A menu shows on one bar at a time.
  if (merged && merged->mergedInto_) merged->mergedInto_->SetMerged(nullptr);
  merged_ = merged;
  // Set only after the other bar has let go, because its SetMerged clears this same back link.
  if (merged_) merged_->mergedInto_ = this;
  RebuildHandle();
  if (!menu_) return;
  // The bar may now wrap into another number of rows: its window lays its frame out again.
  if (const HWND window = menu_->WindowHandle(); window && GetMenu(window) == handle_)
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  menu_->MenuChanged();
}

// The item's entries are made again; the bars it is on are drawn again.
void TMenuItem::Changed() {
  if (IsDestroying()) return;
  if (parent_) parent_->UpdateEntry(this);
  // Items below the top level are not seen on a bar, so it needs no redrawing for them.
  if (parent_ && parent_->parent_) return;
  if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
  if (parent_ && parent_->mergedInto_ && parent_->mergedInto_->menu_) parent_->mergedInto_->menu_->MenuChanged();
}

// Reached from WM_COMMAND and from shortcuts of items without an action. enabled_ is tested only
// for OnClick; with an action the decision is left to the link.
void TMenuItem::Click() {
  if (Action())
    actionLink_->Execute(this);
  else if (enabled_ && OnClick)
    OnClick(this);
}

void TMenuItem::MeasureItem(MEASUREITEMSTRUCT& measure) {
  TMeasureCanvas canvas;
  const bool onBar = parent_ && parent_->menuBar_;
  // A caption 60 pixels wide with a shortcut of 50 gives 60 + 40 + 50 + 24 = 174 in a pop-up menu;
  // on a bar the shortcut is left out and it is 60 + 14 = 74.
  int width = canvas.TextWidth(StripAmpersands(caption_)) + (onBar ? 14 : 40);
  if (shortCut_ != scNone && !onBar) width += canvas.TextWidth(ShortCutToText(shortCut_)) + 24;
  // A line has a fixed height; other items keep the one the message came with, unless the handler
  // changes it.
  int height = IsLine() ? 9 : static_cast<int>(measure.itemHeight);
  if (OnMeasureItem) OnMeasureItem(this, canvas, width, height);
  // A handler may leave a negative size, which would turn into a huge unsigned one.
  measure.itemWidth = static_cast<UINT>(std::max(width, 0));
  measure.itemHeight = static_cast<UINT>(std::max(height, 0));
}

void TMenuItem::DrawItem(const DRAWITEMSTRUCT& draw) {
  if (!OnAdvancedDrawItem && parent_->menuBar_) {
    TRect rect = draw.rcItem;
    FillRect(draw.hDC, rect, GetSysColorBrush(COLOR_MENU));
    SetBkMode(draw.hDC, TRANSPARENT);
    SetTextColor(draw.hDC, GetSysColor(enabled_ ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
    SelectObject(draw.hDC, Screen().MenuFont().Handle());
    DrawText(draw.hDC, caption_, rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    return;
  }
  if (!OnAdvancedDrawItem) {
    // The standard drawing goes by menu and position, so the entry is looked up at each draw.
    DrawMenuItemStandard(draw.hDC, parent_->handle_, static_cast<UINT>(EntryPosition(parent_->handle_, this)), draw.rcItem,
                         draw.itemState);
    return;
  }
  TCanvas canvas;
  canvas.SetHandle(draw.hDC);
  canvas.Font().Assign(Screen().MenuFont());
  // The handler finds the menu font and the background colour for the item's state already set.
  canvas.Brush().SetColor((draw.itemState & ODS_SELECTED) ? clHighlight : clMenu);
  OnAdvancedDrawItem(this, canvas, draw.rcItem, draw.itemState);
  // The device context belongs to the sender of the message and is only borrowed.
  canvas.SetHandle(nullptr);
}

bool TMenuItem::DispatchMenuMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_COMMAND: {
      // A control's notification has its window in LParam, and an accelerator has 1 in the high
      // word; neither is a menu choice.
      if (message.LParam != 0 || HIWORD(message.WParam) != 0) return false;
      TMenuItem* item = Commands().Find(LOWORD(message.WParam));
      if (!item) return false;
      item->Click();
      return true;
    }
    case WM_INITMENUPOPUP: {
      // The actions of the items are brought up to date before the menu opens.
      const auto found = ItemsOfHandles().find(reinterpret_cast<HMENU>(message.WParam));
      if (found == ItemsOfHandles().end()) return false;
      // Goes through a copy, because an update may run code that adds or removes items, and that
      // would invalidate iterators into items_.
      for (TMenuItem* item : std::vector<TMenuItem*>(found->second->items_))
        if (TAction* action = item->Action()) action->Update();
      return true;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
      // List boxes, combo boxes and buttons send this message too, and their itemData is no
      // TMenuItem.
      if (measure->CtlType != ODT_MENU) return false;
      reinterpret_cast<TMenuItem*>(measure->itemData)->MeasureItem(*measure);
      message.Result = 1;
      return true;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      if (draw->CtlType != ODT_MENU) return false;
      reinterpret_cast<TMenuItem*>(draw->itemData)->DrawItem(*draw);
      message.Result = 1;
      return true;
    }
    default: return false;
  }
}

TMenu::TMenu(TComponent* owner) : TMenu(owner, false) {}

TMenu::TMenu(TComponent* owner, bool menuBar) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
  // The root is never shown itself: it stands for the menu, and GetParentMenu ends its climb here.
  items_->menu_ = this;
  items_->menuBar_ = menuBar;
}

TMenu::~TMenu() {
  Destroying();
  // Taken off the window before items_ goes and destroys the handle. If the window has since been
  // given another menu, that one stays.
  if (window_ && GetMenu(window_) == items_->handle_) SetMenu(window_, nullptr);
}

void TMenu::SetImages(TImageList* images) {
  images_ = images;
  items_->RebuildHandle();
}

void TMenu::SetOwnerDraw(bool ownerDraw) {
  if (ownerDraw == ownerDraw_) return;
  ownerDraw_ = ownerDraw;
  // Owner drawing is a flag of each entry, so all levels are made again, not just the root's.
  std::function<void(TMenuItem&)> rebuild = [&rebuild](TMenuItem& item) {
    item.RebuildHandle();
    for (TMenuItem* child : item.items_) rebuild(*child);
  };
  rebuild(*items_);
}

void TMenu::SetWindowHandle(HWND window) {
  window_ = window;
  // Only a bar is attached to its window; a pop-up menu just remembers where its messages go.
  if (window && items_->menuBar_) SetMenu(window, Handle());
}

TMenuItem* TMenu::FindItemByCommand(UINT command) {
  TMenuItem* item = Commands().Find(command);
  // The table of ids is shared by all menus, so the item must also belong to this one. Items
  // merged into the bar belong to their own menu and are not found here, unlike in ItemOfEntry.
  return item && item->GetParentMenu() == this ? item : nullptr;
}

TMenuItem* TMenu::ItemOfEntry(int position) {
  MENUITEMINFO entry;
  if (position < 0 || !GetMenuItemInfo(Handle(), UINT(position), true, entry)) return nullptr;
  TMenuItem* item = Commands().Find(entry.wID);
  // An entry of no item may happen to carry an id that is in use; the stored pointer must agree as
  // well. It is only compared, not followed.
  return item && reinterpret_cast<uintptr_t>(item) == entry.dwItemData ? item : nullptr;
}

bool TMenu::IsShortCut(WORD key, TShiftState shift, const TWinControl& focused) {
  // Other bits of the shift state are dropped.
  const TShortCut wanted = ::ShortCut(key, shift & (ssShift | ssCtrl | ssAlt));
  std::function<TMenuItem*(TMenuItem&)> find = [&](TMenuItem& parent) -> TMenuItem* {
    // An item is tried before its children, and those before its next sibling. A hidden item is
    // passed over, but its children are still searched.
    for (TMenuItem* item : parent.items_) {
      if (item->shortCut_ == wanted && item->visible_ && (!item->Action() || item->Action()->ShortCutActsAt(focused)))
        return item;
      if (TMenuItem* found = find(*item)) return found;
    }
    return nullptr;
  };
  // A bar's merged items come first, as they do for the user.
  TMenuItem* item = items_->merged_ ? find(*items_->merged_) : nullptr;
  if (!item) item = find(*items_);
  if (!item) return false;
  // Executed through the link instead of Click, which returns nothing, so that the caller learns
  // whether the key was used.
  if (item->Action()) return item->actionLink_->Execute(item);
  // The first match decides: when it is disabled the key passes, and no later item with the same
  // shortcut is tried.
  if (!item->enabled_) return false;
  item->Click();
  return true;
}

void TMenu::MenuChanged() {
  // A pop-up menu has no bar to draw, and a menu being destroyed leaves its window alone.
  if (window_ && items_->menuBar_ && !IsDestroying()) DrawMenuBar(window_);
}

void TMainMenu::Merge(TMainMenu* menu) {
  if (menu != this) Items().SetMerged(menu ? &menu->Items() : nullptr);
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  // A menu that is no longer the merged one changes nothing, so a late call does not take away the
  // menu merged after it.
  if (menu && Merged() == menu) Merge(nullptr);
}

TMainMenu* TMainMenu::Merged() const {
  const TMenuItem* merged = Items().merged_;
  // The cast holds because Merge, which takes only main menus, is what sets merged_.
  return merged ? static_cast<TMainMenu*>(merged->menu_) : nullptr;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner, false) {}

void TPopupMenu::Popup(int x, int y) {
  // OnPopup may free this menu; after that no member may be touched, and the watch is what tells.
  const TComponentWatch watch(*this);
  if (OnPopup) OnPopup(this);
  if (watch.Freed()) return;
  const UINT alignment = Alignment == paRight ? TPM_RIGHTALIGN : Alignment == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
  SetWindowHandle(PopupList());
  // The handle is asked for after OnPopup, so items the handler adds or changes are already shown.
  TrackPopupMenu(Handle(), alignment | TPM_RIGHTBUTTON, x, y, 0, WindowHandle(), nullptr);
}
