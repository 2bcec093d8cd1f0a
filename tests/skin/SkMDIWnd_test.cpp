/*
 * Checks the adapter of an MDI frame's client window: who creates and drops it, what it paints,
 * and how often scrolling or arranging children repaints. Each window test shows a skinned frame,
 * whose provider holds the client skinning, which in turn holds the adapter. Painting is observed
 * by laying down a marker colour and looking whether it survives, repaints by a counter put in
 * front of the adapter. Mouse input goes through the desktop, and time comes from a fake clock, so
 * held scroll arrows repeat only when a test advances it. Adapters are replaced or freed along the
 * way, so tests fetch the current one anew.
 */
#include "skin/adapters/SkMDIWnd.h"

#include <gtest/gtest.h>

#include "skin/SkinBase.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/ScrollGeometry.h"
#include "skin/adapters/ScrollTracking.h"
#include "skin/menus/SkinMDIForm.h"
#include "tests/skin/MessageSpy.h"
#include "tests/skin/SkinnedMdiFixture.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Window.h"

namespace {

// Written to a pixel before painting: a pixel that still has this colour was not painted. The
// checks rely on the skin not drawing with it.
constexpr TColor Marker = 0x123456;

// Counts the paints a window gets, in front of its adapter, for as long as it lives.
class TPaintCounter {
public:
  // Current is set before the procedure is swapped, because Count uses it from the first message
  // on. It is one static pointer, so only one counter may live at a time.
  explicit TPaintCounter(HWND window) : window_(window) {
    Current = this;
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Count)));
  }
  // Puts back the procedure found at the start, so whatever subclassed the window after the
  // counter has to be gone by now. Current is cleared last, as messages may still reach Count
  // until the swap.
  ~TPaintCounter() {
    SetWindowLongPtr(window_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    Current = nullptr;
  }
  // A copy would put the old procedure back a second time.
  TPaintCounter(const TPaintCounter&) = delete;
  TPaintCounter& operator=(const TPaintCounter&) = delete;

  int Paints = 0;

private:
  // A window procedure gets no object pointer, hence the static Current. Each message is passed
  // on, so the adapter behind it works as usual.
  static LRESULT Count(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) ++Current->Paints;
    return CallWindowProc(Current->previous_, window, msg, wParam, lParam);
  }
  static inline TPaintCounter* Current = nullptr;
  HWND window_;
  WNDPROC previous_;
};

class MdiClientAdapterTest : public SkinnedMdiFixture {
protected:
  // A fixed arrow size makes the places computed along the bar the same on every system, and with
  // the fake clock a held arrow repeats only when a test lets time pass.
  MdiClientAdapterTest() {
    ScrollArrowSize = 17;
    SetClock(&clock);
  }
  ~MdiClientAdapterTest() override {
    SetClock(nullptr);
    ScrollArrowSize = savedArrowSize;
  }

  HWND Client() const { return frame->ClientHandle(); }
  // Null both when the provider has no client skinning and when the skinning has no adapter. The
  // pointer holds only until the client is attached anew or the skinning goes.
  TSkMDIWnd* Adapter() const {
    return frameProvider->MdiClientSkin ? frameProvider->MdiClientSkin->ClientAdapter.get() : nullptr;
  }

  // A child far down and right: the client scrolls.
  void ChildBeyondTheClient() {
    const TMdiChild child = AddChild();
    // The child reaches to 600 by 450 in the client, which is what makes the scroll bars appear.
    child.Form->SetBounds(400, 300, 200, 150);
    ProcessEverything();
  }

  // The screen point of the vertical bar, along pixels from its top.
  TRect VerticalBar() const {
    // The result of BarRect is used unchecked, so an adapter must be in place and the vertical bar
    // shown.
    TRect window;
    GetWindowRect(Client(), window);
    return *BarRect(*Adapter(), SB_VERT, window);
  }
  int BarLength() const { return VerticalBar().Height(); }
  // Takes the middle of the bar's width, so only the distance along it decides which part is hit.
  TPoint OnVerticalBar(int along) const {
    const TRect bar = VerticalBar();
    return {(bar.Left + bar.Right) / 2, bar.Top + along};
  }
  // The mouse at a screen point, through the desktop's input.
  static void Mouse(TSyntheticMouse action, TPoint screen) {
    // The queue is emptied afterwards, so the callers can check the effect at once.
    SynthesizeMouseAtScreen(screen, action);
    ProcessEverything();
  }

  // Marks the window's pixels, lets the window paint what msg asks, and
  // answers whether the marks at (x, y) of the window were painted over.
  bool PaintsOver(UINT msg, int x, int y) const {
    const HDC window = GetWindowDC(Client());
    SetPixel(window, x, y, Marker);
    ReleaseDC(Client(), window);
    // The frame is drawn into the window itself and has to be read back from there. The other two
    // messages carry a device context in wParam, so their painting can be caught in a bitmap.
    if (msg == WM_NCPAINT) {
      SendMessage(Client(), WM_NCPAINT, 1, 0);
      const HDC after = GetWindowDC(Client());
      const TColor pixel = GetPixel(after, x, y);
      ReleaseDC(Client(), after);
      return pixel != Marker;
    }
    // The background goes into a bitmap of the client's size.
    TBitmap picture(200, 200, pf24bit);
    picture.Canvas().Brush().SetColor(Marker);
    picture.Canvas().FillRect(Rect(0, 0, 200, 200));
    SendMessage(Client(), msg, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
    return picture.Canvas().Pixel(x, y) != Marker;
  }

  TFakeClock clock;

private:
  int savedArrowSize = ScrollArrowSize;
};

TEST_F(MdiClientAdapterTest, TheSkinnedFramesClientGetsTheAdapter) {
  ShowFrame();
  ASSERT_NE(Adapter(), nullptr);
  EXPECT_EQ(Adapter()->Handle, Client());
  EXPECT_EQ(Adapter()->Form, frame.get());
  EXPECT_EQ(Adapter()->Provider, frameProvider);
  // The addresses are compared: the adapter works on the provider's own skin data, not on a copy.
  EXPECT_EQ(Adapter()->FormSkinData, &frameProvider->SkinData());
  EXPECT_EQ(AdapterOf(Client()), Adapter());

  manager.SetActive(false);
  ProcessEverything();
  EXPECT_EQ(frameProvider->MdiClientSkin, nullptr) << "the skin's removal drops the client skinning";
  EXPECT_EQ(AdapterOf(Client()), nullptr);
  manager.SetActive(true);
  ProcessEverything();
  ASSERT_NE(Adapter(), nullptr) << "a new skin adapts the client again";
}

TEST_F(MdiClientAdapterTest, AMaximizedChildLeavesTheClientsFrameAndBackgroundUnpainted) {
  ShowFrame();
  AddChild();
  const TMdiChild child = AddChild();
  ASSERT_NE(Adapter(), nullptr);
  struct Case {
    UINT Msg;
    int X, Y;
  };
  // (0, 0) lies on the client's frame and (20, 20) in its background. Each message is tried first
  // with the children in their places, so that a marker surviving later is due to the maximized
  // child.
  for (const Case c : {Case{WM_NCPAINT, 0, 0}, Case{WM_ERASEBKGND, 20, 20}, Case{WM_PRINT, 20, 20}}) {
    SCOPED_TRACE(testing::Message() << "message " << std::hex << c.Msg);
    EXPECT_TRUE(PaintsOver(c.Msg, c.X, c.Y)) << "with children in their places the client is painted";
    Maximize(child);
    EXPECT_FALSE(PaintsOver(c.Msg, c.X, c.Y)) << "the maximized child covers the client";
    // Restoring the child gives the next message the same starting point.
    SendMessage(Client(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(child.Form->Handle()), 0);
    ProcessEverything();
  }
}

TEST_F(MdiClientAdapterTest, TheBackgroundIsTheFramesCacheWhereTheClientLiesOrItsPlainColour) {
  ShowFrame();
  AddChild();
  TSkinCommonData& data = frameProvider->SkinData();
  // A reference into the manager's section data, so the percentages set below change the skin in
  // use.
  TSkinGeneralData& look = manager.SectionData.at(manager.SectionIndexOf("FORM"));
  for (const int imagePercent : {0, 50}) {
    SCOPED_TRACE(testing::Message() << "image percent " << imagePercent);
    look.ImagePercent = look.HotImagePercent = imagePercent;
    data.UpdatePlainFlag(false);
    // The data is updated after the percentages change, and marking the cache stale makes the
    // first erase show that it repaints the cache before using it.
    data.CacheStale = true;
    TBitmap picture(100, 100, pf24bit);
    SendMessage(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), 0);
    const TColor pixel = picture.Canvas().Pixel(30, 40);
    if (imagePercent == 0) {
      EXPECT_EQ(pixel, frameProvider->ClientColor());
      continue;
    }
    EXPECT_FALSE(data.CacheStale) << "a stale cache is painted first";
    TRect client, form;
    GetWindowRect(Client(), client);
    GetWindowRect(frame->Handle(), form);
    // The client's area starts inside its 2-pixel edge.
    const TPoint inCache{client.Left - form.Left + 2 + 30, client.Top - form.Top + 2 + 40};
    // Only the cache gets the marker, so the second erase can show it only by copying from there
    // without painting the cache anew.
    data.CacheBitmap()->Canvas().SetPixel(inCache.X, inCache.Y, Marker);
    SendMessage(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), 0);
    EXPECT_EQ(picture.Canvas().Pixel(30, 40), Marker) << "the cache's pixel under the client's point";
  }
}

TEST_F(MdiClientAdapterTest, TheSkinsMdiAreaShowsBehindAPlainFrame) {
  constexpr TColor MdiAreaColor = 0x00336699;
  // The options are written before the skin is selected, so that loading it reads the added
  // section.
  WriteOptions(TestSkinOptions() + "\n[MDIAREA]\nCOLOR=$00336699\n");
  manager.SetSkinName("TestSkin");
  ShowFrame();
  AddChild();
  // These two checks rule out the other sources of the background, the cache and the frame's
  // client colour, so a match below can come only from the MDIAREA section.
  ASSERT_FALSE(frameProvider->SkinData().MustUseCache()) << "the frame's own look is one plain colour";
  ASSERT_NE(frameProvider->ClientColor(), MdiAreaColor);
  TBitmap picture(100, 100, pf24bit);
  SendMessage(Client(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), 0);
  EXPECT_EQ(picture.Canvas().Pixel(30, 40), MdiAreaColor);
  SendMessage(Client(), WM_NCPAINT, 1, 0);
  const HDC window = GetWindowDC(Client());
  // Column 1 still belongs to the client's 2-pixel edge.
  EXPECT_EQ(GetPixel(window, 1, 40), MdiAreaColor) << "so does the client's edge";
  ReleaseDC(Client(), window);
}

TEST_F(MdiClientAdapterTest, AnArrowStepRepaintsTheClientOnceAndAThumbDragOnlyAtItsRelease) {
  ShowFrame();
  ChildBeyondTheClient();
  ASSERT_NE(Adapter(), nullptr);
  ASSERT_TRUE(Adapter()->VertBar.Shown) << "the children reach below the client";
  // Made after the child is placed, so the paints this caused are not counted.
  TPaintCounter counter(Client());

  // Half an arrow, 17 / 2 = 8 pixels, up from the bar's end hits the lower arrow: on a bar 200
  // long this is 192.
  const TPoint arrow = OnVerticalBar(BarLength() - ScrollArrowSize / 2);
  Mouse(TSyntheticMouse::Press, arrow);
  EXPECT_EQ(counter.Paints, 1) << "the step repaints the client once";
  EXPECT_EQ(GetCapture(), Client()) << "the held arrow keeps the mouse";
  // The clock is moved just past the first delay and then past one interval. Together the two
  // waits are expected to add a single step, which takes the count from 1 to 2.
  for (const UINT wait : {FirstDelay, RepeatInterval}) {
    clock.Advance(wait + 5);
    ProcessEverything();
  }
  EXPECT_EQ(counter.Paints, 2) << "so does the first repeated step";
  EXPECT_EQ(GetCapture(), Client()) << "the repeating arrow still keeps the mouse";
  Mouse(TSyntheticMouse::Release, arrow);
  EXPECT_NE(GetCapture(), Client());

  // Scrolls back to the top so that the thumb lies right below the upper arrow, and brings the
  // adapter's bar data up to date. The press then goes to 17 + 3 = 20 pixels along the bar.
  SendMessage(Client(), WM_VSCROLL, SB_TOP, 0);
  ProcessEverything();
  SyncScrollInfo(*Adapter(), false);
  const TPoint thumb = OnVerticalBar(ScrollArrowSize + 3);
  Mouse(TSyntheticMouse::Press, thumb);
  // Zeroed after the press, because the way here has painted the client too.
  counter.Paints = 0;
  for (const int down : {20, 40}) Mouse(TSyntheticMouse::Move, {thumb.X, thumb.Y + down});
  // Without this check, zero paints could also mean that the drag had not scrolled at all.
  EXPECT_GT(Adapter()->VertBar.Info.nPos, 0) << "the children were scrolled";
  EXPECT_EQ(counter.Paints, 0) << "dragging the thumb leaves the client as it is";
  Mouse(TSyntheticMouse::Release, {thumb.X, thumb.Y + 40});
  EXPECT_GE(counter.Paints, 1) << "the release repaints it";
}

TEST_F(MdiClientAdapterTest, TilingOrCascadingRepaintsTheClientAndTheFrame) {
  ShowFrame();
  AddChild();
  AddChild();
  ASSERT_NE(Adapter(), nullptr);
  for (const UINT msg : {UINT(WM_MDITILE), UINT(WM_MDICASCADE)}) {
    SCOPED_TRACE(testing::Message() << "message " << std::hex << msg);
    const auto framePaints = CountMessages(*frame, WM_NCPAINT);
    TPaintCounter counter(Client());
    EXPECT_EQ(SendMessage(Client(), msg, 0, 0), 1) << "the client's own answer";
    // The frame's repaint is checked right after the message returns, the client's only once the
    // queue has been worked off.
    EXPECT_GE(*framePaints, 1) << "the frame repaints";
    ProcessEverything();
    EXPECT_GE(counter.Paints, 1) << "the client repaints";
  }
}

// ---------------------------------------------------------------- the client skinning

TEST_F(MdiClientAdapterTest, ConnectingWithAnAdapterInPlaceChangesNothing) {
  ShowFrame();
  TSkMDIWnd* before = Adapter();
  ASSERT_NE(before, nullptr);
  // Connecting only fills an empty place, while attaching puts a new adapter in place even when
  // there is one. That is why before is no longer compared after AttachClient.
  frameProvider->MdiClientSkin->ConnectClient();
  EXPECT_EQ(Adapter(), before);
  EXPECT_EQ(AdapterOf(Client()), before);

  frameProvider->MdiClientSkin->AttachClient();
  EXPECT_EQ(AdapterOf(Client()), Adapter()) << "attaching replaces the adapter";
}

TEST_F(MdiClientAdapterTest, AttachingWhileNotSkinnedLeavesNoAdapter) {
  ShowFrame();
  ASSERT_NE(Adapter(), nullptr);
  // A section the skin does not have leaves the frame's data unskinned. Attaching then takes the
  // old adapter away without making another, and connecting does not fill the empty place either.
  frameProvider->SkinData().SetSkinSection("NO SUCH SECTION");
  frameProvider->MdiClientSkin->AttachClient();
  EXPECT_EQ(Adapter(), nullptr);
  EXPECT_EQ(AdapterOf(Client()), nullptr) << "the client is given back";
  frameProvider->MdiClientSkin->ConnectClient();
  EXPECT_EQ(Adapter(), nullptr);
}

}  // namespace
