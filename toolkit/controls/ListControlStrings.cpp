/*
 * Presents one list of items that lives in either of two places, chosen by keeping_: in kept_
 * while there is no window, or in the window, reached through the control's own set of messages.
 * It starts out keeping; RestoreItems moves the items to a new window and KeepItems brings them
 * back before that window goes. The chosen index travels with them.
 */
#include "toolkit/controls/ListControlStrings.h"

LRESULT TListControlStrings::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  control_.HandleNeeded();
  return control_.Perform(message, wParam, lParam);
}

int TListControlStrings::Count() const {
  if (keeping_) return kept_.Count();
  return static_cast<int>(Send(messages_.Count, 0, 0));
}

std::string TListControlStrings::Strings(int index) const {
  if (keeping_) return kept_.Strings(index);
  const LRESULT length = Send(messages_.GetTextLength, static_cast<WPARAM>(index), 0);
  // A negative length is the window's error answer, left to CheckIndex to report.
  if (length < 0) CheckIndex(index, Count());
  // One byte more for the terminating zero: "abc" has length 3, is read into 4 bytes and cut back
  // to 3.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  Send(messages_.GetText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

TObject* TListControlStrings::Objects(int index) const {
  if (keeping_) return kept_.Objects(index);
  // The error answer of the data message could pass for a stored pointer, so the index is checked
  // first.
  CheckIndex(index, Count());
  return reinterpret_cast<TObject*>(Send(messages_.GetData, static_cast<WPARAM>(index), 0));
}

void TListControlStrings::SetObjects(int index, TObject* object) {
  if (keeping_) {
    kept_.SetObjects(index, object);
    return;
  }
  CheckIndex(index, Count());
  Send(messages_.SetData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
}

int TListControlStrings::AddObject(const std::string& text, TObject* object) {
  // A sorted list goes on to Send, whose HandleNeeded makes the window and so restores the kept
  // items before this one is added. The index returned is where the sorting put it.
  if (keeping_ && !sorted_) return kept_.AddObject(text, object);
  const auto index = static_cast<int>(Send(messages_.Add, 0, reinterpret_cast<LPARAM>(text.c_str())));
  if (index >= 0 && object) SetObjects(index, object);
  return index;
}

void TListControlStrings::InsertObject(int index, const std::string& text, TObject* object) {
  CheckIndex(index, Count() + 1);
  if (keeping_) {
    kept_.InsertObject(index, text, object);
    // The choice stays on its item: with item 2 chosen, inserting at 1 or 2 makes it 3. With none
    // chosen, -1 is below any valid index and stays.
    if (index <= keptIndex_) ++keptIndex_;
    return;
  }
  Send(messages_.Insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (object) SetObjects(index, object);
}

void TListControlStrings::Delete(int index) {
  CheckIndex(index, Count());
  if (keeping_) {
    kept_.Delete(index);
    if (index == keptIndex_)
      keptIndex_ = -1;
    else if (index < keptIndex_)
      --keptIndex_;
    return;
  }
  Send(messages_.Delete, static_cast<WPARAM>(index), 0);
}

void TListControlStrings::Clear() {
  if (keeping_) {
    kept_.Clear();
    keptIndex_ = -1;
    return;
  }
  Send(messages_.Reset, 0, 0);
}

int TListControlStrings::ItemIndex() const {
  if (keeping_) return keptIndex_;
  return static_cast<int>(Send(messages_.GetCurSel, 0, 0));
}

void TListControlStrings::SetItemIndex(int index) {
  if (keeping_) {
    keptIndex_ = index >= 0 && index < kept_.Count() ? index : -1;
    return;
  }
  Send(messages_.SetCurSel, static_cast<WPARAM>(index), 0);
}

void TListControlStrings::KeepItems() {
  if (keeping_) return;
  const int chosen = ItemIndex();
  // Assign reads through this object's own methods, so keeping_ may be set only afterwards; set
  // earlier, they would read kept_ itself.
  kept_.Assign(*this);
  keeping_ = true;
  keptIndex_ = chosen;
}

void TListControlStrings::RestoreItems() {
  if (!keeping_) return;
  // Cleared first so that AddObject sends to the window instead of appending to kept_ while the
  // loop walks it.
  keeping_ = false;
  for (int index = 0; index < kept_.Count(); ++index) AddObject(kept_.Strings(index), kept_.Objects(index));
  kept_.Clear();
  if (keptIndex_ >= 0) SetItemIndex(keptIndex_);
  keptIndex_ = -1;
}
