// The providers of a skinned MDI frame and its children working together:
// maximized children, a child's system commands as the frame shows them,
// and the strip kept over the frame's menu line during a menu loop.

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "tests/skin/MessageSpy.h"
#include "tests/skin/SkinnedMdiFixture.h"
#include "tests/toolkit/Pixels.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// Every test body starts with the frame already put on screen by the constructor, so a test only
// adds children and sends them messages.
class ProviderMdi : public SkinnedMdiFixture {
protected:
  ProviderMdi() { ShowFrame(); }

  // The frame's menu line in its window's pixels.
  TRect MenuLine() const {
    // The line lies between the side borders, below the top border and the title. With borders of
    // 4, a title of 22, a menu bar of 19 and a window 600 wide it is {4, 26, 596, 45}.
    const TSkinProvider& p = *frameProvider;
    const int top = p.FrameHeight() + p.TitleHeight();
    return {p.FrameWidth(), top, frame->Width() - p.FrameWidth(), top + p.MenuBarHeight()};
  }
  // Right and Bottom are outside the compared area, as in any TRect of the toolkit's windows, and
  // both bitmaps must be large enough to hold it. An area without pixels counts as the same.
  static bool SameIn(const TGdiBitmap& a, const TGdiBitmap& b, const TRect& area) {
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
  }
  // SendMessage returns once the child has handled the command. Draining the queue afterwards lets
  // posted messages and paints finish, so the callers can check states and pixels at once.
  void Command(const TMdiChild& child, WPARAM command) {
    SendMessage(child.Form->Handle(), WM_SYSCOMMAND, command, 0);
    ProcessEverything();
  }
};

TEST_F(ProviderMdi, AChildMadeWhileAnotherIsMaximizedComesUpMaximized) {
  const TMdiChild first = AddChild({0, 7}, true);
  Maximize(first);
  ASSERT_EQ(first.Form->WindowState(), wsMaximized);

  // Nothing here asks for this child to be maximized, so the state checked next can come only from
  // the first one being maximized.
  const TMdiChild second = AddChild();
  EXPECT_EQ(second.Form->WindowState(), wsMaximized) << "maximized after its first paint";
  // The flag is global and concerns the one child being made. Left raised, it would still be there
  // for the next child.
  EXPECT_FALSE(MaximizeNewChild);
  EXPECT_EQ(ActiveChildProvider, second.Provider);
  EXPECT_EQ(first.Form->WindowState(), wsNormal) << "one child is maximized at a time";
}

TEST_F(ProviderMdi, RestoringAChildRestoresEveryOtherMaximizedOne) {
  const TMdiChild first = AddChild();
  const TMdiChild second = AddChild();
  Maximize(second);
  ASSERT_EQ(second.Form->WindowState(), wsMaximized);

  // The command goes to the child that is not maximized. The other one has to be restored as a
  // side effect of it.
  Command(first, SC_RESTORE);
  EXPECT_EQ(second.Form->WindowState(), wsNormal);
  EXPECT_EQ(first.Form->WindowState(), wsNormal);
  EXPECT_FALSE(frameProvider->SkinData().PaintSuspended) << "the frame draws again";
}

TEST_F(ProviderMdi, AChildMinimizedFromMaximizedIsRestoredMaximized) {
  const TMdiChild child = AddChild({0, 7}, true);
  Maximize(child);
  // This is the picture of the maximized state to which the menu line has to return after the
  // minimize and restore.
  const auto maximized = RenderWindow(frame->Handle());
  Command(child, SC_MINIMIZE);
  ASSERT_TRUE(IsIconic(child.Form->Handle()));

  // Windows brings an iconic window back maximized if it was maximized before, so a single restore
  // has to lead there and not to the normal state.
  Command(child, SC_RESTORE);
  EXPECT_EQ(child.Form->WindowState(), wsMaximized) << "the state it had before it was minimized";
  EXPECT_TRUE(SameIn(*maximized, *RenderWindow(frame->Handle()), MenuLine()))
      << "the frame's menu line shows the child's icon and buttons again";
  EXPECT_FALSE(frameProvider->SkinData().PaintSuspended);
}

TEST_F(ProviderMdi, AChildsKeyMenuIsConsumedAndTheFrameDrawsOn) {
  auto* spied = new TSpied<TForm>(nullptr);
  const TMdiChild child = AddChild(spied);
  Maximize(child);
  // The record is emptied after the setup, so that system commands sent while the child was added
  // and maximized do not count.
  spied->Reached.clear();

  // SC_KEYMENU with a space is what Alt+Space sends. The child's own method must not see it, and
  // the frame must not be left with its painting suspended.
  SendMessage(child.Form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
  EXPECT_FALSE(spied->HasReached(WM_SYSCOMMAND));
  EXPECT_FALSE(frameProvider->SkinData().PaintSuspended);

  SendMessage(child.Form->Handle(), WM_SYSCOMMAND, SC_VSCROLL, 0);
  EXPECT_TRUE(spied->HasReached(WM_SYSCOMMAND)) << "other commands pass on";
  EXPECT_FALSE(frameProvider->SkinData().PaintSuspended);
}

// The frame's repaints while its maximized child goes leave the frame's
// shape alone: a region of the test's own set as the close begins stays.
TEST_F(ProviderMdi, ClosingAMaximizedChildKeepsTheFramesRegionMeanwhile) {
  const TMdiChild child = AddChild({0}, true);
  Maximize(child);
  FramePixels();
  constexpr TRect marked{0, 0, 7, 7};
  // It starts empty, so the comparison with the marked box fails if the close handler never runs
  // or finds no region on the frame.
  TRect during{};
  child.Form->OnClose = [&](TObject*, TCloseAction& action) {
    // The window owns the region once SetWindowRgn has taken it, so the test must not delete it.
    // The last argument keeps the call itself from redrawing the frame.
    SetWindowRgn(frame->Handle(), CreateRectRgnIndirect(marked), false);
    child.Form->Hide();
    // The frame's pending repaints run here, while the close is still under way. The region is
    // read only after them, so a repaint that reshaped the frame would show.
    ProcessEverything();
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. The
    // copy belongs to the test, which deletes it.
    const HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(frame->Handle(), region) != RGN_ERROR) GetRgnBox(region, &during);
    DeleteObject(region);
    // The handler has hidden the form itself and asks the close to do nothing more, since the form
    // is still read after the command.
    action = caNone;
  };

  Command(child, SC_CLOSE);
  EXPECT_EQ(during, marked);
  EXPECT_FALSE(child.Form->Visible());
  EXPECT_FALSE(frameProvider->ChildButtonsShown());
  FramePixels();
  const HRGN after = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(frame->Handle(), after);
  TRect box{};
  GetRgnBox(after, &box);
  DeleteObject(after);
  EXPECT_NE(box, marked) << "the frame sets its region again afterwards";
}

// The toolkit activates an MDI child while it makes the child's window,
// before the child shows: a provider made before that window still takes
// the skin, by the child's first showing and without a hand-made Loaded.
TEST_F(ProviderMdi, AChildWhoseProviderCameBeforeItsWindowTakesTheSkinOnShowing) {
  const TMdiChild child = AddChild();
  const TSkinProvider& p = *child.Provider;
  ASSERT_TRUE(p.Skinned());
  EXPECT_NE(p.SysMenu, nullptr) << "attached";
  EXPECT_TRUE(p.SysMenuStyleRemoved);
  // The style is read from the window and not from the form's properties, since it is the window's
  // own style that the skin has to change.
  EXPECT_FALSE(GetWindowLongPtr(child.Form->Handle(), GWL_STYLE) & WS_SYSMENU) << "the skin's caption buttons serve";
  EXPECT_NE(p.ControlAdapter, nullptr) << "its controls are skinned";
  EXPECT_TRUE(p.FirstPaintDone) << "its frame is painted from the skin";
}

TEST_F(ProviderMdi, AnActivatedOrMaximizedChildIsTheActiveChild) {
  const TMdiChild first = AddChild();
  const TMdiChild second = AddChild();
  // The message goes to the client window with the child's handle, the usual way to ask for an
  // activation. The client then tells the children concerned.
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first.Form->Handle()), 0);
  EXPECT_EQ(ActiveChildProvider, first.Provider);
  Command(second, SC_MAXIMIZE);
  EXPECT_EQ(ActiveChildProvider, second.Provider);
}

// The frame's menu line shows the maximized child's buttons; those its
// system menu disables do nothing.
TEST_F(ProviderMdi, DisabledChildButtonsOnTheFramesMenuLineDoNothing) {
  struct Case {
    int code;
    TBorderIcons icons;
  };
  // Each case leaves out just the icon its button needs and keeps the other, so a button that went
  // by the wrong icon would send a command.
  for (const Case& c : {Case{HTCHILDMIN, biSystemMenu | biMaximize}, Case{HTCHILDMAX, biSystemMenu | biMinimize}}) {
    SCOPED_TRACE(c.code);
    auto* spied = new TSpied<TForm>(nullptr);
    // The icons are set before AddChild, so the child already lacks the one button when it is
    // added and maximized.
    spied->SetBorderIcons(c.icons);
    const TMdiChild child = AddChild(spied);
    Maximize(child);
    spied->Reached.clear();

    SendMessage(frame->Handle(), WM_NCLBUTTONDOWN, c.code, 0);
    SendMessage(frame->Handle(), WM_NCLBUTTONUP, c.code, 0);
    ProcessEverything();
    EXPECT_FALSE(spied->HasReached(WM_SYSCOMMAND));
    EXPECT_EQ(child.Form->WindowState(), wsMaximized);
  }
}

// What the frame shows right after the child's command is what a full
// repaint of its frame paints: its menu line lost the child's buttons.
TEST_F(ProviderMdi, TheFramesMenuLineFollowsTheChildWithoutAnotherPaint) {
  const TMdiChild child = AddChild({0, 7}, true);
  for (const WPARAM command : {SC_MINIMIZE, SC_RESTORE}) {
    SCOPED_TRACE(command);
    // The second pass begins with the child the first pass minimized, so it has to be maximized
    // anew before its picture is taken.
    Maximize(child);
    const auto maximized = RenderWindow(frame->Handle());
    Command(child, command);
    const auto shown = RenderWindow(frame->Handle());
    // The line must first differ from the maximized picture. Without this check a line that never
    // changed could still agree with the repaint below.
    EXPECT_FALSE(SameIn(*maximized, *shown, MenuLine()));
    EXPECT_FALSE(frameProvider->SkinData().PaintSuspended);
    frameProvider->RequestFullRepaint();
    EXPECT_TRUE(SameIn(*FramePixels(), *shown, MenuLine()));
  }
}

// A child's place is in its client's coordinates, not the screen's.
TEST_F(ProviderMdi, AMovingChildSnapsOntoItsClientsArea) {
  const TMdiChild child = AddChild();
  child.Provider->ScreenSnap = true;
  TRect client;
  GetClientRect(frame->ClientHandle(), client);
  const int width = child.Form->Width();
  struct Case {
    int x, expected;
  };
  // With a client 600 wide and a child 200 wide, x = 394 leaves a gap of 6 and snaps to 400, while
  // x = 386 leaves 14 and stays. On the left, 7 snaps to 0.
  for (const Case& c : {Case{client.Right - width - 6, client.Right - width}, Case{client.Right - width - 14, client.Right - width - 14},
                        Case{7, 0}}) {
    child.Form->SetBounds(c.x, 30, width, child.Form->Height());
    EXPECT_EQ(child.Form->Left(), c.expected) << c.x;
  }
}

TEST_F(ProviderMdi, AMenuLoopKeepsTheChildButtonsStripOverTheMenuLine) {
  const TMdiChild child = AddChild({0}, true);
  Maximize(child);
  // The frame is pictured before the loop begins, so the strip can be compared with the buttons as
  // the frame itself painted them.
  const auto pixels = FramePixels();

  SendMessage(frame->Handle(), WM_ENTERMENULOOP, 0, 0);
  ProcessEverything();
  ASSERT_NE(MdiIconsForm, nullptr);
  EXPECT_EQ(MdiIconsForm->Name(), "skMDIIcons");
  EXPECT_TRUE(IsWindowVisible(MdiIconsForm->Handle()));
  TRect strip;
  GetWindowRect(MdiIconsForm->Handle(), strip);
  const int top = frame->Top() + frameProvider->TitleHeight();
  // The strip is 60 by 23 screen pixels, flush with the frame's right edge and starting at the
  // title's height. For a frame at 50 and 600 wide it runs from 590 to 650.
  EXPECT_EQ(strip, (TRect{frame->Left() + frame->Width() - 60, top, frame->Left() + frame->Width(), top + 23}));
  MdiIconsForm->Repaint();
  const auto shown = RenderWindow(MdiIconsForm->Handle());
  // Column 30 of a strip 60 wide is the frame's column Width - 60 + 30, which is Width - 30. The
  // row is counted from the title's height in the same way.
  EXPECT_EQ(shown->Pixel(30, 12), pixels->Pixel(frame->Width() - 30, frameProvider->TitleHeight() + 12));

  SendMessage(frame->Handle(), WM_EXITMENULOOP, 0, 0);
  // No messages are processed in between, so the strip has to go while the frame handles the end
  // of the loop.
  EXPECT_EQ(MdiIconsForm, nullptr);
  EXPECT_FALSE(frameProvider->InMenuLoop);
}

TEST_F(ProviderMdi, AMenuLoopWithoutAMaximizedChildShowsNoStrip) {
  // The child is shown but not maximized, so the frame's menu line has no child buttons that a
  // strip would have to keep.
  AddChild({0}, true);
  SendMessage(frame->Handle(), WM_ENTERMENULOOP, 0, 0);
  EXPECT_EQ(MdiIconsForm, nullptr);
  EXPECT_FALSE(frameProvider->InMenuLoop);
  SendMessage(frame->Handle(), WM_EXITMENULOOP, 0, 0);
}

}  // namespace
