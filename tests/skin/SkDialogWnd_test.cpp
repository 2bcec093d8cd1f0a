// The dialog adapter on raw "#32770" windows under the test skin, whose
// "DIALOG" and "FORMTITLE" sections get the panel border (corner row key,
// key, picture, key) so that the window's shape has corners to lose.

#include "skin/menus/SkDialogWnd.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/forms/FrameShape.h"
#include "skin/menus/SkinSystemMenu.h"
#include "tests/skin/MenuOpening.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/gdi/GdiObject.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/WindowRegion.h"

namespace {

using namespace TestSkin;

constexpr TColor TitleActive = 0x00A06020;  // FORMTITLE's HOTCOLOR
// The base of the captioned cases: the tests add the minimize and maximize boxes, the modal frame
// or the sizing frame to it.
constexpr DWORD Captioned = WS_POPUP | WS_CAPTION | WS_SYSMENU;
// Right and bottom lie outside the rectangle, so the dialog is 320 wide and 240 high.
constexpr TRect DialogBounds{100, 100, 420, 340};

// The window procedure of a component keeping its own shape: it answers
// the region query with its key, everything else as the fake does.
WNDPROC FakeProcedure = nullptr;
// A window procedure carries no data of its own, so the one it replaced sits in a global that
// Adapt fills. Other messages go on to the fake, which still counts them.
LRESULT KeepingShapeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegionQuery && wParam == RegionQueryKey) return LRESULT(RegionQueryKey);
  return CallWindowProc(FakeProcedure, window, message, wParam, lParam);
}

class SkDialogWndTest : public TestSkinFixture {
protected:
  // The border line goes directly behind the section's header, because a key belongs to the header
  // above it. Both headers must be in the text for the position to be right. The options are
  // written before the skin is named, so that loading it finds them.
  SkDialogWndTest() {
    std::string text = TestSkinOptions();
    for (const std::string section : {"[DIALOG]\n", "[FORMTITLE]\n"})
      text.insert(text.find(section) + section.size(), "BORDERSMASK=^0000,0000,0048,0016,0004,0004,0004,0004,3,0,0,0\n");
    WriteOptions(text);
    manager.SetSkinName("TestSkin");
  }
  // The adapter lets go of the window before the window is destroyed. Tests that close their
  // dialog arrive here with the window already gone. The idle handler is cleared because the
  // application object outlives the test.
  ~SkDialogWndTest() override {
    Application().OnIdle = nullptr;
    adapter.reset();
    dialog.reset();
  }

  // A raw dialog of the style, taken over and its frame set up as the
  // dialog provider does, then shown and painted.
  TSkDialogWnd& Adapt(DWORD style, DWORD exStyle = 0, WNDPROC subclass = nullptr) {
    // On a repeated call this replaces the previous fake while the previous adapter still exists;
    // that one is replaced further down. A reference returned by an earlier call is therefore dead
    // after the next one.
    dialog = std::make_unique<TProtocolFake>("#32770", nullptr, DialogBounds, TFakeState{}, style, exStyle);
    const HWND window = dialog->Handle();
    SetWindowText(window, "Skinned dialog");
    // The subclass goes in before the adapter takes the window over, so it sits beneath the
    // adapter and receives what the adapter sends down.
    if (subclass)
      FakeProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWL_WNDPROC, LONG_PTR(subclass)));
    adapter = TSkMainWnd::Make<TSkDialogWnd>(window, nullptr, &manager, "DIALOG", false);
    adapter->InitFrame();
    adapter->LoadTitleButtons();
    ShowWindow(window, SW_SHOWNORMAL);
    ProcessEverything();
    // A region argument of 1 asks for the whole frame to be painted, not just a damaged part.
    SendMessage(window, WM_NCPAINT, 1, 0);
    ProcessEverything();
    return *adapter;
  }
  HWND Window() const { return dialog->Handle(); }
  TRect WindowRect() const {
    TRect r;
    GetWindowRect(Window(), r);
    return r;
  }
  TPoint Origin() const { return WindowRect().TopLeft(); }
  // Where the window's client area starts, in window coordinates.
  TPoint ClientOrigin() const {
    TPoint client{0, 0};
    ClientToScreen(Window(), client);
    return {client.X - Origin().X, client.Y - Origin().Y};
  }
  // The screen point at the middle of a window rectangle.
  LPARAM ScreenParam(const TRect& windowRect) const {
    // Frame messages carry screen coordinates in two 16-bit words. With the window at 100, 100 a
    // button at {290, 3, 310, 21} gives the point 400, 112.
    const TPoint o = Origin();
    return MAKELPARAM(o.X + (windowRect.Left + windowRect.Right) / 2, o.Y + (windowRect.Top + windowRect.Bottom) / 2);
  }
  // Takes an exact window point, where ScreenParam takes the middle of a rectangle. Asking is not
  // passive: while answering, the adapter also updates HotCode and the states of the buttons.
  LRESULT HitAt(TPoint windowPoint) const {
    const TPoint o = Origin();
    return SendMessage(Window(), WM_NCHITTEST, 0, MAKELPARAM(o.X + windowPoint.X, o.Y + windowPoint.Y));
  }
  bool HasRegion() const {
    // GetWindowRgn copies into a region that must exist already, hence the empty one. It answers
    // RGN_ERROR for a window that has no region set, which is read here as having no shape.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool has = GetWindowRgn(Window(), region) != RGN_ERROR;
    DeleteObject(region);
    return has;
  }

  std::unique_ptr<TProtocolFake> dialog;
  // Declared after the dialog, so that by member order too it is destroyed before the window it
  // serves.
  TSkAdapterPtr<TSkDialogWnd> adapter;
};

// Maximizing takes both the box and a frame that is not modal: the first case has the box but a
// modal frame, the third has no box. Without a caption the frame measures 0 even though the style
// asks for a sizing border.
TEST_F(SkDialogWndTest, TheStylesDecideTheFrameKindMetricsGlyphsAndMaximize) {
  struct TCase {
    const char* What;
    DWORD Style;
    int Kind, FrameHeight, TitleHeight;
    const char* CloseGlyph;  // nullptr: no glyph
    bool MaximizeEnabled;
  };
  const TCase cases[] = {
      {"modal frame", Captioned | DS_MODALFRAME | WS_MAXIMIZEBOX, FrameKindModal, 3, 23, "SICONCLOSE", false},
      {"fixed frame", Captioned | WS_MAXIMIZEBOX, FrameKindFixed, 3, 23, "BICONCLOSE", true},
      {"sizing frame", Captioned | WS_THICKFRAME, FrameKindSizing, 4, 23, "BICONCLOSE", false},
      {"popup without caption", WS_POPUP | WS_THICKFRAME, FrameKindNone, 0, 0, nullptr, false},
  };
  for (const TCase& c : cases) {
    TSkDialogWnd& a = Adapt(c.Style);
    EXPECT_EQ(a.Dialog.FrameKind, c.Kind) << c.What;
    EXPECT_EQ(a.FrameHeight(), c.FrameHeight) << c.What;
    EXPECT_EQ(a.TitleHeight(), c.TitleHeight) << c.What;
    EXPECT_EQ(a.Dialog.MaximizeEnabled(), c.MaximizeEnabled) << c.What;
    // Children find their place in the cache through the client offset.
    const TPoint client = ClientOrigin();
    // The offset is packed with x in the low word and y in the high one: 3, 26 is answered as 26 *
    // 65536 + 3 = 1703939.
    EXPECT_EQ(SendSkinCommand(Window(), scGetClientOffset, 0), LRESULT(MAKELONG(client.X, client.Y))) << c.What;
    if (c.CloseGlyph) {
      EXPECT_EQ(a.Buttons.CloseButton.ImageIndex, manager.MaskIndexOfNames("GLOBALINFO", c.CloseGlyph)) << c.What;
      EXPECT_GT(a.Buttons.CloseButton.Rect.Width(), 0) << c.What << ": the close button is placed";
    }
  }
}

TEST_F(SkDialogWndTest, WithoutSmallGlyphsAModalDialogTakesTheBigOnes) {
  // This text starts again from the plain test options, so the border lines put in by the
  // constructor are not part of this skin.
  std::string text = TestSkinOptions();
  const size_t line = text.find("SICONCLOSE=");
  // The count takes the line's own newline along, so no empty line stays behind: a key at 100 with
  // its newline at 130 erases 31 characters.
  text.erase(line, text.find('\n', line) + 1 - line);
  WriteOptions(text);
  manager.SetSkinName("TestSkin");
  TSkDialogWnd& a = Adapt(Captioned | DS_MODALFRAME);
  EXPECT_EQ(a.Buttons.CloseButton.ImageIndex, manager.MaskIndexOfNames("GLOBALINFO", "BICONCLOSE"));
  EXPECT_TRUE(a.Buttons.CloseButton.Aligned);
}

TEST_F(SkDialogWndTest, ACaptionedDialogIsShapedAndShowsDialogTitleAndButtons) {
  TSkDialogWnd& a = Adapt(Captioned | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  ASSERT_TRUE(HasRegion());
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(Window(), region);
  // Pixel 2 stays while its neighbours 1 and 3 are cut. The shape thus follows the key colour
  // pixel by pixel and is no plain rounded corner.
  for (const TPoint cut : {TPoint{0, 0}, TPoint{1, 0}, TPoint{3, 0}}) EXPECT_FALSE(PtInRegion(region, cut.X, cut.Y));
  const int w = WindowRect().Width(), h = WindowRect().Height();
  for (const TPoint kept : {TPoint{2, 0}, TPoint{0, 1}, TPoint{w - 1, h - 1}, TPoint{w / 2, h / 2}})
    EXPECT_TRUE(PtInRegion(region, kept.X, kept.Y)) << kept.X << "," << kept.Y;
  DeleteObject(region);

  const TWindowPicture picture = GrabWindow(Window());
  // The lookup below multiplies by the picture's width, so a picture of another size would compare
  // the wrong pixels.
  ASSERT_EQ(picture.Width, w);
  // Pixels are stored row after row: at a width of 320 the point 1, 120 is entry 120 * 320 + 1 =
  // 38401.
  const auto shown = [&](TPoint p) { return PixelToColor(picture.Pixels[size_t(p.Y) * picture.Width + p.X]); };
  const TGdiBitmap& cache = *a.SkinData->CacheBitmap()->Handle();
  const TRect close = a.Buttons.CloseButton.Rect;
  EXPECT_EQ(shown(close.TopLeft()), MaskRing(CaptionMaskIndex("BICONCLOSE"), 0)) << "the close glyph";
  const TRect maximize = a.Buttons.MaxButton.Rect;
  EXPECT_EQ(shown(maximize.TopLeft()), MaskRing(CaptionMaskIndex("BICONMAX"), 0)) << "the maximize glyph";
  // Right is exclusive, so the buttons may touch but not overlap: with the close button starting
  // at 290, the maximize button may end at 290 but not at 291.
  EXPECT_LT(maximize.Right, close.Left + 1);
  // The title text starts behind the frame, the small icon and a gap of 4: with a frame of 3 and
  // an icon of 16 that is 23. The pixel checked is one to the left, where no letter can cover the
  // caption's colour.
  const int textLeft = GetSystemMetrics(SM_CXSMICON) + a.FrameWidth() + 4;
  EXPECT_EQ(shown({textLeft - 1, a.FrameHeight() + 1}), TitleActive) << "the caption";
  // The frame and the client area show the dialog's section from the cache.
  for (const TPoint p : {TPoint{1, h / 2}, TPoint{w - 2, h / 2}, TPoint{w / 2, h - 2}})
    EXPECT_EQ(shown(p), cache.Pixel(p.X, p.Y)) << "frame " << p.X << "," << p.Y;
  EXPECT_EQ(shown({1, h / 2}), FrameColors[1]) << "the border mask's side, active";
  const TPoint client{w / 2, h / 2};
  EXPECT_EQ(shown(client), cache.Pixel(client.X, client.Y)) << "the client area";
}

TEST_F(SkDialogWndTest, APopupWithoutCaptionGetsNoShapeAndShowsItsBorderAndClientInPlace) {
  TSkDialogWnd& a = Adapt(WS_POPUP | WS_THICKFRAME);
  EXPECT_FALSE(HasRegion());
  const TWindowPicture picture = GrabWindow(Window());
  const TGdiBitmap& cache = *a.SkinData->CacheBitmap()->Handle();
  const int w = WindowRect().Width(), h = WindowRect().Height();
  // The window shows the cache in place: the whole sizing frame (four
  // pixels here) and, just inside it, the client area's first row and column.
  const TPoint client = ClientOrigin();
  // The sample points below are built from this offset, so a wrong one has to stop the test here.
  ASSERT_EQ(client, (TPoint{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)}));
  // The points lie on both sides of the seam between frame and client area. With a frame of 4 in a
  // window of 320 by 240, columns 0, 3 and 316 are frame and column 4 is client; rows 0, 3 and 239
  // are frame and row 4 is client.
  for (const TPoint p : {TPoint{0, h / 2}, TPoint{client.X - 1, h / 2}, TPoint{w / 2, 0}, TPoint{w / 2, client.Y - 1},
                         TPoint{w - client.X, h / 2}, TPoint{w / 2, h - 1}, TPoint{client.X, h / 2},
                         TPoint{w / 2, client.Y}, client})
    EXPECT_EQ(PixelToColor(picture.Pixels[size_t(p.Y) * picture.Width + p.X]), cache.Pixel(p.X, p.Y))
        << p.X << "," << p.Y;
  EXPECT_EQ(cache.Pixel(client.X - 1, h / 2), PanelColor) << "the border mask's inner column, frame";
  EXPECT_EQ(cache.Pixel(client.X, client.Y), cache.Pixel(w / 2, h / 2)) << "the dialog's client colour";
  // Row 5 is just past the frame of 4, where a title band would lie if one were assumed for this
  // window.
  EXPECT_EQ(HitAt({10, 5}), HTCLIENT) << "no caption band over the client area";
}

TEST_F(SkDialogWndTest, AWindowKeepingItsOwnShapeGetsNone) {
  // The style is one that otherwise gets a region, so the missing shape comes from the answer to
  // the region query alone.
  Adapt(Captioned, 0, &KeepingShapeProcedure);
  EXPECT_FALSE(HasRegion());
}

TEST_F(SkDialogWndTest, HitTestsAnswerTheButtonsTheIconAndAMaximizedEdge) {
  TSkDialogWnd& a = Adapt(Captioned | WS_MAXIMIZEBOX);
  const TRect close = a.Buttons.CloseButton.Rect;
  EXPECT_EQ(SendMessage(Window(), WM_NCHITTEST, 0, ScreenParam(close)), HTCLOSE);
  EXPECT_EQ(a.HotCode, HTCLOSE);
  EXPECT_EQ(a.Buttons.CloseButton.State, 1) << "hot";
  // Four pixels past the frame lies the small icon. Moving the query there also takes the hot
  // state off the close button, so the order of these queries matters.
  EXPECT_EQ(HitAt({a.FrameWidth() + 4, close.Top + 2}), HTSYSMENU);
  EXPECT_EQ(a.Buttons.CloseButton.State, 0) << "no longer hot";
  EXPECT_EQ(HitAt({DialogBounds.Width() / 2, close.Top + 2}), HTCAPTION);

  ShowWindow(Window(), SW_SHOWMAXIMIZED);
  ProcessEverything();
  ASSERT_TRUE(IsZoomed(Window()));
  // Read again, because maximizing moved and resized the window. HitAt looks up the origin on each
  // call and needs no such care.
  const TRect r = WindowRect();
  EXPECT_EQ(HitAt({1, r.Height() / 2}), HTTRANSPARENT) << "left edge";
  EXPECT_EQ(HitAt({r.Width() / 2, r.Height() - 2}), HTTRANSPARENT) << "bottom edge";
  EXPECT_NE(HitAt({r.Width() / 2, r.Height() / 2}), HTTRANSPARENT) << "inside";
}

// The button is drawn again over its own strip of the caption: what lies
// beside it stays as it was.
TEST_F(SkDialogWndTest, AHotButtonIsRepaintedInPlaceAndBackWhenLeft) {
  TSkDialogWnd& a = Adapt(Captioned | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  const TRect close = a.Buttons.CloseButton.Rect;
  const TRect minimize = a.Buttons.MinButton.Rect;
  const auto shown = [&](TPoint p) {
    const TWindowPicture picture = GrabWindow(Window());
    return PixelToColor(picture.Pixels[size_t(p.Y) * picture.Width + p.X]);
  };
  // Three pixels left of the minimize button is plain caption, where a repaint reaching beyond the
  // button's strip would show. It is compared at the end, after both buttons have changed to hot
  // and back.
  const TPoint beside{minimize.Left - 3, minimize.Top + 3};
  const TColor besideBefore = shown(beside);
  SendMessage(Window(), WM_NCHITTEST, 0, ScreenParam(close));
  EXPECT_EQ(shown(close.TopLeft()), MaskRing(CaptionMaskIndex("BICONCLOSE"), 1)) << "hot";
  SendMessage(Window(), WM_NCHITTEST, 0, ScreenParam(minimize));
  EXPECT_EQ(shown(close.TopLeft()), MaskRing(CaptionMaskIndex("BICONCLOSE"), 0)) << "left";
  EXPECT_EQ(shown(minimize.TopLeft()), MaskRing(CaptionMaskIndex("BICONMIN"), 1));
  // Leaving the window has no new button to make hot, so this checks that the last one is set back
  // without a further hit test.
  SendMessage(Window(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(shown(minimize.TopLeft()), MaskRing(CaptionMaskIndex("BICONMIN"), 0));
  EXPECT_EQ(shown(beside), besideBefore);
}

// A release closes only after a press on the close button that was not
// given up by leaving it; a client release counts by where it is, never by
// its key state (WParam 20 is Shift and the middle button).
TEST_F(SkDialogWndTest, TheCloseButtonClosesOnlyOnAReleaseOverItAfterAPress) {
  struct TCase {
    const char* What;
    bool Leave;
    UINT Release;
    bool OverClose;
    bool Closes;
  };
  const TCase cases[] = {
      {"frame release", false, WM_NCLBUTTONUP, true, true},
      {"left the window between", true, WM_NCLBUTTONUP, true, false},
      {"client release over the button", false, WM_LBUTTONUP, true, true},
      {"client release with keys 20 elsewhere", false, WM_LBUTTONUP, false, false},
  };
  for (const TCase& c : cases) {
    // Each case needs a dialog of its own, since a case that closes destroys the window.
    TSkDialogWnd& a = Adapt(Captioned);
    const TRect close = a.Buttons.CloseButton.Rect;
    // The hit test makes the button hot before the press, as a real mouse would. State goes from 0
    // at rest to 1 when hot and 2 when pressed.
    SendMessage(Window(), WM_NCHITTEST, 0, ScreenParam(close));
    SendMessage(Window(), WM_NCLBUTTONDOWN, HTCLOSE, ScreenParam(close));
    EXPECT_TRUE(DialogButtonPressed) << c.What;
    EXPECT_EQ(a.Buttons.CloseButton.State, 2) << c.What;
    if (c.Leave) SendMessage(Window(), WM_MOUSELEAVE, 0, 0);
    if (c.Release == WM_NCLBUTTONUP) {
      SendMessage(Window(), WM_NCLBUTTONUP, HTCLOSE, ScreenParam(close));
    } else {
      TRect client;
      GetClientRect(Window(), client);
      TPoint at{client.Width() / 2, client.Height() / 2};
      if (c.OverClose) {
        // A client release carries client coordinates, so the button's place in the title becomes
        // negative: a middle at row 14, less a frame of 3 and a title of 23, gives -12. The words
        // of the parameter must be read as signed.
        at = {(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2};
        at.X -= a.FrameWidth();
        at.Y -= a.FrameHeight() + a.TitleHeight();
      }
      // HTCLOSE has the value 20, the same bits as the two keys, so reading the parameter as a hit
      // code would wrongly close in the last case.
      SendMessage(Window(), WM_LBUTTONUP, HTCLOSE, MAKELPARAM(at.X, at.Y));
    }
    ProcessEverything();
    EXPECT_EQ(!IsWindow(Window()), c.Closes) << c.What;
  }
}

TEST_F(SkDialogWndTest, TheMaximizeButtonMaximizesAndThenRestoresShowingTheRestoreGlyph) {
  TSkDialogWnd& a = Adapt(Captioned | WS_MAXIMIZEBOX);
  const auto click = [&] {
    // Read on each click, because the button moves when the window is maximized and the second
    // click has to hit its new place.
    const TRect button = a.Buttons.MaxButton.Rect;
    SendMessage(Window(), WM_NCHITTEST, 0, ScreenParam(button));
    SendMessage(Window(), WM_NCLBUTTONDOWN, HTMAXBUTTON, ScreenParam(button));
    SendMessage(Window(), WM_NCLBUTTONUP, HTMAXBUTTON, ScreenParam(button));
    ProcessEverything();
  };
  click();
  ASSERT_TRUE(IsZoomed(Window()));
  EXPECT_EQ(a.HotCode, 0);
  EXPECT_FALSE(a.SystemMenu->miMove->Enabled()) << "the menu was refreshed";
  // Painting first brings the cache up to date, and the rectangle is read afterwards, so that both
  // belong to the maximized layout.
  SendMessage(Window(), WM_NCPAINT, 1, 0);
  const TRect restore = a.Buttons.MaxButton.Rect;
  EXPECT_EQ(a.SkinData->CacheBitmap()->Handle()->Pixel(restore.Left, restore.Top),
            MaskRing(CaptionMaskIndex("BICONNORM"), 0));
  click();
  EXPECT_FALSE(IsZoomed(Window()));
}

TEST_F(SkDialogWndTest, DoubleClicksMaximizeOnlyWithABoxAndCloseOnTheIcon) {
  Adapt(Captioned);
  // The position is 0 because the hit code alone tells what was double-clicked.
  SendMessage(Window(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  ProcessEverything();
  EXPECT_FALSE(IsZoomed(Window())) << "no maximize box";
  EXPECT_EQ(dialog->Count(WM_NCLBUTTONDBLCLK), 0u) << "not passed on";
  SendMessage(Window(), WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
  ProcessEverything();
  EXPECT_FALSE(IsWindow(Window())) << "closed from the icon";

  // The first dialog is closed by now, so the case with a box needs a new one.
  Adapt(Captioned | WS_MAXIMIZEBOX);
  SendMessage(Window(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  ProcessEverything();
  EXPECT_TRUE(IsZoomed(Window()));
}

TEST_F(SkDialogWndTest, ARightClickOnTheCaptionOpensTheSystemMenuAtTheMouse) {
  Adapt(Captioned);
  const TPoint o = Origin();
  const LPARAM at = MAKELPARAM(o.X + 60, o.Y + 10);
  // A point of -1, -1 stands for no menu opened: the press is swallowed and the menu waits for the
  // release.
  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(Window(), WM_NCRBUTTONDOWN, HTCAPTION, at); }), (TPoint{-1, -1}));
  EXPECT_EQ(dialog->Count(WM_NCRBUTTONDOWN), 0u) << "the press is not passed on";
  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(Window(), WM_NCRBUTTONUP, HTCAPTION, at); }), (TPoint{o.X + 60, o.Y + 10}));
  // The mouse is at 60, 10 in the window, yet the menu opens at the icon's lower left corner: with
  // an icon 16 high that is 3, 19.
  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(Window(), WM_NCLBUTTONDOWN, HTSYSMENU, at); }),
            (TPoint{o.X + 3, o.Y + 3 + GetSystemMetrics(SM_CYSMICON)}))
      << "from the icon: below it";
}

TEST_F(SkDialogWndTest, ANewSkinLoadsTheTitleGlyphsAndReachesTheChildren) {
  TSkDialogWnd& a = Adapt(Captioned);
  TProtocolFake child("button", Window(), {10, 10, 90, 34});
  // An impossible index, so that the right one afterwards can only come from loading the glyphs
  // again.
  a.Buttons.CloseButton.ImageIndex = -1;
  SendMessage(Window(), SM_SKINCMD, SkinCommand(scSkinApplied), reinterpret_cast<LPARAM>(&manager));
  EXPECT_EQ(a.Buttons.CloseButton.ImageIndex, manager.MaskIndexOfNames("GLOBALINFO", "BICONCLOSE"));
  EXPECT_EQ(child.Count(SM_SKINCMD), 1u);
  // The parameter names the manager whose skin was applied. 0 does not match the adapter's own, so
  // the child's count stays at 1.
  SendMessage(Window(), SM_SKINCMD, SkinCommand(scSkinApplied), 0);
  EXPECT_EQ(child.Count(SM_SKINCMD), 1u) << "another manager's skin is not passed on";
}

TEST_F(SkDialogWndTest, TheDialogBrushIsOneOfTheGlobalColourKeptByTheAdapter) {
  Adapt(Captioned);
  const LRESULT first = SendMessage(Window(), WM_CTLCOLORDLG, 0, 0);
  const LRESULT second = SendMessage(Window(), WM_CTLCOLORDLG, 0, 0);
  ASSERT_NE(first, 0);
  EXPECT_EQ(first, second) << "one brush for one colour";
  // In this toolkit the brush handle in the answer points to the brush object, so its colour can
  // be read directly.
  EXPECT_EQ(reinterpret_cast<TGdiBrush*>(first)->Color, manager.GlobalColor());
}

TEST_F(SkDialogWndTest, GivingTheWindowBackRestoresTheSystemMenuStyleAndTheDesktopFrame) {
  Adapt(Captioned);
  EXPECT_FALSE(GetWindowLongPtr(Window(), GWL_STYLE) & WS_SYSMENU) << "the skinned caption replaces it";
  EXPECT_TRUE(HasOwnFrame(Window()));
  // Letting the adapter go is what undoes the takeover; the window itself lives on and can be
  // examined.
  adapter.reset();
  EXPECT_TRUE(GetWindowLongPtr(Window(), GWL_STYLE) & WS_SYSMENU);
  EXPECT_FALSE(HasOwnFrame(Window()));
  EXPECT_FALSE(HasRegion());
}

// The menu reads the styles saved before WS_SYSMENU was taken off.
TEST_F(SkDialogWndTest, TheSystemMenuFollowsTheSavedStylesAndFrame) {
  TSkDialogWnd& a = Adapt(Captioned | DS_MODALFRAME | WS_MINIMIZEBOX);
  TSkSystemMenu& menu = *a.SystemMenu;
  // The items are brought up to date by this call, so it has to come before their visibility is
  // read. The style has a minimize box but no maximize box, and the two items differ accordingly.
  menu.UpdateItems();
  EXPECT_FALSE(menu.miRestore->Visible());
  EXPECT_FALSE(menu.miSize->Visible());
  EXPECT_TRUE(menu.miClose->Visible());
  EXPECT_TRUE(menu.miMinimize->Visible());
  EXPECT_FALSE(menu.miMaximize->Visible());
}

}  // namespace
