/*
 * The tests check how an MDI frame's client window manages its children: activation, maximizing,
 * minimizing, tiling, scrolling, caption hits and drags, and the frame's menu bar. The fixture
 * shows a frame with two children at the same place, the second one active, and the tests send the
 * window messages or inject the mouse input that a user's action would cause. Results are mostly
 * read back as rectangles in the client window's coordinates, as window states, or as the active
 * child. ProcessEverything runs pending work where a check depends on it. The keyboard test and
 * the last test make their own forms, because they need a main form and no frame at all.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// Both children start at (10, 10) with a size of 200 by 150, so children[1], shown last, is active
// and covers children[0]. Tests that aim the mouse at children[0] must first raise it or move it
// clear.
class MdiTest : public ::testing::Test {
protected:
  MdiTest() {
    frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(50, 50, 600, 400);
    frame->Show();
    for (TForm*& child : children) {
      child = new TForm(nullptr);
      child->SetFormStyle(fsMDIChild);
      child->SetBounds(10, 10, 200, 150);
      child->Show();
    }
    ProcessEverything();
  }
  // The children's windows live inside the frame's client window, so the forms are deleted before
  // the frame.
  ~MdiTest() override {
    for (TForm* child : children) delete child;
    delete frame;
  }

  // A child's window or client rectangle in the MDI client's coordinates.
  TRect InClient(HWND child, bool clientArea = false) {
    TRect rect;
    GetWindowRect(child, rect);
    // GetClientRect yields a rectangle that starts at (0, 0). Shifting it by the client origin's
    // screen position puts it in screen coordinates, like the window rectangle, so the one mapping
    // below serves both cases.
    if (clientArea) {
      GetClientRect(child, rect);
      TPoint origin{0, 0};
      ClientToScreen(child, origin);
      OffsetRect(rect, origin.X, origin.Y);
    }
    TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    MapWindowPoints(nullptr, frame->ClientHandle(), corners, 2);
    return {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
  }

  TRect ClientArea() {
    TRect area;
    GetClientRect(frame->ClientHandle(), area);
    return area;
  }

  TForm* frame;
  TForm* children[2];
};

TEST_F(MdiTest, ACaptionedChildHasTheFrameAndCaptionOfItsOwn) {
  const HWND child = children[1]->Handle();
  children[1]->SetCaption("Child");
  const int frameWidth = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  // The hit points count from the window's own corner, and middle is half way down the caption.
  // The close button is found 6 pixels inside the right frame edge and the maximize button 21
  // pixels left of that.
  const int width = children[1]->Width(), middle = frameWidth + caption / 2;
  EXPECT_EQ(InClient(child, true).Top - InClient(child).Top, frameWidth + caption) << "the client area lies below the caption";
  EXPECT_EQ(HitAt(child, width / 2, middle), HTCAPTION);
  EXPECT_EQ(HitAt(child, width - frameWidth - 6, middle), HTCLOSE);
  EXPECT_EQ(HitAt(child, width - frameWidth - 6 - 21, middle), HTMAXBUTTON);
  EXPECT_EQ(HitAt(child, 1, 60), HTLEFT);
  EXPECT_EQ(HitAt(child, width / 2, 80), HTCLIENT);

  // WM_NCACTIVATE changes how the caption is drawn without activating another child, so both
  // colours can be checked on the same window.
  SendMessage(child, WM_NCACTIVATE, true, 0);
  auto image = RenderWindow(child);
  const TRect captionArea{frameWidth, frameWidth, width - frameWidth, frameWidth + caption};
  EXPECT_EQ(image->Pixel(width / 2, frameWidth + 1), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_GT(CountPixels(*image, captionArea, GetSysColor(COLOR_CAPTIONTEXT)), 0) << "the text is drawn";
  SendMessage(child, WM_NCACTIVATE, false, 0);
  image = RenderWindow(child);
  EXPECT_EQ(image->Pixel(width / 2, frameWidth + 1), GetSysColor(COLOR_INACTIVECAPTION));

  // The hit code in the first parameter names the button. The position is sent as 0, so it is the
  // code and not the coordinates that selects the button.
  SendMessage(child, WM_NCLBUTTONDOWN, HTMAXBUTTON, 0);
  SendMessage(child, WM_NCLBUTTONUP, HTMAXBUTTON, 0);
  EXPECT_TRUE(IsZoomed(child)) << "its caption buttons act";
}

TEST_F(MdiTest, AChildShownWhileTheActiveOneIsMaximizedComesUpMaximized) {
  SendMessage(children[1]->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // A local form, so it is gone before the fixture deletes the frame. The maximized state passes
  // to it from children[1] as it is shown and activated.
  TForm late(nullptr);
  late.SetFormStyle(fsMDIChild);
  late.Show();
  ProcessEverything();
  EXPECT_TRUE(IsZoomed(late.Handle()));
  EXPECT_FALSE(IsZoomed(children[1]->Handle())) << "one child is maximized at a time";
}

// A press anywhere in an inactive child (its caption, its client area)
// activates and raises it before the press is handled, so a double click on
// its caption maximizes the child that then is the active one.
TEST_F(MdiTest, ActivatingAnotherChildCarriesTheMaximizedLookOver) {
  const HWND client = frame->ClientHandle();
  const HWND first = children[0]->Handle(), second = children[1]->Handle();
  // Remembered before any maximizing, to compare with the place the child returns to.
  const TRect firstPlace = InClient(first);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
  SendMessage(second, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // Second is maximized and first is not. Activating first swaps that: first becomes maximized and
  // second drops back to normal.
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_TRUE(IsZoomed(first));
  EXPECT_FALSE(IsZoomed(second));
  // Taking over the maximized look must not overwrite first's normal rectangle, or this restore
  // would land somewhere else.
  SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(InClient(first), firstPlace) << "restored to its own place";
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
  EXPECT_FALSE(IsZoomed(second)) << "nothing maximized, nothing carried";
}

// In an MDI main form, Ctrl+F6 in the active child activates the next
// child, Ctrl+Shift+F6 the one before, Ctrl+F4 closes the active child.
TEST(MdiKeys, CtrlF6SwitchesChildrenAndCtrlF4ClosesTheActiveOne) {
  // The first form the application creates becomes its main form, which the assertion below
  // confirms before the keys are tried.
  TForm* main = Application().CreateForm<TForm>();
  ASSERT_EQ(Application().MainForm(), main);
  main->SetFormStyle(fsMDIForm);
  main->Show();
  std::vector<std::unique_ptr<TForm>> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(std::make_unique<TForm>(nullptr));
    children.back()->SetFormStyle(fsMDIChild);
    children.back()->Show();
  }
  ProcessEverything();
  // Asks again on each use, since every key press may change which child should receive the next
  // one.
  const auto active = [&] { return main->ActiveMDIChild(); };
  const auto press = [&](WORD key, bool shift) {
    // The braces hold Shift, Ctrl and Alt in that order, so Ctrl is down for every key sent
    // through this helper.
    SynthesizeKeyStroke(active()->Handle(), key, "", {shift, true, false});
    ProcessEverything();
  };
  TForm* last = active();
  ASSERT_EQ(last, children[2].get());
  // With three children, one step forward and one step back return to the start, while two steps
  // forward would not. Two children could not tell the directions apart.
  press(VK_F6, false);
  EXPECT_NE(active(), last);
  press(VK_F6, true);
  EXPECT_EQ(active(), last) << "Shift goes back";
  press(VK_F4, false);
  // Closing only hides the form. The vector still owns it, so last stays valid to read here.
  EXPECT_FALSE(last->Visible()) << "closed";
  EXPECT_NE(active(), last);
  // F6 without Ctrl is sent straight to the child. The check afterwards just requires that some
  // child is still active.
  SynthesizeKeyStroke(active()->Handle(), VK_F6, "", {});
  ProcessEverything();
  EXPECT_NE(active(), nullptr);
  // The children go before the main form that holds their windows. The main form is deleted too,
  // so that the application doesn't keep it for later tests.
  children.clear();
  delete main;
}

TEST_F(MdiTest, APressInAnInactiveChildActivatesItFirst) {
  const HWND client = frame->ClientHandle();
  const auto active = [&] { return ParamToHandle<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)); };
  const HWND first = children[0]->Handle(), second = children[1]->Handle();
  // Second covers x 10 to 210 and y 10 to 160 in the client. First now starts at (200, 150), so
  // the point pressed below, at (300, 280), belongs to first alone.
  SetWindowPos(first, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second), 0);
  TRect window;
  GetWindowRect(first, window);
  const TPoint inClient{window.Left + 100, window.Bottom - 20};
  InjectMouseButton(inClient, TInputButton::Left, true, false, {});
  InjectMouseButton(inClient, TInputButton::Left, false, false, {});
  EXPECT_EQ(active(), first) << "a press in the client area";
  // GW_CHILD returns the topmost child window, so this checks the stacking order separately from
  // the activation.
  EXPECT_EQ(GetWindow(client, GW_CHILD), first) << "raised";

  GetWindowRect(second, window);
  // Forty pixels from second's left edge is x 50 in the client, left of first's 200, so this
  // caption point can be reached although first is now on top.
  const TPoint caption{window.Left + 40, window.Top + GetSystemMetrics(SM_CYFRAME) + 4};
  InjectMouseButton(caption, TInputButton::Left, true, false, {});
  InjectMouseButton(caption, TInputButton::Left, false, false, {});
  // The fourth argument marks this press as the second of a double click. The first press has
  // already activated second, so the double click maximizes the active child.
  InjectMouseButton(caption, TInputButton::Left, true, true, {});
  InjectMouseButton(caption, TInputButton::Left, false, false, {});
  ProcessEverything();
  EXPECT_EQ(active(), second);
  EXPECT_TRUE(IsZoomed(second));
}

TEST_F(MdiTest, ACaptionDragMovesAChildInsideItsClient) {
  const HWND child = children[0]->Handle();
  // The children overlap exactly, so children[0] has to be raised first or the drag would grab the
  // other one.
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  TRect window;
  GetWindowRect(child, window);
  // The middle of the caption stays clear of the buttons at its right end.
  const TPoint grab{window.Left + window.Width() / 2, window.Top + GetSystemMetrics(SM_CXFRAME) + 4};
  const TPoint to{grab.X + 30, grab.Y + 20};
  // The expected place is worked out before the drag: the starting rectangle shifted by the same
  // 30 and 20 pixels as the mouse.
  TRect moved = InClient(child);
  OffsetRect(moved, 30, 20);
  InjectMouseButton(grab, TInputButton::Left, true, false, {});
  InjectMouseMove(to, {});
  InjectMouseButton(to, TInputButton::Left, false, false, {});
  ProcessEverything();
  EXPECT_EQ(InClient(child), moved);
}

TEST_F(MdiTest, AMaximisedChildsFrameAndCaptionLieOutsideTheClient) {
  const HWND child = children[1]->Handle();
  const TRect normal = InClient(child);
  SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(child));
  // It is the child's client area that fills the MDI client, not its window. The frame and caption
  // therefore hang outside, which gives the window a negative top and left.
  EXPECT_EQ(InClient(child, true), ClientArea());
  const TRect window = InClient(child);
  EXPECT_EQ(window.Top, -GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(window.Left, -GetSystemMetrics(SM_CXFRAME));

  SendMessage(frame->ClientHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(children[0]->Handle()), 0);
  EXPECT_TRUE(IsZoomed(children[0]->Handle()));
  EXPECT_FALSE(IsZoomed(child)) << "one child is maximised at a time";
  // Maximizing the other child also puts this one back in the rectangle it had before.
  EXPECT_EQ(InClient(child), normal);
}

TEST_F(MdiTest, AMinimisedChildIsACaptionStripAtTheClientsLowerLeft) {
  const HWND first = children[0]->Handle(), second = children[1]->Handle();
  const TRect normal = InClient(first), secondNormal = InClient(second);
  const int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
  // Pins the strip width, which the placements below build on: the first strip starts at 0 and the
  // second at 160.
  EXPECT_EQ(width, 160);
  SendMessage(first, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(first));
  EXPECT_EQ(InClient(first), Bounds(0, ClientArea().Bottom - height, width, height));
  EXPECT_EQ(HitAt(first, width / 2, height / 2), HTCAPTION) << "all caption";
  // Maximizing before minimizing makes second remember two earlier states. It doesn't count as
  // zoomed while it is a strip.
  SendMessage(second, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SendMessage(second, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsZoomed(second));
  EXPECT_EQ(InClient(second).Left, width) << "the next strip lies beside the first";

  SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_EQ(InClient(first), normal);

  // Each restore goes back one state: from strip to maximized, then from maximized to the normal
  // rectangle.
  SendMessage(second, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(second));
  EXPECT_TRUE(IsZoomed(second)) << "maximised before it was minimised: maximised again";
  SendMessage(second, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(second));
  EXPECT_EQ(InClient(second), secondNormal) << "then back in its normal place";
}

TEST_F(MdiTest, TheClientShowsScrollBarsWhileChildrenReachBeyondItAndScrollsThem) {
  const HWND client = frame->ClientHandle();
  // Reads the scroll bars from the window's style bits, so the result names exactly which bars are
  // shown.
  const auto bars = [client] { return GetWindowLongPtr(client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
  EXPECT_EQ(bars(), 0);
  // The child starts 100 pixels before the right edge and is 200 wide, so it reaches 100 pixels
  // beyond the client.
  children[0]->SetBounds(ClientArea().Right - 100, 20, 200, 150);
  ProcessEverything();
  EXPECT_EQ(bars(), WS_HSCROLL) << "only across";
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(client, SB_HORZ, info);
  const TRect area = ClientArea();
  EXPECT_EQ(info.nMin, 0);
  // The range runs from 0 to the last pixel inclusive, hence the -1. A client area 580 wide would
  // give 580 + 100 - 1 = 679, with a page of 580.
  EXPECT_EQ(info.nMax, area.Right + 100 - 1) << "the union of the children and the client area";
  EXPECT_EQ(info.nPage, static_cast<UINT>(area.Width()));

  // children[1] starts at 10. Its movement measures the scrolling, since scrolling shifts the
  // children themselves.
  const int before = children[1]->Left();
  SendMessage(client, WM_HSCROLL, SB_LINEDOWN, 0);
  ProcessEverything();
  const int step = before - children[1]->Left();
  EXPECT_GT(step, 0) << "every child moves";
  SendMessage(client, WM_HSCROLL, SB_BOTTOM, 0);
  ProcessEverything();
  // The whole overhang of 100 pixels has been scrolled, so children[0] ends at the client's edge
  // and children[1] has gone from 10 to -90.
  EXPECT_EQ(InClient(children[0]->Handle()).Right, area.Right) << "scrolled to the end";
  EXPECT_EQ(before - children[1]->Left(), 100);
  EXPECT_EQ(bars(), WS_HSCROLL) << "the children left behind now reach out to the left";
  // The range is now the union of the client area and a child starting at -90, so scrolling to its
  // start moves everything by 90. children[1] ends at 0, not at its original 10.
  SendMessage(client, WM_HSCROLL, SB_TOP, 0);
  ProcessEverything();
  EXPECT_EQ(children[1]->Left(), 0) << "the leftmost child at the client's edge: the range holds no empty space";

  children[0]->SetBounds(10, 10, 200, 150);
  ProcessEverything();
  EXPECT_EQ(bars(), 0) << "all inside again";
  // area was measured while the horizontal bar took some height. The child reaches 140 pixels
  // below that edge, which is still beyond the client now that the bar is gone.
  children[0]->SetBounds(10, area.Bottom - 10, 200, 150);
  ProcessEverything();
  EXPECT_EQ(bars(), WS_VSCROLL) << "only down";
}

TEST_F(MdiTest, AChildsHiddenMenuBarPlacesItsItemsAtTheWindowsTopLeft) {
  const HWND child = children[1]->Handle();
  const HMENU menu = CreateMenu();
  AppendMenu(menu, MF_STRING, 1, "&File");
  AppendMenu(menu, MF_STRING, 2, "&Edit");
  // The child accepts a menu but shows no bar for it. The item rectangles are still answered, laid
  // out from the window's corner as if there were a bar.
  ASSERT_TRUE(SetMenu(child, menu));
  TRect window, first, second;
  GetWindowRect(child, window);
  ASSERT_TRUE(GetMenuItemRect(child, menu, 0, first));
  ASSERT_TRUE(GetMenuItemRect(child, menu, 1, second));
  EXPECT_EQ(first.TopLeft(), window.TopLeft());
  EXPECT_EQ(first.Height(), GetSystemMetrics(SM_CYMENU) - 1) << "a bar row";
  EXPECT_EQ(second.Left, first.Right);
  // Two pixels below the top is still the child's sizing border, where a visible bar's item would
  // otherwise be hit.
  EXPECT_EQ(HitAt(child, first.Width() / 2, 2), HTTOP) << "the bar is not shown";
  // Detaches the menu before destroying it, so the child isn't left holding a destroyed handle.
  SetMenu(child, nullptr);
  DestroyMenu(menu);
}

TEST_F(MdiTest, TheClientHoldsTheChildrenAndKnowsTheActiveOne) {
  const HWND client = frame->ClientHandle();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(GetClassName(client), "MDIClient");
  TRect area, clientRect;
  GetClientRect(frame->Handle(), area);
  GetClientRect(client, clientRect);
  // The 4 pixels are the client window's edge, 2 on each side.
  EXPECT_EQ(clientRect.Width(), area.Width() - 4) << "fills the client area inside its edge";
  EXPECT_EQ(GetParent(children[0]->Handle()), client);
  EXPECT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]) << "a new child is activated";

  std::vector<std::pair<HWND, HWND>> told;
  // Replaces the form's window procedure to log each activation message, then passes every message
  // on to WndProc, without which the form would not handle any of them.
  children[0]->WindowProc = [&](TMessage& message) {
    if (message.Msg == WM_MDIACTIVATE) told.emplace_back(ParamToHandle<HWND>(message.WParam), ParamToHandle<HWND>(message.LParam));
    children[0]->WndProc(message);
  };
  // The client is sent the child to activate. The child itself is then told both windows, the one
  // losing activation first and the one gaining it second.
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[0]->Handle()), 0);
  EXPECT_EQ(frame->ActiveMDIChild(), children[0]);
  EXPECT_EQ(frame->MDIChildren(0), children[0]) << "the active child comes to the front";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].first, children[1]->Handle());
  EXPECT_EQ(told[0].second, children[0]->Handle());
  // The logging procedure refers to the local vector told, while the form lives until the fixture
  // is destroyed. Putting back a plain procedure keeps later messages from reaching a vector that
  // is gone.
  children[0]->WindowProc = [this](TMessage& message) { children[0]->WndProc(message); };

  // Destroys the child's window only; the form object remains and is deleted by the fixture.
  SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(children[0]->Handle()), 0);
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->ActiveMDIChild(), children[1]) << "the next child takes over";
}

TEST_F(MdiTest, AMaximisedChildFillsTheClientUntilTiled) {
  const HWND client = frame->ClientHandle();
  const HWND child = children[1]->Handle();
  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
  bool maximized = false;
  // The client returns the active child and also writes through the pointer in the last parameter
  // whether that child is maximized.
  EXPECT_EQ(ParamToHandle<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized))), child);
  EXPECT_TRUE(maximized);
  const TRect clientArea = ClientArea();
  EXPECT_EQ(InClient(child, true), clientArea);

  // Tiling first ends the maximized state. The two widths add up to the client's full width, so no
  // gap is left between or beside the children.
  SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_FALSE(IsZoomed(child));
  EXPECT_EQ(children[0]->Width() + children[1]->Width(), clientArea.Width()) << "side by side";
  EXPECT_EQ(children[0]->Height(), clientArea.Height());
  SendMessage(client, WM_MDICASCADE, 0, 0);
  // Cascading places each child one caption height to the right of the one before it.
  EXPECT_EQ(children[0]->Left() + GetSystemMetrics(SM_CYCAPTION), children[1]->Left());
  EXPECT_EQ(SendMessage(client, WM_MDIREFRESHMENU, 0, 0), 0) << "the frame has no menu";
}

TEST_F(MdiTest, TheFramesMenuBarHoldsTheMaximisedActiveChildsIconFirst) {
  auto* menu = new TMainMenu(frame);
  auto* file = new TMenuItem(frame);
  file->SetCaption("&File");
  menu->Items().Add(file);
  frame->SetMenu(menu);
  ProcessEverything();
  const HWND window = frame->Handle(), child = children[1]->Handle();
  // The handle is fetched once and used to the end, so the icon entry must be added to and removed
  // from this same menu.
  const HMENU bar = GetMenu(window);
  TRect fileBefore;
  GetMenuItemRect(window, bar, 0, fileBefore);

  // The child has no icon yet, so maximizing it leaves the bar with its one entry. It is restored
  // and given an icon before the second try.
  SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(GetMenuItemCount(bar), 1) << "a child without an icon adds nothing";
  SendMessage(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  children[1]->Icon().SetHandle(LoadIcon(nullptr, IDI_APPLICATION));
  SendMessage(child, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  TRect icon, fileAfter;
  ASSERT_TRUE(GetMenuItemRect(window, bar, 0, icon));
  GetMenuItemRect(window, bar, 1, fileAfter);
  // The icon takes the place File had, and File moves right to start where the icon ends.
  EXPECT_EQ(icon.TopLeft(), fileBefore.TopLeft());
  EXPECT_EQ(icon.Height(), GetSystemMetrics(SM_CYMENU) - 1) << "a bar row";
  EXPECT_GE(icon.Width(), GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(fileAfter.Left, icon.Right) << "the frame's own items follow the icon";

  // children[0] was given no icon, so the bar is back to File alone while it is active.
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[0]->Handle()), 0);
  EXPECT_EQ(GetMenuItemCount(bar), 1) << "gone when another child, not maximised, is active";
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
  EXPECT_EQ(GetMenuItemCount(bar), 2);
  SendMessage(child, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  TRect fileRestored;
  GetMenuItemRect(window, bar, 0, fileRestored);
  // After the last restore the File item is back in exactly the place it had before the icon came.
  EXPECT_EQ(fileRestored, fileBefore);
}

// Setting the child style is accepted on its own; it is showing the form, with no MDI frame to
// hold it, that throws.
TEST(MdiChild, NeedsAnMdiForm) {
  TForm child(nullptr);
  child.SetFormStyle(fsMDIChild);
  EXPECT_THROW(child.Show(), EInvalidOperation);
}

}  // namespace
