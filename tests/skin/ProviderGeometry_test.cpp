// The measures of a skinned form's window: frame, caption, menu line rows,
// client offsets and the caption icon, on forms with a provider under the
// test skin (so their frame is their own).

#include <utility>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinProvider.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/ComponentImageList.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// Holds one form at a time for the tests. SkinnedForm replaces it, and the provider, menu and
// image list are made with the form or its menu as owner, so a test keeps only references that end
// with the form.
class ProviderGeometry : public TestSkinFixture {
protected:
  // Runs before the base fixture is torn down, so the form and its provider go while the fixture's
  // skin manager still exists.
  ~ProviderGeometry() override { delete form; }

  // A shown form of the style and window size with its provider, skinned;
  // with a main menu of four items, which the skinnable menus measure: an
  // image and no text make them ItemWidth wide.
  TSkinProvider& SkinnedForm(TFormBorderStyle style, int width, int height, bool withMenu = false,
                             TFormStyle formStyle = fsNormal) {
    // Ends every reference from an earlier call, to the provider as well as to the menu items; a
    // test that calls this twice must not use the first result again.
    delete form;
    form = new TForm(nullptr);
    form->SetFormStyle(formStyle);
    form->SetBorderStyle(style);
    form->SetBounds(100, 120, width, height);
    // The menu is set before the form is shown and gets its provider, so the first measuring
    // already finds the items.
    if (withMenu) form->SetMenu(MakeMenu());
    form->Show();
    ProcessEverything();
    auto* provider = new TSkinProvider(form);
    ProcessEverything();
    return *provider;
  }
  TRect WindowRect() const {
    TRect rect;
    GetWindowRect(form->Handle(), rect);
    return rect;
  }
  // The skinnable menus add 6 pixels to an item's image, the menu bar 7 on each side.
  void SetItemWidth(int width) { images->SetSize(width - 6 - 2 * 7, 16); }

  TForm* form = nullptr;
  // Belongs to the form whose menu was made last, so SetItemWidth may be called only while that
  // form stands.
  TComponentImageList* images = nullptr;
  // Read once by MakeMenu, so it must be set before SkinnedForm; to resize the items of a menu
  // that exists, call SetItemWidth.
  int ItemWidth = 100;  // of the next menu

private:
  TMainMenu* MakeMenu() {
    auto* menu = new TMainMenu(form);
    images = new TComponentImageList(form);
    // The default of 100 makes the image 100 - 6 - 14 = 80 wide; an item must be wider than 20 to
    // leave an image at all.
    SetItemWidth(ItemWidth);
    menu->SetImages(images);
    for (int i = 0; i < 4; ++i) {
      auto* item = new TMenuItem(menu);
      item->SetImageIndex(0);
      // Each item gets a group of its own, 0 to 3, so a merged MDI child's item can displace
      // exactly one of them.
      item->SetGroupIndex(i);
      menu->Items().Add(item);
    }
    return menu;
  }
};

TEST_F(ProviderGeometry, AnOwnFrameGivesTheFrameCaptionAndClientOffsets) {
  struct TCase {
    TFormBorderStyle Style;
    int Width, Height;
    bool Menu;
    int FramedWidth, FramedHeight;
    int Frame, Title, OffsetX, OffsetY;
  };
  // The window grows by the frame on both sides and by the title: 400 + 2 * 4 = 408 and 300 + 2 *
  // 4 + 23 = 331. The menu adds nothing to the window but moves the client down, so the first
  // OffsetY is 4 + 23 + 20 = 47, where 20 is one row of 19 and a line of 1.
  const TCase cases[] = {
      {bsSizeable, 400, 300, true, 408, 331, 4, 23, 4, 47},
      {bsSingle, 400, 300, false, 406, 329, 3, 23, 3, 26},
      {bsToolWindow, 300, 200, false, 306, 225, 3, 19, 3, 22},
      {bsNone, 300, 200, false, 300, 200, 0, 0, 0, 0},
      {bsDialog, 400, 300, false, 406, 329, 3, 23, 3, 26},
      {bsSizeToolWin, 300, 200, false, 308, 227, 4, 19, 4, 23},
  };
  ItemWidth = 40;  // one row
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    const TSkinProvider& skinned = SkinnedForm(c.Style, c.Width, c.Height, c.Menu);
    ASSERT_TRUE(HasOwnFrame(form->Handle()));
    const TRect window = WindowRect();
    EXPECT_EQ(window.Width(), c.FramedWidth);
    EXPECT_EQ(window.Height(), c.FramedHeight);
    EXPECT_EQ(skinned.FrameWidth(), c.Frame);
    EXPECT_EQ(skinned.FrameHeight(), c.Frame);
    EXPECT_EQ(skinned.TitleHeight(), c.Title);
    EXPECT_EQ(skinned.ClientOffsetX(), c.OffsetX);
    EXPECT_EQ(skinned.ClientOffsetY(), c.OffsetY);
    EXPECT_EQ(skinned.FormOrigin(), window.TopLeft());
    // Form points count from the window's outer corner, frame included, not from the client area.
    EXPECT_EQ(skinned.ToFormPoint(window.Left + 7, window.Top + 5), (TPoint{7, 5}));
  }
}

TEST_F(ProviderGeometry, StyleTestsFollowTheBorderStyle) {
  struct TCase {
    TFormBorderStyle Style;
    bool Frame, Sizing, BigButtons;
  };
  const TCase cases[] = {
      {bsNone, false, false, false},     {bsSingle, true, false, true},     {bsSizeable, true, true, true},
      {bsDialog, true, false, false},    {bsToolWindow, true, false, false}, {bsSizeToolWin, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Style);
    TSkinProvider& skinned = SkinnedForm(c.Style, 300, 200);
    EXPECT_EQ(skinned.HasFrame(), c.Frame);
    EXPECT_EQ(skinned.HasSizingFrame(), c.Sizing);
    EXPECT_EQ(skinned.BigButtons(), c.BigButtons);
    EXPECT_EQ(skinned.IconShown(), c.BigButtons) << "the icon shows where big buttons do";
    // Turning the icon off wins over the border style, also where the style would show it.
    skinned.SetShowAppIcon(false);
    EXPECT_FALSE(skinned.IconShown());
  }
}

TEST(ProviderMeasures, IconSizeForCaptionHeights) {
  // The pairs sit on both sides of each step: 9 to 16 gives 8, 17 to 27 gives 16, and 28 is the
  // first height to give 32.
  const std::pair<int, int> cases[] = {{8, 0}, {9, 8}, {16, 8}, {17, 16}, {27, 16}, {28, 32}};
  for (const auto& [height, size] : cases) EXPECT_EQ(TSkinProvider::IconSizeFor(height), size) << height;
}

TEST_F(ProviderGeometry, TheCaptionIconSitsAfterTheSkinsLeftOffsetCentredOnTheTitle) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 400, 300);
  manager.GlobalInfo.CaptionButtonsLeft = 5;
  // Left is the frame of 4 plus the skin's 5. The icon is centred on frame and title together, 4 +
  // 23 = 27, so its top is (27 - 16) / 2 = 5, rounded down.
  EXPECT_EQ(skinned.IconRect(), (TRect{9, 5, 25, 21})) << "16 square for a caption of 23";
  skinned.TitleIcon().Width = 20;
  skinned.TitleIcon().Height = 12;
  // A size set on TitleIcon replaces the one derived from the caption: the top is (27 - 12) / 2 =
  // 7 and the right edge 9 + 20 = 29.
  EXPECT_EQ(skinned.IconRect(), (TRect{9, 7, 29, 19}));
  skinned.SetShowAppIcon(false);
  // A hidden icon keeps its place but has no size, so the rectangle is empty at the centre line,
  // 27 / 2 = 13.
  EXPECT_EQ(skinned.IconRect(), (TRect{9, 13, 9, 13}));
}

TEST_F(ProviderGeometry, AMinimizedFormKeepsItsTitleAndCountsTheFrameAgainAtTheTop) {
  ItemWidth = 40;  // one row
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 400, 300, true);
  EXPECT_EQ(skinned.TopAreaHeight(), 47);
  ShowWindow(form->Handle(), SW_MINIMIZE);
  ProcessEverything();
  ASSERT_TRUE(IsIconic(form->Handle()));
  EXPECT_EQ(skinned.TitleHeight(), 23);
  // The usual 47 and the frame of 4 once more.
  EXPECT_EQ(skinned.TopAreaHeight(), 51);
  EXPECT_EQ(skinned.PaintWidth(), WindowRect().Width());
}

// The emulated bars take their thickness out of the client area, but the
// client still starts where the frame ends.
TEST_F(ProviderGeometry, EmulatedScrollBarsStayOutOfTheClientOffsets) {
  TSkinProvider& skinned = SkinnedForm(bsSingle, 400, 300);
  const HWND window = form->Handle();
  // The window needs both scroll styles before the scroll window is made; the assertion below
  // makes sure that both bars really show, as the offsets would prove nothing without them.
  SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
  skinned.ScrollWnd = TSkMainWnd::Make<TSkScrollWnd>(window, nullptr, &manager, "FORM", true);
  ProcessEverything();
  ASSERT_TRUE(skinned.ScrollWnd->VertBar.Shown && skinned.ScrollWnd->HorzBar.Shown);
  EXPECT_EQ(skinned.ClientOffsetX(), 3);
  // The frame of 3 and the title of 23, just as for the same form without bars.
  EXPECT_EQ(skinned.ClientOffsetY(), 26);
  EXPECT_EQ(skinned.TopAreaHeight(), 26);
}

TEST_F(ProviderGeometry, TheGripSitsInsideTheFrameUnlessTheFormIsMaximized) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 400, 300);
  EXPECT_FALSE(skinned.GripShown());
  skinned.GripMode = gmRightBottom;
  EXPECT_TRUE(skinned.GripShown());
  // The test skin's grip is one 8 x 8 image, inside a frame of 4 of the
  // 408 x 331 window; the cache is not painted yet.
  EXPECT_EQ(skinned.GripPosition(), (TPoint{396, 319}));
  // The grip mode is still set here, so only the maximized state can hide the grip.
  form->SetWindowState(wsMaximized);
  ProcessEverything();
  EXPECT_FALSE(skinned.GripShown());
}

TEST_F(ProviderGeometry, TheCacheGoesStaleWithTheFormsSizeAndTheBorderHasStatesOnlyWithSeveralImages) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 400, 300);
  TBitmap& cache = *skinned.SkinData().CacheBitmap();
  cache.SetSize(skinned.PaintWidth(), form->Height());
  EXPECT_FALSE(skinned.CacheSizeStale());
  // One pixel in height is enough to make the cache stale.
  cache.SetSize(skinned.PaintWidth(), form->Height() - 1);
  EXPECT_TRUE(skinned.CacheSizeStale());

  TSkinCommonData& data = skinned.SkinData();
  // Without a border mask there are no further images to choose from, so the border counts as
  // having a single state.
  data.BorderMaskIndex = -1;
  EXPECT_TRUE(skinned.SingleStateBorder());
  data.BorderMaskIndex = manager.MaskIndexOfNames("PANEL", "BORDERSMASK");  // three images
  EXPECT_FALSE(skinned.SingleStateBorder());
  data.BorderMaskIndex = manager.MaskIndexOfNames("GLOBALINFO", "GRIPIMAGE");  // one
  EXPECT_TRUE(skinned.SingleStateBorder());
}

TEST_F(ProviderGeometry, TheMenuLineShowsWhileAnItemIsVisibleOnAFormThatIsNoDialog) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 400, 300, true);
  EXPECT_TRUE(skinned.MenuLineShown());
  EXPECT_EQ(skinned.MenuBarHeight(), GetSystemMetrics(SM_CYMENU) - 1);
  TMenuItem& items = form->Menu()->Items();
  for (int i = 0; i < items.Count(); ++i) items.Items(i)->SetVisible(false);
  EXPECT_FALSE(skinned.MenuLineShown());
  // This call deletes the form above, so skinned and items must not be used from here on.
  EXPECT_FALSE(SkinnedForm(bsDialog, 400, 300, true).MenuLineShown());
  EXPECT_EQ(SkinnedForm(bsSizeable, 400, 300).MenuBarHeight(), 0) << "no main menu";
}

TEST_F(ProviderGeometry, MenuRowsWrapAsTheWindowReservesThem) {
  struct TCase {
    int Width;
    int Rows;
  };
  // At 100 every item is wider than a row, and no row is left empty.
  for (const TCase c : {TCase{420, 1}, TCase{400, 2}, TCase{200, 4}, TCase{100, 4}}) {
    SCOPED_TRACE(c.Width);
    TSkinProvider& skinned = SkinnedForm(bsSizeable, c.Width, 300, true);
    // Drops the count kept from earlier measuring, so that MenuRows counts afresh at this width.
    skinned.MenuRowCount = -1;
    // A row has to be wider than its items together: four items of 100 fit in 420 but not in 400,
    // which takes three and one. In 200 not even two fit, which gives four rows.
    EXPECT_EQ(skinned.MenuRows(), c.Rows);
    const int reserved = skinned.ClientOffsetY() - skinned.FrameHeight() - skinned.TitleHeight();
    // For four rows of 19 that is 4 * 19 + 1 = 77; the extra line is counted once, not for each
    // row.
    EXPECT_EQ(reserved, c.Rows * skinned.MenuBarHeight() + 1) << "the window reserves the rows painted and its line";
  }
}

TEST_F(ProviderGeometry, MenuRowsCountOnlyItemsTheSkinnableMenusDraw) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 200, 300, true);
  skinned.MenuRowCount = -1;
  ASSERT_EQ(skinned.MenuRows(), 4);
  TMenuItem& items = form->Menu()->Items();
  // An item without a draw handler is left out of the count, although its place in the window's
  // own menu stays. With no item left to count the answer is still 1, not 0.
  for (int i = 0; i < items.Count(); ++i) items.Items(i)->OnAdvancedDrawItem = {};
  skinned.MenuRowCount = -1;
  EXPECT_EQ(skinned.MenuRows(), 1) << "four rows on the window, none the skin draws";
}

TEST_F(ProviderGeometry, TheRowCountStaysUntilItIsAskedAgain) {
  TSkinProvider& skinned = SkinnedForm(bsSizeable, 420, 300, true);
  skinned.MenuRowCount = -1;
  ASSERT_EQ(skinned.MenuRows(), 1);
  SetItemWidth(200);
  EXPECT_EQ(skinned.MenuRows(), 1) << "kept";
  skinned.MenuRowCount = -1;
  // Two items of 200 take 400 of the 420, so the four items need two rows.
  EXPECT_EQ(skinned.MenuRows(), 2);
}

// The frame's menu line holds its active MDI child's items merged by
// group: a child item takes the place of the frame's items of its group.
TEST_F(ProviderGeometry, AnMdiChildsMenuGroupTakesTheFrameItemsPlace) {
  TSkinProvider& frame = SkinnedForm(bsSizeable, 200, 300, true, fsMDIForm);
  frame.MenuRowCount = -1;
  ASSERT_EQ(frame.MenuRows(), 4);
  TMenuItem& frameItems = form->Menu()->Items();
  // With the frame's own items hidden, only the child's item can bring the menu line back.
  for (int i = 0; i < frameItems.Count(); ++i) frameItems.Items(i)->SetVisible(false);
  EXPECT_FALSE(frame.MenuLineShown());

  auto* child = new TForm(form);
  child->SetFormStyle(fsMDIChild);
  auto* childMenu = new TMainMenu(child);
  auto* childItem = new TMenuItem(childMenu);
  // Group 1 is that of the frame's second item.
  childItem->SetGroupIndex(1);
  childItem->OnMeasureItem = [](TObject*, TCanvas&, int& width, int&) { width = 10; };
  // The empty handler is needed for counting: items without one are skipped by MenuRows.
  childItem->OnAdvancedDrawItem = [](TObject*, TCanvas&, TRect, TOwnerDrawState) {};
  childMenu->Items().Add(childItem);
  child->SetMenu(childMenu);
  child->Show();
  ProcessEverything();
  ASSERT_EQ(form->ActiveMDIChild(), child);
  EXPECT_TRUE(frame.MenuLineShown()) << "the child's visible item";

  for (int i = 0; i < frameItems.Count(); ++i) frameItems.Items(i)->SetVisible(true);
  frame.MenuRowCount = -1;
  // The narrow child item shares the first row with group 0; groups 2 and 3 are 100 wide each and
  // do not fit together in 200, so each takes a row.
  EXPECT_EQ(frame.MenuRows(), 3) << "the child's item in place of the frame's group 1";
}

// Only a fixed MDI child takes the thin frame, so a dialog child is framed
// for sizing, unlike a dialog form; a child always has a frame.
TEST_F(ProviderGeometry, AnMdiChildsFrameIsForSizingUnlessItIsFixed) {
  SkinnedForm(bsSizeable, 500, 400, false, fsMDIForm);
  // As plain forms, bsDialog has a frame of 3 and bsNone has none; as MDI children both get the
  // sizing frame of 4.
  const std::pair<TFormBorderStyle, int> cases[] = {{bsDialog, 4}, {bsNone, 4}, {bsSingle, 3}, {bsToolWindow, 3}};
  for (const auto& [style, frame] : cases) {
    SCOPED_TRACE(style);
    // The child lives for one pass of the loop and is gone before the fixture deletes the MDI form
    // that owns it.
    TForm child(form);
    child.SetFormStyle(fsMDIChild);
    child.SetBorderStyle(style);
    child.Show();
    auto* provider = new TSkinProvider(&child);
    EXPECT_TRUE(provider->HasFrame());
    EXPECT_EQ(provider->FrameWidth(), frame);
    EXPECT_EQ(provider->FrameHeight(), frame);
  }
}

}  // namespace
