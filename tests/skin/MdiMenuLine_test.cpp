// The skinned MDI frame's menu line: its maximized child's icon and
// buttons, the child's menu items merged among the frame's by group, the
// rows they take, and the MDI client's area painted from the skin.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinableMenus.h"
#include "tests/skin/SkinnedMdiFixture.h"
#include "tests/toolkit/Pixels.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

namespace {

using namespace TestSkin;

constexpr TColor IconColor = 0x000000FF;
constexpr TColor MdiAreaColor = 0x00336699;
constexpr TColor MenuLineColor = 0x00E0E0E0;

struct TDrawnItem {
  std::string Caption;
  TRect Rect;
  TOwnerDrawState State;
};

class MdiMenuLine : public SkinnedMdiFixture {
protected:
  MdiMenuLine() { ShowFrame(480, 320, {0, 2, 4}); }

  // A child with an icon of IconColor and, when asked, a menu of groups
  // 2 (the frame's), 3 (between the frame's 2 and 4) and 5 (after them).
  TMdiChild IconChild(bool withMenu) {
    const TMdiChild child = AddChild(withMenu ? std::vector<int>{2, 3, 5} : std::vector<int>{});
    child.Form->Icon().SetHandle(SolidIcon(IconColor));
    return child;
  }
  void MaximizeChild(bool withMenu) { MaximizeActive(IconChild(withMenu)); }
  void MaximizeActive(const TMdiChild& child) {
    Maximize(child);
    ASSERT_EQ(child.Form->WindowState(), wsMaximized);
    ASSERT_EQ(ActiveChildProvider, child.Provider);
  }
  // The frame's cache painted afresh, with the menu line's items as the
  // skinnable menus drew them.
  std::vector<TDrawnItem> PaintRecordingItems() {
    std::vector<TDrawnItem> drawn;
    manager.SkinableMenus().OnDrawItem = [&drawn](TObject* sender, TCanvas&, TRect rect, TOwnerDrawState state,
                                                  TSkinMenuItemType type) {
      if (type == smTopLine) drawn.push_back({static_cast<TMenuItem*>(sender)->Caption(), rect, state});
    };
    Repaint();
    manager.SkinableMenus().OnDrawItem = nullptr;
    return drawn;
  }
  TGdiBitmap& Repaint() {
    frameProvider->SkinData().CacheStale = true;
    frameProvider->TitleStale = true;
    frameProvider->MenuRowCount = -1;
    frameProvider->PaintNonClientCache();
    return *frameProvider->SkinData().CacheBitmap()->Handle();
  }
  // The menu line's top in the window.
  int LineTop() const { return frameProvider->TitleHeight() + frameProvider->FrameHeight(); }
  // Where the frame's bar puts its entry, in the window.
  TRect BarItemRect(int position) const {
    TRect rect;
    EXPECT_TRUE(GetMenuItemRect(frame->Handle(), frame->Menu()->Handle(), UINT(position), rect));
    const TPoint origin = frameProvider->FormOrigin();
    OffsetRect(rect, -origin.X, -origin.Y);
    return rect;
  }

private:
  static HICON SolidIcon(TColor color) {
    TGdiBitmap image(16, 16, pf32bit);
    const std::vector<std::uint32_t> row(16, 0xFF000000 | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF));
    for (int y = 0; y < 16; ++y) image.StoreRow(y, 0, 16, row.data());
    return CreateIconFromImage(image);
  }
};

// Without merged items the frame's items are drawn where its menu bar
// places them, after the maximized child's icon when the bar holds it.
TEST_F(MdiMenuLine, TheFramesOwnItemsAreDrawnWhereItsBarPlacesThem) {
  const TMdiChild child = IconChild(false);
  for (const bool maximized : {false, true}) {
    SCOPED_TRACE(maximized);
    if (maximized) Maximize(child);
    const int first = maximized ? 1 : 0;
    ASSERT_EQ(GetMenuItemCount(frame->Menu()->Handle()), 3 + first);
    const std::vector<TDrawnItem> drawn = PaintRecordingItems();
    ASSERT_EQ(drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(drawn[i].Caption, frame->Menu()->Items().Items(i)->Caption());
      EXPECT_EQ(drawn[i].Rect, BarItemRect(first + i)) << drawn[i].Caption;
      EXPECT_EQ(drawn[i].State, 0) << "accelerators shown";
    }
  }
}

// A child group equal to a frame group takes that item's place; the
// child's other groups come between the frame's, in one run after the
// icon.
TEST_F(MdiMenuLine, TheChildsGroupsMergeAmongTheFramesItems) {
  MaximizeChild(true);
  const std::vector<TDrawnItem> drawn = PaintRecordingItems();
  const std::vector<std::string> expected = {"Frame 0", "Child 2", "Child 3", "Frame 4", "Child 5"};
  ASSERT_EQ(drawn.size(), expected.size());
  int left = frameProvider->FrameWidth() + BarItemRect(0).Width();
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(drawn[i].Caption, expected[i]);
    EXPECT_EQ(drawn[i].State, 0) << "the same state for the frame's items and the child's";
    EXPECT_EQ(drawn[i].Rect.Left, left) << "follows the one before";
    EXPECT_EQ(drawn[i].Rect.Top, LineTop());
    EXPECT_EQ(drawn[i].Rect.Height(), frameProvider->MenuBarHeight());
    EXPECT_GT(drawn[i].Rect.Width(), 0);
    left = drawn[i].Rect.Right;
  }
  EXPECT_EQ(drawn[0].Rect, BarItemRect(1)) << "the first frame item where the bar has it";
  EXPECT_EQ(frameProvider->MenuRows(), 1);
}

// An "&" in a caption underlines the letter after it, on the frame's own
// items as on the merged ones: a one-pixel run under the letter in
// MENULINE's text colour is all that tells the two paints apart.
TEST_F(MdiMenuLine, FrameAndMergedItemsUnderlineTheirAccelerators) {
  const TMdiChild child = IconChild(true);
  MaximizeActive(child);
  TMenuItem* items[] = {frame->Menu()->Items().Items(0), child.Form->Menu()->Items().Items(0)};
  const std::vector<TDrawnItem> drawn = PaintRecordingItems();
  const std::unique_ptr<TGdiBitmap> plain = frameProvider->SkinData().CacheBitmap()->Handle()->Clone();
  for (TMenuItem* item : items) item->SetCaption("&" + item->Caption());
  const TGdiBitmap& marked = Repaint();
  const TColor ink = manager.SectionData[manager.SectionIndexOf("MENULINE")].FontColor[0];
  for (const TDrawnItem& entry : drawn) {
    if (entry.Caption != "Frame 0" && entry.Caption != "Child 2") continue;
    SCOPED_TRACE(entry.Caption);
    TRect changed{0, 0, 0, 0};
    for (int y = entry.Rect.Top; y < entry.Rect.Bottom; ++y)
      for (int x = entry.Rect.Left; x < entry.Rect.Right; ++x)
        if (plain->Pixel(x, y) != marked.Pixel(x, y)) {
          EXPECT_EQ(marked.Pixel(x, y), ink);
          UnionRect(changed, changed, {x, y, x + 1, y + 1});
        }
    EXPECT_EQ(changed.Height(), 1) << "one row";
    EXPECT_GE(changed.Width(), 4) << "as wide as the letter";
    EXPECT_GT(changed.Top, entry.Rect.Top + entry.Rect.Height() / 2) << "below the text's middle";
  }
}

// Below the menu line's bar line lie the two rows of the MDI client's
// edge, the frame the client's adapter copied from the frame's cache. A
// maximized child's own frame and caption lie above the client's client
// area and must not show over that edge: the rows stay the cache's.
TEST_F(MdiMenuLine, AMaximizedChildLeavesTheClientsEdgeBelowTheMenuLine) {
  const TMdiChild child = IconChild(true);
  TRect client, window;
  GetWindowRect(frame->ClientHandle(), client);
  GetWindowRect(frame->Handle(), window);
  OffsetRect(client, -window.Left, -window.Top);
  const auto edgeRows = [&] {
    const auto image = RenderWindow(frame->Handle());
    std::vector<TColor> pixels;
    for (int y = client.Top; y < client.Top + 2; ++y)
      for (int x = client.Left; x < client.Right; ++x) pixels.push_back(image->Pixel(x, y));
    return pixels;
  };
  const std::vector<TColor> before = edgeRows();
  const TColor cached = frameProvider->SkinData().CacheBitmap()->Canvas().Pixel(client.Left + 10, client.Top);
  EXPECT_EQ(before, std::vector<TColor>(before.size(), cached)) << "one colour, the cache's";
  MaximizeActive(child);
  EXPECT_EQ(edgeRows(), before);
}

// The line draws every item where the frame's bar, merged items and all,
// places its entry, so a click on a merged item drawn there opens that
// item's submenu: the child's.
TEST_F(MdiMenuLine, AClickOnAMergedItemDrawnOnTheLineOpensThatItem) {
  const TMdiChild child = IconChild(true);
  MaximizeActive(child);
  TMenuItem& merged = *child.Form->Menu()->Items().Items(1);
  ASSERT_EQ(merged.Caption(), "Child 3");
  auto* sub = new TMenuItem(child.Form->Menu());
  sub->SetCaption("Sub");
  merged.Add(sub);
  const std::vector<TDrawnItem> drawn = PaintRecordingItems();
  ASSERT_EQ(drawn.size(), 5u);
  for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].Rect, BarItemRect(int(i) + 1)) << drawn[i].Caption;

  // The skinned frame keeps the menu loop's idle calls to itself: the
  // menu's window, as it is made, tells which menu opened and ends the loop.
  static HMENU opened = nullptr;
  opened = nullptr;
  const HHOOK hook = SetWindowsHookEx(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM lParam) {
        const CREATESTRUCT* create = code == HCBT_CREATEWND ? reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs : nullptr;
        if (create && std::string(create->lpszClass) == MenuWindowClass) {
          opened = static_cast<HMENU>(create->lpCreateParams);
          EndMenu();
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
      },
      nullptr, 0);
  const TRect rect = drawn[2].Rect;
  ASSERT_EQ(drawn[2].Caption, "Child 3");
  SynthesizeClick(frame->Handle(), {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2});
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(opened, merged.Handle()) << "the child's submenu under the click";
}

// Counting and painting walk the same items: a frame one pixel too narrow
// for the merged line wraps its last item into a second row in both.
TEST_F(MdiMenuLine, ARowTooNarrowWrapsTheMergedLineInCountAndPainting) {
  MaximizeChild(true);
  const int lineWidth = PaintRecordingItems().back().Rect.Right;
  const int frameWidth = frameProvider->FrameWidth();
  // A row holds what ends within the frame's width less three frames.
  frame->SetBounds(frame->Left(), frame->Top(), lineWidth - frameWidth - 1 + 3 * frameWidth, frame->Height());
  ProcessEverything();
  const std::vector<TDrawnItem> drawn = PaintRecordingItems();
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(frameProvider->MenuRows(), 2);
  std::set<int> rowTops;
  for (const TDrawnItem& item : drawn) rowTops.insert(item.Rect.Top);
  EXPECT_EQ(rowTops, (std::set<int>{LineTop(), LineTop() + frameProvider->MenuBarHeight()}));
  EXPECT_EQ(drawn.back().Rect.Left, frameWidth) << "the second row starts at the line's left end";
  EXPECT_EQ(drawn.back().Rect.Top, LineTop() + frameProvider->MenuBarHeight());
}

// The icon fills a square one pixel in from the line's top left, and the
// child's minimize, restore and close sit at the line's right end from
// the skin's small glyphs.
TEST_F(MdiMenuLine, AMaximizedChildsIconAndButtonsLieOnTheMenuLine) {
  MaximizeChild(false);
  const TGdiBitmap& cache = Repaint();
  TSkinProvider& p = *frameProvider;
  const int size = p.MenuBarHeight() - 2;
  const TPoint icon{p.FrameWidth() + 1, LineTop() + 1};
  EXPECT_EQ(cache.Pixel(icon.X, icon.Y), IconColor);
  EXPECT_EQ(cache.Pixel(icon.X + size - 1, icon.Y + size - 1), IconColor);
  EXPECT_NE(cache.Pixel(icon.X + size, icon.Y + size / 2), IconColor) << "no wider";
  EXPECT_NE(cache.Pixel(icon.X + size / 2, icon.Y + size), IconColor) << "no taller";
  EXPECT_NE(cache.Pixel(icon.X - 1, icon.Y), IconColor);

  const struct {
    const TCaptionButtonData& Button;
    const char* Glyph;
  } buttons[] = {{p.Buttons.ChildCloseButton, "SICONCLOSE"},
                 {p.Buttons.ChildMaxButton, "SICONNORM"},
                 {p.Buttons.ChildMinButton, "SICONMIN"}};
  int right = p.PaintWidth() - p.FrameWidth() - 1;
  for (const auto& [button, glyph] : buttons) {
    SCOPED_TRACE(glyph);
    const TRect rect = button.Rect;
    EXPECT_EQ(rect.Right, right) << "one pixel left of the one after";
    EXPECT_EQ(rect.Width(), p.ChildButtonWidth());
    EXPECT_GE(rect.Top, LineTop());
    EXPECT_LE(rect.Bottom, LineTop() + p.MenuBarHeight());
    EXPECT_EQ(cache.Pixel(rect.Left, rect.Top), MaskRing(CaptionMaskIndex(glyph), 0));
    right = rect.Left - 1;
  }
}

// A child without an icon of its own has no entry on the frame's bar;
// the line still shows the stock icon, and its items make room for it.
TEST_F(MdiMenuLine, AChildWithoutAnIconShowsTheStockOneWithRoomForIt) {
  MaximizeActive(AddChild());
  ASSERT_EQ(GetMenuItemCount(frame->Menu()->Handle()), 3) << "no icon entry";
  const std::vector<TDrawnItem> drawn = PaintRecordingItems();
  const TSkinProvider& p = *frameProvider;
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].Rect.Left, p.FrameWidth() + p.MenuBarHeight());
  const int size = p.MenuBarHeight() - 2;
  const TRect square{p.FrameWidth() + 1, LineTop() + 1, p.FrameWidth() + 1 + size, LineTop() + 1 + size};
  EXPECT_FALSE(IsRectEmpty(InkBounds(*p.SkinData().CacheBitmap()->Handle(), square, MenuLineColor)));
}

// The section goes below the menu line, inside the frame and beside the
// form's windowed controls aligned to its sides.
TEST_F(MdiMenuLine, TheMdiAreaIsPaintedFromItsSectionBesideAlignedControls) {
  TSkinProvider& p = *frameProvider;
  const int edge = p.EdgeHeight();
  const int top = edge + LineTop() + p.MenuRows() * p.MenuBarHeight() - 2;
  EXPECT_NE(Repaint().Pixel(frame->Width() / 2, frame->Height() / 2), MdiAreaColor) << "the skin lacks the section";

  WriteOptions(TestSkinOptions() + "\n[MDIAREA]\nCOLOR=$00336699\n");
  manager.SetSkinName("TestSkin");
  ProcessEverything();
  auto* left = new TPanel(frame.get());
  left->SetParent(frame.get());
  left->SetAlign(alLeft);
  left->SetWidth(40);
  ProcessEverything();
  const TGdiBitmap& cache = Repaint();
  const int areaLeft = edge + 40;
  const int bottom = frame->Height() - edge;
  EXPECT_EQ(cache.Pixel(areaLeft, top), MdiAreaColor);
  EXPECT_EQ(cache.Pixel(frame->Width() - edge - 1, bottom - 1), MdiAreaColor);
  EXPECT_NE(cache.Pixel(areaLeft - 1, top + 5), MdiAreaColor) << "under the panel";
  EXPECT_NE(cache.Pixel(areaLeft + 5, top - 1), MdiAreaColor) << "above the area";
  EXPECT_NE(cache.Pixel(areaLeft + 5, bottom), MdiAreaColor) << "the lower frame";
}

}  // namespace
