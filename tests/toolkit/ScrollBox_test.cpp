/*
 * Tests a scroll box from the user's side: synthetic wheel turns, clicks and drags go in, and the
 * positions of the bar and of the child controls are checked after the messages have been
 * processed. Scrolling moves the children themselves, so a row's Top is its place in the content
 * less the scroll position. The file also covers the clipping of children to the client area, and
 * a splitter that divides a form between two panels.
 */
#include "toolkit/controls/ScrollBox.h"

#include "tests/toolkit/FormFixture.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/SysMetrics.h"

namespace {

using ScrollBoxTest = FormFixture;

// Ten rows make 540 pixels of content; in a box 200 high that leaves 340 to scroll.
constexpr int RowHeight = 54;

class ScrollBoxRowsTest : public FormFixture {
protected:
  ScrollBoxRowsTest() {
    box = new TScrollBox(form);
    box->SetParent(form);
    box->SetBorderStyle(bsNone);
    box->SetBounds(10, 10, 300, 200);
    // Without a horizontal bar the client height stays the full 200, on which the page size and
    // the end position below rest.
    box->HorzScrollBar().SetVisible(false);
    box->VertScrollBar().Tracking = true;
    for (int i = 0; i < 10; ++i) {
      auto* row = new TPanel(form);
      // Each row has its own Top before it is aligned and given its parent, so that row i stands
      // at i * 54 while nothing is scrolled.
      row->SetBounds(0, i * RowHeight, 100, RowHeight);
      row->SetAlign(alTop);
      row->SetParent(box);
      rows.push_back(row);
    }
    ShowForm();
  }

  TScrollBox* box;
  std::vector<TPanel*> rows;
};

TEST_F(ScrollBoxRowsTest, TenRowsInTwoHundredPixelsScrollByWheelAndBar) {
  EXPECT_EQ(box->VertScrollBar().Range(), 10 * RowHeight);
  EXPECT_TRUE(box->VertScrollBar().IsScrollBarVisible());
  EXPECT_FALSE(box->HorzScrollBar().IsScrollBarVisible()) << "only the vertical bar was asked for";
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(box->ClientWidth(), 300 - barWidth);
  EXPECT_EQ(rows[0]->Width(), 300 - barWidth) << "rows fill the width beside the bar";
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(box->Handle(), SB_VERT, info);
  // The range counts from 0, so 540 pixels end at 539, and the last position is 539 - 200 + 1 =
  // 340.
  EXPECT_EQ(info.nMax, 539);
  EXPECT_EQ(info.nPage, 200u);

  SynthesizeWheel(box->Handle(), {50, 50}, -WHEEL_DELTA);
  ProcessEverything();
  EXPECT_EQ(box->VertScrollBar().Position(), 24) << "three lines of eight pixels";
  EXPECT_EQ(rows[1]->Top(), RowHeight - 24);

  // The box has no border, so its right-hand columns belong to the bar; y = 197 falls in the down
  // arrow.
  SynthesizeClick(box->Handle(), {300 - barWidth / 2, 200 - 3});
  ProcessEverything();
  EXPECT_EQ(box->VertScrollBar().Position(), 32) << "the down arrow scrolls a line";
  // A page is the whole client height: 32 + 200 = 232. Row 4 then starts at 216 - 232 = -16,
  // partly above the top.
  SynthesizeClick(box->Handle(), {300 - barWidth / 2, 150});
  ProcessEverything();
  EXPECT_EQ(box->VertScrollBar().Position(), 232) << "below the thumb scrolls a page";
  EXPECT_EQ(rows[4]->Top(), 4 * RowHeight - 232);
  GetScrollInfo(box->Handle(), SB_VERT, info);
  EXPECT_EQ(info.nPos, 232);

  SendMessage(box->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(box->VertScrollBar().Position(), 340);
  SynthesizeWheel(box->Handle(), {50, 50}, -WHEEL_DELTA);
  ProcessEverything();
  EXPECT_EQ(box->VertScrollBar().Position(), 340) << "no further than the end";
  EXPECT_EQ(rows[9]->Top() + RowHeight, 200);

  // The three rows left take 162 of the 200 pixels. The position must fall back to 0 with the bar,
  // or the rows would stay shifted out of view.
  for (int i = 3; i < 10; ++i) rows[i]->Hide();
  EXPECT_FALSE(box->VertScrollBar().IsScrollBarVisible()) << "three rows fit: the bar goes";
  EXPECT_EQ(box->VertScrollBar().Position(), 0);
  EXPECT_EQ(rows[0]->Top(), 0);
}

TEST_F(ScrollBoxRowsTest, ScrollInViewBringsALowRowUp) {
  // Row 6 spans 324 to 378, so the box scrolls just to 178, where the row's bottom meets the lower
  // edge. Row 1 starts at 54, above that view, so the box scrolls back to 54 and the row's top
  // meets the upper edge.
  box->ScrollInView(rows[6]);
  EXPECT_EQ(rows[6]->Top() + RowHeight, 200);
  box->ScrollInView(rows[1]);
  EXPECT_EQ(rows[1]->Top(), 0);
}

// A child reaching past its parent's client area shows only inside it, as
// on the desktop: the parent's scroll bar stays in view over it.
TEST_F(ScrollBoxTest, ChildrenShowOnlyInsideTheClientAreaNotOverTheBars) {
  auto* box = new TScrollBox(form);
  box->SetBorderStyle(bsNone);
  box->SetBounds(10, 10, 200, 150);
  box->SetParent(form);
  auto* wide = new TPanel(form);
  wide->SetBounds(100, 20, 300, 60);
  wide->SetColor(clRed);
  wide->SetBevelOuter(bvNone);
  wide->SetParent(box);
  auto* low = new TPanel(form);
  // This panel lies below the 150-pixel box, which is what brings up the vertical bar that the
  // wide panel would cover.
  low->SetBounds(0, 400, 50, 50);
  low->SetParent(box);
  const auto image = Render();
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  ASSERT_EQ(box->ClientWidth(), 200 - barWidth);
  EXPECT_EQ(image->Pixel(10 + 150, 10 + 40), ColorToRGB(clRed)) << "inside the client area";
  EXPECT_NE(image->Pixel(10 + 200 - barWidth / 2, 10 + 40), ColorToRGB(clRed)) << "the bar over it";
  EXPECT_NE(image->Pixel(10 + 200 + 20, 10 + 40), ColorToRGB(clRed)) << "nothing past the box";
}

TEST_F(ScrollBoxTest, FourPixelSplitterDraggedLeftStopsAtMinSize) {
  form->SetWidth(600);
  auto* left = new TPanel(form);
  left->SetWidth(260);
  left->SetAlign(alLeft);
  left->SetParent(form);
  auto* splitter = new TSplitter(form);
  // Left of 300 puts the splitter to the right of the 260-pixel panel before alignment closes the
  // gap.
  splitter->SetLeft(300);
  splitter->SetWidth(4);
  splitter->MinSize = 200;
  splitter->AutoSnap = false;
  splitter->SetParent(form);
  auto* rest = new TPanel(form);
  rest->SetAlign(alClient);
  rest->SetParent(form);
  int moved = 0;
  splitter->OnMoved = [&moved](TObject*) { ++moved; };
  ShowForm();
  ASSERT_EQ(splitter->Left(), 260);
  EXPECT_EQ(splitter->Width(), 4);

  // The intermediate move makes it a real drag, with the mouse passing through a point on the way.
  const auto drag = [this](int fromX, int toX) {
    SynthesizeMouse(form->Handle(), {fromX, 100}, TSyntheticMouse::Press, TInputButton::Left);
    SynthesizeMouse(form->Handle(), {(fromX + toX) / 2, 100}, TSyntheticMouse::Move, TInputButton::Left);
    SynthesizeMouse(form->Handle(), {toX, 100}, TSyntheticMouse::Move, TInputButton::Left);
    SynthesizeMouse(form->Handle(), {toX, 100}, TSyntheticMouse::Release, TInputButton::Left);
    ProcessEverything();
  };
  // The splitter is grabbed 2 pixels in and moved by -20, so the panel goes from 260 to 240 and
  // the rest begins after the 4-pixel splitter, at 244.
  drag(262, 242);
  EXPECT_EQ(left->Width(), 240);
  EXPECT_EQ(splitter->Left(), 240);
  EXPECT_EQ(rest->Left(), 244);
  // Moving by -142 would leave 98 pixels, under the minimum of 200.
  drag(242, 100);
  EXPECT_EQ(left->Width(), 200) << "stops at MinSize";
  EXPECT_EQ(moved, 2);
  drag(202, 590);
  EXPECT_EQ(left->Width(), 600 - 4 - 200) << "the rest keeps MinSize as well";

  splitter->AutoSnap = true;
  // From 396 a move of -378 would leave 18 pixels; below MinSize, AutoSnap closes the panel
  // instead of holding it at 200.
  drag(398, 20);
  EXPECT_EQ(left->Width(), 0) << "with AutoSnap the neighbour snaps away";
}

}  // namespace
