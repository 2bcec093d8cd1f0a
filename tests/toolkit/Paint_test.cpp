/*
 * Drives window painting through the Win32-style calls and checks which messages arrive, which
 * area is due for paint and which pixels result. The fixture gives each test a 100 by 80 top-level
 * window and an emptied message log, so counts cover the test's own actions. Tests install a
 * handler in the shared TMessageLog to answer WM_PAINT in a known colour, then invalidate, let the
 * paint happen by pumping, updating or capturing, and read the log or the pixels. A handler has to
 * be in place before the paint it should answer.
 */
#include "toolkit/win/Paint.h"

#include <gtest/gtest.h>

#include "tests/toolkit/WindowTestSupport.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/WindowRegion.h"

namespace {

class PaintTest : public WindowTest {
protected:
  PaintTest() {
    top = Create(WS_OVERLAPPED | WS_VISIBLE, Bounds(0, 0, 100, 80));
    // The messages of creation and first showing are delivered here; clearing the log before this
    // would leave them in the counts of every test.
    Pump();
    TMessageLog::Current().Messages.clear();
  }

  // Paints the client area of every WM_PAINT in one colour through BeginPaint.
  void PaintWith(TColor color) {
    // The colour is captured by value because the handler runs long after PaintWith has returned.
    // A second call replaces the handler, so later paints use the new colour while pixels not
    // painted again keep the old one.
    TMessageLog::Current().Handler = [color](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
      if (message != WM_PAINT) return false;
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, paint);
      const HBRUSH brush = CreateSolidBrush(color);
      // Larger than any window painted this way, so the extent of the colour is decided by the
      // clipping of the DC from BeginPaint and not by this rectangle.
      FillRect(dc, {0, 0, 1000, 1000}, brush);
      DeleteObject(brush);
      EndPaint(window, paint);
      result = 0;
      return true;
    };
  }

  static TColor PixelOf(const CountedPtr<TGdiBitmap>& image, int x, int y) { return image->Pixel(x, y); }

  HWND top;
};

TEST_F(PaintTest, InvalidWindowGetsOnePaintAfterPostedMessages) {
  PostMessage(top, WM_USER, 0, 0);
  const TRect area{10, 10, 20, 20};
  InvalidateRect(top, &area, false);
  // The same area twice, to show that invalidations merge: one WM_PAINT follows, with the one
  // rectangle as its update area.
  InvalidateRect(top, &area, false);
  MSG message;
  ASSERT_TRUE(PeekMessage(message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_USER) << "posted messages come before painting";
  // PM_NOREMOVE only looks at the message, so the window is still unpainted when its update
  // rectangle is read; the Pump below does the painting.
  ASSERT_TRUE(PeekMessage(message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.message, WM_PAINT);
  TRect update;
  EXPECT_TRUE(GetUpdateRect(top, &update, false));
  EXPECT_EQ(update, area);
  Pump();
  EXPECT_EQ(TMessageLog::Current().Count(WM_PAINT), 1u);
  EXPECT_FALSE(GetUpdateRect(top, &update, false)) << "BeginPaint validated";
}

// Passing true to GetUpdateRect sends WM_ERASEBKGND, and the handler destroys the window in the
// middle of that call. The rectangle answered must still be the full client area, though the
// window is gone on return.
TEST_F(PaintTest, UpdateRectStandsWhenErasingDestroysTheWindow) {
  TMessageLog::Current().Handler = [](HWND window, UINT message, WPARAM, LPARAM, LRESULT&) {
    if (message == WM_ERASEBKGND) DestroyWindow(window);
    return false;
  };
  InvalidateRect(top, nullptr, true);
  TRect update;
  EXPECT_TRUE(GetUpdateRect(top, &update, true));
  EXPECT_EQ(update, (TRect{0, 0, 100, 80}));
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(PaintTest, PaintDrawsOnlyInsideTheUpdateRegionAndErasesWhenAsked) {
  PaintWith(clRed);
  // Invalidated without erasing, so the single WM_ERASEBKGND counted below belongs to the second,
  // blue paint.
  InvalidateRect(top, nullptr, false);
  UpdateWindow(top);
  PaintWith(clBlue);
  // Right and bottom are exclusive: (19, 19) is the last blue pixel and (20, 20) stays red.
  const TRect area{10, 10, 20, 20};
  InvalidateRect(top, &area, true);
  UpdateWindow(top);
  EXPECT_EQ(TMessageLog::Current().Count(WM_ERASEBKGND), 1u);
  const auto image = RenderWindow(top);
  EXPECT_EQ(PixelOf(image, 10, 10), clBlue);
  EXPECT_EQ(PixelOf(image, 19, 19), clBlue);
  EXPECT_EQ(PixelOf(image, 20, 20), clRed);
  EXPECT_EQ(PixelOf(image, 9, 15), clRed);
}

TEST_F(PaintTest, SetRedrawHoldsPaintingBackUntilSwitchedOn) {
  SendMessage(top, WM_SETREDRAW, false, 0);
  InvalidateRect(top, nullptr, true);
  UpdateWindow(top);
  Pump();
  EXPECT_EQ(TMessageLog::Current().Count(WM_PAINT), 0u);
  SendMessage(top, WM_SETREDRAW, true, 0);
  Pump();
  EXPECT_EQ(TMessageLog::Current().Count(WM_PAINT), 1u) << "what was invalidated meanwhile is painted";
}

TEST_F(PaintTest, RedrawWindowUpdatesFrameAndChildrenAtOnce) {
  const HWND child = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(5, 5, 30, 30), top);
  Pump();
  TMessageLog::Current().Messages.clear();
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // Nothing is pumped after RedrawWindow, so RDW_UPDATENOW must have delivered these before it
  // returned. WM_PAINT is logged first because the frame and erase messages are sent while it is
  // being handled.
  EXPECT_EQ(TMessageLog::Current().Of(child), (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
  EXPECT_EQ(TMessageLog::Current().Of(top), (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
}

TEST_F(PaintTest, PaintHandlerThatValidatesNothingIsNotAskedAgain) {
  TMessageLog::Current().Handler = [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) { return message == WM_PAINT; };
  InvalidateRect(top, nullptr, false);
  MSG message;
  // Bounded to three rounds, so a window that kept asking for paint would fail the count instead
  // of hanging the test.
  for (int i = 0; i < 3 && PeekMessage(message, nullptr, 0, 0, PM_REMOVE); ++i) UpdateWindow(message.hwnd);
  EXPECT_EQ(TMessageLog::Current().Count(WM_PAINT), 1u);
}

TEST_F(PaintTest, ClientDrawingLandsBehindTheFrameAndChildrenShowOverTheParent) {
  // The border takes one pixel on each side, so the client area is 18 by 18 and covers (41, 31) to
  // (58, 48) of the parent.
  const HWND framed = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(40, 30, 20, 20), top);
  PaintWith(clLime);
  InvalidateRect(top, nullptr, true);
  // Parent and child are painted before the direct drawing, which a later paint of the child would
  // cover.
  UpdateWindowTree(top);
  const HDC dc = GetDC(framed);
  SetPixel(dc, 0, 0, clRed);
  SetPixel(dc, 30, 30, clRed);  // outside the client area: clipped
  ReleaseDC(framed, dc);
  const auto image = RenderWindow(top);
  EXPECT_EQ(PixelOf(image, 41, 31), clRed) << "client (0, 0) lies inside the one-pixel border";
  EXPECT_EQ(PixelOf(image, 40, 30), GetSysColor(COLOR_WINDOWFRAME)) << "the border is painted by DefWindowProc";
  EXPECT_EQ(PixelOf(image, 39, 29), clLime) << "the parent around the child";
  EXPECT_EQ(PixelOf(image, 58, 48), clLime) << "the child's own client area";
}

// The shape (window coordinates) takes the border's corner and a part of the client area.
TEST_F(PaintTest, DrawingStaysInsideTheWindowsRegion) {
  const HWND shaped = Create(WS_POPUP | WS_VISIBLE | WS_BORDER, Bounds(0, 0, 60, 40));
  // The window owns the region from here on, so the test doesn't delete it.
  SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 15), false);
  const HBRUSH red = CreateSolidBrush(clRed);
  HDC dc = GetDC(shaped);
  // Client (0, 0) is window (1, 1), yet the shape counts from the window's corner: the red ends at
  // window (19, 14), whatever the size of the fill.
  FillRect(dc, {0, 0, 100, 100}, red);
  ReleaseDC(shaped, dc);
  dc = GetWindowDC(shaped);
  SetPixel(dc, 0, 0, clBlue);
  SetPixel(dc, 30, 30, clBlue);
  ReleaseDC(shaped, dc);
  DeleteObject(red);
  const CountedPtr<TGdiBitmap> surface = WindowSurface(shaped);
  EXPECT_EQ(PixelOf(surface, 19, 14), clRed) << "client drawing inside the shape";
  EXPECT_NE(PixelOf(surface, 20, 14), clRed) << "client drawing beside the shape";
  EXPECT_NE(PixelOf(surface, 19, 15), clRed) << "client drawing below the shape";
  EXPECT_EQ(PixelOf(surface, 0, 0), clBlue) << "window drawing inside the shape";
  EXPECT_NE(PixelOf(surface, 30, 30), clBlue) << "window drawing outside the shape";
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesWhatWasUncovered) {
  PaintWith(clWhite);
  UpdateWindow(top);
  HDC dc = GetDC(top);
  SetPixel(dc, 10, 40, clRed);
  ReleaseDC(top, dc);
  // Moves the content up by 20: the red pixel goes from row 40 to row 20, and the bottom rows 60
  // to 79 are uncovered.
  ScrollWindow(top, 0, -20, nullptr, nullptr);
  TRect update;
  ASSERT_TRUE(GetUpdateRect(top, &update, false));
  EXPECT_EQ(update, (TRect{0, 60, 100, 80}));
  dc = GetDC(top);
  EXPECT_EQ(GetPixel(dc, 10, 20), clRed);
  ReleaseDC(top, dc);
}

// The frame and the scroll bars lie on the window's surface beside the
// client area: a scroll of the client, even by a rectangle reaching past it
// and by any distance, carries none of their pixels in; what they would
// have covered is in the update region.
TEST_F(PaintTest, ScrollingTheClientCarriesInNothingOfTheFrameOrTheScrollBars) {
  const HWND framed = Create(WS_OVERLAPPED | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, Bounds(0, 0, 120, 90));
  PaintWith(clWhite);
  TRect client;
  GetClientRect(framed, client);
  HDC whole = GetDCEx(framed, nullptr, DCX_WINDOW);
  TRect window;
  GetWindowRect(framed, window);
  TPoint origin{0, 0};
  ClientToScreen(framed, origin);
  // The client's offset within the window turns client coordinates into those of the window DC;
  // two pixels below the client's bottom edge lies on the horizontal bar.
  const TPoint onBar{origin.X - window.Left + client.Right / 2, origin.Y - window.Top + client.Bottom + 2};
  EXPECT_NE(GetPixel(whole, onBar.X, onBar.Y), clWhite) << "the horizontal bar is painted";
  ReleaseDC(framed, whole);
  const int width = client.Right;
  const int height = client.Bottom;
  struct TCase {
    int dx, dy;
    TRect scroll;
  };
  std::vector<TCase> cases;
  // Covers small steps, a scroll that leaves one row, one that leaves none, and one reaching
  // beyond the client. Each rectangle extends 20 pixels past the edge the pixels would come from:
  // the bottom when moving up, the top when moving down, the right when moving left.
  for (int distance : {1, 7, height - 1, height, height + 25}) {
    cases.push_back({0, -distance, Rect(0, 0, width, height + 20)});
    cases.push_back({0, distance, Rect(0, -20, width, height)});
    cases.push_back({-distance, 0, Rect(0, 0, width + 20, height)});
  }
  for (const TCase& c : cases) {
    // Starts every case from an all-white client, so a pixel of another colour can only have been
    // carried in by the scroll.
    InvalidateRect(framed, nullptr, false);
    UpdateWindow(framed);
    const auto update = MakeCounted<TGdiRegion>();
    ScrollWindowEx(framed, c.dx, c.dy, &c.scroll, &c.scroll, update.get(), nullptr, 0);
    const HDC dc = GetDC(framed);
    // Pixels in the reported update region may hold anything, as they are due for repainting; all
    // others must be white.
    int foreign = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (!update->Region.Contains({x, y}) && GetPixel(dc, x, y) != clWhite) ++foreign;
    ReleaseDC(framed, dc);
    EXPECT_EQ(foreign, 0) << "pixels from outside the client area after a scroll by (" << c.dx << ", " << c.dy << ")";
  }
}

}  // namespace

namespace {

TEST_F(PaintTest, CaptureScreenComposesTheVisibleWindowsOverTheDesktop) {
  SetWindowLongPtr(top, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  const HWND front = Create(WS_POPUP | WS_VISIBLE, Bounds(50, 40, 100, 80));
  Create(WS_POPUP, Bounds(0, 0, 300, 300));  // hidden: never drawn
  TMessageLog::Current().Handler = [front](HWND window, UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, paint);
    const HBRUSH brush = CreateSolidBrush(window == front ? clBlue : clRed);
    FillRect(dc, {0, 0, 1000, 1000}, brush);
    DeleteObject(brush);
    EndPaint(window, paint);
    result = 0;
    return true;
  };
  // Nothing is pumped before the capture, so the colours must come from paints that CaptureScreen
  // itself brings about.
  for (HWND window : {top, front}) InvalidateRect(window, nullptr, true);
  // Image (0, 0) is screen (90, 30). Image (5, 20) is therefore screen (95, 50), where both
  // windows overlap, and (70, 95) is (160, 125), beyond both.
  const TRect area = Rect(90, 30, 200, 130);
  const CountedPtr<TGdiBitmap> screen = CaptureScreen(area);
  ASSERT_EQ(screen->Width(), 110);
  EXPECT_EQ(PixelOf(screen, 0, 0), clRed) << "only the back window";
  EXPECT_EQ(PixelOf(screen, 5, 20), clBlue) << "the front window over the back one";
  EXPECT_EQ(PixelOf(screen, 70, 95), GetSysColor(COLOR_BACKGROUND)) << "no window: the desktop";
  const CountedPtr<TGdiBitmap> under = CaptureScreen(area, {front});
  EXPECT_EQ(PixelOf(under, 5, 20), clRed) << "a window left out shows what lies under it";
}

}  // namespace

namespace {

TEST_F(PaintTest, VisibleRegionLeavesOutParentsEdgesAndWindowsInFront) {
  SetWindowLongPtr(top, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  // Reaches from x 60 to 140, past the parent's right edge at 100.
  const HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(60, 10, 80, 40), top);
  const HWND front = Create(WS_POPUP | WS_VISIBLE, Bounds(70, 0, 10, 100));
  const HWND picture = Create(WS_POPUP | WS_VISIBLE, Bounds(85, 0, 10, 100));
  Create(WS_POPUP, Bounds(0, 0, 300, 300));  // hidden: covers nothing
  const HRGN region = VisibleRegion(child, {picture});
  TRect box;
  // The box only encloses the region and doesn't show the gap cut by the window in front, hence
  // the separate point checks.
  GetRgnBox(region, &box);
  EXPECT_EQ(box, Rect(60, 10, 100, 50)) << "cut to the parent's client area";
  EXPECT_TRUE(PtInRegion(region, 65, 20));
  EXPECT_FALSE(PtInRegion(region, 75, 20)) << "under the window in front";
  EXPECT_TRUE(PtInRegion(region, 90, 20)) << "a window left out covers nothing";
  DeleteObject(region);
  // The window left out above counts here, but it starts at x 85 and so doesn't touch this one,
  // which ends at 80.
  const HRGN behind = VisibleRegion(front);
  GetRgnBox(behind, &box);
  EXPECT_EQ(box, Rect(70, 0, 80, 100)) << "windows behind cover nothing";
  DeleteObject(behind);
}

}  // namespace
