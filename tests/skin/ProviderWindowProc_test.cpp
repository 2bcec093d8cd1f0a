// The provider's window method on a skinned form: what reaches the form's
// own method (a recorder stands in front of it), the grip repaints of a
// resize, the cover around a caption change, activation and MDI children.

#include "skin/forms/SkinProvider.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinGlobals.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "tests/skin/MessageSpy.h"
#include "tests/skin/SkinnedFormFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// The message may be anywhere in the record, since handling one message often sends others to the
// form as well.
bool ReachedOwnMethod(const TSeen& seen, UINT msg) {
  return std::any_of(seen->begin(), seen->end(), [msg](const TMessage& m) { return m.Msg == msg; });
}

class SkinnedProcTest : public SkinnedFormFixture {
protected:
  // The order matters: the window exists and the recorder is in place before the provider is made,
  // and the skin is loaded and announced only once the provider is there to take it.
  SkinnedProcTest() {
    // Globals such as the active child's provider outlive a test. They are reset before and after
    // each one, so no test meets pointers or flags of another.
    ResetSkinLayerGlobals();
    // Without the animation a shown form is at once in its final state. The one test about the
    // animation turns it on again.
    manager.AnimEffects.FormShow.Active = false;
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(20, 20, 480, 320);
    form->HandleNeeded();
    // The provider saves the recorder as the form's own method.
    form->WindowProc = [this](TMessage& message) {
      // The copy is stored before the form handles the message, so its result field is not yet the
      // form's answer. The hook runs after that and still before the form.
      seen->push_back(message);
      if (onOwnMethod) onOwnMethod(message);
      form->WndProc(message);
    };
    provider = new TSkinProvider(form);
    provider->GripMode = gmRightBottom;
    LoadAndAnnounce();
  }
  // The form goes first: its own method, given back, uses the recorder.
  ~SkinnedProcTest() override {
    // The destructor's body runs while the record and the hook still exist, so messages sent
    // during the delete find them alive. The pointer is cleared so that a later delete of it would
    // do nothing.
    delete form;
    form = nullptr;
    ResetSkinLayerGlobals();
  }

  // Sends msg and answers whether it reached the form's own method.
  bool PassesOn(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0, LRESULT* result = nullptr) {
    // The record is emptied first, so only what this one message sets off is searched. Perform
    // calls the form's method directly and returns its answer without waiting for the queue.
    seen->clear();
    const LRESULT answer = form->Perform(msg, wParam, lParam);
    if (result) *result = answer;
    return ReachedOwnMethod(seen, msg);
  }
  HWND Window() const { return form->Handle(); }
  // The window's pixels of the caption band.
  CountedPtr<TGdiBitmap> Grab() {
    // Pending paints are carried out first, so the picture shows the outcome of what the test did
    // just before.
    ProcessEverything();
    return RenderWindow(Window());
  }

  TSeen seen = std::make_shared<std::vector<TMessage>>();
  // Called as a message reaches the form's own method.
  std::function<void(const TMessage&)> onOwnMethod;
  TSkinProvider* provider = nullptr;
};

TEST_F(SkinnedProcTest, NoSkinCommandReachesTheFormsOwnMethod) {
  ShowForm();
  ASSERT_TRUE(provider->Skinned());
  seen->clear();
  TBackdropQuery query;
  // Sub-commands are tried by number, whether or not they have a name. The backdrop query is the
  // one given a structure, as its LPARAM is the address of one. The others get zero.
  for (WORD sub = 0; sub <= 64; ++sub) form->Perform(SM_SKINCMD, SkinCommand(sub), sub == scGetBackdrop ? reinterpret_cast<LPARAM>(&query) : 0);
  for (const TMessage& m : *seen)
    if (m.Msg == SM_SKINCMD) ADD_FAILURE() << "sub-command " << SubCommandOf(m.WParam) << " was passed on";
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommand(scGetProvider), 0), reinterpret_cast<LRESULT>(provider));
}

TEST_F(SkinnedProcTest, NonClientPaintIsNeverPassedOnShownOrNot) {
  // The answer starts at -1, so a 0 afterwards was really returned by the call.
  LRESULT result = -1;
  ASSERT_FALSE(form->Showing());
  // A WParam of 1 means that the whole frame is to be painted. The hidden form has to consume it
  // just as the shown one does.
  EXPECT_FALSE(PassesOn(WM_NCPAINT, 1, 0, &result)) << "before anything can be painted";
  EXPECT_EQ(result, 0);
  ShowForm();
  EXPECT_FALSE(PassesOn(WM_NCPAINT, 1, 0, &result)) << "shown";
  EXPECT_EQ(result, 0);
}

TEST_F(SkinnedProcTest, MessagesTheSkinAnswersItselfAreConsumed) {
  ShowForm();
  for (UINT msg : {0x0093u, 0xB034u, 0xB04Cu, 0xBC4Du, UINT(WM_ENTERIDLE), UINT(WM_PRINTCLIENT)}) {
    LRESULT result = -1;
    EXPECT_FALSE(PassesOn(msg, 0, 0, &result)) << std::hex << msg;
    EXPECT_EQ(result, 0) << std::hex << msg;
  }
  // On the caption and the icon the right press is the skin's own affair. The same message with
  // the client's hit code goes on, so the code decides and not the message alone.
  for (UINT code : {UINT(HTCAPTION), UINT(HTSYSMENU)}) EXPECT_FALSE(PassesOn(WM_NCRBUTTONDOWN, code)) << code;
  EXPECT_TRUE(PassesOn(WM_NCRBUTTONDOWN, HTCLIENT));
  EXPECT_TRUE(PassesOn(WM_STYLECHANGED)) << "a message outside the table goes on";
}

TEST_F(SkinnedProcTest, SkinCommandsAnswerFromTheSkinData) {
  ShowForm();
  TSkinCommonData& data = provider->SkinData();
  const TSkinGeneralData& section = manager.SectionData.at(data.SectionIndex);
  const LRESULT complex = form->Perform(SM_SKINCMD, SkinCommand(scHasComplexBackground), 0);
  // The background is complex if a gradient or an image has a share in it. Shares of 0 and 30 give
  // 1, and two zeros give 0.
  EXPECT_EQ(complex, section.GradientPercent + section.ImagePercent > 0 ? 1 : 0);
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommand(scGetColor), 0), LRESULT(provider->ClientColor()));

  form->Perform(SM_SKINCMD, SkinCommand(scSetPaintSuspended, 1), 0);
  EXPECT_TRUE(data.PaintSuspended);
  // The answer needs both the raised flag and a form that paints from its cache. Without a cache
  // it is 0 although the flag is up.
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommand(scIsPaintingSuspended), 0), data.MustUseCache() ? 1 : 0);
  form->Perform(SM_SKINCMD, SkinCommand(scSetPaintSuspended, 0), 0);
  EXPECT_FALSE(data.PaintSuspended);
  EXPECT_EQ(form->Perform(SM_SKINCMD, SkinCommand(scIsPaintingSuspended), 0), 0);
}

// Window points of the laid-out close button and of the caption left of the buttons.
TEST_F(SkinnedProcTest, HitTestsOnTheCaptionAnswerTheButtonOrGoOn) {
  ShowForm();
  const TRect close = provider->Buttons.CloseButton.Rect;
  ASSERT_FALSE(IsRectEmpty(close));
  // Hit tests carry screen points, so the window's origin is added before the point is packed into
  // LParam. Whether the form's own method was asked comes back through the second parameter.
  const auto hitAt = [&](TPoint inWindow, bool& passed) {
    const TPoint origin = provider->FormOrigin();
    LRESULT result = 0;
    passed = PassesOn(WM_NCHITTEST, 0, MAKELPARAM(origin.X + inWindow.X, origin.Y + inWindow.Y), &result);
    return result;
  };
  bool passed = true;
  EXPECT_EQ(hitAt({(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2}, passed), HTCLOSE);
  EXPECT_FALSE(passed);
  EXPECT_EQ(provider->HotCode, HTCLOSE);
  // A third of the width at half the title's height lies right of the icon and left of the
  // buttons, on the free caption.
  EXPECT_EQ(hitAt({provider->PaintWidth() / 3, provider->TitleHeight() / 2}, passed), HTCAPTION);
  EXPECT_TRUE(passed) << "the free caption is the form's own answer";
  EXPECT_EQ(provider->HotCode, 0) << "leaving the button clears its hot look";
}

TEST_F(SkinnedProcTest, ColourChangesReachTheFormOnlyWithACustomColour) {
  ShowForm();
  EXPECT_FALSE(PassesOn(CM_COLORCHANGED));
  provider->SkinData().SetCustomColor(true);
  // The flag is lowered after the custom colour is set, so only the colour message can be what
  // raises it again.
  provider->SkinData().CacheStale = false;
  EXPECT_TRUE(PassesOn(CM_COLORCHANGED));
  EXPECT_TRUE(provider->SkinData().CacheStale);
}

TEST_F(SkinnedProcTest, PositionChangesWhileTheRegionIsSetAreSwallowed) {
  ShowForm();
  WINDOWPOS pos{};
  // SetWindowRgn makes Windows send position messages to the window. The flag, raised by hand
  // here, marks that time, and lowering it shows that the same message goes on otherwise.
  provider->SettingRegion = true;
  EXPECT_FALSE(PassesOn(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos)));
  provider->SettingRegion = false;
  EXPECT_TRUE(PassesOn(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos)));
}

// The grip's lower right corner follows the client: growing leaves its old
// place to be painted over, shrinking its new place to be painted.
TEST_F(SkinnedProcTest, AResizeInvalidatesTheGripWhereItWasOrWhereItComes) {
  ShowForm();
  ASSERT_TRUE(provider->GripShown());
  const int mask = manager.MaskIndexOfNames("GLOBALINFO", "GRIPIMAGE");
  ASSERT_GE(mask, 0) << "the test skin has a grip";
  // The checks below look half a grip in from the client's corner. With a grip of 16 by 16 and a
  // client of 470 by 290 that is the point 462, 282.
  const TSize grip = manager.MaskFrameSize(mask);
  const bool cached = provider->SkinData().MustUseCache();
  // The pending update region is copied without erasing or validating anything, so asking does not
  // alter what is still to be painted.
  const auto invalidAt = [&](int x, int y) {
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(Window(), update, false);
    const bool inside = PtInRegion(update, x, y);
    DeleteObject(update);
    return inside;
  };

  const TRect before = form->ClientRect();
  // Everything is declared painted first, so whatever is invalid afterwards comes from the resize
  // alone.
  ValidateRect(Window(), nullptr);
  form->SetBounds(form->Left(), form->Top(), form->Width() + 40, form->Height() + 30);
  // The old place is checked only for a form that does not paint from its cache. The new place
  // after shrinking is checked either way.
  if (!cached)
    EXPECT_TRUE(invalidAt(before.Right - grip.cx / 2, before.Bottom - grip.cy / 2)) << "the old grip after growing";

  ProcessEverything();
  ValidateRect(Window(), nullptr);
  // The pending paints of the growth were done and validated before this, so they cannot be taken
  // for those of the shrinking.
  form->SetBounds(form->Left(), form->Top(), form->Width() - 100, form->Height() - 80);
  const TRect after = form->ClientRect();
  EXPECT_TRUE(invalidAt(after.Right - grip.cx / 2, after.Bottom - grip.cy / 2)) << "the new grip after shrinking";
  EXPECT_EQ(provider->LastClientRect, (TRect{0, 0, after.Width(), after.Height()}));
}

TEST_F(SkinnedProcTest, ACaptionChangeIsPassedOnUnderACoverOfTheTopArea) {
  ShowForm();
  const int topArea = provider->TopAreaHeight();
  bool covered = false;
  TRect coverRect{};
  // The cover is gone once SetCaption returns, so it has to be measured while the new text is on
  // its way to the form.
  onOwnMethod = [&](const TMessage& m) {
    if (m.Msg == WM_SETTEXT && provider->CoverForm && provider->CoverForm->HandleAllocated()) {
      covered = IsWindowVisible(provider->CoverForm->Handle());
      GetWindowRect(provider->CoverForm->Handle(), coverRect);
    }
  };
  const auto beforeText = Grab();
  form->SetCaption("A caption quite a lot longer than the one before");
  EXPECT_TRUE(covered) << "a cover lay over the form while the text changed";
  EXPECT_EQ(coverRect.Height(), topArea);
  EXPECT_EQ(coverRect.Width(), form->Width());
  EXPECT_FALSE(provider->CoverForm) << "the cover is gone afterwards";

  const auto afterText = Grab();
  bool captionChanged = false;
  // The search runs from the icon to the middle of the form, where the text is and the buttons are
  // not. It ends with the first column that holds a difference.
  for (int x = provider->IconRect().Right; x < provider->PaintWidth() / 2 && !captionChanged; ++x)
    for (int y = provider->FrameHeight(); y < provider->TitleHeight(); ++y)
      if (beforeText->Pixel(x, y) != afterText->Pixel(x, y)) captionChanged = true;
  EXPECT_TRUE(captionChanged) << "the new caption text shows";
}

TEST_F(SkinnedProcTest, AnInactiveFormTakesTheInactiveLookAndComesBack) {
  ShowForm();
  form->Perform(WM_NCACTIVATE, 1, 0);  // an offscreen form is not activated by showing it
  const auto active = Grab();
  const TRect close = provider->Buttons.CloseButton.Rect;
  ASSERT_FALSE(IsRectEmpty(close));
  const auto differs = [&](const TGdiBitmap& a, const TGdiBitmap& b, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return true;
    return false;
  };

  form->Perform(WM_NCACTIVATE, 0, 0);
  EXPECT_FALSE(provider->ActiveLook);
  const auto inactive = Grab();
  EXPECT_TRUE(differs(*active, *inactive, close)) << "the close button fades";
  // This is the part of the title right of the close button. It has no width if the button reaches
  // the border, and the check below is then left out.
  const TRect band{close.Right + 1, provider->FrameHeight(), provider->PaintWidth() - provider->FrameWidth(), provider->TitleHeight()};
  if (band.Width() > 0) EXPECT_TRUE(differs(*active, *inactive, band) || differs(*active, *inactive, {0, 0, close.Left, 2}));

  form->Perform(WM_NCACTIVATE, 1, 0);
  EXPECT_TRUE(provider->ActiveLook);
  const auto again = Grab();
  EXPECT_FALSE(differs(*active, *again, {0, 0, provider->PaintWidth(), provider->TitleHeight()})) << "the active look comes back";
}

TEST_F(SkinnedProcTest, AnActivatedMdiChildsProviderIsTheActiveChildProvider) {
  // The forms are local and are destroyed in reverse order, both children before the frame they
  // live in.
  TForm frame(nullptr);
  frame.SetFormStyle(fsMDIForm);
  frame.SetBounds(50, 50, 600, 400);
  frame.Show();
  auto* frameProvider = new TSkinProvider(&frame);
  ASSERT_EQ(MdiMainProvider, frameProvider);
  TForm first(nullptr);
  first.SetFormStyle(fsMDIChild);
  first.Show();
  auto* firstProvider = new TSkinProvider(&first);
  TForm second(nullptr);
  second.SetFormStyle(fsMDIChild);
  second.Show();
  auto* secondProvider = new TSkinProvider(&second);
  ProcessEverything();
  ASSERT_TRUE(secondProvider->Skinned());

  // Counting starts once all three forms are set up, so the two paints expected below are one for
  // each activation.
  const auto framePaints = CountMessages(frame, WM_NCPAINT);
  first.Perform(WM_MDIACTIVATE, 0, 0);
  EXPECT_EQ(ActiveChildProvider, firstProvider);
  second.Perform(WM_MDIACTIVATE, 0, 0);
  EXPECT_EQ(ActiveChildProvider, secondProvider);
  EXPECT_EQ(*framePaints, 2) << "the frame's menu line follows the new child";
}

TEST_F(SkinnedProcTest, ANewMdiChildComesUpMaximizedWhenTheActiveOneIs) {
  TForm frame(nullptr);
  frame.SetFormStyle(fsMDIForm);
  frame.SetBounds(50, 50, 600, 400);
  frame.Show();
  new TSkinProvider(&frame);
  TForm first(nullptr);
  first.SetFormStyle(fsMDIChild);
  first.Show();
  new TSkinProvider(&first);
  first.SetWindowState(wsMaximized);
  ProcessEverything();
  // The new child takes its state from the active one, so the maximized child has to be active
  // before the second is made.
  ASSERT_EQ(frame.ActiveMDIChild(), &first);

  TForm second(nullptr);
  second.SetFormStyle(fsMDIChild);
  new TSkinProvider(&second);
  // Making the window is enough to raise the flag. The child is never shown here, so only the
  // request is checked and not the maximizing itself.
  second.HandleNeeded();
  EXPECT_TRUE(MaximizeNewChild);
}

TEST_F(SkinnedProcTest, ACaptionDoubleClickMaximizesAndRestoresAndTheIconCloses) {
  ShowForm();
  EXPECT_FALSE(PassesOn(WM_NCLBUTTONDBLCLK, HTCAPTION));
  EXPECT_TRUE(IsZoomed(Window()));
  EXPECT_FALSE(PassesOn(WM_NCLBUTTONDBLCLK, HTCAPTION));
  EXPECT_FALSE(IsZoomed(Window()));

  form->SetBorderIcons(biSystemMenu | biMinimize);
  // The system menu is brought up to date with the changed icons before the double click. The form
  // is in its normal state, so there is nothing to restore either.
  provider->SysMenu->UpdateItems();
  PassesOn(WM_NCLBUTTONDBLCLK, HTCAPTION);
  EXPECT_FALSE(IsZoomed(Window())) << "a form that can neither maximize nor restore stays";

  bool closed = false;
  form->OnClose = [&closed](TObject*, TCloseAction& action) {
    closed = true;
    // Hiding keeps the form alive after the close, as the fixture's destructor still deletes it.
    action = caHide;
  };
  PassesOn(WM_NCLBUTTONDBLCLK, HTSYSMENU);
  EXPECT_TRUE(closed);
}

// Showing the form the ordinary way runs its show animation, which suspends
// the form's painting while it runs; afterwards nothing may stay suspended
// or running, and the form has its shape.
TEST_F(SkinnedProcTest, TheShowAnimationLeavesNothingRunning) {
  manager.AnimEffects.FormShow.Active = true;
  manager.AnimEffects.FormShow.Time = 0;
  int showingChanges = 0;
  bool suspendedWhileShown = false;
  onOwnMethod = [&](const TMessage& m) {
    if (m.Msg != CM_SHOWINGCHANGED) return;
    ++showingChanges;
    // Both flags are down again once ShowForm returns, so they are noted as the message reaches
    // the form, in the middle of the showing.
    suspendedWhileShown = provider->ShowAnimationActive && AnimationRunning;
  };
  ShowForm();
  EXPECT_EQ(showingChanges, 1);
  EXPECT_TRUE(suspendedWhileShown);
  EXPECT_FALSE(provider->ShowAnimationActive);
  EXPECT_FALSE(AnimationRunning);
  EXPECT_FALSE(provider->SettingRegion);
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn would answer RGN_ERROR if the window had no region, so any other answer shows
  // that one was set.
  EXPECT_NE(GetWindowRgn(Window(), shape), RGN_ERROR) << "the region is applied after the animation";
  DeleteObject(shape);
}

}  // namespace
