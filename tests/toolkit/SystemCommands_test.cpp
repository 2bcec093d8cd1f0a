// The default procedure's system commands from a frame of the window's own:
// presses on the caption and the borders move and size the window with the
// mouse, caption buttons act when released over them, a double click on the
// caption maximizes and restores.

#include <gtest/gtest.h>

#include "tests/toolkit/WindowTestSupport.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// A window of 400 by 300, away from the screen's corner so that it can be dragged to either side.
constexpr TRect Start = {100, 80, 500, 380};

class SystemCommandsTest : public WindowTest {
protected:
  SystemCommandsTest() {
    window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Start);
    SetOwnFrame(window, true);
    SetWindowPos(window, nullptr, Start.Left, Start.Top, Start.Width(), Start.Height(), SWP_NOZORDER);
    Pump();
    // Creating and placing the window sends messages of its own; clearing them here, and setting
    // the handler after that, lets the tests count from zero.
    TMessageLog::Current().Messages.clear();
    // The rectangles WM_WINDOWPOSCHANGING proposes, read while it is sent.
    TMessageLog::Current().Handler = [this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
      if (message == WM_WINDOWPOSCHANGING) {
        const auto& position = *reinterpret_cast<const WINDOWPOS*>(lParam);
        steps.push_back(Bounds(position.x, position.y, position.cx, position.cy));
      }
      // The handler just looks on: false leaves the message to its usual handling, without which
      // the window would not move.
      return false;
    };
  }
  // The handler writes to steps through this, and the log it is set on is not part of the fixture.
  // It has to be removed before the members go, as messages sent later would still reach it.
  ~SystemCommandsTest() override { TMessageLog::Current().Handler = nullptr; }

  TRect WindowRect() const {
    TRect bounds;
    GetWindowRect(window, bounds);
    return bounds;
  }
  // A point of the caption, in screen coordinates.
  TPoint OnCaption() const {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // Halfway across, the point is clear of the caption buttons at the right. It is worked out
    // from the current rectangle, so it follows the window when that moves.
    return {WindowRect().Left + WindowRect().Width() / 2, WindowRect().Top + frame + GetSystemMetrics(SM_CYCAPTION) / 2};
  }
  TPoint OnClose() const {
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // Six pixels in from the frame's right edge is within the close button, the last one in the
    // caption.
    return {WindowRect().Right - frame - 6, OnCaption().Y};
  }

  static void Press(TPoint at, bool doubleClick = false) {
    InjectMouseButton(at, TInputButton::Left, true, doubleClick, {});
  }
  static void Release(TPoint at) { InjectMouseButton(at, TInputButton::Left, false, false, {}); }
  static void Move(TPoint to) { InjectMouseMove(to, {}); }
  static TPoint Offset(TPoint p, int dx, int dy) { return {p.X + dx, p.Y + dy}; }

  // The commands the window got, in order.
  static std::vector<WPARAM> Commands() {
    std::vector<WPARAM> commands;
    for (const TRecordedMessage& m : TMessageLog::Current().Only(WM_SYSCOMMAND)) commands.push_back(m.WParam);
    return commands;
  }
  HWND window;
  std::vector<TRect> steps;
};

TEST_F(SystemCommandsTest, ACaptionDragMovesTheWindowByTheMouseUntilTheRelease) {
  // Taken once and kept, since OnCaption would give another point as soon as the window has moved.
  const TPoint grab = OnCaption();
  Press(grab);
  Move(Offset(grab, 10, 5));
  Move(Offset(grab, 30, 20));
  Release(Offset(grab, 30, 20));
  Move(Offset(grab, 90, 90));
  // The low digits of the command tell where the press was, here HTCAPTION; a move chosen from a
  // menu has none.
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_MOVE + HTCAPTION});
  const TRect moved = {Start.Left + 30, Start.Top + 20, Start.Right + 30, Start.Bottom + 20};
  EXPECT_EQ(WindowRect(), moved) << "moved by the mouse, its size kept; after the release it stays";
  // Two moves lie between press and release, so there are two steps; the move after the release
  // adds none. The offsets count from the point grabbed: the second step is (30, 20) and not the
  // sum (40, 25).
  ASSERT_EQ(steps.size(), 2u) << "each step goes through SetWindowPos";
  EXPECT_EQ(steps[0], (TRect{Start.Left + 10, Start.Top + 5, Start.Right + 10, Start.Bottom + 5}));
  EXPECT_EQ(steps[1], moved);
}

// Each border sizes the window by its edges; the smallest tracking size
// holds, a dragged top edge stopping short of the bottom one.
TEST_F(SystemCommandsTest, ABorderDragSizesTheWindowByItsEdges) {
  const int minHeight = GetSystemMetrics(SM_CYMINTRACK);
  struct TCase {
    int Hit;
    TPoint At;  // window coordinates
    int Dx, Dy;
    TRect Expected;
  };
  const int w = Start.Width(), h = Start.Height();
  // The left border ignores the 7 pixels down. The top edge is pulled from 80 to 360, which would
  // leave a height of 20, so it stops at the bottom edge less the smallest height.
  const TCase cases[] = {
      {HTLEFT, {1, h / 2}, -40, 7, {Start.Left - 40, Start.Top, Start.Right, Start.Bottom}},
      {HTBOTTOMRIGHT, {w - 1, h - 1}, 25, 15, {Start.Left, Start.Top, Start.Right + 25, Start.Bottom + 15}},
      {HTTOP, {w / 2, 1}, 0, 280, {Start.Left, Start.Bottom - minHeight, Start.Right, Start.Bottom}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Hit);
    // Each case starts from the same rectangle. This call is itself recorded by the handler, so
    // the steps and messages are cleared after it and not before.
    SetWindowPos(window, nullptr, Start.Left, Start.Top, w, h, SWP_NOZORDER);
    TMessageLog::Current().Messages.clear();
    steps.clear();
    const TPoint grab = {Start.Left + c.At.X, Start.Top + c.At.Y};
    Press(grab);
    Move(Offset(grab, c.Dx / 2, c.Dy / 2));
    Move(Offset(grab, c.Dx, c.Dy));
    Release(Offset(grab, c.Dx, c.Dy));
    // The command carries a WMSZ_ edge, which for borders is the hit code less 9: HTLEFT 10 gives
    // 1, HTTOP 12 gives 3 and HTBOTTOMRIGHT 17 gives 8.
    EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_SIZE + c.Hit - 9});
    EXPECT_EQ(WindowRect(), c.Expected);
    ASSERT_EQ(steps.size(), 2u) << "each step is seen by WM_WINDOWPOSCHANGING";
    EXPECT_EQ(steps.back(), c.Expected);
  }
}

TEST_F(SystemCommandsTest, ACaptionButtonActsOnlyWhenReleasedOverIt) {
  Press(OnClose());
  Move(OnCaption());
  Release(OnCaption());
  EXPECT_TRUE(Commands().empty()) << "pressed on close and released off it";
  EXPECT_TRUE(IsWindow(window));
  Release(OnClose());
  EXPECT_TRUE(IsWindow(window)) << "a release without a press does nothing";

  Press(OnClose());
  Release(OnClose());
  // The list also covers the first half of the test, so a single SC_CLOSE shows that neither the
  // abandoned press nor the lone release sent a command.
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_CLOSE});
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(SystemCommandsTest, ADoubleClickOnTheCaptionMaximizesAndRestores) {
  // The second press carries the double-click flag. The point is worked out anew for each step,
  // because the window may have changed its size in between.
  const auto doubleClick = [this] {
    Press(OnCaption());
    Release(OnCaption());
    Press(OnCaption(), true);
    Release(OnCaption());
  };
  doubleClick();
  EXPECT_TRUE(IsZoomed(window));
  doubleClick();
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_EQ(WindowRect(), Start) << "the press of the double click moved nothing";

  // The style is changed while the window is restored, so a double click that still maximized it
  // would show in IsZoomed.
  SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) & ~WS_MAXIMIZEBOX);
  doubleClick();
  EXPECT_FALSE(IsZoomed(window)) << "without a maximize box";
}

TEST_F(SystemCommandsTest, AMaximizedWindowIsNotMovedByItsCaption) {
  ShowWindow(window, SW_SHOWMAXIMIZED);
  const TRect maximized = WindowRect();
  Press(OnCaption());
  Move(Offset(OnCaption(), 30, 20));
  Release(Offset(OnCaption(), 30, 20));
  EXPECT_EQ(WindowRect(), maximized);
}

// A window holding the capture moves itself: it keeps getting the mouse.
TEST_F(SystemCommandsTest, AWindowHoldingTheCaptureGetsNoLoop) {
  // The capture must be taken before the command is sent, as it is what keeps the default
  // procedure from starting its loop.
  SetCapture(window);
  SendMessage(window, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, 0);
  Move(Offset(OnCaption(), 30, 20));
  EXPECT_EQ(WindowRect(), Start);
  // The move arrives as an ordinary WM_MOUSEMOVE instead of being used up by a move loop.
  EXPECT_EQ(TMessageLog::Current().Count(WM_MOUSEMOVE), 1u);
  ReleaseCapture();
}

// Started from a menu no button is held: the window follows the mouse
// until the next press, which ends the loop and goes nowhere else.
TEST_F(SystemCommandsTest, AMoveFromAMenuEndsAtTheNextPress) {
  const TPoint mouse = OnCaption();
  // A move from a menu has no press to measure from, so the mouse is first put at a known place;
  // the window then moves by the distance from there.
  Move(mouse);
  SendMessage(window, WM_SYSCOMMAND, SC_MOVE, 0);
  Move(Offset(mouse, 15, 10));
  Press(Offset(mouse, 15, 10));
  Release(Offset(mouse, 15, 10));
  Move(Offset(mouse, 60, 60));
  // The press at (15, 10) ends the loop, so the later move to (60, 60) changes nothing.
  EXPECT_EQ(WindowRect(), (TRect{Start.Left + 15, Start.Top + 10, Start.Right + 15, Start.Bottom + 10}));
  EXPECT_EQ(TMessageLog::Current().Count(WM_NCLBUTTONDOWN), 0u) << "the press ending the loop is taken";

  SendMessage(window, WM_SYSCOMMAND, SC_SIZE, 0);
  Move(Offset(mouse, 80, 70));
  Press(Offset(mouse, 80, 70));
  // Sizing starts with the mouse at (60, 60) from the first point and ends at (80, 70), a growth
  // of 20 by 10. Added to the earlier move of (15, 10), the right edge is 35 and the bottom 20
  // past the start, while left and top stay.
  EXPECT_EQ(WindowRect(), (TRect{Start.Left + 15, Start.Top + 10, Start.Right + 35, Start.Bottom + 20}))
      << "sizing from a menu follows the bottom-right corner";
}

TEST_F(SystemCommandsTest, TheClassStyleIsReadByGetClassLongPtr) {
  EXPECT_EQ(GetClassLongPtr(window, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS));
  // GWL_STYLE is an index for window data, not class data, and so gives 0, as does a window that
  // no longer exists.
  EXPECT_EQ(GetClassLongPtr(window, GWL_STYLE), 0);
  DestroyWindow(window);
  EXPECT_EQ(GetClassLongPtr(window, GCL_STYLE), 0);
}

}  // namespace
