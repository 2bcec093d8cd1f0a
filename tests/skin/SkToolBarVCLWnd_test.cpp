/*
 * Checks the adapter that paints a tool bar through the bar's own custom-draw events, on a shown
 * form with four buttons. Tests set up the bar first, then attach the adapter, and drive it with
 * synthetic mouse moves or notifications. The results are read from the rendered bar and from the
 * adapter's hot index and drop button. Attaching replaces the bar's event handlers and releasing
 * the adapter puts them back, so the bar can go on painting without it.
 */
#include "skin/adapters/SkToolBarVCLWnd.h"

#include <memory>

#include "skin/ControlRoutines.h"
#include "tests/skin/BarAdapterFixture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"

namespace {

// These handlers do nothing; the tests only need them as values that can be recognised when they
// are put back.
void AppBarDraw(TToolBar*, const TRect&, TCustomDrawStage, bool&) {}
void AppButtonDraw(TToolBar*, TToolButton*, TCustomDrawState, TCustomDrawStage, TTBCustomDrawFlags&,
                   bool&) {}

// A shown form with a tool bar of four buttons: plain, plain, disabled,
// drop-down; the adapter takes the bar over under the test skin.
class SkToolBarVCLWndTest : public BarAdapterFixture<TToolBar, TSkToolBarVCLWnd> {
protected:
  SkToolBarVCLWndTest() {
    bar->SetBounds(0, 0, 300, 30);
    for (TToolButtonStyle style : {tbsButton, tbsButton, tbsButton, tbsDropDown}) {
      // The form owns the button and frees it; the bar is only its parent. The order of parenting
      // gives the indexes used by the tests, so button 2 is the disabled one and button 3 the
      // drop-down.
      auto* button = new TToolButton(form);
      button->SetStyle(style);
      button->SetParent(bar);
    }
    bar->Buttons(2)->SetEnabled(false);
    form->Show();
    ProcessEverything();
  }

  void Adapt() { BarAdapterFixture::Adapt("TOOLBAR"); }
  void MoveOver(int index) {
    // The point lies 3 pixels inside the button, and goes from the bar's coordinates over the
    // screen to the form's, because the mouse input is sent to the form's window.
    const TRect r = bar->Buttons(index)->BoundsRect();
    SynthesizeMouse(form->Handle(), form->ScreenToClient(bar->ClientToScreen({r.Left + 3, r.Top + 3})),
                    TSyntheticMouse::Move, TInputButton::Left);
    ProcessEverything();
  }
  // The button's left edge, half way down, on the screen.
  TColor EdgeOf(int index) {
    const TRect r = bar->Buttons(index)->BoundsRect();
    return RenderWindow(bar->Handle())->Pixel(r.Left, r.Top + r.Height() / 2);
  }
  // Hands the bar a notification in its reflected form, as a control gets it back from its parent,
  // so a test can choose the code and the item without causing the real event.
  void Notify(int code, int item) {
    NMTOOLBAR record;
    record.hdr.code = static_cast<UINT>(code);
    record.iItem = item;
    bar->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
  }
};

TEST_F(SkToolBarVCLWndTest, TheBarsOwnHandlersComeBackWhenTheAdapterGoes) {
  bar->OnAdvancedCustomDraw = &AppBarDraw;
  bar->OnAdvancedCustomDrawButton = &AppButtonDraw;
  const TMethod barHandler = bar->OnAdvancedCustomDraw.Method();
  const TMethod buttonHandler = bar->OnAdvancedCustomDrawButton.Method();
  Adapt();
  EXPECT_NE(bar->OnAdvancedCustomDraw.Method(), barHandler);
  // Releasing the adapter is what restores the handlers. Without that, the repaint below would
  // call into a freed object.
  adapter.reset();
  EXPECT_EQ(bar->OnAdvancedCustomDraw.Method(), barHandler);
  EXPECT_EQ(bar->OnAdvancedCustomDrawButton.Method(), buttonHandler);
  bar->Invalidate();
  ProcessEverything();  // paints through the application's handlers, not the freed adapter's
}

TEST_F(SkToolBarVCLWndTest, ButtonsShowTheirStateInToolButtonsFrames) {
  bar->Buttons(1)->SetDown(true);
  Adapt();
  EXPECT_EQ(EdgeOf(0), TestSkin::FrameColors[0]) << "normal";
  EXPECT_EQ(EdgeOf(1), TestSkin::FrameColors[2]) << "down";
  // Fading mixes the frame with what lies behind it, so the test asks only for a different colour
  // and not for an exact one.
  EXPECT_NE(EdgeOf(2), TestSkin::FrameColors[0]) << "disabled: faded";
}

TEST_F(SkToolBarVCLWndTest, ANonFlatBarTracksItsHotButtonPastDisabledOnes) {
  Adapt();
  MoveOver(1);
  EXPECT_EQ(adapter->HotIndex, 1);
  EXPECT_EQ(EdgeOf(1), TestSkin::FrameColors[1]);
  MoveOver(2);
  EXPECT_EQ(adapter->HotIndex, 1) << "a disabled button leaves the hot one";
  // 9 is no index in a bar of four buttons. A deletion has to drop such a hot index to -1, or
  // later painting would refer to a button that does not exist.
  adapter->HotIndex = 9;
  Notify(TBN_DELETINGBUTTON, 3);
  EXPECT_EQ(adapter->HotIndex, -1) << "no longer below the count";
}

TEST_F(SkToolBarVCLWndTest, AFlatBarKeepsNoHotIndex) {
  bar->SetFlat(true);
  Adapt();
  MoveOver(1);
  // The same move makes button 1 hot on a bar that is not flat; here the index stays at -1.
  EXPECT_EQ(adapter->HotIndex, -1);
}

TEST_F(SkToolBarVCLWndTest, PrintingGivesTheBandsAndTheButtonsAtTheirPlaceInTheWindow) {
  bar->SetBorderWidth(3);
  Adapt();
  TRect client;
  ClientRectInWindow(bar->Handle(), client);
  // A client area starting at 0 would leave no left band and would hide a missing shift of the
  // buttons, so the checks below would prove nothing.
  ASSERT_GT(client.Left, 0);
  TBitmap printed(bar->Width(), bar->Height(), pf24bit);
  // Fuchsia marks pixels that the printing does not reach, so the bands count as painted as soon
  // as the colour is gone.
  printed.Canvas().Brush().SetColor(clFuchsia);
  printed.Canvas().FillRect({0, 0, bar->Width(), bar->Height()});
  const HDC dc = printed.Canvas().Handle();
  SendMessage(bar->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_NONCLIENT);
  const TRect r = bar->Buttons(0)->BoundsRect();
  EXPECT_EQ(printed.Canvas().Pixel(client.Left + r.Left, client.Top + r.Top + r.Height() / 2),
            TestSkin::FrameColors[0]);
  EXPECT_NE(printed.Canvas().Pixel(1, bar->Height() / 2), clFuchsia) << "the left band";
  EXPECT_NE(printed.Canvas().Pixel(bar->Width() / 2, bar->Height() - 1), clFuchsia) << "the bottom band";
  SetPixel(dc, 0, 0, clLime);
  EXPECT_EQ(printed.Canvas().Pixel(0, 0), clLime) << "the DC's origin is given back";
}

TEST_F(SkToolBarVCLWndTest, ADroppedDownButtonStaysDroppedUntilTheDropDownCloses) {
  TPopupMenu menu(nullptr);
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("Item");
  menu.Items().Add(item);
  bar->Buttons(3)->DropdownMenu = &menu;
  Adapt();
  TToolButton* droppedWhileOpen = nullptr;
  // The menu runs its own loop inside the notification, so the open state can only be seen from a
  // handler called within that loop. Ending the menu there lets Notify return; otherwise the test
  // would wait for a user.
  Application().OnIdle = [&](TObject*, bool&) {
    droppedWhileOpen = adapter->DropButton;
    EndMenu();
  };
  Notify(TBN_DROPDOWN, 3);  // the bar opens the menu and runs its loop
  // The handler refers to local variables of this test, so it must not stay installed after they
  // are gone.
  Application().OnIdle = nullptr;
  EXPECT_EQ(droppedWhileOpen, bar->Buttons(3));
  // Pending messages are handled before the drop button is checked, so the test does not ask for
  // the reset at the very moment the menu closes.
  ProcessEverything();
  EXPECT_EQ(adapter->DropButton, nullptr) << "the drop-down closed";
  EXPECT_EQ(adapter->HotIndex, -1);
}

}  // namespace
