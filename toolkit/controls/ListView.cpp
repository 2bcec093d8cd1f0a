/*
 * Keeps columns and items as objects of its own and mirrors them to a report-style widget while a
 * window exists. Changes are made to the object first and then pushed by the Insert and Update
 * methods, which do nothing without a window; CreateWnd replays the whole content later. An item's
 * position in the vector is its row, and the row carries the item's pointer, by which CNNotify
 * finds it again. The selection lives in the widget, or in keptSelected_ until there is one.
 */
#include "toolkit/controls/ListView.h"

#include <algorithm>
#include <utility>

#include "runtime/AsciiCase.h"
#include "toolkit/win/WindowBackend.h"

// TListColumn

void TListColumn::SetCaption(const std::string& caption) {
  caption_ = caption;
  // Selected is read before the rebuild removes the rows that hold the selection.
  view_.RebuildItems(view_.Selected());
}

void TListColumn::SetWidth(int width) {
  width_ = width;
  if (view_.HandleAllocated()) view_.Perform(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index_), width);
}

TListColumn* TListColumns::Add() {
  // Count is taken before the column is stored, so the index equals its position. Columns are not
  // removed one by one, so it stays valid.
  columns_.push_back(std::make_unique<TListColumn>(view_, Count()));
  TListColumn* column = columns_.back().get();
  view_.InsertColumn(*column);
  return column;
}

// TListItem

TListItem::TListItem(TListView& view) : view_(view) {
  // The handler captures this, so an item must never change its address; the vector holds
  // pointers, and inserting or sorting moves just those.
  subItems_.OnChange = [this](TObject*) { view_.UpdateTexts(*this); };
}

void TListItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  view_.UpdateTexts(*this);
  view_.KeepSorted();
}

int TListItem::Index() const { return view_.items_.IndexOf(this); }

void TListItem::SetStateIndex(int index) {
  stateIndex_ = index;
  view_.UpdateStateImage(*this);
}

bool TListItem::Selected() const {
  if (!view_.HandleAllocated()) return view_.keptSelected_ == this;
  return view_.Perform(LVM_GETITEMSTATE, static_cast<WPARAM>(Index()), LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool selected) {
  if (!view_.HandleAllocated()) {
    // Deselecting an item that is not the chosen one must do nothing, or it would clear another
    // item's choice.
    if (selected || Selected()) view_.KeepSelection(selected ? this : nullptr);
    return;
  }
  LVITEM state;
  // Selecting also takes the focus mark along; deselecting leaves that mark where it is.
  state.stateMask = LVIS_SELECTED | (selected ? LVIS_FOCUSED : 0);
  state.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  view_.Perform(LVM_SETITEMSTATE, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&state));
}

// TListItems

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  // In a list of 3, index 9 becomes 3 and appends, and -2 becomes 0.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, std::make_unique<TListItem>(view_));
  TListItem* item = items_[static_cast<size_t>(index)].get();
  // The item must already be in the vector, because InsertItem asks for its index to find the row.
  view_.InsertItem(*item);
  return item;
}

void TListItems::Delete(int index) {
  TStrings::CheckIndex(index, Count());
  // Otherwise the view would go on pointing at a destroyed item.
  if (view_.keptSelected_ == Item(index)) view_.keptSelected_ = nullptr;
  // The row goes before the object, since it carries the item's pointer and a notification sent
  // meanwhile may still use it.
  if (view_.HandleAllocated()) view_.Perform(LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
  items_.erase(items_.begin() + index);
}

void TListItems::Clear() {
  if (view_.HandleAllocated()) view_.Perform(LVM_DELETEALLITEMS, 0, 0);
  view_.keptSelected_ = nullptr;
  items_.clear();
}

int TListItems::IndexOf(const TListItem* item) const {
  const auto found = std::find_if(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// TListView

TListView::TListView(TComponent* owner) : TWinControl(owner), columns_(*this), items_(*this) {
  TabStop = true;
  SetColor(clWindow);
  ControlStyle = csCaptureMouse | csDoubleClicks;
  SetBounds(0, 0, 250, 150);
  // Sends the same list to the widget again when its images change.
  stateImagesLink_.OnChange = [this] { SetStateImages(StateImages()); };
}

TListView::~TListView() {
  Destroying();
  // The rows point to the items, so the window must go while these still live. The base destructor
  // would be too late, as it runs after the members are destroyed.
  if (HandleAllocated()) DestroyWindow(Handle());
  items_.items_.clear();
}

void TListView::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style |= LVS_REPORT | LVS_SINGLESEL;
  // These styles are fixed when the window is made, which is why SetHideSelection and SetReadOnly
  // make it again.
  if (!hideSelection_) params.Style |= LVS_SHOWSELALWAYS;
  if (!readOnly_) params.Style |= LVS_EDITLABELS;
  params.ExStyle |= WS_EX_CLIENTEDGE;
  params.WindowClass.lpfnWndProc = &NativeWindowProc;
  params.WindowClass.NativeWidget = "QTreeWidget:report";
}

void TListView::CreateWnd() {
  TWinControl::CreateWnd();
  ApplyRowSelect();
  Perform(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(StateImages()));
  // Columns come before rows, whose texts need them, and the selection comes last, when its row
  // exists.
  for (const auto& column : columns_.columns_) InsertColumn(*column);
  for (const auto& item : items_.items_) InsertItem(*item);
  if (TListItem* chosen = std::exchange(keptSelected_, nullptr)) {
    // The choice was already reported when it was made, so the flag keeps CNNotify from raising
    // OnSelectItem a second time.
    restoringSelection_ = true;
    chosen->SetSelected(true);
    restoringSelection_ = false;
  }
}

void TListView::DestroyWnd() {
  // Kept as a pointer, read while the widget can still answer.
  TListItem* chosen = Selected();
  TWinControl::DestroyWnd();
  keptSelected_ = chosen;
}

void TListView::KeepSelection(TListItem* chosen) {
  // The new choice is stored before any event, so a handler that asks for Selected already sees
  // it. Choosing the same item again reports nothing.
  TListItem* before = std::exchange(keptSelected_, chosen);
  if (chosen == before || !OnSelectItem) return;
  // The one losing the choice reports first, as the window does.
  if (before) OnSelectItem(this, before, false);
  if (chosen) OnSelectItem(this, chosen, true);
}

void TListView::InsertColumn(TListColumn& column) {
  if (!HandleAllocated()) return;
  LVCOLUMN values;
  values.pszText = column.caption_.data();
  values.cx = column.width_;
  Perform(LVM_INSERTCOLUMN, static_cast<WPARAM>(column.index_), reinterpret_cast<LPARAM>(&values));
}

void TListView::InsertItem(TListItem& item) {
  if (!HandleAllocated()) return;
  LVITEM values;
  values.iItem = item.Index();
  values.pszText = item.caption_.data();
  values.lParam = reinterpret_cast<LPARAM>(&item);
  Perform(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&values));
  // The insertion carries only the caption; the other columns are filled here.
  UpdateTexts(item);
  UpdateStateImage(item);
}

void TListView::UpdateStateImage(TListItem& item) {
  // An item outside the list has index -1, which this message would take to mean all rows.
  if (!HandleAllocated() || item.Index() < 0) return;
  LVITEM state;
  state.stateMask = LVIS_STATEIMAGEMASK;
  // The state image number sits in the bits from 12 up: 2 becomes 0x2000, while 0 and -1 both give
  // 0, no image. The mask leaves the selection bits alone.
  state.state = static_cast<UINT>(std::max(item.stateIndex_, 0)) << 12;
  Perform(LVM_SETITEMSTATE, static_cast<WPARAM>(item.Index()), reinterpret_cast<LPARAM>(&state));
}

void TListView::SetRowSelect(bool value) {
  rowSelect_ = value;
  ApplyRowSelect();
}

void TListView::ApplyRowSelect() {
  // The first argument is a mask, so other extended styles stay as they are. This style can change
  // on a living window, which needs no remaking.
  if (HandleAllocated())
    Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, rowSelect_ ? LVS_EX_FULLROWSELECT : 0);
}

void TListView::SetReadOnly(bool value) {
  if (value == readOnly_) return;
  readOnly_ = value;
  RecreateWnd();
}

void TListView::SetStateImages(TImageList* images) {
  // The same list is not attached twice but is still sent on, which the change handler set in the
  // constructor relies on.
  if (images != StateImages()) stateImagesLink_.Attach(images);
  if (HandleAllocated()) Perform(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(images));
}

void TListView::UpdateTexts(TListItem& item) {
  if (!HandleAllocated()) return;
  const int index = item.Index();
  if (index < 0) return;
  // Column 0 is the caption and column n is sub item n - 1, so an item with 2 sub items writes
  // columns 0 to 2.
  for (int column = 0; column <= item.subItems_.Count(); ++column) {
    std::string text = column == 0 ? item.caption_ : item.subItems_.Strings(column - 1);
    LVITEM values;
    values.iSubItem = column;
    values.pszText = text.data();
    Perform(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&values));
  }
}

void TListView::RebuildItems(TListItem* chosen) {
  if (!HandleAllocated()) return;
  Perform(LVM_DELETEALLITEMS, 0, 0);
  // Removes the first column again and again until the widget has none left to delete.
  while (Perform(LVM_DELETECOLUMN, 0, 0)) {
  }
  for (const auto& column : columns_.columns_) InsertColumn(*column);
  for (const auto& item : items_.items_) InsertItem(*item);
  if (chosen) chosen->SetSelected(true);
}

int TListView::ItemIndex() {
  if (!HandleAllocated()) return keptSelected_ ? keptSelected_->Index() : -1;
  // A search started at -1 begins with the first row, and finding nothing gives -1.
  return static_cast<int>(Perform(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void TListView::SetItemIndex(int index) {
  if (index >= 0 && index < items_.Count()) {
    items_.Item(index)->SetSelected(true);
    return;
  }
  if (!HandleAllocated()) {
    KeepSelection(nullptr);
    return;
  }
  LVITEM state;
  state.stateMask = LVIS_SELECTED;
  // Row -1 addresses all rows, so the chosen one need not be looked up, and the mask spares the
  // focus mark.
  Perform(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

TListItem* TListView::Selected() {
  const int index = ItemIndex();
  return index >= 0 ? items_.Item(index) : nullptr;
}

void TListView::SetHideSelection(bool value) {
  if (value == hideSelection_) return;
  hideSelection_ = value;
  RecreateWnd();
}

void TListView::SetSortType(TSortType sortType) {
  sortType_ = sortType;
  KeepSorted();
}

void TListView::KeepSorted() {
  if (sortType_ == stText || sortType_ == stBoth) AlphaSort();
}

void TListView::AlphaSort() {
  // Remembered as a pointer, because the sort changes its index. Items whose captions differ only
  // in ASCII case, such as "abc" and "ABC", keep their relative order.
  TListItem* chosen = Selected();
  std::stable_sort(items_.items_.begin(), items_.items_.end(),
                   [](const auto& a, const auto& b) { return CompareAsciiText(a->Caption(), b->Caption()) < 0; });
  RebuildItems(chosen);
}

TListItem* TListView::GetItemAt(int x, int y) {
  HandleNeeded();
  LVHITTESTINFO hit;
  hit.pt = {x, y};
  const auto index = static_cast<int>(Perform(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  // A point that hits no row gives -1 and so null.
  return index >= 0 && index < items_.Count() ? items_.Item(index) : nullptr;
}

void TListView::Dispatch(TMessage& message) {
  if (message.Msg == CN_NOTIFY) {
    CNNotify(message);
    return;
  }
  TWinControl::Dispatch(message);
}

void TListView::CNNotify(TMessage& message) {
  const auto& header = *reinterpret_cast<const NMHDR*>(message.LParam);
  if (header.code == NM_CUSTOMDRAW) {
    auto& draw = *reinterpret_cast<NMLVCUSTOMDRAW*>(message.LParam);
    auto* item = reinterpret_cast<TListItem*>(draw.nmcd.lItemlParam);
    // Stays empty without a handler. Its captures are locals, so it may be used only during the
    // call below.
    TItemDrawHandler onItem;
    if (OnCustomDrawItem)
      onItem = [&](TCustomDrawState state, bool& defaultDraw) { OnCustomDrawItem(this, item, state, defaultDraw); };
    message.Result = CustomDrawItems(*this, canvas_, draw.nmcd, draw.clrText, OnAdvancedCustomDraw, onItem);
  } else if (header.code == LVN_ENDLABELEDIT) {
    const auto& edited = *reinterpret_cast<const NMLVDISPINFO*>(message.LParam);
    // A null text means the user cancelled, and the caption stays. Writing caption_ directly sends
    // nothing back to the widget, which takes over the new text itself when Result is nonzero.
    if (edited.item.pszText) reinterpret_cast<TListItem*>(edited.item.lParam)->caption_ = edited.item.pszText;
    message.Result = edited.item.pszText != nullptr;
  } else if (header.code == LVN_ITEMCHANGED) {
    const auto& change = *reinterpret_cast<const NMLISTVIEW*>(message.LParam);
    // The exclusive or leaves the bits that changed: from 0 to LVIS_SELECTED raises the event,
    // while a row that merely gains the focus mark does not.
    if ((change.uChanged & LVIF_STATE) && OnSelectItem && !restoringSelection_ &&
        ((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
      OnSelectItem(this, reinterpret_cast<TListItem*>(change.lParam), (change.uNewState & LVIS_SELECTED) != 0);
  }
}
