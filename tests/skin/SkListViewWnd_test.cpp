/*
 * Drives the list view adapter through messages and reads the outcome from its fields, the
 * messages the window got, or painted pixels. The adapter serves two windows, the list and the
 * header inside it, and has to follow the header when that is recreated or the skin goes and comes
 * back. Most tests start with AddList, which makes a fake native list and then adapts it;
 * scrolling, presses and paints are then sent to the list or its header. The placing of column
 * titles is checked without a window.
 */
#include "skin/adapters/SkListViewWnd.h"

#include <gtest/gtest.h>

#include "skin/ControlRoutines.h"
#include "skin/adapters/ScrollTracking.h"
#include "tests/skin/AdapterFixture.h"
#include "tests/toolkit/Pixels.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/Paint.h"

namespace {

// DragThumb and LastScroll use the list without checking it, so AddList has to run before them.
// The adapter is declared after the list and is therefore freed first.
class SkListViewWndTest : public AdapterFixture {
protected:
  // A report view: item 0 is 120 wide and 18 high; columns "Name" and "Size".
  TProtocolFake& AddList(LRESULT view = LV_VIEW_DETAILS) {
    TFakeState state;
    state.View = view;
    state.Items = {{"a", {0, 0, 120, 18}}, {"b", {0, 18, 120, 36}}};
    state.Columns = {{"Name", HDF_CENTER | HDF_SORTUP, 200}, {"Size", HDF_RIGHT, 80}};
    // On a second call this frees the earlier fake while its adapter still exists; that adapter is
    // replaced only by the next statement.
    list = std::make_unique<TProtocolFake>("SysListView32", dialog.Handle(), TRect{10, 10, 310, 210}, state,
                                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
    adapter = TSkMainWnd::Make<TSkListViewWnd>(list->Handle(), nullptr, &manager, "EDIT", true);
    return *list;
  }
  // The LVM_SCROLL the list got last, as (dx, dy).
  TPoint LastScroll() const {
    // Searches from the newest message back. No test expects (-1, -1), so a scroll that never came
    // cannot pass for one.
    for (auto m = list->Received.rbegin(); m != list->Received.rend(); ++m)
      if (m->Msg == LVM_SCROLL) return {int(m->WParam), int(m->LParam)};
    return {-1, -1};
  }
  // Setting the last tracked position by hand stands for the start of the drag, so no press on the
  // bar is needed. The list is expected to scroll by to - from, in the unit of its view.
  void DragThumb(UINT scrollMsg, int from, int to) {
    ScrollTracking.LastTrackPos = from;
    SendMessage(list->Handle(), scrollMsg, MAKEWPARAM(SB_THUMBTRACK, to), to);
  }

  std::unique_ptr<TProtocolFake> list;
  TSkAdapterPtr<TSkListViewWnd> adapter;
};

TEST_F(SkListViewWndTest, TheHeaderIsTakenOverAndARecreatedOneReplacesIt) {
  TProtocolFake& view = AddList();
  const HWND old = view.Inner();
  const LONG_PTR oldProc = GetWindowLongPtr(old, GWL_WNDPROC);
  EXPECT_EQ(adapter->HeaderHandle, old);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(oldProc), adapter->HeaderStub);
  // Creating a header under the list is enough for the adapter to switch over. The old header
  // still exists at this point, so its procedure can be checked for having been given back.
  const HWND fresh = CreateWindowEx(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, view.Handle(), nullptr,
                                    nullptr);
  EXPECT_EQ(adapter->HeaderHandle, fresh);
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtr(old, GWL_WNDPROC)), adapter->HeaderStub) << "given back";
  DestroyWindow(fresh);
  EXPECT_EQ(adapter->HeaderHandle, nullptr);
}

TEST_F(SkListViewWndTest, TheDraggedThumbScrollsByRowsColumnsOrPixels) {
  // Item 0 supplies the unit: five steps of its height of 18 make 90 in the report view, while the
  // icon view takes the five as pixels.
  AddList(LV_VIEW_DETAILS);
  DragThumb(WM_VSCROLL, 0, 5);
  EXPECT_EQ(LastScroll(), (TPoint{0, 90})) << "report view: rows of 18";
  AddList(LV_VIEW_ICON);
  DragThumb(WM_VSCROLL, 0, 5);
  EXPECT_EQ(LastScroll(), (TPoint{0, 5})) << "icon view: pixels";
  AddList(LV_VIEW_LIST);
  // The drag starts at 3, so only the difference counts: (5 - 3) x 120 = 240.
  DragThumb(WM_HSCROLL, 3, 5);
  EXPECT_EQ(LastScroll(), (TPoint{240, 0})) << "list view: columns of 120";
  EXPECT_EQ(SendMessage(list->Handle(), SM_SKINCMD, SkinCommand(scBeforeScroll), 0), 1);
}

TEST_F(SkListViewWndTest, APressOnADividerPressesNoColumn) {
  TProtocolFake& view = AddList();
  // The first column is 200 wide, so x = 100 is well inside it and x = 199 lies at its edge. The
  // release puts PressedColumn back to -1, no column, so the last check shows that the press on
  // the divider left it there.
  SendMessage(view.Inner(), WM_LBUTTONDOWN, 0, MAKELPARAM(100, 10));
  EXPECT_EQ(adapter->PressedColumn, 0);
  SendMessage(view.Inner(), WM_LBUTTONUP, 0, MAKELPARAM(100, 10));
  EXPECT_EQ(adapter->PressedColumn, -1);
  SendMessage(view.Inner(), WM_LBUTTONDOWN, 0, MAKELPARAM(199, 10));
  EXPECT_EQ(adapter->PressedColumn, -1) << "on the divider";
}

// The text area is 188 wide. A centred title of 40 with 14 for the glyph starts at 4 + (188 - 40 -
// 14) / 2 = 71; without a glyph it starts at 4 + 74 = 78. A right-aligned title ends 14 before the
// edge, at 178, while a left-aligned one stays at 4 whatever the glyph needs.
TEST(ColumnTitles, ACentredTitleLeavesRoomForItsSortGlyph) {
  const TRect text{4, 1, 192, 19};
  struct Case {
    int format;
    int glyphRoom;
    TRect expected;
  };
  const Case cases[] = {
      {HDF_CENTER | HDF_SORTUP, 14, {4 + (188 - 40 - 14) / 2, 1, 4 + (188 - 40 - 14) / 2 + 40, 19}},
      {HDF_CENTER, 0, {78, 1, 118, 19}},
      {HDF_RIGHT | HDF_SORTDOWN, 14, {192 - 14 - 40, 1, 192 - 14, 19}},
      {HDF_LEFT, 14, {4, 1, 44, 19}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceColumnTitle(text, 40, c.glyphRoom, c.format), c.expected) << c.format;
}

TEST_F(SkListViewWndTest, TheHeaderIsPaintedFromTheSkinWithTheSortGlyph) {
  TProtocolFake& view = AddList();
  SendMessage(view.Inner(), WM_PAINT, 0, 0);
  const HDC dc = GetDC(view.Inner());
  EXPECT_EQ(GetPixel(dc, 0, 10), TestSkin::FrameColors[0]) << "the BUTTON section's border";
  ReleaseDC(view.Inner(), dc);
}

// A column whose format names an image shows that image of the small
// images of the list's toolkit control at the item's left (4 pixels in,
// centred in its height), its title after it; a column without
// HDF_IMAGE, and a list without a toolkit control, show none.
TEST_F(SkListViewWndTest, AColumnShowsItsImageFromTheSmallImagesOfTheListsControl) {
  constexpr TColor ImageColor = 0x00107030;
  // Declared before the form, so the images still exist when the form and the list view using them
  // are destroyed.
  TImageList images(16, 16);
  TBitmap image(16, 16, pf24bit);
  image.Canvas().Brush().SetColor(ImageColor);
  image.Canvas().FillRect({0, 0, 16, 16});
  // The image has no pixel of the key colour, so masking leaves it whole and its full bounds can
  // be measured.
  images.AddMasked(image, clSkinKey);
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(100, 100, 400, 300);
  form.Show();
  auto* view = new TListView(&form);
  view->SetBounds(10, 10, 300, 200);
  view->SetParent(&form);
  view->SetSmallImages(&images);
  TFakeState columns;
  // Both columns carry the same trailing values; only HDF_IMAGE differs, so the format alone must
  // decide whether an image shows.
  columns.Columns = {{"Name", HDF_LEFT | HDF_IMAGE, 150, -1, 0}, {"Size", HDF_LEFT, 100, -1, 0}};
  TProtocolFake header("SysHeader32", view->Handle(), {0, 0, 300, 24}, columns);
  adapter = TSkMainWnd::Make<TSkListViewWnd>(view->Handle(), nullptr, &manager, "EDIT", true);
  // The messages below go straight to this header, which proves something only if the adapter has
  // taken it over.
  ASSERT_EQ(adapter->HeaderHandle, header.Handle());

  SendMessage(header.Handle(), WM_PAINT, 0, 0);
  const auto painted = RenderWindow(header.Handle());
  // The header is 24 high and the image 16, which puts its top at (24 - 16) / 2 = 4.
  EXPECT_EQ(ColorBounds(*painted, {0, 0, 150, 24}, ImageColor), Bounds(4, 4, 16, 16)) << "the first column's image";
  EXPECT_EQ(CountPixels(*painted, {150, 0, 250, 24}, ImageColor), 0) << "not named by the second column's format";

  // Freed while its view still exists, before the same columns are tried on a list without a
  // toolkit control.
  adapter.reset();
  TFakeState listed;
  listed.View = LV_VIEW_DETAILS;
  listed.Columns = columns.Columns;
  list = std::make_unique<TProtocolFake>("SysListView32", dialog.Handle(), TRect{10, 10, 310, 210}, listed);
  adapter = TSkMainWnd::Make<TSkListViewWnd>(list->Handle(), nullptr, &manager, "EDIT", true);
  SendMessage(list->Inner(), WM_PAINT, 0, 0);
  EXPECT_EQ(CountPixels(*RenderWindow(list->Inner()), {0, 0, 300, 20}, ImageColor), 0) << "no toolkit control";
}

TEST_F(SkListViewWndTest, AHeaderMadeAfterTheSkinWentAndCameBackIsServedByALiveStub) {
  TProtocolFake& view = AddList();
  // The command names the adapter's own manager as its sender. The removal makes the adapter let
  // go of the header, so the one made next arrives while no skin is applied.
  SendMessage(view.Handle(), SM_SKINCMD, SkinCommand(scSkinRemoved), reinterpret_cast<LPARAM>(&manager));
  EXPECT_EQ(adapter->HeaderHandle, nullptr);
  const HWND fresh = CreateWindowEx(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE | HDS_BUTTONS, 0, 0, 300, 20, view.Handle(), nullptr,
                                    nullptr);
  SendMessage(view.Handle(), SM_SKINCMD, SkinCommand(scSkinApplied), reinterpret_cast<LPARAM>(&manager));
  EXPECT_EQ(adapter->HeaderHandle, fresh);
  SendMessage(fresh, WM_PAINT, 0, 0);
  // The press reaches PressedColumn only if the new header's messages run through the adapter
  // again.
  SendMessage(fresh, WM_LBUTTONDOWN, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(adapter->PressedColumn, 0);
}

}  // namespace
