/*
 * Keeps a list of pages and one active page in step with a native tab bar. Pages join and leave
 * through SetPageControl, and changes to the list, a caption or a tab's visibility rebuild the bar
 * from the list. Tab numbers count visible tabs only, so they are matched to pages through
 * TabIndex and never used as list positions. A choice by the user, from a tab notification or
 * Ctrl+Tab, passes CanChange, then ShowActivePage, then Change.
 */
#include "toolkit/controls/PageControl.h"

#include <algorithm>
#include <iterator>

#include "toolkit/controls/Form.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

// TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  ControlStyle |= csAcceptsControls;
  // The dialog's face, which the controls on the page are drawn against.
  SetColor(clBtnFace);
  // A page starts hidden; ShowActivePage makes it visible once it is the active one.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  Destroying();
  // Takes the page off its page control's list, which holds plain pointers. If the page control
  // went first, the link is already null and this returns at once.
  SetPageControl(nullptr);
}

// The old page control lets go before the parent changes, and the new one takes the page last, so
// InsertPage shows and aligns a page that already has its parent.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
  if (pageControl == pageControl_) return;
  if (pageControl_) pageControl_->RemovePage(this);
  pageControl_ = pageControl;
  SetParent(pageControl);
  if (pageControl_) pageControl_->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
  if (pageControl_) pageControl_->MovePage(this, index);
}

void TTabSheet::SetTabVisible(bool visible) {
  if (visible == tabVisible_) return;
  tabVisible_ = visible;
  if (pageControl_) pageControl_->UpdateTabs();
}

// Counts the visible tabs in front of this page: with pages A, B (tab hidden) and C, page C
// answers 1 although its PageIndex is 2.
int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int index = 0;
  for (const TTabSheet* page : pageControl_->pages_) {
    if (page == this) return index;
    if (page->tabVisible_) ++index;
  }
  return -1;
}

void TTabSheet::Dispatch(TMessage& message) {
  // The base class handles the message first; the caption is the tab's label, so the tabs are then
  // built again.
  TWinControl::Dispatch(message);
  if (message.Msg == CM_TEXTCHANGED && pageControl_) pageControl_->UpdateTabs();
}

// TPageControl

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  ControlStyle |= csAcceptsControls;
  SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
  Destroying();
  // Cuts each page's link back, so a page destroyed later does not call RemovePage on a page
  // control that is gone.
  for (TTabSheet* page : std::vector<TTabSheet*>(pages_)) page->pageControl_ = nullptr;
  pages_.clear();
}

void TPageControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // The tabs are only the way to a page: the keys go there (MouseDown).
  params.Style |= WS_CLIPCHILDREN | TCS_FOCUSNEVER;
  params.WindowClass.lpfnWndProc = &NativeWindowProc;
  params.WindowClass.NativeWidget = "QTabBar";
}

// Pages placed before the window existed covered the tabs: only the window
// knows where its tabs end.
void TPageControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateTabs();
  Realign();
}

void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  // A new page becomes active only when no page is, which is also the case after
  // SetActivePage(nullptr).
  if (!activePage_) activePage_ = page;
  UpdateTabs();
  ShowActivePage();
  Realign();
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  const size_t index = static_cast<size_t>(found - pages_.begin());
  pages_.erase(found);
  // The page that slides into the freed place becomes active, or else the new last one: removing
  // index 2 of three pages leaves two, and min(2, 1) picks index 1.
  if (activePage_ == page) activePage_ = pages_.empty() ? nullptr : pages_[std::min(index, pages_.size() - 1)];
  if (IsDestroying()) return;
  // Must be read before the page is hidden, while the focus can still be found inside it.
  const bool heldFocus = HoldsFocus(*page);
  // Its controls take the keys no more.
  page->SetVisible(false);
  UpdateTabs();
  ShowActivePage();
  // The removed page is no longer in pages_, so ShowActivePage cannot see that it held the focus;
  // it is handed on here.
  if (heldFocus) FocusActivePage();
}

bool TPageControl::HoldsFocus(TTabSheet& page) {
  const HWND focus = GetFocus();
  return focus && page.HandleAllocated() && (focus == page.Handle() || IsChild(page.Handle(), focus));
}

TWinControl* TPageControl::ActivePageControl() const {
  return activePage_ ? activePage_->FindNextControl(nullptr, true, true) : nullptr;
}

bool TPageControl::CanFocus() const {
  return TWinControl::CanFocus() && std::any_of(pages_.begin(), pages_.end(), [](const TTabSheet* page) { return page->TabVisible(); });
}

// The keys go on where the user looks: to the first control of the page
// shown now, to the page control when the page has none, or with no tab
// left to the next control of the window.
void TPageControl::FocusActivePage() {
  if (TWinControl* next = ActivePageControl())
    next->SetFocus();
  else if (CanFocus())
    SetFocus();
  else if (TWinControl* form = GetParentForm(this))
    form->SelectNext(this, true, true);
}

void TPageControl::HandKeysToActivePage() {
  if (activePage_ && HoldsFocus(*activePage_)) return;
  if (TWinControl* next = ActivePageControl()) next->SetFocus();
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) HandKeysToActivePage();
  TWinControl::MouseDown(button, shift, x, y);
}

// The page must be in the list. The index counts places once the page is taken out: moving page 0
// of three to index 2 leaves two pages, clamps to 0..2 and puts it at the end. The active page
// stays the same.
void TPageControl::MovePage(TTabSheet* page, int index) {
  pages_.erase(std::find(pages_.begin(), pages_.end(), page));
  index = std::clamp(index, 0, static_cast<int>(pages_.size()));
  pages_.insert(pages_.begin() + index, page);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  // Without a window there is no bar to fill; CreateWnd calls this again when there is one.
  if (!HandleAllocated() || IsDestroying()) return;
  Perform(TCM_DELETEALLITEMS, 0, 0);
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (!page->TabVisible()) continue;
    // The item points into this copy of the caption, which has to live until TCM_INSERTITEM has
    // returned.
    std::string caption = page->Caption();
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    Perform(TCM_INSERTITEM, static_cast<WPARAM>(tab++), reinterpret_cast<LPARAM>(&item));
  }
  // With no active page, or one whose tab is hidden, this is -1 and no tab is chosen, though the
  // page itself still shows.
  const int active = activePage_ ? activePage_->TabIndex() : -1;
  Perform(TCM_SETCURSEL, static_cast<WPARAM>(active), 0);
}

void TPageControl::ShowActivePage() {
  bool focusHidden = false;
  for (TTabSheet* page : pages_) {
    if (page == activePage_ || !page->Visible()) continue;
    focusHidden = focusHidden || HoldsFocus(*page);
    page->SetVisible(false);
  }
  if (activePage_) activePage_->SetVisible(true);
  // The focus moves last, when the active page is already visible and can take it.
  if (focusHidden) FocusActivePage();
}

// A page of another page control is ignored, and null hides all pages. CanChange and Change are
// not called here, so code that acts for the user has to call them around it, as SelectNextPage
// does.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->PageControl() != this) return;
  activePage_ = page;
  if (HandleAllocated()) Perform(TCM_SETCURSEL, static_cast<WPARAM>(page ? page->TabIndex() : -1), 0);
  ShowActivePage();
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range, -1 included, means no active page rather than an error.
  SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

int TPageControl::IndexOfTabAt(int x, int y) {
  HandleNeeded();
  const auto count = static_cast<int>(Perform(TCM_GETITEMCOUNT, 0, 0));
  for (int tab = 0; tab < count; ++tab) {
    TRect rect;
    Perform(TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rect));
    if (PtInRect(rect, {x, y})) return tab;
  }
  return -1;
}

void TPageControl::SelectNextPage(bool forward) {
  std::vector<TTabSheet*> tabs;
  std::copy_if(pages_.begin(), pages_.end(), std::back_inserter(tabs),
               [](TTabSheet* page) { return page->TabVisible(); });
  if (tabs.empty()) return;
  // The active page is missing from tabs when its tab is hidden or no page is active; active then
  // equals tabs.size() and the step starts from one end. Otherwise it wraps: with 3 tabs, back
  // from 0 is (0 + 2) % 3 = 2, and adding size - 1 keeps the unsigned value from going below zero.
  const auto active = static_cast<size_t>(std::find(tabs.begin(), tabs.end(), activePage_) - tabs.begin());
  const size_t next = active == tabs.size() ? (forward ? 0 : tabs.size() - 1)
                                            : (active + (forward ? 1 : tabs.size() - 1)) % tabs.size();
  // A single tab that is already active ends here, before OnChanging is asked.
  if (tabs[next] == activePage_ || !CanChange()) return;
  SetActivePage(tabs[next]);
  Change();
  HandKeysToActivePage();
}

TRect TPageControl::DisplayRect() {
  TRect rect = ClientRect();
  if (HandleAllocated()) Perform(TCM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

void TPageControl::AlignControls(TRect& rect) {
  const TRect display = DisplayRect();
  // Hidden pages are sized too, so a page is already in place when it is shown.
  for (TTabSheet* page : pages_) page->SetBounds(display.Left, display.Top, display.Width(), display.Height());
  TWinControl::AlignControls(rect);
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TPageControl::Change() {
  if (OnChange) OnChange(this);
}

void TPageControl::Dispatch(TMessage& message) {
  if (message.Msg == CN_NOTIFY) {
    CNNotify(message);
    return;
  }
  if (message.Msg == CM_DIALOGKEY) {
    CMDialogKey(message);
    return;
  }
  TWinControl::Dispatch(message);
}

void TPageControl::CMDialogKey(TMessage& message) {
  TWinControl::Dispatch(message);
  // The base class has gone first; a result other than 0 means the key is already taken.
  if (message.Result != 0) return;
  const TShiftState shift = KeyboardShiftState();
  if (message.WParam != VK_TAB || !(shift & ssCtrl) || (shift & ssAlt)) return;
  TWinControl* form = GetParentForm(this);
  // Page controls that get the same key work out the same taker, and only that one acts, so nested
  // ones do not switch together.
  if (!form || PageKeysTaker(*form) != this) return;
  SelectNextPage(!(shift & ssShift));
  message.Result = 1;
}

bool TPageControl::HasPagesToSwitch() const {
  return Showing() && Enabled() &&
         std::count_if(pages_.begin(), pages_.end(), [](const TTabSheet* page) { return page->TabVisible(); }) > 1;
}

// The innermost page control round the keys with pages to switch, or else
// the window's first.
TPageControl* TPageControl::PageKeysTaker(TWinControl& window) {
  for (TWinControl* control = FindControl(GetFocus()); control && control != &window; control = control->Parent())
    if (auto* pages = dynamic_cast<TPageControl*>(control); pages && pages->HasPagesToSwitch()) return pages;
  return FirstPageControlToSwitch(window);
}

// A control that is not showing is skipped with all it holds, so page controls on hidden pages are
// not found. An outer page control is tested before its contents and wins over one nested in it.
TPageControl* TPageControl::FirstPageControlToSwitch(TWinControl& parent) {
  for (int index = 0; index < parent.ControlCount(); ++index) {
    auto* control = dynamic_cast<TWinControl*>(parent.Controls(index));
    if (!control || !control->Showing()) continue;
    if (auto* pages = dynamic_cast<TPageControl*>(control); pages && pages->HasPagesToSwitch()) return pages;
    if (TPageControl* inner = FirstPageControlToSwitch(*control)) return inner;
  }
  return nullptr;
}

void TPageControl::CNNotify(TMessage& message) {
  const auto& header = *reinterpret_cast<const NMHDR*>(message.LParam);
  if (header.code == TCN_SELCHANGING) {
    // The answer is the other way round from CanChange: 1 stops the change.
    message.Result = CanChange() ? 0 : 1;
    return;
  }
  if (header.code != TCN_SELCHANGE) return;
  // The bar has already moved its selection, so activePage_ only has to catch up with it.
  const auto tab = static_cast<int>(Perform(TCM_GETCURSEL, 0, 0));
  for (TTabSheet* page : pages_)
    if (page->TabIndex() == tab) activePage_ = page;
  ShowActivePage();
  Change();
}
