/*
 * Shows hint windows under controlled conditions and checks their place, their animation and their
 * pixels. A substitute backend supplies the monitor layout, a fake clock supplies the time between
 * hints, and an observer records each animation requested. The placement and animation tests go
 * through one helper that activates the hint and returns the bounds it really got. The painting
 * tests size the hint from its text first, then read pixels back from its window.
 */
#include "shell/XHint.h"

#include <memory>

#include <gtest/gtest.h>

#include "graphics/RGBColor.h"
#include "tests/toolkit/BackendOver.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// The desktop's own backend with monitors of the test's choosing.
class TFakeMonitors final : public TBackendOver {
public:
  TFakeMonitors(IWindowBackend& real, std::vector<TMonitor> monitors)
      : TBackendOver(real), monitors_(std::move(monitors)) {}

  // The first monitor stands for the whole screen here, so the list must not be empty.
  TRect ScreenRect() override { return monitors_.front().Bounds; }
  TRect WorkArea() override { return monitors_.front().WorkArea; }
  std::vector<TMonitor> Monitors() override { return monitors_; }

private:
  std::vector<TMonitor> monitors_;
};

const TRect Primary{0, 0, 1024, 768};
const std::vector<TMonitor> OneMonitor = {{Primary, Primary, true}};
// The second monitor lies left of the primary one, which makes negative x coordinates valid places
// for a hint.
const std::vector<TMonitor> TwoMonitors = {{Primary, Primary, true}, {{-1280, 0, 0, 768}, {-1280, 0, 0, 768}, false}};

struct TAnimation {
  DWORD Time = 0;
  DWORD Flags = 0;
};

class XHintTest : public ::testing::Test {
protected:
  XHintTest() : real_(*WindowBackend()) {
    SetClock(&clock);
    SetAnimationObserver([this](HWND, DWORD time, DWORD flags) { animations.push_back({time, flags}); });
  }
  // The hint goes while the backend it was shown with is still installed. The real backend, the
  // observer and the clock are then reset before the members they refer to are destroyed.
  ~XHintTest() override {
    hint.reset();
    SetWindowBackend(&real_);
    SetAnimationObserver(nullptr);
    SetTooltipEffects(false, false);
    SetClock(nullptr);
  }

  void UseMonitors(const std::vector<TMonitor>& monitors) {
    // Wraps the real backend each time, so a second layout replaces the first instead of stacking
    // on it.
    fake_ = std::make_unique<TFakeMonitors>(real_, monitors);
    SetWindowBackend(fake_.get());
  }
  TRect Shown(const TRect& rect, const std::string& text = "hint") {
    hint->ActivateHint(rect, text);
    TRect bounds;
    GetWindowRect(hint->Handle(), bounds);
    return bounds;
  }

  TFakeClock clock;
  std::vector<TAnimation> animations;
  std::unique_ptr<TXHint> hint = std::make_unique<TXHint>(nullptr);

private:
  IWindowBackend& real_;
  std::unique_ptr<TFakeMonitors> fake_;
};

TEST_F(XHintTest, TheWholeHintStaysOnTheDesktop) {
  // Every hint ends up 4 pixels taller than asked. In the first case 750 to 770 becomes 24 high,
  // so its top moves to 768 - 24 = 744, and its left to 1024 - 100 = 924. In the second, x = -50
  // is moved to 0 only where no monitor lies to the left.
  const struct {
    TRect Hint;
    TRect OnOne;
    TRect OnTwo;
  } cases[] = {
      {{1000, 750, 1100, 770}, {924, 744, 1024, 768}, {924, 744, 1024, 768}},
      {{-50, -30, 50, -10}, {0, 0, 100, 24}, {-50, 0, 50, 24}},
      {{100, 100, 300, 120}, {100, 100, 300, 124}, {100, 100, 300, 124}},
  };
  for (const auto& entry : cases) {
    UseMonitors(OneMonitor);
    EXPECT_EQ(Shown(entry.Hint), entry.OnOne) << "one monitor";
    UseMonitors(TwoMonitors);
    EXPECT_EQ(Shown(entry.Hint), entry.OnTwo) << "two monitors";
  }
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_TRUE(GetWindowLongPtr(hint->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(XHintTest, HintsFollowingCloselyOrLongOnesAreNotAnimated) {
  SetTooltipEffects(true, true);
  const TRect rect{100, 100, 300, 120};
  Shown(rect);
  clock.Advance(200);
  Shown(rect);
  EXPECT_EQ(animations.size(), 1u) << "only the first of two hints 200 ms apart";
  // Each later step waits 300 ms as well, so that closeness to the previous hint cannot be what
  // suppresses an animation.
  clock.Advance(300);
  animations.clear();
  Shown(rect);
  ASSERT_EQ(animations.size(), 1u);
  EXPECT_EQ(animations[0].Flags, AW_BLEND);
  EXPECT_EQ(animations[0].Time, 100u);

  // With the second effect off the hint slides instead of blending; the first switch off, as at
  // the end, stops both.
  SetTooltipEffects(true, false);
  // The hint's top edge is at 100: the cursor at 90 is above it, and at 110 below that edge, which
  // reverses the slide.
  InjectMouseMove({150, 90}, {});
  clock.Advance(300);
  animations.clear();
  Shown(rect);
  ASSERT_EQ(animations.size(), 1u);
  EXPECT_EQ(animations[0].Flags, AW_SLIDE | AW_VER_POSITIVE) << "the cursor above the hint: sliding down";
  InjectMouseMove({150, 110}, {});
  clock.Advance(300);
  animations.clear();
  Shown(rect);
  ASSERT_EQ(animations.size(), 1u);
  EXPECT_EQ(animations[0].Flags, AW_SLIDE | AW_VER_NEGATIVE);

  clock.Advance(300);
  animations.clear();
  Shown(rect, std::string(100, 'x'));
  EXPECT_TRUE(animations.empty()) << "a hint of 100 characters";
  SetTooltipEffects(false, true);
  clock.Advance(300);
  Shown(rect);
  EXPECT_TRUE(animations.empty()) << "tooltip animation off";
}

// Pixels of the hint's client area, painted.
class PaintedHint : public XHintTest {
protected:
  void Paint(const std::string& text, int maxWidth = 300) {
    TRect size = hint->CalcHintRect(maxWidth, text, nullptr);
    OffsetRect(size, 100, 100);
    // Activation adds these 4 pixels again, so the window gets just the calculated height.
    size.Bottom -= 4;
    hint->ActivateHint(size, text);
    UpdateWindowTree(hint->Handle());
    dc_ = GetDC(hint->Handle());
    GetClientRect(hint->Handle(), client);
  }
  // Runs before the base destructor destroys the hint, while the handle is still valid for the
  // release.
  ~PaintedHint() override {
    if (dc_) ReleaseDC(hint->Handle(), dc_);
  }
  TColor Pixel(int x, int y) const { return GetPixel(dc_, x, y); }
  // Pixels of the rows that differ from the gradient at the row's right end.
  int InkIn(int top, int bottom) const {
    // The gradient changes only from row to row, so the last pixel of a row serves as its
    // background; text must not reach that column.
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < client.Right; ++x) ink += Pixel(x, y) != Pixel(client.Right - 1, y);
    return ink;
  }

  TRect client;

private:
  HDC dc_ = nullptr;
};

TEST_F(PaintedHint, TheBackgroundDarkensDownwardsFromCream) {
  // Tall enough for the last row to come within 2 of the bottom colour.
  Paint("one two three four five six seven eight nine ten", 60);
  ASSERT_GE(client.Height(), 50);
  EXPECT_EQ(Pixel(client.Right - 1, 0), TXHint::Cream);
  const TColor bottom = Pixel(client.Right - 1, client.Bottom - 1);
  const int expected[] = {255, 225, 141};
  // Red is in the lowest byte, then green and blue, hence the shift by 0, 8 and 16 bits.
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_NEAR((bottom >> (8 * channel)) & 0xFF, expected[channel], 2) << "channel " << channel;
}

TEST_F(PaintedHint, TheTextKeepsItsAmpersandAndWraps) {
  Paint("ab");
  const int plain = InkIn(0, client.Bottom);
  Paint("a&b");
  EXPECT_GT(InkIn(0, client.Bottom), plain + 10) << "the ampersand is drawn, not a mnemonic underline";
  Paint("one two three four five six seven eight nine ten", 80);
  // The height of a one-word hint marks where the first line ends, so ink from there down can only
  // come from wrapped text.
  const int lineHeight = hint->CalcHintRect(80, "one", nullptr).Height();
  EXPECT_GT(InkIn(lineHeight, client.Bottom), 0) << "a second line of text";
}

}  // namespace
