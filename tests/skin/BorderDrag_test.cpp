// The outline drag of a skinned form (the outline read back from the
// desktop overlay) and the snapping of a moving form onto the work area.

#include "skin/forms/BorderDrag.h"

#include <gtest/gtest.h>

#include "skin/SkinGlobals.h"
#include "skin/forms/SkinProvider.h"
#include "tests/skin/SkinnedFormFixture.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// The form measures 300 x 200 here. The points and expected bounds in most tests are worked out
// from this rectangle, not from where the window happens to be.
constexpr TRect Start = {100, 120, 400, 320};

// Drives the provider's outline drag with injected mouse input and reads the result from two
// places: the form's window rectangle and the region of the desktop window. A drag is Press, then
// MoveBy, then ReleaseAfter, given the same hit code throughout; the form must stand at Start when
// it is pressed.
class BorderDragTest : public SkinnedFormFixture {
protected:
  BorderDragTest() {
    ResetSkinLayerGlobals();
    // With the show effect off, no animation is running when the tests begin to measure the form.
    manager.AnimEffects.FormShow.Active = false;
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(Start.Left, Start.Top, Start.Width(), Start.Height());
    form->HandleNeeded();
    provider = new TSkinProvider(form);
    // rmBorder is the mode that drags an outline; under rmStandard StartBorderDrag starts nothing,
    // as a later test checks.
    provider->ResizeMode = rmBorder;
    LoadAndAnnounce();
    ShowForm();
    // Puts the window on Start once more after the skin is loaded and the form shown, since the
    // press points are counted from there.
    MoveWindow(form->Handle(), Start.Left, Start.Top, Start.Width(), Start.Height(), true);
    ProcessEverything();
    desktop = GetDesktopWindow();
  }
  ~BorderDragTest() override {
    delete form;
    // The base class destructor runs after this one, so the pointer is cleared to keep it from
    // seeing a deleted form.
    form = nullptr;
    ResetSkinLayerGlobals();
  }

  TRect Bounds() const {
    TRect bounds;
    GetWindowRect(form->Handle(), bounds);
    return bounds;
  }

  // Where the frame answers the hit code, in screen coordinates.
  TPoint PointOf(int code) const {
    // Left and top points lie one pixel inside the frame. Right and Bottom are exclusive, so minus
    // 2 is likewise one pixel in from the last one: HTLEFT gives (101, 220) and HTBOTTOMRIGHT
    // gives (398, 318). The default, used for HTCAPTION, is halfway down the title.
    const int midX = (Start.Left + Start.Right) / 2, midY = (Start.Top + Start.Bottom) / 2;
    const int left = Start.Left + 1, top = Start.Top + 1, right = Start.Right - 2, bottom = Start.Bottom - 2;
    switch (code) {
      case HTLEFT: return {left, midY};
      case HTRIGHT: return {right, midY};
      case HTTOP: return {midX, top};
      case HTTOPLEFT: return {left, top};
      case HTTOPRIGHT: return {right, top};
      case HTBOTTOM: return {midX, bottom};
      case HTBOTTOMLEFT: return {left, bottom};
      case HTBOTTOMRIGHT: return {right, bottom};
      default: return {Start.Left + 100, Start.Top + provider->FrameHeight() + provider->TitleHeight() / 2};
    }
  }
  // A press with the left button where the frame answers the code.
  void Press(int code) {
    const TPoint at = PointOf(code);
    // Asking the hit test first makes a misplaced point fail here with its coordinates, not later
    // as a puzzling drag. ASSERT_EQ leaves only this helper; the calling test runs on without the
    // press.
    ASSERT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(at.X, at.Y)), code) << "at " << at.X << ", " << at.Y;
    InjectMouseButton(at, TInputButton::Left, true, false, {});
    ProcessEverything();
  }
  // The offset counts from the press point, not from the last move, so two calls do not add up.
  void MoveBy(int code, int dx, int dy) {
    const TPoint at = PointOf(code);
    InjectMouseMove({at.X + dx, at.Y + dy}, {});
    ProcessEverything();
  }
  // Give the same offset as the last MoveBy; another one would put the release at a different
  // place from the last move.
  void ReleaseAfter(int code, int dx, int dy) {
    const TPoint at = PointOf(code);
    InjectMouseButton({at.X + dx, at.Y + dy}, TInputButton::Left, false, false, {});
    ProcessEverything();
  }
  // Whether the overlay shows the pixel.
  bool Shown(TPoint point) const {
    // GetWindowRgn copies into a region that must already exist, so an empty one is created for
    // it. The copy belongs to this function, which deletes it.
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(desktop, shape);
    const bool shown = PtInRegion(shape, point.X, point.Y);
    DeleteObject(shape);
    return shown;
  }

  TSkinProvider* provider = nullptr;
  HWND desktop = nullptr;
};

TEST_F(BorderDragTest, ACaptionDragShowsTheOutlineAndMovesTheFormOnlyAtTheRelease) {
  Press(HTCAPTION);
  EXPECT_EQ(GetCapture(), form->Handle());
  EXPECT_TRUE(Shown(Start.TopLeft())) << "the outline over the form at the press";
  MoveBy(HTCAPTION, 50, 30);
  EXPECT_EQ(Bounds(), Start) << "the form waits for the release";
  // This is {150, 150, 450, 350}. The old corner (100, 120) lies outside it, so a leftover of the
  // first outline would be noticed. The point (170, 170) lies inside and tells a frame from a
  // filled rectangle.
  const TRect moved = {Start.Left + 50, Start.Top + 30, Start.Right + 50, Start.Bottom + 30};
  EXPECT_TRUE(Shown(moved.TopLeft()));
  EXPECT_TRUE(Shown({moved.Right, moved.Top + 50}));
  EXPECT_FALSE(Shown(Start.TopLeft())) << "the outline left its first place";
  EXPECT_FALSE(Shown({moved.Left + 20, moved.Top + 20})) << "only the outline";

  ReleaseAfter(HTCAPTION, 50, 30);
  EXPECT_EQ(Bounds(), moved);
  EXPECT_FALSE(Shown(moved.TopLeft())) << "the outline is gone";
  EXPECT_FALSE(Shown({moved.Right, moved.Top + 50}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BorderDragTest, ASizingDragMovesThePressedBordersOnly) {
  struct Case {
    int Code;
    TRect Expected;  // after a drag of (+20, +10)
  };
  // The drag goes both ways in each case, so a side border has to ignore the vertical part: HTLEFT
  // turns {100, 120, 400, 320} into {120, 120, 400, 320}, with the top unmoved by the 10.
  const Case cases[] = {
      {HTLEFT, {Start.Left + 20, Start.Top, Start.Right, Start.Bottom}},
      {HTRIGHT, {Start.Left, Start.Top, Start.Right + 20, Start.Bottom}},
      {HTTOP, {Start.Left, Start.Top + 10, Start.Right, Start.Bottom}},
      {HTTOPLEFT, {Start.Left + 20, Start.Top + 10, Start.Right, Start.Bottom}},
      {HTTOPRIGHT, {Start.Left, Start.Top + 10, Start.Right + 20, Start.Bottom}},
      {HTBOTTOM, {Start.Left, Start.Top, Start.Right, Start.Bottom + 10}},
      {HTBOTTOMLEFT, {Start.Left + 20, Start.Top, Start.Right, Start.Bottom + 10}},
      {HTBOTTOMRIGHT, {Start.Left, Start.Top, Start.Right + 20, Start.Bottom + 10}},
  };
  for (const Case& c : cases) {
    // The case before left the form resized, while Press looks for the borders where Start has
    // them.
    MoveWindow(form->Handle(), Start.Left, Start.Top, Start.Width(), Start.Height(), true);
    ProcessEverything();
    Press(c.Code);
    MoveBy(c.Code, 20, 10);
    ReleaseAfter(c.Code, 20, 10);
    EXPECT_EQ(Bounds(), c.Expected) << "hit code " << c.Code;
  }
}

TEST_F(BorderDragTest, SizingKeepsTheMinimumSizeWithTheOppositeEdgeInPlace) {
  form->Constraints.MinWidth = 200;
  form->Constraints.MinHeight = 150;
  Press(HTLEFT);
  // Unlimited, the left edge would reach 250 and leave a width of 150. With the minimum of 200 it
  // stops at 400 - 200 = 200, and the right edge stays at 400.
  MoveBy(HTLEFT, 150, 0);
  ReleaseAfter(HTLEFT, 150, 0);
  EXPECT_EQ(Bounds(), (TRect{Start.Right - 200, Start.Top, Start.Right, Start.Bottom}));

  MoveWindow(form->Handle(), Start.Left, Start.Top, Start.Width(), Start.Height(), true);
  ProcessEverything();
  Press(HTBOTTOMRIGHT);
  // The pointer passes above the form's top: the bottom would be 320 - 250 = 70, less than the top
  // at 120. The minimum size still applies, giving {100, 120, 300, 270}.
  MoveBy(HTBOTTOMRIGHT, -250, -250);
  ReleaseAfter(HTBOTTOMRIGHT, -250, -250);
  EXPECT_EQ(Bounds(), (TRect{Start.Left, Start.Top, Start.Left + 200, Start.Top + 150}));
}

TEST_F(BorderDragTest, ASizingDragReleasedBeforeAnyMoveLeavesTheForm) {
  Press(HTLEFT);
  // No move message comes between press and release, so the drag has to finish from the rectangle
  // it started with.
  ReleaseAfter(HTLEFT, 0, 0);
  EXPECT_EQ(Bounds(), Start);
  EXPECT_FALSE(Shown({Start.Left, Start.Top + 50})) << "the outline is gone";
  EXPECT_FALSE(BorderDrag().DragActive);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BorderDragTest, AReleaseOverACaptionButtonStillEndsTheDrag) {
  Press(HTCAPTION);
  const TRect close = provider->Buttons.CloseButton.Rect;
  // The button's rectangle is relative to the window, hence the added Start. The form itself waits
  // at Start during the drag, so this point really is over its close button at the release.
  const TPoint overClose = {Start.Left + (close.Left + close.Right) / 2, Start.Top + (close.Top + close.Bottom) / 2};
  const TPoint grab = PointOf(HTCAPTION);
  MoveBy(HTCAPTION, overClose.X - grab.X, overClose.Y - grab.Y);
  ReleaseAfter(HTCAPTION, overClose.X - grab.X, overClose.Y - grab.Y);
  EXPECT_FALSE(BorderDrag().DragActive);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Bounds().Left, Start.Left + overClose.X - grab.X);
  EXPECT_TRUE(form->Visible()) << "the close button did not act";
}

TEST_F(BorderDragTest, ADoubleClickEndsTheDrag) {
  Press(HTCAPTION);
  MoveBy(HTCAPTION, 40, 20);
  // No button release is sent: the double-click message alone must end the drag, apply the last
  // outline {140, 140, 440, 340} and give the capture back.
  form->Perform(WM_NCLBUTTONDBLCLK, HTBORDER, 0);
  ProcessEverything();
  EXPECT_FALSE(BorderDrag().DragActive);
  EXPECT_EQ(Bounds(), (TRect{Start.Left + 40, Start.Top + 20, Start.Right + 40, Start.Bottom + 20}));
  EXPECT_FALSE(Shown({Start.Left + 40, Start.Top + 20})) << "the outline is gone";
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BorderDragTest, MoveAndSizeFromTheMenuLeaveTheMouseToTheDesktopsLoop) {
  for (const WPARAM command : {SC_MOVE, SC_SIZE}) {
    SendMessage(form->Handle(), WM_SYSCOMMAND, command, 0);
    EXPECT_FALSE(BorderDrag().DragCaptured) << command;
    EXPECT_NE(GetCapture(), form->Handle()) << "no drag would ever give it back";
    // A click after each command finishes the loop it started, so the next command and the
    // teardown do not begin inside it.
    InjectMouseButton(PointOf(HTCAPTION), TInputButton::Left, true, false, {});
    InjectMouseButton(PointOf(HTCAPTION), TInputButton::Left, false, false, {});
    ProcessEverything();
  }
}

TEST_F(BorderDragTest, WithoutTheOutlineModeNothingStarts) {
  provider->ResizeMode = rmStandard;
  // Called directly, without a mouse press, to show that the function itself checks the mode.
  StartBorderDrag(*provider, Start.Left + 2, Start.Top + 100, HTLEFT);
  EXPECT_FALSE(BorderDrag().DragActive);
  EXPECT_FALSE(Shown(Start.TopLeft()));
}

// At is the proposed top left corner of the form, and Expected is that corner after snapping.
struct SnapCase {
  TPoint At;
  TRect WorkArea;
  TPoint Expected;
};

// The form is 300 x 200.
TEST_F(BorderDragTest, AMovingFormSnapsItsEdgesWithinTheBufferOntoTheWorkAreas) {
  constexpr TRect primary = {0, 0, 1024, 768};
  constexpr TRect second = {1024, 40, 2048, 808};
  // Distances of up to 9 snap here and 10 does not. For the right and bottom edges the size
  // counts: 718 + 300 = 1018 is 6 short of 1024, so x becomes 1024 - 300 = 724. The last two rows
  // differ by one pixel: exactly (0, 0) is left alone, though the area's corner is only 5 away.
  const SnapCase cases[] = {
      {{718, 100}, primary, {724, 100}},   // right edge 6 short of the area's
      {{714, 100}, primary, {714, 100}},   // 10 short: outside the buffer
      {{730, 100}, primary, {724, 100}},   // beyond it by 6
      {{7, 100}, primary, {0, 100}},       // left edge
      {{-9, 100}, primary, {0, 100}},
      {{100, 562}, primary, {100, 568}},   // bottom edge
      {{100, 9}, primary, {100, 0}},       // top edge
      {{1031, 45}, second, {1024, 40}},    // another monitor's left and top
      {{1742, 100}, second, {1748, 100}},  // and right
      {{0, 0}, {5, 5, 1024, 768}, {0, 0}},  // a move to the origin stays
      {{1, 0}, {5, 5, 1024, 768}, {5, 5}},
  };
  provider->ScreenSnap = true;
  for (const SnapCase& c : cases) {
    // The members not named are zero, so the position carries no size; the 300 x 200 has to come
    // from the form.
    WINDOWPOS position{.hwnd = form->Handle(), .x = c.At.X, .y = c.At.Y};
    SnapToWorkArea(*provider, position, c.WorkArea);
    EXPECT_EQ((TPoint{position.x, position.y}), c.Expected)
        << "from (" << c.At.X << ", " << c.At.Y << "): (" << position.x << ", " << position.y << ")";
  }
}

// WM_WINDOWPOSCHANGING through the provider, on the work area of the form's monitor.
TEST_F(BorderDragTest, OnlyASnappingFormThatIsNotMaximizedSnaps) {
  const TRect area = Screen().MonitorFromWindow(form->Handle()).WorkArea;
  const int width = Start.Width();
  struct Case {
    bool Snap, Maximized;
    int X, ExpectedX;
  };
  // The same proposal, 6 pixels short of the right edge, is used throughout, so only the flags
  // decide. The maximized case must stay last, because the loop never restores the window state.
  const Case cases[] = {
      {true, false, area.Right - width - 6, area.Right - width},
      {false, false, area.Right - width - 6, area.Right - width - 6},
      {true, true, area.Right - width - 6, area.Right - width - 6},
  };
  for (const Case& c : cases) {
    provider->ScreenSnap = c.Snap;
    if (c.Maximized) form->SetWindowState(wsMaximized);
    ProcessEverything();
    WINDOWPOS position{.hwnd = form->Handle(), .x = c.X, .y = area.Top + 100};
    // The handler answers by changing the structure behind the pointer, so the result is read from
    // position and not from the window.
    form->Perform(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    EXPECT_EQ(position.x, c.ExpectedX) << "from " << c.X << (c.Maximized ? " maximized" : "");
  }
}

}  // namespace
