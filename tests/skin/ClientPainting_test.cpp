// The client area of a skinned form: its colour, its background from the
// cache with the graphic controls over it, a child painted alone, the
// form's answers to WM_ERASEBKGND, WM_PAINT and WM_PRINT, and the scroll
// bars of a form that scrolls.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/paint/Backdrop.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"

namespace {

// Laid down before painting: a pixel that still has this colour afterwards was not painted.
constexpr TColor Marker = 0x00123456;
constexpr TColor DotColor = 0x000000C0;

// A graphic control that paints one dot at its top-left and leaves the rest
// to what lies under it.
class TDot : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  // Only this one pixel is drawn, so every other pixel within the control's bounds shows what was
  // painted beneath it.
  void Paint() override { Canvas().SetPixel(0, 0, DotColor); }
};

// A cache pixel that tells where it came from.
TColor CachePixel(int x, int y) { return TColor(x & 0xFF) | TColor(y & 0xFF) << 8 | 0x400000; }

class ClientPainting : public TestSkinFixture {
protected:
  ClientPainting() {
    form = std::make_unique<TForm>(nullptr);
    provider = ShowWithProvider(*form);
    dot = new TDot(form.get());
    // Covers the columns 40 to 59 and the rows 30 to 39. The tests below rely on these numbers:
    // (40, 30) is the dot, (60, 30) the first pixel to its right.
    dot->SetBounds(40, 30, 20, 10);
    dot->SetParent(form.get());
  }

  HWND Window() const { return form->Handle(); }
  TSkinCommonData& Data() const { return provider->SkinData(); }
  // The form's client pixel, read from its window's surface.
  TColor ClientPixel(int x, int y) const {
    // The surface covers the whole window, so the distance from the window's corner to the
    // client's is added. With the window at (100, 120) and the client at (104, 150), client pixel
    // (5, 5) is surface pixel (9, 35).
    TPoint origin{0, 0};
    ClientToScreen(Window(), origin);
    TRect window;
    GetWindowRect(Window(), window);
    return WindowSurface(Window())->Pixel(x + origin.X - window.Left, y + origin.Y - window.Top);
  }
  // Covers the client so that what paints next shows.
  void MarkClient() const {
    // Draws straight on the window and invalidates nothing, so marking does not itself cause a
    // repaint.
    const HDC dc = GetDC(Window());
    FillDeviceRect(dc, form->ClientRect(), Marker);
    ReleaseDC(Window(), dc);
  }
  void PlainBackground() const { Data().StateFlags |= sfPlainBackground; }
  // Freezes a cache of the window's size whose pixels tell their place.
  void FreezePatternCache() const {
    // The cache has the size of the window, not of the client, so a client pixel is found in it
    // only after adding the client's offset. Place (300, 40) holds 0x40282C; coordinates wrap at
    // 256, so a shift by exactly 256 would go unseen.
    TBitmap* cache = Data().CacheBitmap();
    cache->SetSize(provider->PaintWidth(), form->Height());
    for (int y = 0; y < cache->Height(); ++y)
      for (int x = 0; x < cache->Width(); ++x) cache->Handle()->SetPixel(x, y, CachePixel(x, y));
    // Frozen and not stale, the pattern is to be used as it is instead of being drawn anew. The
    // plain background flag is cleared too, since an earlier round of a test may have set it.
    Data().CacheFrozen = true;
    Data().CacheStale = false;
    Data().StateFlags &= ~sfPlainBackground;
  }
  const TSkinGeneralData& FormSection() const { return manager.Section(Data().SectionIndex); }

  // Destroyed before the base fixture, as members of a derived class are; the pointers below are
  // then no longer valid.
  std::unique_ptr<TForm> form;
  TSkinProvider* provider = nullptr;
  TDot* dot = nullptr;
};

TEST_F(ClientPainting, ClientColorIsTheSectionsHotColorWhileActiveElseItsColor) {
  ASSERT_TRUE(provider->Skinned());
  // With equal colours the checks below would pass whichever of the two was taken.
  ASSERT_NE(FormSection().HotColor, FormSection().Color) << "the test skin must tell them apart";
  provider->ActiveLook = true;
  EXPECT_EQ(provider->ClientColor(), FormSection().HotColor);
  provider->ActiveLook = false;
  EXPECT_EQ(provider->ClientColor(), FormSection().Color);
  form->SetColor(0x00204060);
  // ActiveLook is still false here, so without the custom flag the answer would be the section's
  // Color.
  Data().SetCustomColor(true);
  EXPECT_EQ(provider->ClientColor(), TColor(0x00204060)) << "a custom colour is the form's";
}

TEST_F(ClientPainting, APlainBackgroundErasesInClientColor) {
  PlainBackground();
  for (const bool active : {true, false}) {
    provider->ActiveLook = active;
    // Marked afresh in each round, so that the second can't pass on pixels left by the first.
    MarkClient();
    // No device context is handed over, and the result is read from the window itself. The first
    // and last client pixels together show that the fill reaches both corners.
    provider->EraseClient(nullptr);
    const TColor expected = active ? FormSection().HotColor : FormSection().Color;
    EXPECT_EQ(ClientPixel(5, 5), expected) << "active " << active;
    EXPECT_EQ(ClientPixel(form->ClientWidth() - 1, form->ClientHeight() - 1), expected) << "active " << active;
    EXPECT_EQ(ClientPixel(40, 30), DotColor) << "the graphic control paints over it";
  }
}

TEST_F(ClientPainting, TheClientShowsTheCachesClientPartAndTheGraphicControls) {
  FreezePatternCache();
  MarkClient();
  // Invalidated without an erase, so the pixels have to come from the painting that UpdateWindow
  // triggers at once.
  InvalidateRect(Window(), nullptr, false);
  UpdateWindow(Window());
  const int left = provider->FrameWidth();
  const int top = provider->ClientOffsetY();
  for (const TPoint p : {TPoint{0, 0}, TPoint{100, 50}, TPoint{form->ClientWidth() - 1, form->ClientHeight() - 1}})
    EXPECT_EQ(ClientPixel(p.X, p.Y), CachePixel(p.X + left, p.Y + top)) << p.X << "," << p.Y;
  EXPECT_EQ(ClientPixel(40, 30), DotColor);
  EXPECT_EQ(ClientPixel(60, 30), CachePixel(60 + left, 30 + top)) << "right beside the control";
}

TEST_F(ClientPainting, AShowingFormAnswersEraseWithOneWhetherOrNotItPainted) {
  // The plain round must not leak into the second one; FreezePatternCache clears the flag that
  // PlainBackground sets.
  for (const bool plain : {true, false}) {
    if (plain)
      PlainBackground();
    else
      FreezePatternCache();
    MarkClient();
    const HDC dc = GetDC(Window());
    EXPECT_EQ(SendMessage(Window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1) << "plain " << plain;
    ReleaseDC(Window(), dc);
    // Through the cache the background waits for WM_PAINT.
    EXPECT_EQ(ClientPixel(5, 5) != Marker, plain) << "plain " << plain;
  }
}

TEST_F(ClientPainting, PaintWithoutTheCacheErasesAndLeavesNothingToPaint) {
  PlainBackground();
  ASSERT_FALSE(Data().MustUseCache());
  MarkClient();
  // Empties the update region, so any painting seen below comes from the handling of the WM_PAINT
  // sent next and not from an invalidation still pending.
  ValidateRect(Window(), nullptr);
  EXPECT_EQ(SendMessage(Window(), WM_PAINT, 0, 0), 0);
  TRect update;
  EXPECT_FALSE(GetUpdateRect(Window(), &update, false)) << "validated after invalidating";
  EXPECT_EQ(ClientPixel(5, 5), provider->ClientColor()) << "the invalidation erased the client";
}

TEST_F(ClientPainting, PrintDrawsTheFrameAndClientOfAVisibleFormOnly) {
  PlainBackground();
  TBitmap print(form->Width(), form->Height(), pf24bit);
  // The bitmap stands for the whole window, so the client's offset is added to reach the client
  // pixel (5, 5).
  const TPoint client{provider->ClientOffsetX() + 5, provider->ClientOffsetY() + 5};
  for (const bool visible : {true, false}) {
    form->SetVisible(visible);
    ProcessEverything();
    print.Canvas().Brush().SetColor(Marker);
    print.Canvas().FillRect(Rect(0, 0, print.Width(), print.Height()));
    // Only PRF_CLIENT is asked for, yet the check at row 5 expects the caption from the cache as
    // well.
    SendMessage(Window(), WM_PRINT, reinterpret_cast<WPARAM>(print.Canvas().Handle()), PRF_CLIENT);
    const TColor expected = visible ? provider->ClientColor() : Marker;
    EXPECT_EQ(print.Canvas().Pixel(client.X, client.Y), expected) << "visible " << visible;
    const TColor caption = Data().CacheBitmap()->Canvas().Pixel(client.X, 5);
    EXPECT_EQ(print.Canvas().Pixel(client.X, 5), visible ? caption : Marker) << "the frame from the cache";
  }
}

TEST_F(ClientPainting, AChildPaintedAloneGetsTheCacheUnderItUnlessOpaque) {
  FreezePatternCache();
  TBitmap client(form->ClientWidth(), form->ClientHeight(), pf24bit);
  for (const bool opaque : {false, true}) {
    if (opaque)
      dot->ControlStyle |= csOpaque;
    else
      dot->ControlStyle &= ~csOpaque;
    client.Canvas().Brush().SetColor(Marker);
    client.Canvas().FillRect(Rect(0, 0, client.Width(), client.Height()));
    // Names the child to be painted alone, in LPARAM; the same command with 0 below withdraws it.
    // PaintClientArea has to run between the two, or it would not be limited to the dot.
    SendMessage(Window(), SM_SKINCMD, SkinCommand(scChildRepainting), reinterpret_cast<LPARAM>(dot));
    ASSERT_EQ(Data().RepaintingChild, dot);
    provider->PaintClientArea(client.Canvas().Handle(), false);
    SendMessage(Window(), SM_SKINCMD, SkinCommand(scChildRepainting), 0);
    TCanvas& pixels = client.Canvas();
    EXPECT_EQ(pixels.Pixel(40, 30), DotColor) << "opaque " << opaque;
    // (45, 35) is inside the control but away from its dot, so it shows what was laid under it:
    // the cache, or still the marker when the control is opaque.
    const TColor under = CachePixel(45 + provider->ClientOffsetX(), 35 + provider->ClientOffsetY());
    EXPECT_EQ(pixels.Pixel(45, 35), opaque ? Marker : under) << "opaque " << opaque;
    // One column left of the control; (60, 40) below is the first place past its lower right
    // corner. Both catch a copy that is one pixel too wide or too high.
    EXPECT_EQ(pixels.Pixel(39, 30), Marker) << "nothing outside the child";
    EXPECT_EQ(pixels.Pixel(60, 40), Marker) << "nothing outside the child";
    EXPECT_EQ(dot->ControlState & csPaintCopy, 0);
  }
}

// A form that scrolls, shown with its provider, one child in view and one
// far below it: the vertical bar shows, from the skin while it is skinned.
class ScrolledSkinnedForm : public TestSkinFixture {
protected:
  ScrolledSkinnedForm() {
    form = std::make_unique<TForm>(nullptr);
    form->SetAutoScroll(true);
    form->SetBounds(100, 120, 300, 240);
    // The second panel ends at 640, far below a window 240 high, so the form must scroll down.
    // Across, both end at 130 of 300, so no horizontal bar is needed.
    for (const int top : {10, 600}) {
      auto* panel = new TPanel(form.get());
      panel->SetBounds(10, top, 120, 40);
      panel->SetParent(form.get());
      panels.push_back(panel);
    }
    provider = new TSkinProvider(form.get());
    form->Show();
    ProcessEverything();
  }

  // The form window's pixel at (x, y) from the vertical bar's top left.
  TColor VertBarPixel(const TRect& bar, int x, int y) const {
    // The bar's rectangle is in screen coordinates, the surface starts at the window's corner; the
    // difference of the two gives the pixel.
    TRect window;
    GetWindowRect(form->Handle(), window);
    return WindowSurface(form->Handle())->Pixel(bar.Left + x - window.Left, bar.Top + y - window.Top);
  }
  // Can only be called while ScrollWnd exists, which is why the test keeps the rectangle for use
  // after the skin is switched off.
  TRect ScreenVertBar() const {
    TRect window;
    GetWindowRect(form->Handle(), window);
    return VertBarRect(*provider->ScrollWnd, window);
  }

  std::unique_ptr<TForm> form;
  TSkinProvider* provider;
  std::vector<TPanel*> panels;
};

TEST_F(ScrolledSkinnedForm, ItsBarsAreTheSkinsWhileSkinnedAndItsOwnAfterwards) {
  ASSERT_NE(provider->ScrollWnd, nullptr);
  // Used only before the skin is switched off; from then on ScrollWnd is null and this reference
  // must not be touched.
  TSkScrollWnd& bars = *provider->ScrollWnd;
  EXPECT_EQ(AdapterOf(form->Handle()), &bars);
  EXPECT_TRUE(bars.VertBar.Shown);
  EXPECT_FALSE(bars.HorzBar.Shown) << "the children fit across";
  const TRect bar = ScreenVertBar();
  EXPECT_EQ(bar.Width(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(VertBarPixel(bar, 1, 1), TestSkin::FrameColors[0]) << "the up arrow's ring";
  // The thumb begins where the up arrow ends, so arrow + 3 is a row near the top of the thumb
  // while the form is not scrolled.
  const int arrow = GetSystemMetrics(SM_CXHSCROLL);
  EXPECT_EQ(VertBarPixel(bar, 1, arrow + 3), TestSkin::SliderColors[0]) << "the thumb at the top";

  SendMessage(form->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  ProcessEverything();
  // A page is the height of the client: with 200 rows the panel goes from 10 to -190.
  EXPECT_EQ(panels[0]->Top(), 10 - form->ClientHeight()) << "the children scrolled by a page";
  EXPECT_NE(VertBarPixel(bar, 1, arrow + 3), TestSkin::SliderColors[0]) << "the thumb moved down";

  manager.SetActive(false);
  ProcessEverything();
  EXPECT_EQ(provider->ScrollWnd, nullptr);
  EXPECT_EQ(AdapterOf(form->Handle()), nullptr);
  EXPECT_TRUE(GetWindowLongPtr(form->Handle(), GWL_STYLE) & WS_VSCROLL) << "its own bar back";
  // Painting has to be finished before the surface is read, or the skin's last pixels might still
  // be there.
  UpdateWindowTree(form->Handle());
  EXPECT_EQ(VertBarPixel(bar, 3, 3), GetSysColor(COLOR_BTNFACE)) << "the standard up arrow";
}

TEST_F(ClientPainting, AFormWithoutAutoScrollGetsNoEmulatedBars) {
  EXPECT_FALSE(form->AutoScroll());
  // A refresh of the skinned windows and an activation are both tried, so that neither creates the
  // bars for a form that does not scroll.
  manager.RefreshSkinnedWindows();
  SendMessage(Window(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(provider->ScrollWnd, nullptr);
  EXPECT_EQ(AdapterOf(Window()), nullptr);
}

}  // namespace
