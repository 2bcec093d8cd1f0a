/*
 * Wraps the native combo box as a control. The style, sorting and drop-down count are kept in
 * members and applied when the window is created, while the items are saved before the window goes
 * and restored into the next one. What the user does comes back through Dispatch as CN_COMMAND and
 * CN_DRAWITEM and is turned into Click, Change and DrawItem, which derived classes can extend.
 */
#include "toolkit/controls/ComboBox.h"

#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// Filled by position, so the order must stay that of the members of TListMessages.
constexpr TListMessages ComboBoxMessages{CB_ADDSTRING,    CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                         CB_GETCOUNT,     CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_GETITEMDATA,
                                         CB_SETITEMDATA,  CB_GETCURSEL,    CB_SETCURSEL};

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner), items_(*this, ComboBoxMessages, sorted_) {
  TabStop = true;
  SetColor(clWindow);
  // csClickEvents is left out, so a mouse release raises no Click; CNCommand calls Click when the
  // choice changes instead.
  ControlStyle = csSetCaption | csCaptureMouse;
  SetBounds(0, 0, 145, 24);
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // No WS_VSCROLL: the drop-down list scrolls itself, and on the box the
  // frame would draw a bar of its own beside the arrow.
  params.Style |= CBS_AUTOHSCROLL | CBS_HASSTRINGS;
  // The owner-drawn style is a drop-down list too, with CBS_OWNERDRAWFIXED added to it.
  params.Style |= style_ == csDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
  if (style_ == csOwnerDrawFixed) params.Style |= CBS_OWNERDRAWFIXED;
  if (sorted_) params.Style |= CBS_SORT;
  params.WindowClass.lpfnWndProc = &NativeWindowProc;
  params.WindowClass.NativeWidget = "QComboBox";
}

void TCustomComboBox::CreateWnd() {
  TWinControl::CreateWnd();
  // The native setting belongs to one window, so each new window has to be told again.
  Perform(CB_SETMINVISIBLE, static_cast<WPARAM>(dropDownCount_), 0);
  items_.RestoreItems();
}

void TCustomComboBox::DestroyWnd() {
  // Must come first: the native list loses its strings with the window.
  items_.KeepItems();
  TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  // The style is read only in CreateParams, so an existing window has to be made anew to show it.
  style_ = style;
  RecreateWnd();
}

int TCustomComboBox::ItemIndex() { return items_.ItemIndex(); }

// The box shows the chosen item's text, or none.
void TCustomComboBox::SetItemIndex(int index) {
  items_.SetItemIndex(index);
  // The text is stored with KeepText because SetText would perform CM_TEXTCHANGED, whose handler
  // calls SetItemIndex again.
  if (HandleAllocated())
    KeepText(GetWindowText(Handle()));
  else
    KeepText(items_.ItemIndex() >= 0 ? items_.Strings(items_.ItemIndex()) : "");
}

void TCustomComboBox::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int count) {
  dropDownCount_ = count;
  if (HandleAllocated()) Perform(CB_SETMINVISIBLE, static_cast<WPARAM>(count), 0);
}

bool TCustomComboBox::DroppedDown() {
  HandleNeeded();
  return Perform(CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool dropped) {
  HandleNeeded();
  Perform(CB_SHOWDROPDOWN, dropped, 0);
}

void TCustomComboBox::Change() {
  if (OnChange) OnChange(this);
}

void TCustomComboBox::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    CNCommand(message);
    return;
  }
  if (message.Msg == CN_DRAWITEM) {
    CNDrawItem(message);
    return;
  }
  if (message.Msg == CM_TEXTCHANGED) {
    CMTextChanged(message);
    return;
  }
  // The default handling of a press can run handlers that free the box; neither the capture nor
  // the list may be asked about after that.
  const TComponentWatch watch(*this);
  TWinControl::Dispatch(message);
  if (watch.Freed()) return;
  // The list the press dropped down has the mouse now, its release too:
  // a capture kept by the box would take the next click anywhere.
  if ((message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) && MouseCapture() && DroppedDown())
    SetMouseCapture(false);
}

void TCustomComboBox::CNCommand(TMessage& message) {
  switch (HIWORD(message.WParam)) {
    case CBN_SELCHANGE: {
      // The new text is kept before Click and Change run, so that their handlers find it.
      KeepText(GetWindowText(Handle()));
      const TComponentWatch watch(*this);
      Click();
      if (!watch.Freed()) Change();
      break;
    }
    case CBN_EDITCHANGE:
      KeepText(GetWindowText(Handle()));
      Change();
      break;
    case CBN_DROPDOWN:
      if (OnDropDown) OnDropDown(this);
      break;
    case CBN_CLOSEUP:
      if (OnCloseUp) OnCloseUp(this);
      break;
    default: break;
  }
}

// A drop-down list shows only its items: its text chooses the item of that text.
void TCustomComboBox::CMTextChanged(TMessage& message) {
  if (!HandleAllocated()) return;
  // Only csDropDown has an edit that can take free text; there the message goes on to the base
  // class.
  if (style_ != csDropDown) {
    SetItemIndex(items_.IndexOf(Text()));
    return;
  }
  TWinControl::Dispatch(message);
}

void TCustomComboBox::CNDrawItem(TMessage& message) {
  const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  const TOwnerDrawState state = BeginDrawItem(canvas_, item, *this);
  // itemID is unsigned; the cast turns the value for an empty box back into -1.
  DrawItem(static_cast<int>(item.itemID), item.rcItem, state);
  // The device context is valid only during this message, so the canvas must not hold on to it.
  canvas_.SetHandle(nullptr);
  message.Result = 1;
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  DrawItemText(canvas_, rect, items_.Strings(index));
}
