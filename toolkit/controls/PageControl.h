#pragma once
// A page control: tabs on the desktop's tab bar above pages that are the
// toolkit's windows (TTabSheet). Only the active page shows. A tab chosen
// by the user asks OnChanging (which may refuse) and then raises OnChange;
// ActivePage set by code raises nothing. Pages come and go at run time.
// The keys follow the page shown: a press on the tabs hands them to the
// active page, and a page hidden with them hands them to the page shown.
// Ctrl+Tab and Ctrl+Shift+Tab choose the next and the previous tab, as a
// press on that tab does, anywhere in the window: in the innermost page
// control round the keys that has another tab to show, or else in the
// window's first page control that has.

#include <functional>
#include <vector>

#include "toolkit/controls/WinControl.h"

class TPageControl;

using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return pageControl_; }
  void SetPageControl(TPageControl* pageControl);
  // The page's place among its page control's pages.
  int PageIndex() const;
  void SetPageIndex(int index);
  // A page whose tab is not visible can still be active.
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool visible);
  // The tab's place among the visible tabs, -1 when its tab is hidden.
  int TabIndex() const;

protected:
  void Dispatch(TMessage& message) override;

private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
  explicit TPageControl(TComponent* owner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<size_t>(index)); }
  TTabSheet* ActivePage() const { return activePage_; }
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // The visible tab at a client point, -1 where there is none.
  int IndexOfTabAt(int x, int y);
  // The visible tab after (or before) the active one, round the end, as
  // if the user had chosen it.
  void SelectNextPage(bool forward);
  // Where pages go: the client area below the tabs.
  TRect DisplayRect();
  // Without a tab nothing could show the keys: they go elsewhere.
  bool CanFocus() const override;

  TTabChangingEvent OnChanging;
  TNotifyEvent OnChange;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void AlignControls(TRect& rect) override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  virtual bool CanChange();
  virtual void Change();

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // Makes the tab bar's tabs those of the visible pages again, keeping the active one chosen.
  void UpdateTabs();
  // Shows the active page alone; the focus a page hidden now held goes to it.
  void ShowActivePage();
  static bool HoldsFocus(TTabSheet& page);
  // The first tab stop on the active page; null when it has none (or there is no page).
  TWinControl* ActivePageControl() const;
  // Gives the focus that a removed or hidden page held to the page shown now.
  void FocusActivePage();
  // After a press on the tabs: unless the focus is on the active page
  // already, its first tab stop takes it; a page without one leaves it.
  void HandKeysToActivePage();
  void CNNotify(TMessage& message);
  // Ctrl+Tab in the window: this page control takes it when PageKeysTaker says so.
  void CMDialogKey(TMessage& message);
  // Shown, enabled, with more than one tab.
  bool HasPagesToSwitch() const;
  // The page control that Ctrl+Tab switches in the window; null when none has pages to switch.
  static TPageControl* PageKeysTaker(TWinControl& window);
  // Depth first, in the order of the controls.
  static TPageControl* FirstPageControlToSwitch(TWinControl& parent);

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
};
