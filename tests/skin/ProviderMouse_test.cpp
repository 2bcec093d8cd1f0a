// The skinned form driven by the mouse: its caption buttons act on release
// over the button they were pressed on, the caption and borders move and
// size it, and its system commands repaint and reshape the frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "tests/skin/MenuOpening.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"
#include "toolkit/gdi/Region.h"

namespace {

// Records the system commands and the proposed rectangles its own method sees.
class TMouseWatchedForm : public TForm {
public:
  using TForm::TForm;
  // Messages are recorded before the form handles them. A command the provider consumes never gets
  // here, so the lists show just what was passed on.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SYSCOMMAND) Commands.push_back(message.WParam);
    if (message.Msg == WM_WINDOWPOSCHANGING) {
      const auto& p = *reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // A change that neither moves nor sizes the window, such as one of its z-order, has both
      // flags set and is left out. A position 130, 140 with size 480 by 320 is kept as {130, 140,
      // 610, 460}.
      if (!(p.flags & SWP_NOMOVE) || !(p.flags & SWP_NOSIZE)) Steps.push_back(TRect{p.x, p.y, p.x + p.cx, p.y + p.cy});
    }
    TForm::WndProc(message);
  }
  std::vector<WPARAM> Commands;
  std::vector<TRect> Steps;
};

// The form is 480 by 320, wide enough for a point 200 from its left to lie on the free caption
// between the icon and the buttons.
constexpr TRect FormStart{100, 120, 580, 440};

class ProviderMouseTest : public TestSkinFixture {
protected:
  // The provider is not deleted here, as it was made with the form as its owner. A test that made
  // no second form, or no form at all, leaves null pointers, which delete ignores.
  ~ProviderMouseTest() override {
    delete other;
    delete form;
  }

  // The form is shown and settled before the provider is made, so the skin is put on a window that
  // is already visible. The form passed in is deleted by the fixture.
  TSkinProvider& Skinned(TMouseWatchedForm* made, TBorderIcons icons = biSystemMenu | biMinimize | biMaximize) {
    form = made;
    form->SetBorderStyle(bsSizeable);
    form->SetBorderIcons(icons);
    form->SetBounds(FormStart.Left, FormStart.Top, FormStart.Width(), FormStart.Height());
    form->SetCaption("Skinned form");
    form->Show();
    ProcessEverything();
    provider = new TSkinProvider(form);
    // The user button is Item(0) in the test of its mouse events. The other tests have it in their
    // caption too.
    provider->TitleButtons().AddButton();
    ProcessEverything();
    // The frame is painted once before a test reads the button rectangles, from which On works out
    // where to press.
    SendMessage(form->Handle(), WM_NCPAINT, 0, 0);
    // Whatever the showing and skinning sent is dropped, so the lists hold only what the test
    // itself causes.
    form->Commands.clear();
    form->Steps.clear();
    return *provider;
  }
  TSkinProvider& Skinned(TBorderIcons icons = biSystemMenu | biMinimize | biMaximize) {
    return Skinned(new TMouseWatchedForm(nullptr), icons);
  }

  // The screen point of a form point.
  TPoint Screen(TPoint p) const {
    const TPoint origin = provider->FormOrigin();
    return {origin.X + p.X, origin.Y + p.Y};
  }
  // The point is the middle of the button's rectangle, taken from window to screen coordinates. A
  // rectangle {440, 6, 460, 24} gives 450, 15 in the window.
  TPoint On(const TCaptionButtonData& button) const {
    return Screen({(button.Rect.Left + button.Rect.Right) / 2, (button.Rect.Top + button.Rect.Bottom) / 2});
  }
  // The height is halfway between the top border and the end of the title. With a border of 4 and
  // a title height of 26 it is 15.
  TPoint OnCaption() const { return Screen({200, (provider->TitleHeight() + provider->FrameHeight()) / 2}); }
  TPoint OnClient() const { return Screen({200, 200}); }

  static void Move(TPoint to) {
    InjectMouseMove(to, {});
    ProcessEverything();
  }
  // The cursor is moved there first, so the form sees the mouse arrive over the point before the
  // button goes down, as with a real mouse.
  static void Press(TPoint at) {
    InjectMouseMove(at, {});
    InjectMouseButton(at, TInputButton::Left, true, false, {});
    ProcessEverything();
  }
  // No move is injected here, only the button going up at the given point.
  static void Release(TPoint at) {
    InjectMouseButton(at, TInputButton::Left, false, false, {});
    ProcessEverything();
  }
  void Click(const TCaptionButtonData& button) {
    Press(On(button));
    Release(On(button));
  }
  TRect WindowRect() const {
    TRect r;
    GetWindowRect(form->Handle(), r);
    return r;
  }

  TMouseWatchedForm* form = nullptr;
  TMouseWatchedForm* other = nullptr;
  TSkinProvider* provider = nullptr;
};

TEST_F(ProviderMouseTest, TheCloseButtonActsOnlyOnAReleaseOverItAfterAPressOnIt) {
  TSkinProvider& skinned = Skinned();
  ASSERT_GT(skinned.Buttons.CloseButton.Rect.Width(), 0);
  // This refers to the provider's own data and is no copy, so each use of it reads the rectangle
  // and state the button has at that time.
  const TCaptionButtonData& close = skinned.Buttons.CloseButton;

  Press(On(close));
  Move(OnCaption());
  Release(OnCaption());
  EXPECT_TRUE(form->Commands.empty()) << "moved off before the release";
  EXPECT_TRUE(form->Visible());

  Press(On(skinned.Buttons.CloseButton));
  // The value 20 is HTCLOSE when read as a hit code, but in this message WParam holds the keys
  // that are down. Taking the one for the other would close the form.
  SendMessage(form->Handle(), WM_LBUTTONUP, 20, MAKELPARAM(200, 150));
  EXPECT_TRUE(form->Visible()) << "keys down in WParam are no hit code";
  // This ends the press begun above, so the click that follows starts with the button up.
  Release(OnClient());

  Click(close);
  // The list was not cleared since the setup, so a single entry also shows that the earlier
  // presses sent no command.
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_CLOSE});
  EXPECT_FALSE(form->Visible());
}

TEST_F(ProviderMouseTest, MinimizeActsOnlyAfterAPress) {
  TSkinProvider& skinned = Skinned();
  Move(On(skinned.Buttons.MinButton));
  Release(On(skinned.Buttons.MinButton));
  EXPECT_TRUE(form->Commands.empty());
  EXPECT_FALSE(IsIconic(form->Handle()));

  Click(skinned.Buttons.MinButton);
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_TRUE(IsIconic(form->Handle()));
  EXPECT_FALSE(Application().Minimized()) << "not the main form";
}

TEST_F(ProviderMouseTest, MinimizingTheMainFormMinimizesTheApplication) {
  // The first form made through the application becomes its main form, which a plain new does not
  // bring about. The assertion below makes sure of it.
  TSkinProvider& skinned = Skinned(Application().CreateForm<TMouseWatchedForm>());
  ASSERT_EQ(Application().MainForm(), form);
  Click(skinned.Buttons.MinButton);
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_TRUE(IsIconic(form->Handle()));
  EXPECT_TRUE(Application().Minimized());
  // The application object is shared by the tests, so it must not stay minimized after this one.
  Application().Restore();
}

TEST_F(ProviderMouseTest, TheMaximizeButtonMaximizesAndThenRestores) {
  TSkinProvider& skinned = Skinned();
  const TRect before = WindowRect();
  Click(skinned.Buttons.MaxButton);
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_MAXIMIZE});
  EXPECT_EQ(form->WindowState(), wsMaximized);
  // The button moved with the window's new width. Painting the frame again gives On the place
  // where it is now.
  SendMessage(form->Handle(), WM_NCPAINT, 0, 0);
  Click(skinned.Buttons.MaxButton);
  EXPECT_EQ(form->Commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE}));
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_EQ(WindowRect(), before);
  EXPECT_EQ(skinned.Buttons.MaxButton.State, 0);
}

TEST_F(ProviderMouseTest, HelpAsksForContextHelpAndRepaintsTheFrame) {
  // Minimize and maximize are left out because Windows offers the help button only on a window
  // without them.
  TSkinProvider& skinned = Skinned(biSystemMenu | biHelp);
  ASSERT_GT(skinned.Buttons.HelpButton.Rect.Width(), 0);
  Press(On(skinned.Buttons.HelpButton));
  // The flag is raised between press and release, so only a paint caused by the release can have
  // lowered it.
  skinned.SkinData().CacheStale = true;
  Release(On(skinned.Buttons.HelpButton));
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_CONTEXTHELP});
  EXPECT_FALSE(skinned.SkinData().CacheStale) << "the frame was painted again";
  EXPECT_EQ(skinned.HotCode, 0);
}

TEST_F(ProviderMouseTest, AUserButtonTellsItsPressAndReleaseWithTheScreenPoint) {
  TSkinProvider& skinned = Skinned();
  TSkinTitleButton& button = skinned.TitleButtons().Item(0);
  ASSERT_GT(button.Data.Rect.Width(), 0);
  std::vector<std::string> seen;
  // Each handler keeps its own copy of the word and refers to the button and the list, which live
  // until the test ends. A wrong sender, button or shift state puts "wrong" into the entry, so the
  // comparison fails.
  const auto record = [&](std::string what) {
    return [&, what](TObject* sender, TMouseButton which, TShiftState shift, int x, int y) {
      const bool asExpected = sender == &button && which == mbLeft && shift == 0;
      seen.push_back(what + (asExpected ? " " : " wrong ") + std::to_string(x) + "," + std::to_string(y));
    };
  };
  button.OnMouseDown = record("down");
  button.OnMouseUp = record("up");
  // The point is taken before the click and in screen coordinates, as the handlers are expected to
  // report it.
  const TPoint at = On(button.Data);
  Click(button.Data);
  const std::string point = std::to_string(at.X) + "," + std::to_string(at.Y);
  EXPECT_EQ(seen, (std::vector<std::string>{"down " + point, "up " + point}));
  EXPECT_TRUE(form->Commands.empty());
}

TEST_F(ProviderMouseTest, TheCaptionAndTheBordersMoveAndSizeTheForm) {
  Skinned();
  const TRect start = WindowRect();
  const TPoint grab = OnCaption();
  Press(grab);
  Move({grab.X + 30, grab.Y + 20});
  Release({grab.X + 30, grab.Y + 20});
  // From {100, 120, 580, 440} a drag by 30 and 20 leads to {130, 140, 610, 460}: both corners
  // shift and the size stays.
  const TRect moved{start.Left + 30, start.Top + 20, start.Right + 30, start.Bottom + 20};
  EXPECT_EQ(WindowRect(), moved);
  // One entry means that the one move made one step and that neither the press nor the release
  // proposed another rectangle.
  EXPECT_EQ(form->Steps, std::vector<TRect>{moved});

  form->Steps.clear();
  // One pixel inside the left edge is on the border, and half the height keeps clear of the
  // corners, which would size in two directions.
  const TPoint border{moved.Left + 1, moved.Top + moved.Height() / 2};
  ASSERT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(border.X, border.Y)), HTLEFT);
  Press(border);
  Move({border.X - 40, border.Y});
  Release({border.X - 40, border.Y});
  // Only the left edge follows the mouse. A window from 130 to 610 comes to span 90 to 610 and
  // grows from 480 to 520 pixels.
  const TRect widened{moved.Left - 40, moved.Top, moved.Right, moved.Bottom};
  EXPECT_EQ(WindowRect(), widened);
  EXPECT_EQ(form->Steps, std::vector<TRect>{widened});
}

TEST_F(ProviderMouseTest, AMaximizedFormIsNotDraggedByItsCaptionButActivated) {
  Skinned();
  form->SetWindowState(wsMaximized);
  ProcessEverything();
  const TRect maximized = WindowRect();
  // A second form takes the focus, so the activation checked below has to come from the press. The
  // fixture's destructor deletes it.
  other = new TMouseWatchedForm(nullptr);
  other->SetBounds(10, 10, 200, 100);
  other->Show();
  other->SetFocus();
  ProcessEverything();
  ASSERT_FALSE(form->Active());
  form->Commands.clear();
  const TPoint grab = OnCaption();
  // The message is sent straight to the form and not injected as input, so the activation has to
  // come from the handling of this message.
  SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(grab.X, grab.Y));
  EXPECT_TRUE(form->Active()) << "activated by the press";
  Move({grab.X + 30, grab.Y + 20});
  Release({grab.X + 30, grab.Y + 20});
  EXPECT_TRUE(form->Commands.empty()) << "no move started";
  EXPECT_EQ(WindowRect(), maximized);
}

TEST_F(ProviderMouseTest, ADoubleClickOnTheCaptionMaximizesAndOnTheIconCloses) {
  TSkinProvider& skinned = Skinned();
  // The first press and release are an ordinary click, and the second press carries the
  // double-click flag. All four are injected before anything is processed, so nothing comes
  // between them.
  const auto doubleClick = [](TPoint at) {
    InjectMouseButton(at, TInputButton::Left, true, false, {});
    InjectMouseButton(at, TInputButton::Left, false, false, {});
    InjectMouseButton(at, TInputButton::Left, true, true, {});
    InjectMouseButton(at, TInputButton::Left, false, false, {});
    ProcessEverything();
  };
  doubleClick(OnCaption());
  EXPECT_EQ(form->WindowState(), wsMaximized);
  ASSERT_TRUE(form->Visible());
  // The heights are read again here because the form is maximized by now.
  const int band = (skinned.TitleHeight() + skinned.FrameHeight()) / 2;
  // The first click on the icon opens the system menu, whose loop would wait for input. Ending the
  // menu when idle lets the double click arrive.
  Application().OnIdle = [](TObject*, bool&) { EndMenu(); };
  doubleClick(Screen({skinned.FrameWidth() + 2, band}));
  // The handler belongs to the shared application and would otherwise go on ending the menus of
  // later tests.
  Application().OnIdle = nullptr;
  EXPECT_FALSE(form->Visible());
}

// The frame's menu line buttons act on the active child, unless its own
// system menu says the child cannot minimize.
TEST_F(ProviderMouseTest, TheFramesChildMinimizeActsOnlyWhenTheChildCanMinimize) {
  // The frame is declared before the child, so the child is destroyed first and never outlives the
  // frame that holds it.
  TForm frame(nullptr);
  frame.SetFormStyle(fsMDIForm);
  frame.SetBounds(50, 50, 600, 400);
  frame.Show();
  new TSkinProvider(&frame);
  TMouseWatchedForm child(nullptr);
  child.SetFormStyle(fsMDIChild);
  child.SetBorderIcons(biSystemMenu);
  child.Show();
  auto* childProvider = new TSkinProvider(&child);
  ProcessEverything();
  // The child is told directly that it is activated, which makes its provider the active one the
  // frame's buttons go by.
  child.Perform(WM_MDIACTIVATE, 0, 0);
  ASSERT_EQ(ActiveChildProvider, childProvider);
  ASSERT_EQ(frame.ActiveMDIChild(), &child);
  const auto clickChildMinimize = [&] {
    SendMessage(frame.Handle(), WM_NCLBUTTONDOWN, HTCHILDMIN, 0);
    SendMessage(frame.Handle(), WM_NCLBUTTONUP, HTCHILDMIN, 0);
  };
  child.Commands.clear();
  clickChildMinimize();
  EXPECT_TRUE(child.Commands.empty()) << "the child cannot minimize";
  // The icons change while both providers stay in place, so the frame has to ask for the child's
  // present state at each click.
  child.SetBorderIcons(biSystemMenu | biMinimize);
  clickChildMinimize();
  EXPECT_EQ(child.Commands, std::vector<WPARAM>{SC_MINIMIZE});
  child.Hide();
}

// The menu opens where the release is, not that far again from the frame's side.
TEST_F(ProviderMouseTest, AReleaseOnAMinimizedMdiChildOpensItsMenuAtTheCursor) {
  TForm frame(nullptr);
  frame.SetFormStyle(fsMDIForm);
  frame.SetBounds(50, 50, 600, 400);
  frame.Show();
  new TSkinProvider(&frame);
  TForm child(nullptr);
  child.SetFormStyle(fsMDIChild);
  child.Show();
  new TSkinProvider(&child);
  ProcessEverything();
  SendMessage(child.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ProcessEverything();
  ASSERT_TRUE(IsIconic(child.Handle()));
  TRect strip;
  GetWindowRect(child.Handle(), strip);
  // The strip's rectangle and so this point are already screen coordinates. The cursor and the
  // message's LParam name the same point, so the result does not depend on which of them is read.
  const TPoint cursor{strip.Left + 40, strip.Top + 5};
  InjectMouseMove(cursor, {});

  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(child.Handle(), WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(cursor.X, cursor.Y)); }),
            cursor);
  child.Hide();
}

TEST_F(ProviderMouseTest, RestoringAFormWithoutFrameRemovesItsRegion) {
  TSkinProvider& skinned = Skinned();
  // The border is taken away after the skin was put on, so the provider has to notice that there
  // is no frame any more.
  form->SetBorderStyle(bsNone);
  ProcessEverything();
  ASSERT_FALSE(skinned.HasFrame());
  SetWindowRgn(form->Handle(), CreateRectRgn(0, 0, 50, 50), false);
  // The flag is lowered by hand, so that finding it raised at the end shows the restore did it.
  skinned.SkinData().CacheStale = false;
  SendMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  const HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers RGN_ERROR for a window that has no region, which is the state wanted
  // here.
  EXPECT_EQ(GetWindowRgn(form->Handle(), region), RGN_ERROR) << "no region left";
  DeleteObject(region);
  EXPECT_TRUE(skinned.SkinData().CacheStale);
}

TEST_F(ProviderMouseTest, TheIconAndAltSpaceOpenTheSystemMenuBelowTheIcon) {
  TSkinProvider& skinned = Skinned();
  const TPoint origin = skinned.FormOrigin();
  // With the form at 100, 120, a border 4 wide, an edge 4 high and an icon 16 high, the menu opens
  // at 104, 140.
  const TPoint below{origin.X + skinned.FrameWidth(), origin.Y + skinned.EdgeHeight() + skinned.IconRect().Height()};
  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' '); }), below);
  EXPECT_EQ(MenuOpenedAt([&] {
              // The press is at 5, 5 inside the form, yet the menu must open at the same place as
              // from the keyboard and not at the mouse.
              SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(origin.X + 5, origin.Y + 5));
            }),
            below);
  // The point -1, -1 stands for no menu having opened.
  EXPECT_EQ(MenuOpenedAt([&] { SendMessage(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'x'); }), (TPoint{-1, -1}))
      << "other keys leave it closed";
}

}  // namespace
