// The skinned form's frame painted into its cache and copied to the window,
// and the window's shape cut from the skin's corners, under the test skin.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/paint/Backdrop.h"
#include "skin/paint/PixelRoutines.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

using namespace TestSkin;

constexpr TColor TitleActive = 0x00A06020;    // FORMTITLE's HOTCOLOR
constexpr TColor TitleInactive = 0x00804000;  // its COLOR
constexpr TColor MenuLineColor = 0x00E0E0E0;

class NonClientPainting : public TestSkinFixture {
protected:
  ~NonClientPainting() override { delete form; }

  TSkinProvider& SkinnedForm(TFormBorderStyle style = bsSizeable, bool withMenu = true) {
    form = new TForm(nullptr);
    form->SetBorderStyle(style);
    form->SetCaption("Skinned form");
    if (withMenu) {
      auto* menu = new TMainMenu(form);
      for (int i = 0; i < 4; ++i) menu->Items().Add(new TMenuItem(menu));
      form->SetMenu(menu);
    }
    provider = ShowWithProvider(*form);
    return *provider;
  }
  // Adds the lines to the sections of the test skin's options and loads it.
  void AddToSections(const std::string& lines, const std::vector<std::string>& sections) {
    std::string text = TestSkinOptions();
    for (const std::string& section : sections) text.insert(text.find(section) + section.size(), lines);
    WriteOptions(text);
    manager.SetSkinName("TestSkin");
  }
  // The panel border (corner row key, key, picture, key; 4-pixel sides).
  static constexpr const char* BorderMaskLine = "BORDERSMASK=^0000,0000,0048,0016,0004,0004,0004,0004,3,0,0,0\n";
  // The frame painted through the window method, then the window's pixels.
  CountedPtr<TGdiBitmap> PaintedWindow() {
    form->Perform(WM_NCPAINT, 1, 0);
    ProcessEverything();
    return RenderWindow(form->Handle());
  }
  int TextLeft() const {
    return provider->IconRect().Width() + provider->FrameWidth() + manager.GlobalInfo.CaptionButtonsLeft + 4;
  }
  // A full repaint of the frame into the cache.
  TGdiBitmap& Repaint() {
    provider->SkinData().CacheStale = true;
    provider->PaintNonClientCache();
    return *provider->SkinData().CacheBitmap()->Handle();
  }

  TForm* form = nullptr;
  TSkinProvider* provider = nullptr;
};

TEST_F(NonClientPainting, CacheHoldsTitleButtonsAndMenuLine) {
  TSkinProvider& p = SkinnedForm();
  const TGdiBitmap& cache = Repaint();
  ASSERT_EQ(cache.Width(), p.PaintWidth());
  const int textLeft = p.IconRect().Width() + p.FrameWidth() + manager.GlobalInfo.CaptionButtonsLeft + 4;
  const int textRight = p.PaintWidth() - p.ButtonsAreaWidth() - 6;
  // Between the icon and the text, and between the text and the buttons.
  EXPECT_EQ(cache.Pixel(textLeft - 1, p.FrameHeight() + 1), TitleActive);
  EXPECT_EQ(cache.Pixel(textRight + 1, p.FrameHeight() + 1), TitleActive);
  // Caption ink lies only between the text limits (the band between the
  // icon and the buttons).
  const TRect band{p.IconRect().Right, p.FrameHeight(), p.Buttons.MinButton.Rect.Left, p.TitleHeight()};
  const TRect ink = InkBounds(cache, band, TitleActive);
  ASSERT_FALSE(IsRectEmpty(ink));
  EXPECT_GE(ink.Left, textLeft);
  EXPECT_LE(ink.Right, textRight);
  // The close button shows frame 0 of its glyph.
  const TRect close = p.Buttons.CloseButton.Rect;
  EXPECT_EQ(cache.Pixel(close.Left, close.Top), MaskRing(CaptionMaskIndex("BICONCLOSE"), 0));
  // The menu line strip right of its (undrawn) items.
  const int top = p.TitleHeight() + p.FrameHeight();
  EXPECT_EQ(cache.Pixel(p.PaintWidth() / 2, top + 2), MenuLineColor);
  EXPECT_EQ(cache.Pixel(p.PaintWidth() / 2, top + p.MenuRows() * p.MenuBarHeight() - 1), MenuLineColor);
  ASSERT_NE(p.MenuLineImage(), nullptr);
  EXPECT_EQ(p.MenuLineImage()->Height(), p.MenuRows() * p.MenuBarHeight());
}

// The second repaint restores the caption from its saved copy and paints
// icon, buttons and text over it: the band comes out as the first time.
TEST_F(NonClientPainting, RepaintFromTheCaptionCacheMatchesTheFullPaint) {
  TSkinProvider& p = SkinnedForm();
  const TGdiBitmap& cache = Repaint();
  const int height = p.TitleHeight() + p.FrameHeight();
  std::vector<TColor> first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < cache.Width(); ++x) first.push_back(cache.Pixel(x, y));
  ASSERT_TRUE(p.SingleStateBorder());
  ASSERT_NE(p.TitleCache, nullptr);
  ASSERT_FALSE(p.TitleStale);
  p.SkinData().CacheBitmap()->Canvas().Brush().SetColor(0x00123456);
  p.SkinData().CacheBitmap()->Canvas().FillRect({0, 0, cache.Width(), height});
  Repaint();
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < cache.Width(); ++x) differing += cache.Pixel(x, y) != first[size_t(y * cache.Width() + x)];
  EXPECT_EQ(differing, 0);
}

TEST_F(NonClientPainting, UnknownMenuLineSkinFallsBackToMenuLine) {
  TSkinProvider& p = SkinnedForm();
  p.SetMenuLineSkin("NOPE");
  const TGdiBitmap& cache = Repaint();
  EXPECT_EQ(cache.Pixel(p.PaintWidth() / 2, p.TitleHeight() + p.FrameHeight() + 2), MenuLineColor);
}

TEST_F(NonClientPainting, InactiveLookAndBack) {
  TSkinProvider& p = SkinnedForm();
  Repaint();
  const TRect close = p.Buttons.CloseButton.Rect;
  const int x = p.PaintWidth() - p.ButtonsAreaWidth() - 5;
  p.ActiveLook = false;
  const TColor inactive = Repaint().Pixel(x, p.FrameHeight() + 1);
  const TColor closeInactive = Repaint().Pixel(close.Left, close.Top);
  p.ActiveLook = true;
  const TGdiBitmap& cache = Repaint();
  EXPECT_EQ(inactive, TitleInactive);
  EXPECT_NE(closeInactive, MaskRing(CaptionMaskIndex("BICONCLOSE"), 0));  // faded
  EXPECT_EQ(cache.Pixel(x, p.FrameHeight() + 1), TitleActive);
  EXPECT_EQ(cache.Pixel(close.Left, close.Top), MaskRing(CaptionMaskIndex("BICONCLOSE"), 0));
}

TEST_F(NonClientPainting, GlyphOfTitleIconTakesItsWidthAndAutomaticHeight) {
  TSkinProvider& p = SkinnedForm();
  constexpr TColor glyphColor = 0x00123456;
  auto glyph = NewBitmap24(8, 8);
  glyph->Canvas().Brush().SetColor(glyphColor);
  glyph->Canvas().FillRect({0, 0, 8, 8});
  p.TitleIcon().SetGlyph(glyph.get());
  p.TitleIcon().Width = 20;
  const TGdiBitmap& cache = Repaint();
  const TRect icon = p.IconRect();
  EXPECT_EQ(cache.Pixel(icon.Left + 19, icon.Top), glyphColor);
  EXPECT_NE(cache.Pixel(icon.Left + 20, icon.Top), glyphColor);
  // The automatic height (of the top area) reaches down to the menu line,
  // well below the caption's own 16-pixel icon.
  ASSERT_GT(TSkinProvider::IconSizeFor(p.TopAreaHeight() - 2), p.TitleHeight() + p.FrameHeight() - icon.Top);
  EXPECT_EQ(cache.Pixel(icon.Left, p.TitleHeight() + p.FrameHeight() - 1), glyphColor);
}

TEST_F(NonClientPainting, GripSitsAtItsPosition) {
  TSkinProvider& p = SkinnedForm();
  p.GripMode = gmRightBottom;
  const TGdiBitmap& cache = Repaint();
  p.PaintGrip(p.SkinData().CacheBitmap()->Canvas().Handle());
  const TPoint grip = p.GripPosition();
  const TGdiBitmap& master = *manager.MasterBitmap()->Handle();
  int shown = 0;
  for (int y = 0; y < Grip.Height(); ++y)
    for (int x = 0; x < Grip.Width(); ++x)
      if (const TColor ink = master.Pixel(Grip.Left + x, Grip.Top + y); ink != Magenta) {
        EXPECT_EQ(cache.Pixel(grip.X + x, grip.Y + y), ink);
        ++shown;
      }
  EXPECT_GT(shown, 0);
}

TEST_F(NonClientPainting, MaximizedRegionIsTheWindowLessTheFrame) {
  TSkinProvider& p = SkinnedForm();
  form->SetWindowState(wsMaximized);
  ProcessEverything();
  p.RegionStale = true;
  p.PaintNonClient();
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(form->Handle(), region), RGN_ERROR);
  TRect box;
  GetRgnBox(region, &box);
  DeleteObject(region);
  EXPECT_EQ(box, (TRect{p.FrameWidth(), p.FrameHeight(), form->Width() - p.FrameWidth(),
                       form->Height() - p.FrameHeight()}));
}

// The panel border's corner row (key, key, picture, key) for FORM and
// FORMTITLE: the window's shape drops those pixels of its top-left corner.
TEST_F(NonClientPainting, ShapeLacksTheKeyPixelsOfTheBorderCorners) {
  AddToSections(BorderMaskLine, {"[FORM]\n", "[FORMTITLE]\n"});
  TSkinProvider& p = SkinnedForm();
  p.RegionStale = true;
  p.PaintNonClient();
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(form->Handle(), region), RGN_ERROR);
  for (const TPoint cut : {TPoint{0, 0}, TPoint{1, 0}, TPoint{3, 0}}) EXPECT_FALSE(PtInRegion(region, cut.X, cut.Y));
  for (const TPoint kept : {TPoint{2, 0}, TPoint{0, 1}, TPoint{p.PaintWidth() - 1, 0},
                            TPoint{0, form->Height() - 1}, TPoint{p.PaintWidth() - 1, form->Height() - 1}})
    EXPECT_TRUE(PtInRegion(region, kept.X, kept.Y)) << kept.X << "," << kept.Y;
  TRect box;
  GetRgnBox(region, &box);
  DeleteObject(region);
  EXPECT_EQ(box, (TRect{0, 0, p.PaintWidth(), form->Height()}));
}

// The shape is cut once per size and state: a marker put in its place
// survives the paints of an unchanged form and goes at a size or state
// change.
TEST_F(NonClientPainting, TheShapeIsCutAgainOnlyWhenTheSizeOrStateChanges) {
  TSkinProvider& p = SkinnedForm();
  const HWND window = form->Handle();
  const auto shapeBox = [&] {
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    TRect box;
    if (GetWindowRgn(window, region) == RGN_ERROR) box = {-1, -1, -1, -1};
    GetRgnBox(region, &box);
    DeleteObject(region);
    return box;
  };
  const auto paint = [&] {
    form->Perform(WM_NCPAINT, 1, 0);
    ProcessEverything();
  };
  paint();
  EXPECT_FALSE(p.RegionStale) << "a shape just applied is up to date";
  const TRect marker{0, 0, 1, 1};
  SetWindowRgn(window, CreateRectRgn(marker.Left, marker.Top, marker.Right, marker.Bottom), false);
  paint();
  paint();
  EXPECT_EQ(shapeBox(), marker) << "no new shape for an unchanged form";

  form->SetBounds(form->Left(), form->Top(), form->Width() + 40, form->Height() + 30);
  paint();
  EXPECT_EQ(shapeBox(), (TRect{0, 0, p.PaintWidth(), form->Height()})) << "a size change";
  SetWindowRgn(window, CreateRectRgn(marker.Left, marker.Top, marker.Right, marker.Bottom), false);
  form->SetWindowState(wsMaximized);
  paint();
  EXPECT_EQ(shapeBox(), (TRect{p.FrameWidth(), p.FrameHeight(), form->Width() - p.FrameWidth(),
                              form->Height() - p.FrameHeight()}))
      << "maximizing";
}

TEST_F(NonClientPainting, FormNotYetShowingGetsItsShapeAndNothingCopied) {
  form = new TForm(nullptr);
  form->SetBounds(100, 120, 480, 320);
  form->HandleNeeded();
  provider = new TSkinProvider(form);
  ProcessEverything();
  ASSERT_FALSE(IsWindowVisible(form->Handle()));
  provider->RegionStale = true;
  provider->SkinData().CacheStale = true;
  provider->PaintNonClient();
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(form->Handle(), region), RGN_ERROR);
  DeleteObject(region);
  EXPECT_TRUE(provider->SkinData().CacheStale) << "nothing painted nor copied in that call";
}

// What the window shows after a non-client paint: the title band where
// nothing lies on it, the left border and the client area, each from the
// skin's own values and pictures.
TEST_F(NonClientPainting, TheWindowShowsTheTitleTheBorderMaskAndTheClientPart) {
  constexpr TColor clientColor = 0x00336699;
  AddToSections(std::string(BorderMaskLine) + "HOTCOLOR=$00336699\n", {"[FORM]\n"});
  TSkinProvider& p = SkinnedForm();
  ASSERT_TRUE(p.Skinned());
  ASSERT_TRUE(p.ActiveLook);
  const CountedPtr<TGdiBitmap> shown = PaintedWindow();
  for (int y = 0; y < p.FrameHeight() + p.TitleHeight(); ++y)
    EXPECT_EQ(shown->Pixel(TextLeft() - 1, y), TitleActive) << "title band row " << y;
  // The mask's active frame: a ring two pixels wide, then the panel colour.
  const int middle = form->Height() / 2;
  ASSERT_GE(p.FrameWidth(), 4);
  const TColor border[4] = {FrameColors[1], FrameColors[1], PanelColor, PanelColor};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(shown->Pixel(x, middle), border[x]) << "left border column " << x;
  // FORM's client part: one plain colour (its picture counts for nothing
  // without IMAGEPERCENT), HOTCOLOR while active.
  const TPoint client{form->ClientOrigin().X - form->Left(), form->ClientOrigin().Y - form->Top()};
  EXPECT_EQ(shown->Pixel(client.X + form->ClientWidth() / 2, client.Y + form->ClientHeight() / 2), clientColor);
}

// Without a border mask the frame is the section's plain look: HOTCOLOR
// while active, white when the skin leaves it out.
TEST_F(NonClientPainting, WithoutABorderMaskTheActiveFrameTakesTheSectionsHotColour) {
  const TColor defaultHot = manager.Section(Section("FORM")).HotColor;
  EXPECT_EQ(defaultHot, TColor(0xFFFFFF)) << "the test skin's FORM has no HOTCOLOR";
  AddToSections("HOTCOLOR=$00336699\n", {"[FORM]\n"});
  TSkinProvider& p = SkinnedForm();
  ASSERT_TRUE(p.Skinned());
  ASSERT_TRUE(p.ActiveLook);
  EXPECT_EQ(PaintedWindow()->Pixel(0, form->Height() / 2), TColor(0x00336699));
}

// Minimized, the title band reaches one row further down, where the form
// shown normally has its client area.
TEST_F(NonClientPainting, AMinimizedFormsTitleBandIsOneRowTaller) {
  TSkinProvider& p = SkinnedForm(bsSizeable, false);
  ASSERT_TRUE(p.Skinned());
  const int row = p.FrameHeight() + p.TitleHeight();
  EXPECT_NE(PaintedWindow()->Pixel(TextLeft() - 1, row), TitleActive);
  ShowWindow(form->Handle(), SW_MINIMIZE);
  ProcessEverything();
  ASSERT_TRUE(IsIconic(form->Handle()));
  p.SkinData().CacheStale = true;
  const CountedPtr<TGdiBitmap> shown = PaintedWindow();
  ASSERT_GT(shown->Height(), row + 1);
  const TColor title = p.ActiveLook ? TitleActive : TitleInactive;
  EXPECT_EQ(shown->Pixel(TextLeft() - 1, row - 1), title);
  EXPECT_EQ(shown->Pixel(TextLeft() - 1, row), title);
}

// A frameless window with a sizing frame gets bands of three pixels from
// the cache along its edges and nothing further in.
// The bands cover the whole sizing border and nothing of the client.
TEST_F(NonClientPainting, AFramelessSizableWindowGetsBandsAsWideAsItsBorder) {
  TSkinProvider& p = SkinnedForm(bsNone, false);
  const HWND window = form->Handle();
  SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) | WS_THICKFRAME);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  ProcessEverything();
  ASSERT_TRUE(p.Skinned());
  ASSERT_FALSE(p.HasFrame());
  ASSERT_TRUE(p.HasSizingFrame());
  form->Perform(WM_NCPAINT, 1, 0);
  ASSERT_FALSE(p.SkinData().CacheStale);
  // A marked cache shows where the copy reaches.
  constexpr TColor mark = 0x00123456;
  TBitmap& cache = *p.SkinData().CacheBitmap();
  cache.Canvas().Brush().SetColor(mark);
  cache.Canvas().FillRect({0, 0, cache.Width(), cache.Height()});
  form->Perform(WM_NCPAINT, 1, 0);
  const CountedPtr<TGdiBitmap> surface = WindowSurface(window);
  const int w = form->Width(), h = form->Height();
  const int border = (w - form->ClientWidth()) / 2;
  ASSERT_GT(border, 0);
  for (int i = 0; i < border; ++i) {
    EXPECT_EQ(surface->Pixel(i, h / 2), mark) << "left " << i;
    EXPECT_EQ(surface->Pixel(w - 1 - i, h / 2), mark) << "right " << i;
    EXPECT_EQ(surface->Pixel(w / 2, i), mark) << "top " << i;
    EXPECT_EQ(surface->Pixel(w / 2, h - 1 - i), mark) << "bottom " << i;
  }
  for (const TPoint inner : {TPoint{border, h / 2}, TPoint{w - 1 - border, h / 2}, TPoint{w / 2, border},
                             TPoint{w / 2, h - 1 - border}})
    EXPECT_NE(surface->Pixel(inner.X, inner.Y), mark) << inner.X << "," << inner.Y;
}

TEST_F(NonClientPainting, TheFormsOwnPaintingLandsInTheCacheAtTheClientsPlace) {
  TSkinProvider& p = SkinnedForm();
  constexpr TColor Ink = 0x000000FF;
  bool canvasHadTheCache = false;
  form->OnPaint = [&](TObject*) {
    canvasHadTheCache = form->Canvas().Handle() == p.SkinData().CacheBitmap()->Canvas().Handle();
    FillDeviceRect(form->Canvas().Handle(), {0, 0, 10, 10}, Ink);
  };
  p.SkinData().StateFlags &= ~sfPlainBackground;  // a look painted through the cache
  ASSERT_TRUE(p.SkinData().MustUseCache());
  p.TitleStale = true;  // the full paint, not the caption copied back
  TGdiBitmap& cache = Repaint();
  EXPECT_TRUE(canvasHadTheCache);
  const int x = p.ClientOffsetX(), y = p.ClientOffsetY();
  EXPECT_EQ(cache.Pixel(x, y), Ink);
  EXPECT_EQ(cache.Pixel(x + 9, y + 9), Ink);
  EXPECT_NE(cache.Pixel(x + 10, y + 10), Ink) << "the handler's rectangle only";
  EXPECT_NE(cache.Pixel(x - 1, y - 1), Ink) << "moved to the client's place";
  EXPECT_FALSE(form->Canvas().HandleAllocated()) << "the canvas has its own handle back";
}

}  // namespace
