// Anchors, OnCanResize, tab order and the form's style, icons and state.

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/CustomControl.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Window.h"

namespace {

// The tests here build an ownerless TForm, change it through its setters or through messages sent
// to its window, and compare the geometry, style bits or state read back. Child supplies the plain
// controls: the form is both owner and parent, so no test deletes them, and the coordinates given
// count from the form's client area. Expected values are worked out from the sizes passed in, so
// changing a SetBounds call means recomputing the checks after it.
TCustomControl* Child(TForm& form, int left, int top, int width, int height) {
  auto* control = new TCustomControl(&form);
  control->SetParent(&form);
  control->SetBounds(left, top, width, height);
  return control;
}

TEST(FormLayout, AnchoredControlsKeepTheirDistanceToTheAnchoredEdges) {
  TForm form(nullptr);
  // Without a border the client area is as large as the form's bounds, so the growth of the form
  // reaches the anchors pixel for pixel.
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  TCustomControl* fixed = Child(form, 10, 10, 50, 20);
  TCustomControl* right = Child(form, 340, 10, 50, 20);
  // Anchored right but not left, the control moves with the right edge and keeps its width; with
  // both edges, as below, it stretches.
  right->SetAnchors(akTop | akRight);
  TCustomControl* stretched = Child(form, 10, 50, 380, 200);
  stretched->SetAnchors(akLeft | akTop | akRight | akBottom);
  TCustomControl* bottomRight = Child(form, 340, 270, 50, 20);
  bottomRight->SetAnchors(akRight | akBottom);

  // The form grows by 100 and 50: the right-anchored left edge goes from 340 to 440, the stretched
  // size from 380 x 200 to 480 x 250, and the bottom-anchored top from 270 to 320.
  form.SetBounds(0, 0, 500, 350);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(10, 10, 50, 20));
  EXPECT_EQ(right->BoundsRect(), Bounds(440, 10, 50, 20));
  EXPECT_EQ(stretched->BoundsRect(), Bounds(10, 50, 480, 250));
  EXPECT_EQ(bottomRight->BoundsRect(), Bounds(440, 320, 50, 20));
  form.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(stretched->BoundsRect(), Bounds(10, 50, 380, 200)) << "shrinking goes back";
}

// A form keeps its children where they are until AutoScroll is switched
// on; then the standard bars show and scroll them, and switching it off
// scrolls them back and takes the bars away.
TEST(FormLayout, AFormScrollsChildrenBeyondItsClientAreaOnlyWithAutoScroll) {
  TForm form(nullptr);
  form.SetBorderStyle(bsNone);
  form.SetBounds(0, 0, 300, 200);
  form.Show();
  TCustomControl* near = Child(form, 10, 10, 50, 20);
  TCustomControl* far = Child(form, 400, 350, 50, 20);
  const auto bars = [&form] { return GetWindowLongPtr(form.Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
  EXPECT_FALSE(form.AutoScroll());
  EXPECT_EQ(bars(), 0) << "no window of the program changes";
  SendMessage(form.Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(near->Top(), 10);

  form.SetAutoScroll(true);
  EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
  // The ranges end at the far child's edges: 350 + 20 down and 400 + 50 across.
  EXPECT_EQ(form.VertScrollBar().Range(), 370);
  EXPECT_EQ(form.HorzScrollBar().Range(), 450);
  // A whole page fits only if the range left over, 370 less the client height, is at least that
  // height. So the client may be at most 185 high, which needs the horizontal bar to take its room
  // from the 200.
  SendMessage(form.Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  SendMessage(form.Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(near->Top(), 10 - form.ClientHeight()) << "a page of the client's height";
  EXPECT_EQ(near->Left(), 10 - 8) << "a line of eight pixels";
  EXPECT_EQ(far->Top(), 350 - form.ClientHeight());
  // Far beyond the range on purpose: the position has to stop at 370 less the client height, which
  // puts the far child's lower edge on the client's.
  form.VertScrollBar().SetPosition(1000);
  EXPECT_EQ(far->Top() + far->Height(), form.ClientHeight()) << "as far as the farthest child's edge";

  form.SetAutoScroll(false);
  EXPECT_EQ(bars(), 0);
  EXPECT_EQ(near->BoundsRect(), Bounds(10, 10, 50, 20)) << "scrolled back";
  EXPECT_EQ(far->BoundsRect(), Bounds(400, 350, 50, 20));
}

TEST(FormLayout, OnCanResizeClampsOrRefusesANewSize) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  // Width and height come by reference, so what the handler writes becomes the size used, unless
  // it clears resize.
  form.OnCanResize = [](TObject*, int& width, int& height, bool& resize) {
    if (height < 100) resize = false;
    width = std::max(width, 250);
  };
  form.SetBounds(0, 0, 200, 300);
  EXPECT_EQ(form.Width(), 250) << "clamped";
  // The handler leaves the width of 300 as it is but refuses the height of 50, and a refusal drops
  // both: the width stays 250 instead of becoming 300.
  form.SetBounds(0, 0, 300, 50);
  EXPECT_EQ(form.Width(), 250) << "refused";
  EXPECT_EQ(form.Height(), 300);
  TCustomControl* child = Child(form, 0, 0, 10, 10);
  child->OnCanResize = [](TObject*, int&, int&, bool& resize) { resize = false; };
  child->SetBounds(5, 5, 20, 20);
  EXPECT_EQ(child->BoundsRect(), Bounds(5, 5, 10, 10)) << "a windowless resize refused still moves";
}

// A tab stop from the start, so that a test only has to switch off the controls it wants passed
// over.
class TFocusable : public TCustomControl {
public:
  explicit TFocusable(TComponent* owner) : TCustomControl(owner) { TabStop = true; }
};

TEST(FormLayout, TabOrderDecidesTheNextControlAndSkipsWhatCannotTakeTheFocus) {
  TForm form(nullptr);
  std::vector<TFocusable*> controls;
  for (int i = 0; i < 4; ++i) {
    controls.push_back(new TFocusable(&form));
    controls.back()->SetParent(&form);
  }
  form.Show();
  // Moving the last control to the front pushes the others back by one: the order is now 3, 0, 1,
  // 2.
  controls[3]->SetTabOrder(0);
  EXPECT_EQ(controls[3]->TabOrder(), 0);
  EXPECT_EQ(controls[0]->TabOrder(), 1);
  controls[1]->SetEnabled(false);
  controls[2]->TabStop = false;
  // The second argument picks the direction, the third whether controls that are no tab stops are
  // passed over.
  EXPECT_EQ(form.FindNextControl(controls[3], true, true), controls[0]);
  EXPECT_EQ(form.FindNextControl(controls[0], true, true), controls[3]) << "wraps around, skipping disabled and non-stops";
  // Control 2 counts once tab stops no longer matter, while the disabled control 1 is still
  // skipped.
  EXPECT_EQ(form.FindNextControl(controls[0], true, false), controls[2]);
  // Backwards from the first control the search wraps to the end, passes 2 and 1, and arrives at
  // 0.
  EXPECT_EQ(form.FindNextControl(controls[3], false, true), controls[0]);
  // Without a starting control the search begins at the front of the order.
  EXPECT_EQ(form.FindNextControl(nullptr, true, true), controls[3]);
}

TEST(FormLayout, StayOnTopSwitchesWhileShownAndIconsShapeTheCaption) {
  TForm form(nullptr);
  form.Show();
  const auto exStyle = [&form] { return static_cast<DWORD>(GetWindowLongPtr(form.Handle(), GWL_EXSTYLE)); };
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);
  // Kept for comparison: a window created anew would have another handle, and handles held
  // elsewhere would go stale.
  const HWND handle = form.Handle();
  form.SetFormStyle(fsStayOnTop);
  EXPECT_EQ(form.Handle(), handle) << "switching keeps the window";
  EXPECT_TRUE(exStyle() & WS_EX_TOPMOST);
  form.SetFormStyle(fsNormal);
  EXPECT_FALSE(exStyle() & WS_EX_TOPMOST);

  // The set replaces the former icons, so naming the system menu alone removes the minimize and
  // maximize boxes.
  form.SetBorderIcons(biSystemMenu);
  const auto style = static_cast<DWORD>(GetWindowLongPtr(form.Handle(), GWL_STYLE));
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
}

TEST(FormLayout, AFormShownMaximizedIsMaximized) {
  TForm form(nullptr);
  // Set before the first Show, so the state has to be remembered and applied when the window
  // appears.
  form.SetWindowState(wsMaximized);
  form.Show();
  EXPECT_TRUE(IsZoomed(form.Handle()));
  EXPECT_EQ(form.WindowState(), wsMaximized);
  form.SetWindowState(wsNormal);
  EXPECT_FALSE(IsZoomed(form.Handle()));
}

// The state follows the window whoever changes it: the system menu's
// commands as well as the property.
TEST(FormLayout, TheWindowStateFollowsTheSystemCommands) {
  TForm form(nullptr);
  form.Show();
  // The order matters, as each command starts from the state the previous one left: the same
  // SC_RESTORE gives maximized after a minimize from maximized, and normal when sent once more.
  const struct {
    WPARAM Command;
    TWindowState State;
  } steps[] = {{SC_MINIMIZE, wsMinimized}, {SC_RESTORE, wsNormal},    {SC_MAXIMIZE, wsMaximized},
               // Minimized from maximized, a window is restored maximized.
               {SC_MINIMIZE, wsMinimized}, {SC_RESTORE, wsMaximized}, {SC_RESTORE, wsNormal}};
  for (const auto& step : steps) {
    // SendMessage returns only after the window has handled the command, so the state can be
    // checked at once.
    SendMessage(form.Handle(), WM_SYSCOMMAND, step.Command, 0);
    EXPECT_EQ(form.WindowState(), step.State) << "after command " << std::hex << step.Command;
  }
  form.SetWindowState(wsMinimized);
  SendMessage(form.Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(form.WindowState(), wsNormal) << "restored by the user after the property minimized it";
}

}  // namespace
