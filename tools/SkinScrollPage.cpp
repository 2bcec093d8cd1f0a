/*
 * Shows skinned scroll bars on four windows in a grid of two by two: three raw windows of a class
 * registered here and one TScrollBox. Each window gets its bars first and then a TSkScrollWnd
 * adapter. The raw windows store no position themselves: their window procedure reads it from the
 * bar, moves it and writes it back. A component owned by the form keeps the skin folder, the
 * manager and the adapters alive as long as the page.
 */
#include "tools/SkinScrollPage.h"

#include <memory>
#include <string>
#include <vector>

#include "skin/SkinCommonData.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ScrollBox.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Window.h"

namespace {

constexpr const char* DemoClass = "SkinDemoScrollWindow";
constexpr int CellWidth = 260;
constexpr int CellHeight = 150;
constexpr int Margin = 16;
constexpr int CaptionHeight = 20;

// A raw window that scrolls as its bars ask and otherwise leaves all to DefWindowProc.
LRESULT ScrollingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_HSCROLL && message != WM_VSCROLL) return DefWindowProc(window, message, wParam, lParam);
  const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, info);
  int position = info.nPos;
  switch (LOWORD(wParam)) {
    // The horizontal codes have the same values (SB_LINELEFT equals SB_LINEUP, and so on), so one
    // switch serves both bars.
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = HIWORD(wParam); break;
    // Other codes, such as SB_ENDSCROLL, carry no movement and leave the position alone.
    default: return 0;
  }
  // Nothing is clamped here: a page up from 10 with a page of 20 hands -10 to SetScrollPos.
  SetScrollPos(window, bar, position, false);
  return 0;
}

void SetBar(HWND window, int bar, int nMax, UINT nPage, int nPos) {
  SCROLLINFO info;
  // SIF_DISABLENOSCROLL keeps a bar visible but disabled when the page covers the whole range,
  // where it would otherwise vanish.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMax = nMax;
  info.nPage = nPage;
  info.nPos = nPos;
  SetScrollInfo(window, bar, info, false);
}

// Each row also leaves room for the caption above its cells. Cell(1, 1) starts at 16 + 276 = 292
// across and 36 + 186 = 222 down.
TRect Cell(int column, int row) {
  return Bounds(Margin + column * (CellWidth + Margin), Margin + CaptionHeight + row * (CellHeight + Margin + CaptionHeight),
                CellWidth, CellHeight);
}

void AddCaption(TForm* form, const TRect& cell, const std::string& text) {
  auto* label = new TLabel(form);
  // The label starts 18 pixels above the cell and is 16 high, so it ends 2 pixels short of it.
  label->SetBounds(cell.Left, cell.Top - CaptionHeight + 2, cell.Width(), CaptionHeight - 4);
  label->SetCaption(text);
  label->SetParent(form);
}

// The form owns the test skin, its manager and the adapters through this component.
class TScrollPageSkin : public TComponent {
public:
  explicit TScrollPageSkin(TForm* form) : TComponent(form), manager_(nullptr) {
    manager_.SetSkinDirectory(folder_.Path());
    manager_.SetSkinName("TestSkin");
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &ScrollingWindowProc;
    // A system colour is given as a class background by its index plus one.
    windowClass.hbrBackground = COLOR_WINDOW + 1;
    windowClass.lpszClassName = DemoClass;
    RegisterClass(windowClass);
    AddRawWindow(form, Cell(0, 0), WS_EX_CLIENTEDGE, "raw window, both bars");
    AddScrollBox(form, Cell(1, 0));
    AddRawWindow(form, Cell(0, 1), WS_EX_CLIENTEDGE | WS_EX_LEFTSCROLLBAR, "raw window, WS_EX_LEFTSCROLLBAR");
    const HWND inactive = AddRawWindow(form, Cell(1, 1), WS_EX_CLIENTEDGE, "raw window, inactive vertical bar");
    // Only the vertical bar is disabled; the horizontal one stays active. The adapter is already
    // in place when this happens.
    EnableScrollBar(inactive, SB_VERT, ESB_DISABLE_BOTH);
  }
  // The adapters point to boxSkin_ and manager_, so they must go before both. Keeping adapters_ as
  // the last member gives the same order.
  ~TScrollPageSkin() override { adapters_.clear(); }

private:
  // Needs the form's window as parent, so form->Handle() must be obtainable here. A raw window has
  // no skin data of its own: the adapter gets null for it and the section "PANEL" by name.
  HWND AddRawWindow(TForm* form, const TRect& cell, DWORD exStyle, const std::string& caption) {
    AddCaption(form, cell, caption);
    const HWND window = CreateWindowEx(exStyle, DemoClass, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                                       cell.Left, cell.Top, cell.Width(), cell.Height(), form->Handle(), nullptr,
                                       nullptr);
    SetBar(window, SB_HORZ, 99, 25, 30);
    SetBar(window, SB_VERT, 99, 20, 10);
    adapters_.push_back(TSkMainWnd::Make<TSkScrollWnd>(window, nullptr, &manager_, "PANEL", true));
    return window;
  }

  void AddScrollBox(TForm* form, const TRect& cell) {
    AddCaption(form, cell, "TScrollBox, both bars");
    auto* box = new TScrollBox(form);
    box->SetBounds(cell.Left, cell.Top, cell.Width(), cell.Height());
    box->SetParent(form);
    // Children reach far beyond the box, so both bars show.
    AddContent(form, box, Bounds(10, 10, 150, 60), "top left");
    // For a cell of 260 by 150 this lies at 520, 450.
    AddContent(form, box, Bounds(2 * cell.Width(), 3 * cell.Height(), 150, 60), "far away");
    boxSkin_ = std::make_unique<TSkinCommonData>(box, false);
    // The manager and the section are set before ResolveIndexes, which looks the section up.
    // Unlike the raw windows, the box brings its section in this data.
    boxSkin_->SetSkinManager(&manager_);
    boxSkin_->SetSkinSection("PANEL");
    boxSkin_->ResolveIndexes();
    adapters_.push_back(TSkMainWnd::Make<TSkScrollWnd>(box->Handle(), boxSkin_.get(), &manager_, "", true));
  }

  // The form owns the panel, but the box is its parent, so the bounds count from the box's corner
  // and the panel scrolls with it.
  static void AddContent(TForm* form, TScrollBox* box, const TRect& bounds, const std::string& caption) {
    auto* content = new TPanel(form);
    content->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    content->SetCaption(caption);
    content->SetColor(clWindow);
    content->SetParent(box);
  }

  TTestSkinFolder folder_;
  TSkinManager manager_;
  std::unique_ptr<TSkinCommonData> boxSkin_;
  std::vector<TSkAdapterPtr<TSkScrollWnd>> adapters_;
};

}  // namespace

TForm* CreateScrollPage() {
  auto* form = Application().CreateForm<TForm>();
  form->SetCaption("Skin demo: emulated scroll bars under the test skin");
  // Two cells and three margins across, 568 pixels; two cells with captions and three margins
  // down, 388.
  form->SetClientSize(2 * CellWidth + 3 * Margin, 2 * (CellHeight + CaptionHeight) + 3 * Margin);
  form->SetLeft(40);
  form->SetTop(40);
  new TScrollPageSkin(form);
  return form;
}
