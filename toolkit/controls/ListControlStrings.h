#pragma once
// The items of a list box or combo box: strings and objects that the
// control's window keeps, read and changed through its list messages.
// Until the window is made, and while it is made again (RecreateWnd), the
// items and the chosen one are kept here and go to the window once it
// exists: a list filled while its form is hidden makes no window. A sorted
// list makes its window for a new item, so that the desktop sorts it.

#include "runtime/StringList.h"
#include "toolkit/controls/WinControl.h"

// The list messages of one kind of control (LB_* or CB_*).
struct TListMessages {
  UINT Add;
  UINT Insert;
  UINT Delete;
  UINT Reset;
  UINT Count;
  UINT GetText;
  UINT GetTextLength;
  UINT GetData;
  UINT SetData;
  UINT GetCurSel;
  UINT SetCurSel;
};

class TListControlStrings final : public TStrings {
public:
  TListControlStrings(TWinControl& control, const TListMessages& messages, const bool& sorted)
      : control_(control), messages_(messages), sorted_(sorted) {}

  int Count() const override;
  std::string Strings(int index) const override;
  TObject* Objects(int index) const override;
  void SetObjects(int index, TObject* object) override;
  int AddObject(const std::string& text, TObject* object) override;
  void InsertObject(int index, const std::string& text, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;

  // The chosen item, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // Before the window goes: the items move here. After it is made: they go back.
  void KeepItems();
  void RestoreItems();

private:
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;

  TWinControl& control_;
  TListMessages messages_;
  const bool& sorted_;
  TStringList kept_;
  int keptIndex_ = -1;
  bool keeping_ = true;
};
