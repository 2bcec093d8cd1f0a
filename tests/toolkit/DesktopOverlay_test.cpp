// The desktop overlay under an outline drawn with R2_NOT.

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// The complement also sets the top byte, so the mask cuts the result back to the 24 colour bits:
// white, 0xFFFFFF, becomes 0.
TColor Inverted(TColor color) { return ~color & 0xFFFFFF; }

class DesktopOverlayTest : public ::testing::Test {
protected:
  // The borderless white form covers x from 100 to 300 and y from 100 to 250, so the outline's top
  // edge runs over the bare desktop up to x = 100 and over the form after that.
  DesktopOverlayTest() : form(nullptr) {
    form.SetBorderStyle(bsNone);
    form.SetColor(clWhite);
    form.SetBounds(100, 100, 200, 150);
    form.Show();
    ProcessEverything();
    desktop = GetDesktopWindow();
  }

  // An outline from (50, 120) across the form to (250, 120) and back
  // along y = 200, inverting what lies under it.
  void DrawOutline() {
    const HDC dc = GetWindowDC(desktop);
    // The saved state takes R2_NOT off the context again before it is released.
    const int level = SaveDC(dc);
    SetROP2(dc, R2_NOT);
    const TPoint points[] = {{50, 120}, {250, 120}, {250, 200}, {50, 200}, {50, 120}};
    Polyline(dc, points, 5);
    RestoreDC(dc, level);
    ReleaseDC(desktop, dc);
  }

  // GetWindowRgn fills a region that the caller owns, so an empty one is made first and deleted
  // afterwards. Window and screen coordinates agree here because the overlay starts at (0, 0).
  bool Shown(TPoint point) {
    const HRGN shape = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(desktop, shape);
    const bool shown = PtInRegion(shape, point.X, point.Y);
    DeleteObject(shape);
    return shown;
  }

  TForm form;
  HWND desktop = nullptr;
};

TEST_F(DesktopOverlayTest, IsAScreenSizedTopMostWindowThatNeverTakesInputOrTheActivation) {
  TRect bounds;
  GetWindowRect(desktop, bounds);
  EXPECT_EQ(bounds, (TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  EXPECT_TRUE(GetWindowLongPtr(desktop, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetDesktopWindow(), desktop) << "one overlay";
  EXPECT_EQ(WindowFromPoint({150, 150}), form.Handle()) << "the mouse passes through";
  DrawOutline();
  EXPECT_EQ(WindowFromPoint({150, 120}), form.Handle()) << "even on an outline";
  EXPECT_EQ(GetActiveWindow(), form.Handle());
  EXPECT_FALSE(Shown({150, 150})) << "nothing drawn there";
  // Inverting a second time removes the outline, which would otherwise stay on the one overlay
  // that the other tests also use.
  DrawOutline();
}

TEST_F(DesktopOverlayTest, AnOutlineInvertsWhatOurWindowsShowAndDrawnTwiceIsGone) {
  const CountedPtr<TGdiBitmap> before = WindowSurface(desktop);
  DrawOutline();
  CountedPtr<TGdiBitmap> surface = WindowSurface(desktop);
  EXPECT_EQ(surface->Pixel(150, 120), Inverted(clWhite)) << "the form's pixel inverted";
  EXPECT_EQ(surface->Pixel(60, 120), Inverted(GetSysColor(COLOR_BACKGROUND))) << "the desktop colour inverted";
  EXPECT_TRUE(Shown({150, 120}));
  // This point lies on the outline's left edge, over the desktop and outside the form.
  EXPECT_TRUE(Shown({50, 160}));
  EXPECT_FALSE(Shown({150, 160})) << "only the pixels drawn are shown";

  DrawOutline();
  surface = WindowSurface(desktop);
  EXPECT_EQ(surface->Pixel(150, 120), clWhite);
  EXPECT_EQ(surface->Pixel(60, 120), GetSysColor(COLOR_BACKGROUND));
  EXPECT_FALSE(Shown({150, 120})) << "the outline is gone";
  EXPECT_FALSE(Shown({50, 160}));
}

}  // namespace
