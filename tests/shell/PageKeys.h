#pragma once
// The keys that switch the pages of a window, as the user presses them.

#include <string>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Window.h"

// With the keys on the first control of the page shown, Ctrl+Tab, as often
// as there are pages, shows each next page round to the first, its first
// control taking the keys (the page control itself on a page with none);
// Ctrl+Shift+Tab walks back.
inline void ExpectCtrlTabWalksThePages(TPageControl& pages, const std::string& window) {
  if (TWinControl* first = pages.ActivePage()->FindNextControl(nullptr, true, true)) first->SetFocus();
  ProcessEverything();
  const int count = pages.PageCount();
  for (const bool back : {false, true})
    for (int step = 0; step < count; ++step) {
      const int from = pages.ActivePageIndex();
      SynthesizeKeyStroke(GetFocus(), VK_TAB, "", {back, true, false});
      ProcessEverything();
      const std::string where =
          window + (back ? ", Ctrl+Shift+Tab" : ", Ctrl+Tab") + " from page " + std::to_string(from);
      EXPECT_EQ(pages.ActivePageIndex(), (from + (back ? count - 1 : 1)) % count) << where;
      TWinControl* first = pages.ActivePage()->FindNextControl(nullptr, true, true);
      EXPECT_EQ(GetFocus(), first ? first->Handle() : pages.Handle()) << where;
    }
}

// With the keys on a control beside the pages (a dialog's button) or in a
// page control with no other page, Ctrl+Tab and Ctrl+Shift+Tab show the
// next and the previous page, whose first control takes the keys.
inline void ExpectCtrlTabFromSwitchesThePage(TPageControl& pages, TWinControl& from, const std::string& where) {
  const int count = pages.PageCount();
  for (const bool back : {false, true}) {
    from.SetFocus();
    ProcessEverything();
    const int page = pages.ActivePageIndex();
    SynthesizeKeyStroke(GetFocus(), VK_TAB, "", {back, true, false});
    ProcessEverything();
    const std::string pressed = where + (back ? ", Ctrl+Shift+Tab" : ", Ctrl+Tab");
    EXPECT_EQ(pages.ActivePageIndex(), (page + (back ? count - 1 : 1)) % count) << pressed;
    TWinControl* first = pages.ActivePage()->FindNextControl(nullptr, true, true);
    EXPECT_EQ(GetFocus(), first ? first->Handle() : pages.Handle()) << pressed;
  }
}
