/*
 * Fills a form with raw windows and two toolkit controls, gives them made-up contents and scroll
 * positions, and puts an adapter over each. The constructor of TEditsPage does all of it: it
 * switches the skin on, then Add creates a window and Adapt takes it over, while AdaptHosted does
 * the same for a toolkit control with skin data. The combo box and its list also get a procedure
 * of the page beneath the adapter, which asks the combo for its items by message and paints them.
 */
#include "tools/SkinEditsPage.h"

#include <memory>
#include <string>
#include <vector>

#include "skin/SkinCommonData.h"
#include "skin/adapters/SkCheckBoxWnd.h"
#include "skin/adapters/SkComboBoxWnd.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkGridWnd.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/SkStaticWnd.h"
#include "skin/adapters/SkTreeViewWnd.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/DataTreeMaker.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/StringGrid.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiObject.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

// The maximum is inclusive, as in Win32: Bar(99, 20, 30) is a range of 100 units with 20 in view
// from unit 30, and its position can go up to 99 - 20 + 1 = 80.
SCROLLINFO Bar(int maximum, int page, int position) {
  return {.fMask = SIF_ALL, .nMin = 0, .nMax = maximum, .nPage = UINT(page), .nPos = position};
}

// The fake combo paints nothing of its own, where a real combo shows its
// selected item and its list the items: the page paints them for it,
// through procedures put under the adapters (which paint frame and button
// over the combo, and frame and bars around the list, afterwards).
const char* const PreviousProcedure = "EditsPage.Previous";
// Property on the list window that holds the combo's handle, since the list's procedure has to ask
// the combo for items, height and selection.
const char* const ComboOfList = "EditsPage.Combo";

WNDPROC PreviousOf(HWND window) { return reinterpret_cast<WNDPROC>(GetProp(window, PreviousProcedure)); }

// The old procedure is stored before the new one goes in, so a message can't reach the new one
// without finding where to pass it on. Use it once per window: there is a single property, and a
// second call with the same procedure would make it its own predecessor and recurse without end.
void Subclass(HWND window, WNDPROC procedure) {
  SetProp(window, PreviousProcedure, reinterpret_cast<void*>(GetWindowLongPtr(window, GWL_WNDPROC)));
  SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

std::string ComboItem(HWND combo, LRESULT index) {
  // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
  // character; the resize then drops it. "First choice" needs 13 characters and ends up with 12.
  // The index has to be that of an existing item, because the error result is negative and is used
  // here as a length.
  std::string text(static_cast<size_t>(SendMessage(combo, CB_GETLBTEXTLEN, WPARAM(index), 0)) + 1, '\0');
  text.resize(static_cast<size_t>(
      SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// One line of text in rect, on the background colour, as a list box draws an item.
void PaintItem(HDC dc, TRect rect, const std::string& text, TColor background, TColor ink) {
  const HBRUSH brush = CreateSolidBrush(ColorToRGB(background));
  FillRect(dc, rect, brush);
  DeleteObject(brush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(ink));
  // Comes after the fill so that the background still covers the full width. The rectangle is a
  // copy, so the caller's is not indented.
  rect.Left += 4;
  DrawText(dc, text, rect, DT_SINGLELINE | DT_VCENTER);
}

LRESULT ComboProcedure(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // GetDC and not BeginPaint, which would validate the window: the update region has to survive
    // for the previous procedure, which gets the same WM_PAINT afterwards.
    const HDC dc = GetDC(combo);
    TRect client;
    GetClientRect(combo, client);
    const LRESULT current = SendMessage(combo, CB_GETCURSEL, 0, 0);
    // Without a selection CB_GETCURSEL gives a negative result, and the field is filled with the
    // background alone.
    PaintItem(dc, client, current >= 0 ? ComboItem(combo, current) : std::string(), clWindow, clWindowText);
    ReleaseDC(combo, dc);
  }
  return CallWindowProc(PreviousOf(combo), combo, message, wParam, lParam);
}

LRESULT ComboListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  // The other way round from ComboProcedure: the previous procedure paints first, and the rows go
  // on top of what it left.
  const LRESULT result = CallWindowProc(PreviousOf(list), list, message, wParam, lParam);
  if (message == WM_PAINT) {
    const auto combo = static_cast<HWND>(GetProp(list, ComboOfList));
    const HDC dc = GetDC(list);
    TRect client;
    GetClientRect(list, client);
    const int height = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    const LRESULT current = SendMessage(combo, CB_GETCURSEL, 0, 0);
    for (LRESULT i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
      // Rows follow each other without gaps: with a height of 16, item 2 would take 32 to 48.
      const TRect row{client.Left, client.Top + int(i) * height, client.Right, client.Top + int(i + 1) * height};
      const bool selected = i == current;
      PaintItem(dc, row, ComboItem(combo, i), selected ? clHighlight : clWindow,
                selected ? clHighlightText : clWindowText);
    }
    ReleaseDC(list, dc);
  }
  return result;
}

// The form owns the skin, the raw windows and their adapters through this component.
class TEditsPage : public TComponent {
public:
  explicit TEditsPage(TForm* form) : TComponent(form), form_(*form) {
    manager_.SetSkinDirectory(folder_.Path());
    manager_.SetSkinName("TestSkin");
    // The skin is on before the first window is added, so ResolveIndexes and ApplySkinLook in
    // AdaptHosted already run against it.
    manager_.SetActive(true);
    AddEditsAndLists();
    AddListViewAndCombo();
    AddGrid();
    AddStatics();
    AddCheckBoxes();
  }
  ~TEditsPage() override {
    // The adapters go first, while the windows and the data they were given still exist.
    // hostedData_ is left to the destruction of the members, which comes after this body.
    adapters_.clear();
    windows_.clear();
  }

private:
  // Returns a reference that stays good as windows_ grows, because the vector holds pointers to
  // the windows.
  TProtocolFake& Add(const std::string& className, const TRect& bounds, TFakeState state, DWORD style,
                     DWORD exStyle = 0, const std::string& text = "") {
    windows_.push_back(std::make_unique<TProtocolFake>(className, form_.Handle(), bounds, std::move(state),
                                                       WS_CHILD | WS_VISIBLE | style, exStyle));
    if (!text.empty()) SetWindowText(windows_.back()->Handle(), text);
    return *windows_.back();
  }
  template <class Adapter>
  Adapter& Adapt(TProtocolFake& window, const char* section, bool repaint = true) {
    auto adapter = TSkMainWnd::Make<Adapter>(window.Handle(), nullptr, &manager_, section, repaint);
    Adapter& made = *adapter;
    adapters_.push_back(std::move(adapter));
    return made;
  }

  void AddEditsAndLists() {
    TFakeState edit;
    edit.VertBar = Bar(99, 20, 30);
    edit.HorzBar = Bar(199, 100, 20);
    Adapt<TSkEditWnd>(Add("edit", Bounds(10, 10, 200, 110), edit, WS_HSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE), "EDIT");
    TFakeState list;
    for (int i = 0; i < 30; ++i) list.Items.push_back({"List item " + std::to_string(i + 1)});
    list.VertBar = Bar(29, 6, 4);
    // Matches the position 4 of the bar above, so the list and its scroll bar agree on the first
    // row in view.
    list.TopIndex = 4;
    Adapt<TSkEditWnd>(Add("listbox", Bounds(10, 130, 200, 100), list, WS_VSCROLL, WS_EX_CLIENTEDGE), "EDIT");
  }

  void AddListViewAndCombo() {
    TFakeState view;
    // The widths 110, 70 and 80 add up to 260, the right edge of the item rectangles below; these
    // begin at 20 and are 18 high.
    view.Columns = {{"Name", HDF_CENTER | HDF_SORTUP, 110}, {"Size", HDF_RIGHT, 70}, {"Kind", HDF_LEFT, 80}};
    view.Items = {{"one", {0, 20, 260, 38}}, {"two", {0, 38, 260, 56}}};
    view.VertBar = Bar(49, 8, 10);
    Adapt<TSkListViewWnd>(Add("SysListView32", Bounds(230, 10, 280, 140), view, WS_VSCROLL, WS_EX_CLIENTEDGE),
                          "EDIT");
    TFakeState combo;
    combo.Items = {{"First choice"}, {"Second choice"}, {"Third choice"}};
    combo.Current = 1;
    TProtocolFake& box = Add("combobox", Bounds(230, 160, 280, 24), combo, CBS_DROPDOWNLIST);
    Subclass(box.Handle(), &ComboProcedure);
    Subclass(box.Inner(), &ComboListProcedure);
    // Has to be set before the list is dropped down, since ComboListProcedure reads it at the
    // first paint. The adapter comes after both Subclass calls, which puts it above the page's
    // procedures.
    SetProp(box.Inner(), ComboOfList, box.Handle());
    Adapt<TSkComboBoxWnd>(box, "EDIT");
    SendMessage(box.Handle(), CB_SHOWDROPDOWN, true, 0);
    AddDataTree();
  }

  void AddDataTree() {
    TWinControl* tree = MakeDataTree(&form_);
    tree->SetBounds(530, 10, 200, 140);
    AdaptHosted<TSkDataTreeViewWnd>(*tree);
  }

  void AddGrid() {
    // The grid belongs to the form; this class keeps just its skin data and its adapter.
    auto* grid = new TStringGrid(&form_);
    grid->SetParent(&form_);
    grid->SetBounds(530, 160, 200, 120);
    AdaptHosted<TSkGridWnd>(*grid);
  }

  // A toolkit control with skin data of "EDIT" hosted by it, taken over.
  template <class Adapter>
  void AdaptHosted(TWinControl& control) {
    // The adapter gets a bare pointer to this data. The data sits behind a unique_ptr, so its
    // address holds when the vector grows, and its section and indexes are set before the adapter
    // is made.
    hostedData_.push_back(std::make_unique<TSkinCommonData>(&control, true));
    TSkinCommonData& data = *hostedData_.back();
    data.SetSkinSection("EDIT");
    data.ResolveIndexes();
    auto adapter = TSkMainWnd::Make<Adapter>(control.Handle(), &data, &manager_, "EDIT", true);
    adapter->ApplySkinLook();
    adapters_.push_back(std::move(adapter));
  }

  void AddStatics() {
    Adapt<TSkStaticWnd>(Add("static", Bounds(10, 250, 200, 20), {}, SS_LEFT, 0, "A skinned static text"), "CHECKBOX");
    Adapt<TSkLinkWnd>(Add("SysLink", Bounds(10, 275, 200, 20), {}, 0, 0, "Go <A>here</A> now"), "CHECKBOX");
    Adapt<TSkStaticWnd>(Add("static", Bounds(10, 300, 200, 20), {}, SS_LEFT, WS_EX_STATICEDGE, "Static edge: its own"),
                        "CHECKBOX");
  }

  void AddCheckBoxes() {
    const struct {
      DWORD style;
      WPARAM check;
      const char* caption;
    } boxes[] = {
        {BS_AUTOCHECKBOX, BST_UNCHECKED, "Unchecked"}, {BS_AUTOCHECKBOX, BST_CHECKED, "Checked"},
        {BS_AUTO3STATE, BST_INDETERMINATE, "Indeterminate"}, {BS_AUTORADIOBUTTON, BST_UNCHECKED, "Radio off"},
        {BS_AUTORADIOBUTTON, BST_CHECKED, "Radio on"}, {BS_AUTOCHECKBOX | BS_RIGHTBUTTON, BST_CHECKED, "Glyph right"},
        {BS_AUTOCHECKBOX, BST_CHECKED, "Disabled"},
    };
    int top = 250;
    for (const auto& box : boxes) {
      TFakeState state;
      state.Check = box.check;
      TProtocolFake& window = Add("button", Bounds(230, top, 160, 22), state, box.style, 0, box.caption);
      // The caption doubles as the switch: change the text in the table and the box stays enabled.
      if (std::string(box.caption) == "Disabled") EnableWindow(window.Handle(), false);
      Adapt<TSkCheckBoxWnd>(window, "CHECKBOX", false);
      // 22 pixels of box and 4 of gap; the seventh box starts at 250 + 6 * 26 = 406.
      top += 26;
    }
  }

  TForm& form_;
  TTestSkinFolder folder_;
  TSkinManager manager_{nullptr};
  std::vector<std::unique_ptr<TSkinCommonData>> hostedData_;
  std::vector<std::unique_ptr<TProtocolFake>> windows_;
  std::vector<TSkAdapterPtr<>> adapters_;
};

}  // namespace

TForm* CreateEditsPage() {
  auto* form = Application().CreateForm<TForm>();
  form->SetCaption("Skin demo: edits, lists, combo box, grid and check boxes under the test skin");
  form->SetBounds(60, 60, 760, 460);
  new TEditsPage(form);
  return form;
}
