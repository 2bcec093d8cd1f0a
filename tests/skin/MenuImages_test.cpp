// Pop-up menus opened for real (TPopupMenu::Popup), driven by synthetic Qt
// input from the menu loop's idle passes; their "#32768" windows are read
// before the menu ends.

#include <functional>
#include <memory>
#include <vector>

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "tests/skin/BitmapBytes.h"
#include "tests/skin/MenuTestSupport.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// Opens a skinned five-item pop-up menu and checks its windows' images, window procedure, region
// and pixels. A hook collects the menu windows' handles in MenuWindows, the fixture builds the
// form and the menu, and Run opens it and feeds the test's steps to the menu loop. A key or mouse
// move sent in one step is handled by the loop before the next step reads its effect. Values
// gathered in the test's locals are often compared after Run returns, and the last step of a run
// sends Escape so that it does return.
std::vector<HWND> MenuWindows;

// Handles are kept in order of creation and stay in the list after their windows close, so back()
// is the menu window made last. With HCBT_CREATEWND, wParam is the new window's handle.
LRESULT RecordMenuWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND &&
      std::string(reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->lpszClass) == MenuWindowClass)
    MenuWindows.push_back(reinterpret_cast<HWND>(wParam));
  // The next hook's answer has to be returned: a nonzero result for HCBT_CREATEWND would stop the
  // window from being made.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

class MenuImagesTest : public MenuFixture {
protected:
  // The tests address items by position: 0 "Open", 1 the separator, 2 "Sub" with its submenu, 3
  // "Disabled", 4 "Last". Adding or moving a caption shifts those numbers.
  MenuImagesTest() {
    hook = SetWindowsHookEx(WH_CBT, &RecordMenuWindows, nullptr, 0);
    // The list is global and still holds the handles of the test before.
    MenuWindows.clear();
    form.SetBounds(10, 10, 300, 200);
    form.Show();
    for (const char* caption : {"Open", "-", "Sub", "Disabled", "Last"}) Add(popup.Items(), caption);
    Add(*popup.Items().Items(2), "Inner");
    popup.Items().Items(0)->SetShortCut(TShortCut(scCtrl | 'O'));
    popup.Items().Items(3)->SetEnabled(false);
    Menus().HookPopupMenu(&popup, true);
    ProcessEverything();
  }
  // Steps capture the test's locals by reference, so no idle handler may stay on the application
  // once the test is over.
  ~MenuImagesTest() override {
    Application().OnIdle = nullptr;
    UnhookWindowsHookEx(hook);
  }

  // Opens the menu at (100, 80); the steps run one per idle pass of the menu loop.
  void Run(std::vector<std::function<void()>> steps) {
    // The script has to be in place first, because Popup returns only when the menu has ended.
    ScriptMenuLoop(std::move(steps));
    popup.Popup(100, 80);
  }

  void Key(WORD key) { SynthesizeKeyStroke(form.Handle(), key, ""); }

  // An item's rectangle in its menu window's coordinates.
  static TRect ItemInWindow(HWND window, HMENU menu, UINT position) {
    // Both rectangles are in screen coordinates, so taking off the window's origin leaves the
    // item's place in the window: an item at 103 in a window at 100 gives 3.
    TRect item, bounds;
    GetMenuItemRect(nullptr, menu, position, item);
    GetWindowRect(window, bounds);
    OffsetRect(item, -bounds.Left, -bounds.Top);
    return item;
  }

  TColor PixelOf(HWND window, int x, int y) { return RenderWindow(window)->Pixel(x, y); }

  HHOOK hook;
  TForm form{nullptr};
};

TEST_F(MenuImagesTest, TheFirstPaintBuildsOneImageOfTheWindowAndEachMenuItsOwn) {
  TSize windowSize;
  size_t withSubmenu = 0;
  Run({[&] {
         ASSERT_EQ(MenuImages.size(), 1u);
         TRect bounds;
         GetWindowRect(MenuWindows.back(), bounds);
         windowSize = {bounds.Width(), bounds.Height()};
         EXPECT_EQ(MenuImages[0].Wnd, MenuWindows.back());
         EXPECT_EQ(MenuImages[0].FirstItem, popup.Items().Items(0));
         EXPECT_EQ(MenuImages[0].Image->Width(), windowSize.cx);
         EXPECT_EQ(MenuImages[0].Image->Height(), windowSize.cy);
         EXPECT_EQ(MenuImages[0].Image->PixelFormat(), pf24bit);
         // The first Down selects "Open", the second passes over the separator to "Sub", and Right
         // opens its submenu.
         Key(VK_DOWN);
         Key(VK_DOWN);
         Key(VK_RIGHT);
       },
       [&] {
         withSubmenu = MenuImages.size();
         // Left closes only the submenu. The first menu is still open in the next step, yet its
         // image is gone too.
         Key(VK_LEFT);
       },
       [&] {
         EXPECT_TRUE(MenuImages.empty()) << "a menu window that goes drops every image";
         Key(VK_ESCAPE);
       }});
  EXPECT_EQ(withSubmenu, 2u) << "the submenu appends its own";
}

TEST_F(MenuImagesTest, MenuWindowsRunMenuWndProcOnceAndPaintNeitherFrameNorBackground) {
  Run({[&] {
    const HWND window = MenuWindows.back();
    EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&MenuWndProc));
    const LONG_PTR previous = GetWindowLongPtr(window, GWL_USERDATA);
    EXPECT_NE(previous, reinterpret_cast<LONG_PTR>(&MenuWndProc));
    // Shaping the window again by hand must leave the saved procedure alone. If MenuWndProc were
    // saved as its own predecessor, passing a message on would lead back to itself.
    Menus().ShapeMenuWindow(window, MenuImages[0].Image.get());
    EXPECT_EQ(GetWindowLongPtr(window, GWL_USERDATA), previous) << "not subclassed twice";
    EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessage(window, WM_NCPAINT, 1, 0), 1);
    Key(VK_ESCAPE);
  }});
}

TEST_F(MenuImagesTest, TheRegionLeavesOutTheFramesKeyCornersOrElseTheTopLeftPixel) {
  // Each flag starts at the value its check rejects, so a step that never ran fails the test.
  bool cornerIn = true, besideIn = false, pictureIn = false;
  Run({[&] {
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(MenuWindows.back(), region), RGN_ERROR);
    EXPECT_FALSE(Menus().CornerRects.empty());
    // Either pixel inside the region counts as a failure: the corner leaves out (0, 0) and (1, 0),
    // while (2, 0) and (0, 1) stay in.
    cornerIn = PtInRegion(region, 0, 0) || PtInRegion(region, 1, 0);
    pictureIn = PtInRegion(region, 2, 0) && PtInRegion(region, 0, 1);
    DeleteObject(region);
    Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(cornerIn) << "the key pixels of MAINMENU's top-left corner";
  EXPECT_TRUE(pictureIn);

  // Under another property name the borders mask is no longer found, so the second menu has no
  // corner rectangles to cut out.
  manager.Masks[manager.MaskIndexOfNames("MAINMENU", "BORDERSMASK")].PropertyName = "GONE";
  Run({[&] {
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(MenuWindows.back(), region);
    EXPECT_TRUE(Menus().CornerRects.empty());
    cornerIn = PtInRegion(region, 0, 0);
    besideIn = PtInRegion(region, 1, 0) && PtInRegion(region, 0, 1);
    DeleteObject(region);
    Key(VK_ESCAPE);
  }});
  EXPECT_FALSE(cornerIn) << "without corners the region still loses (0, 0)";
  EXPECT_TRUE(besideIn);
}

TEST_F(MenuImagesTest, ItemsShowMenuItemsFramesByStateOverTheMenusFrame) {
  TColor normal = 0, selected = 0, frame = 0, disabled = 0, disabledAlone = 0;
  Run({[&] {
         const HWND window = MenuWindows.back();
         const TRect first = ItemInWindow(window, popup.Handle(), 0);
         normal = PixelOf(window, first.Left, first.Top + first.Height() / 2);
         // Column 0 of the window lies outside the item, on the menu's own frame.
         frame = PixelOf(window, 0, first.Top + first.Height() / 2);
         const TRect fourth = ItemInWindow(window, popup.Handle(), 3);
         disabled = PixelOf(window, fourth.Left, fourth.Top + fourth.Height() / 2);
         // Read from the menu's image rather than the window: this is the background under the
         // disabled item, and the blended pixel must differ from it as well as from the plain item
         // frame.
         disabledAlone = BytesColor(*MenuImages[0].Image, fourth.Left, fourth.Top + fourth.Height() / 2);
         Key(VK_DOWN);
       },
       [&] {
         const HWND window = MenuWindows.back();
         const TRect first = ItemInWindow(window, popup.Handle(), 0);
         selected = PixelOf(window, first.Left, first.Top + first.Height() / 2);
         Key(VK_ESCAPE);
       }});
  EXPECT_EQ(frame, TestSkin::FrameColors[0]) << "MAINMENU's borders mask, frame 0";
  EXPECT_EQ(normal, TestSkin::FrameColors[0]) << "MENUITEM, frame 0";
  EXPECT_EQ(selected, TestSkin::FrameColors[1]) << "MENUITEM, frame 1, selected by the arrow key";
  EXPECT_NE(disabled, TestSkin::FrameColors[0]) << "blended with the menu image";
  EXPECT_NE(disabled, disabledAlone);
}

// The skinned item's picture covers its whole width; the menu draws the
// submenu arrow over it in the text's colour, 11 pixels in from the
// item's right end: a column of 7 at the middle narrowing to the tip.
TEST_F(MenuImagesTest, AnItemWithASubmenuShowsTheArrowOverItsPicture) {
  const auto arrowColumns = [this](HWND window) {
    const TRect sub = ItemInWindow(window, popup.Handle(), 2);
    // With the item's right end at 150 and its middle at row 50, the arrow's first column is 139,
    // sampled at rows 47 and 53. Its tip is at 142, and 143 (right end less 7) is the first column
    // past it.
    const int x = sub.Right - 11, middle = sub.Top + sub.Height() / 2;
    return std::vector<TColor>{PixelOf(window, x, middle - 3), PixelOf(window, x, middle + 3),
                               PixelOf(window, x + 3, middle)};
  };
  std::vector<TColor> normal, selected;
  TColor past = 0;
  Run({[&] {
         normal = arrowColumns(MenuWindows.back());
         const TRect sub = ItemInWindow(MenuWindows.back(), popup.Handle(), 2);
         past = PixelOf(MenuWindows.back(), sub.Right - 7, sub.Top + sub.Height() / 2);
         Key(VK_DOWN);
         Key(VK_DOWN);
       },
       [&] {
         selected = arrowColumns(MenuWindows.back());
         Key(VK_ESCAPE);
       }});
  EXPECT_EQ(normal, std::vector<TColor>(3, GetSysColor(COLOR_MENUTEXT)));
  EXPECT_NE(past, GetSysColor(COLOR_MENUTEXT)) << "the item's picture past the tip";
  EXPECT_EQ(selected, std::vector<TColor>(3, GetSysColor(COLOR_HIGHLIGHTTEXT)));
}

TEST_F(MenuImagesTest, TheItemUnderTheMouseShowsTheHotFrame) {
  TColor hovered = 0;
  Run({[&] {
         TRect last;
         // The rectangle stays in screen coordinates here, as the synthetic mouse takes a screen
         // point.
         GetMenuItemRect(nullptr, popup.Handle(), 4, last);
         SynthesizeMouseAtScreen({(last.Left + last.Right) / 2, (last.Top + last.Bottom) / 2}, TSyntheticMouse::Move);
       },
       [&] {
         const HWND window = MenuWindows.back();
         const TRect last = ItemInWindow(window, popup.Handle(), 4);
         hovered = PixelOf(window, last.Left, last.Top + last.Height() / 2);
         Key(VK_ESCAPE);
       }});
  EXPECT_EQ(hovered, TestSkin::FrameColors[1]);
}

TEST_F(MenuImagesTest, AnItemPaintedAwayFromItsWindowHasTheHookShapeTheWindowUnderIt) {
  bool shapedAgain = false;
  Run({[&] {
    const HWND window = MenuWindows.back();
    // With its region removed, the window can only get a new one from the paint below.
    SetWindowRgn(window, nullptr, false);
    TBitmap alone(100, 30, pf24bit);
    Menus().DrawItem(popup.Items().Items(0), alone.Canvas(), {0, 0, 100, 30}, 0);
    // The paint goes to a bitmap that belongs to no window, so it only leaves a request to shape
    // the menu window. The request is carried out when messages are processed.
    Application().ProcessMessages();
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    shapedAgain = GetWindowRgn(window, region) != RGN_ERROR && !PtInRegion(region, 0, 0);
    DeleteObject(region);
    Key(VK_ESCAPE);
  }});
  EXPECT_TRUE(shapedAgain);
}

TEST_F(MenuImagesTest, TheExtraLineTakesTheEventsAnswer) {
  manager.MenuSupport().UseExtraLine = true;
  bool glyphFreed = false;
  // Sets the test's flag when it is destroyed, which shows when the menus let go of a glyph they
  // were given.
  struct TWatchedGlyph : TBitmap {
    explicit TWatchedGlyph(bool& freed) : TBitmap(8, 8, pf24bit), freed_(freed) {}
    ~TWatchedGlyph() override { freed_ = true; }
    bool& freed_;
  };
  bool visible = true;
  // The handler reads visible by reference, so changing that local changes the next answer. Each
  // call hands over ownership of a new glyph.
  manager.OnGetMenuExtraLineData = [&](TMenuItem*, std::string&, std::string& caption, std::unique_ptr<TBitmap>& glyph,
                                       bool& lineVisible) {
    caption = "&Quantrel";
    glyph = std::make_unique<TWatchedGlyph>(glyphFreed);
    lineVisible = visible;
  };
  int height = 0;
  // Measuring the first item is enough to raise the event, without opening a menu. The measured
  // size itself is not used.
  Measured(popup.Items().Items(0), height);
  EXPECT_EQ(ExtraLineCaption, "Quantrel") << "no \"&\" is drawn";
  EXPECT_FALSE(glyphFreed);

  visible = false;
  Measured(popup.Items().Items(0), height);
  EXPECT_TRUE(glyphFreed) << "a hidden line frees its glyph";
  EXPECT_EQ(ExtraLineGlyph, nullptr);
  // The event still answers that the line is hidden, so the opened menu has no band although
  // UseExtraLine is on.
  Run({[&] {
    ASSERT_EQ(MenuImages.size(), 1u);
    EXPECT_FALSE(MenuImages[0].HaveExtraLine);
    EXPECT_EQ(Menus().ExtraLineWidthOf(MenuImages[0]), 0) << "no band";
    Key(VK_ESCAPE);
  }});
}

}  // namespace
