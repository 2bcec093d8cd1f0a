// The skinned caption's buttons at work: their hit codes, their hot and
// pressed looks repainted one button at a time, and user buttons without
// a skin mask. The frame cache is filled with a backdrop whose every
// column has a colour of its own, so that any shift of a restored piece
// shows; button looks are read from the test skin's masks.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "skin/menus/SkinSystemMenu.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

constexpr TBorderIcons AllCaptionIcons = biSystemMenu | biMinimize | biMaximize;

// Adding the column number keeps each column distinct: column 300 gives 0x0040012C. For any column
// below 65536 the third byte stays 0x40, so a backdrop pixel can't be mistaken for the marker
// 0x00123456 or the glyph colour 0x00203040.
TColor CaptionBackdropColor(int x) { return TColor(0x00400000 + x); }

class CaptionButtonsAtWork : public TestSkinFixture {
protected:
  // The fixture owns the form through a plain pointer. This body runs before the base fixture is
  // torn down, so the form goes first; in a test that never called SkinnedForm the pointer is null
  // and deleting it does nothing.
  ~CaptionButtonsAtWork() override { delete form; }

  // A shown 480 x 320 sizable form with its provider, an enabled and a
  // disabled user button and the grip, its caption buttons laid out over
  // the backdrop and the whole cache on the window.
  TSkinProvider& SkinnedForm(TBorderIcons icons = AllCaptionIcons, TWindowState state = wsNormal) {
    form = new TForm(nullptr);
    form->SetBorderStyle(bsSizeable);
    form->SetBorderIcons(icons);
    form->SetCaption("Skinned form");
    provider = ShowWithProvider(*form);
    provider->GripMode = gmRightBottom;
    // The tests reach the user buttons by this order: item 0 is the enabled one, item 1 the
    // disabled one.
    provider->TitleButtons().AddButton();
    provider->TitleButtons().AddButton().Enabled = false;
    // The state has to change before PaintCaption, which sizes the cache and lays out the buttons
    // from the window's size at that moment.
    if (state != wsNormal) form->SetWindowState(state);
    ProcessEverything();
    PaintCaption();
    return *provider;
  }
  // Starts the cache over with clean stripes, so it can be called again. A test that changes a
  // glyph must do so, because the button rectangles date from the last layout.
  void PaintCaption() {
    TBitmap* cache = provider->SkinData().CacheBitmap();
    // 24 bits hold a colour's three bytes in full; a palette format could merge neighbouring
    // columns.
    cache->SetPixelFormat(pf24bit);
    cache->SetSize(provider->PaintWidth(), form->Height());
    for (int x = 0; x < cache->Width(); ++x) {
      cache->Canvas().Brush().SetColor(CaptionBackdropColor(x));
      // The right edge is exclusive, so each strip is exactly one pixel wide and runs over the
      // full height.
      cache->Canvas().FillRect({x, 0, x + 1, cache->Height()});
    }
    // The backdrop is saved while the cache holds nothing but stripes. After the layout, button
    // pixels could get into the saved piece and would come back with every restore.
    provider->SaveButtonsBackdrop(true);
    provider->LayoutCaptionButtons();
    ShowCache();
  }
  // Copies from (0, 0) to (0, 0) of the whole window, frame included. Cache, window and button
  // rectangles therefore share one coordinate system, and one rectangle serves to read both
  // surfaces.
  void ShowCache() const {
    TBitmap* cache = provider->SkinData().CacheBitmap();
    const HDC dc = GetWindowDC(form->Handle());
    BitBlt(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas().Handle(), 0, 0, SRCCOPY);
    ReleaseDC(form->Handle(), dc);
  }

  // Takes a point counted from the window's corner and turns it into the screen point that
  // WM_NCHITTEST carries. The call also has effects: it moves HotCode and repaints buttons, so the
  // tests use it as a mouse move and often ignore its result.
  LRESULT Hit(TPoint p) {
    const TPoint origin = provider->FormOrigin();
    TMessage message{WM_NCHITTEST, 0, MAKELPARAM(origin.X + p.X, origin.Y + p.Y), HTCLIENT};
    return provider->CaptionHitTest(message);
  }
  static TPoint Centre(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  // Counted from the window's top-left corner, not from the client's, as are the points given to
  // Hit and MarkWindow.
  TColor WindowPixel(TPoint p) const { return WindowSurface(form->Handle())->Pixel(p.X, p.Y); }
  // Writes to the window alone and leaves the cache as it was. A later repaint of that place from
  // the cache wipes the mark, so a mark that survives proves that nothing was repainted there.
  void MarkWindow(TPoint p, TColor color) const { WindowSurface(form->Handle())->SetPixel(p.X, p.Y, color); }
  // Row by row from the top left: the pixel at (x, y) has the index (y - Top) * width + (x -
  // Left).
  std::vector<TColor> WindowPixels(const TRect& r) const {
    const CountedPtr<TGdiBitmap> surface = WindowSurface(form->Handle());
    std::vector<TColor> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(surface->Pixel(x, y));
    return pixels;
  }
  // Keeps the same order as WindowPixels, so the two results can be compared directly.
  std::vector<TColor> CachePixels(const TRect& r) const {
    TCanvas& canvas = provider->SkinData().CacheBitmap()->Canvas();
    std::vector<TColor> pixels;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(canvas.Pixel(x, y));
    return pixels;
  }
  // The ring of the mask's frame the button shows, at its top-left pixel.
  TColor ShownRing(const TCaptionButtonData& button) const { return WindowPixel(button.Rect.TopLeft()); }
  // The tests below expect frame 0 for the normal look, 1 for the hot one and 2 for the pressed
  // one.
  static TColor Ring(const char* mask, int frame) { return TestSkin::MaskRing(TestSkin::CaptionMaskIndex(mask), frame); }
  // The band reaches from the window's top over title and frame height together; half of it is a
  // height at which both the icon and the free caption are hit.
  int BandCentre() const {
    return (provider->TitleHeight() + provider->FrameHeight()) / 2;
  }

  // Both pointers stay null until SkinnedForm has run, so the helpers above may not be used before
  // it.
  TForm* form = nullptr;
  TSkinProvider* provider = nullptr;
};

TEST_F(CaptionButtonsAtWork, EachPlaceOfTheCaptionAnswersItsCode) {
  TSkinProvider& skinned = SkinnedForm();
  TCaptionButtons& buttons = skinned.Buttons;
  const TRect user0 = skinned.TitleButtons().Item(0).Data.Rect;
  const TRect user1 = skinned.TitleButtons().Item(1).Data.Rect;
  // The layout runs from right to left: the first user button lies left of the minimize button,
  // the second left of the first. Were they to overlap, the centres used below could hit the wrong
  // button.
  ASSERT_LT(user0.Right, buttons.MinButton.Rect.Left) << "user buttons left of the system ones";
  ASSERT_LT(user1.Right, user0.Left);
  const TPoint grip = skinned.GripPosition();
  struct TCase {
    const char* Place;
    TPoint Point;
    LRESULT Code;
    // HotCode as expected after the hit; it can differ from the returned code, as it does beyond
    // the grip.
    int Hot;
  };
  // The cases run in turn on one form, so HotCode carries over from each to the next. The
  // HTCAPTION expected beyond the grip is also what the case before leaves behind, and the client
  // case at the end brings it back to 0.
  const TCase cases[] = {
      {"close", Centre(buttons.CloseButton.Rect), HTCLOSE, HTCLOSE},
      {"maximize", Centre(buttons.MaxButton.Rect), HTMAXBUTTON, HTMAXBUTTON},
      {"minimize", Centre(buttons.MinButton.Rect), HTMINBUTTON, HTMINBUTTON},
      {"icon", {skinned.FrameWidth() + 1, BandCentre()}, HTSYSMENU, HTSYSMENU},
      {"free caption", {200, BandCentre()}, HTCAPTION, HTCAPTION},
      {"enabled user button", Centre(user0), HTUSERBUTTON, HTUSERBUTTON},
      {"disabled user button", Centre(user1), HTCAPTION, HTCAPTION},
      {"beyond the grip", {grip.X + 1, grip.Y + 1}, HTBOTTOMRIGHT, HTCAPTION},
      {"client", {200, 200}, HTCLIENT, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Place);
    // This goes first, because the hit test is what updates HotCode.
    EXPECT_EQ(Hit(c.Point), c.Code);
    EXPECT_EQ(skinned.HotCode, c.Hot);
  }
  EXPECT_EQ(skinned.TitleButtons().Item(1).Data.State, 0) << "a disabled button is never hot";
  EXPECT_FALSE(ButtonPressed);
}

TEST_F(CaptionButtonsAtWork, AMaximizedFormLetsItsOuterPixelsThrough) {
  SkinnedForm(AllCaptionIcons, wsMaximized);
  const int w = form->Width(), h = form->Height();
  // On the left, pixel 1 lets the mouse through and pixel 2 is client again. On the right, w - 3
  // lets it through and w - 5 does not; w - 4 is not checked.
  for (TPoint p : {TPoint{1, 100}, TPoint{w - 3, 100}, TPoint{100, 1}, TPoint{100, h - 3}})
    EXPECT_EQ(Hit(p), HTTRANSPARENT) << p.X << "," << p.Y;
  EXPECT_EQ(Hit({2, 100}), HTCLIENT);
  EXPECT_EQ(Hit({w - 5, 100}), HTCLIENT);
  EXPECT_EQ(provider->HotCode, 0);
}

TEST_F(CaptionButtonsAtWork, AHotChangeRepaintsOnlyTheTwoButtonsConcerned) {
  TSkinProvider& skinned = SkinnedForm();
  TCaptionButtons& buttons = skinned.Buttons;
  EXPECT_EQ(ShownRing(buttons.CloseButton), Ring("BICONCLOSE", 0));
  EXPECT_EQ(WindowPixel(Centre(buttons.CloseButton.Rect)), TestSkin::CaptionMaskInside);

  Hit(Centre(buttons.CloseButton.Rect));
  EXPECT_EQ(ShownRing(buttons.CloseButton), Ring("BICONCLOSE", 1)) << "hot";

  const TPoint onMinimize = Centre(buttons.MinButton.Rect);
  // A colour that no button look put there. The minimize button is neither the old hot button nor
  // the new one, so the mark must outlive the change from close to maximize.
  MarkWindow(onMinimize, 0x00123456);
  Hit(Centre(buttons.MaxButton.Rect));
  EXPECT_EQ(ShownRing(buttons.CloseButton), Ring("BICONCLOSE", 0));
  EXPECT_EQ(ShownRing(buttons.MaxButton), Ring("BICONMAX", 1));
  EXPECT_EQ(WindowPixel(onMinimize), TColor(0x00123456)) << "the minimize button is left alone";

  // The pressed look comes on top of the hot one: the button goes from frame 1 to frame 2, and the
  // global ButtonPressed is set along with it.
  skinned.SetPressedButton(HTMAXBUTTON);
  EXPECT_EQ(ShownRing(buttons.MaxButton), Ring("BICONMAX", 2));
  EXPECT_TRUE(ButtonPressed);
  // A point in the client area ends both states at once, so the button goes from pressed straight
  // to frame 0 without passing through the hot look.
  Hit({200, 200});
  EXPECT_EQ(ShownRing(buttons.MaxButton), Ring("BICONMAX", 0)) << "the mouse left the buttons";
  EXPECT_FALSE(ButtonPressed);

  Hit(Centre(buttons.CloseButton.Rect));
  // Here HotCode becomes HTCAPTION rather than 0, which is another way to leave a button than the
  // client point above.
  Hit({200, BandCentre()});
  EXPECT_EQ(ShownRing(buttons.CloseButton), Ring("BICONCLOSE", 0)) << "the free caption clears the hot button";
}

TEST_F(CaptionButtonsAtWork, APressOnAMaximizeThatCanNeitherMaximizeNorRestoreDoesNothing) {
  // Without biMaximize the maximize button has nothing to do, yet a press can still be asked for
  // by its code.
  TSkinProvider& skinned = SkinnedForm(biSystemMenu | biMinimize);
  // The whole width of the caption band is compared, so a repaint at any place in it would show,
  // not just one where the button would be.
  const TRect band{0, 0, skinned.PaintWidth(), skinned.TitleHeight() + skinned.FrameHeight()};
  const std::vector<TColor> before = WindowPixels(band);
  skinned.SetPressedButton(HTMAXBUTTON);
  EXPECT_EQ(skinned.HotCode, 0);
  EXPECT_FALSE(ButtonPressed);
  EXPECT_EQ(WindowPixels(band), before);
}

TEST_F(CaptionButtonsAtWork, ButtonsUnderOrLeftOfTheIconAreNeverRepaintedSingly) {
  TSkinProvider& skinned = SkinnedForm();
  // An icon without width would make both rounds of the loop below use the same place.
  ASSERT_GT(skinned.IconRect().Width(), 0);
  TCaptionButtonData& close = skinned.Buttons.CloseButton;
  // The first round puts the button on the icon, the second right at the icon's right edge. The
  // limit is thus inclusive: a button that starts exactly where the icon ends is still not
  // repainted.
  for (int left : {skinned.IconRect().Left, skinned.IconRect().Right}) {
    close.Rect = {left, close.Rect.Top, left + 21, close.Rect.Bottom};
    MarkWindow(Centre(close.Rect), 0x00123456);
    // Turning hot and then cold would each repaint a normal button; the mark has to survive both.
    skinned.SetHotButton(HTCLOSE, true);
    skinned.SetHotButton(0, true);
    EXPECT_EQ(WindowPixel(Centre(close.Rect)), TColor(0x00123456)) << left;
  }
}

// A glyph of width x 10: a dark square in a frame of the key colour (its
// lower left pixel).
std::unique_ptr<TBitmap> KeyedUserGlyph(int width) {
  auto glyph = std::make_unique<TBitmap>(width, 10, pf24bit);
  glyph->Canvas().Brush().SetColor(0x00FF00FF);
  glyph->Canvas().FillRect({0, 0, width, 10});
  glyph->Canvas().Brush().SetColor(0x00203040);
  // A border of two pixels stays in the key colour on each side. For width 10 the square is 6 x 6,
  // from 2 up to but not including 8, so the lower left pixel is still the key.
  glyph->Canvas().FillRect({2, 2, width - 2, 8});
  return glyph;
}

TEST_F(CaptionButtonsAtWork, WithoutAMaskAUserButtonIsAtLeast21WideAndShowsOnlyItsGlyph) {
  std::string text = TestSkinOptions();
  // The leading line break makes the search match the key only at the start of a line, not as the
  // tail of a longer key.
  const size_t at = text.find("\nTITLEBUTTON=");
  ASSERT_NE(at, std::string::npos);
  // Removes the line with its own line break and keeps the one before it. With breaks at 10 and
  // 30, 20 characters go, from 11 to 30. If the line is the last and has no break, the count
  // becomes huge and erase stops at the end of the text.
  text.erase(at + 1, text.find('\n', at + 1) - at);
  WriteOptions(text);
  // The skin is loaded again before the form exists, so the provider starts out without the mask.
  manager.LoadSkin();
  ProcessEverything();
  TSkinProvider& skinned = SkinnedForm();
  ASSERT_EQ(skinned.Buttons.UserButtonMask, -1);
  TSkinTitleButton& button = skinned.TitleButtons().Item(0);
  // The bitmap is destroyed at the end of this statement, so nothing later in the test may refer
  // to it.
  button.SetGlyph(KeyedUserGlyph(10).get());
  // 10 pixels and a margin of one on each side make 12, which the minimum raises to 21. The 30
  // pixel glyph below is over the minimum and gets 30 + 2 = 32.
  EXPECT_EQ(skinned.UserButtonWidth(button), 21);
  button.SetGlyph(KeyedUserGlyph(30).get());
  EXPECT_EQ(skinned.UserButtonWidth(button), 32);
  // The first layout was made before the button had a glyph; only a new one gives the rectangle
  // its width of 32.
  PaintCaption();
  const TRect& r = button.Data.Rect;
  EXPECT_EQ(r.Width(), 32);
  EXPECT_EQ(button.Data.ImageIndex, -1);
  // The glyph is 10 high and centred vertically; horizontally it starts after the margin of one
  // pixel. Five pixels further in lies the dark square, while the glyph's own corner is key
  // colour.
  const int glyphTop = r.Top + (skinned.CaptionButtonHeight() - 10) / 2;
  EXPECT_EQ(WindowPixel({r.Left + 1 + 5, glyphTop + 5}), TColor(0x00203040)) << "the glyph";
  EXPECT_EQ(WindowPixel({r.Left + 1, glyphTop}), CaptionBackdropColor(r.Left + 1)) << "its key shows the backdrop";
  EXPECT_EQ(WindowPixel({r.Left, r.Top}), CaptionBackdropColor(r.Left)) << "no frame drawn";
}

// A wide glyph moved by a press is put back over the button's whole width,
// and the backdrop comes back where it was taken from.
TEST_F(CaptionButtonsAtWork, APressedUserButtonComesBackWhole) {
  TSkinProvider& skinned = SkinnedForm();
  TSkinTitleButton& button = skinned.TitleButtons().Item(0);
  button.UseSkinData = false;
  button.SetGlyph(KeyedUserGlyph(30).get());
  PaintCaption();
  const TRect r = button.Data.Rect;
  // The test needs a button wider than a system one. Restoring only a system button's width would
  // then leave the right part of the moved glyph behind.
  ASSERT_GT(r.Width(), skinned.SystemButtonWidth(button.Data));
  const std::vector<TColor> before = WindowPixels(r);
  // Window and cache must agree at the start, or the comparisons after the press would prove
  // nothing.
  ASSERT_EQ(CachePixels(r), before);
  skinned.SetPressedButton(HTUSERBUTTON);
  EXPECT_NE(WindowPixels(r), before) << "the glyph moved";
  // A press changes the cache as well as the window, so a later copy from the cache shows the same
  // look.
  EXPECT_EQ(CachePixels(r), WindowPixels(r));
  skinned.SetHotButton(0, true);
  EXPECT_EQ(WindowPixels(r), before);
  EXPECT_EQ(CachePixels(r), before);
}

// Each showing lists the skins afresh, with one separator after the list.
TEST_F(CaptionButtonsAtWork, TheSystemMenuListsTheSkinsOnceWhateverTheShowings) {
  TSkinProvider& skinned = SkinnedForm();
  skinned.MakeSkinMenu = true;
  // EndMenu closes the menu as soon as the application is idle, so that ShowSystemMenu returns
  // without anyone choosing an item.
  Application().OnIdle = [](TObject*, bool&) { EndMenu(); };
  const auto show = [&] {
    skinned.ShowSystemMenu(200, 150);
    const TMenuItem& items = skinned.SysMenu->Items();
    std::vector<std::string> names;
    // A separator is written as "-", so the list also shows where the lines are and how many.
    for (int i = 0; i < items.Count(); ++i) names.push_back(items.Items(i)->IsLine() ? "-" : items.Items(i)->Name());
    return names;
  };
  const std::vector<std::string> first = show();
  const std::vector<std::string> second = show();
  // The Application object outlives this test; a handler left in place would go on closing menus
  // in later ones.
  Application().OnIdle = nullptr;
  // This must stop the test if it fails, since the next lines index the list. Three entries are
  // the skin item, its separator and at least one further item.
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], "SkinSelectItem");
  EXPECT_EQ(first[1], "-");
  EXPECT_EQ(second, first);
}

TEST_F(CaptionButtonsAtWork, UserButtonsTellTheirMouseEventsWithTheScreenPoint) {
  TSkinProvider& skinned = SkinnedForm();
  // Item 1 is the disabled button; its events are still told when they are fired directly, as
  // here.
  TSkinTitleButton& button = skinned.TitleButtons().Item(1);
  std::vector<std::string> seen;
  const auto record = [&](std::string what) {
    // The parameter what ends with the call of record, so the handler needs its own copy. The list
    // and the button live as long as the test and are captured by reference.
    return [&, what](TObject* sender, TMouseButton which, TShiftState shift, int x, int y) {
      const bool asExpected = sender == &button && which == mbLeft && shift == 0;
      seen.push_back(what + (asExpected ? " " : " wrong sender, button or shift ") + std::to_string(x) + "," +
                     std::to_string(y));
    };
  };
  button.OnMouseDown = record("down");
  button.OnMouseUp = record("up");
  // A screen point can be negative, left of the main monitor. The low word then holds 0xFFE2,
  // which must be read as signed: -30, not 65506.
  const TMessage message{WM_NCLBUTTONDOWN, HTUSERBUTTON + 1, MAKELPARAM(-30, 700), 0};
  skinned.FireTitleButtonMouse(HTUSERBUTTON + 1, true, message);
  // The message is still the button-down one; the second argument alone decides which of the two
  // events is fired.
  skinned.FireTitleButtonMouse(HTUSERBUTTON + 1, false, message);
  // The code is HTUSERBUTTON plus the index. Index 2 has no button and HTCLOSE is no user button,
  // so neither call may add to the list.
  skinned.FireTitleButtonMouse(HTUSERBUTTON + 2, true, message);
  skinned.FireTitleButtonMouse(HTCLOSE, true, message);
  EXPECT_EQ(seen, (std::vector<std::string>{"down -30,700", "up -30,700"}));
}

// Over the frame the provider paints from the skin, the hot look replaces
// only the button's own pixels.
TEST_F(CaptionButtonsAtWork, OverThePaintedFrameTheCloseButtonTurnsHot) {
  TSkinProvider& skinned = SkinnedForm();
  // This replaces the stripes in the cache by the skin's frame, and ShowCache has to bring the
  // result to the window before any pixel is read.
  skinned.PaintNonClientCache();
  ShowCache();
  const TCaptionButtonData& close = skinned.Buttons.CloseButton;
  // Three pixels more on each side, so that a repaint wider than the button shows. In the first
  // row of this area index 2 is the column Left - 3 + 2, right beside the button.
  const TRect around{close.Rect.Left - 3, close.Rect.Top, close.Rect.Right + 3, close.Rect.Bottom};
  const std::vector<TColor> before = WindowPixels(around);
  EXPECT_EQ(ShownRing(close), Ring("BICONCLOSE", 0));
  EXPECT_EQ(Hit(Centre(close.Rect)), HTCLOSE);
  EXPECT_EQ(ShownRing(close), Ring("BICONCLOSE", 1));
  EXPECT_EQ(WindowPixel({close.Rect.Left - 1, close.Rect.Top}), before[2]) << "left of the button";
  Hit({200, 200});
  EXPECT_EQ(WindowPixels(around), before);
}

}  // namespace
