// Top-level windows that draw their own caption and frame instead of taking
// the desktop's, and minimizing.

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/qt/DesktopWindowInfo.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// GetClientRect answers a rectangle starting at 0, 0; moving it by the client origin's place on
// the screen makes it comparable before and after the frame changes.
TRect ClientOnScreen(HWND window) {
  TRect client;
  GetClientRect(window, client);
  TPoint origin{0, 0};
  ClientToScreen(window, origin);
  OffsetRect(client, origin.X, origin.Y);
  return client;
}

// False also when the desktop window's information cannot be had, so an expected true proves both.
bool DesktopFrameless(HWND window) {
  TDesktopWindowInfo info;
  return GetDesktopWindowInfo(window, info) && info.Frameless;
}

struct TOwnFrameCase {
  TFormBorderStyle Style;
  int Width, Height;
  bool Menu;
  int FramedWidth, FramedHeight;  // the window with its own frame
  int ClientWidth, ClientHeight;
};

TEST(OwnFrame, SwitchingKeepsTheClientAreaAndMakesTheDesktopWindowFrameless) {
  // The client area stays, so the window grows by its frame. Sizeable: 4 on each side makes 408
  // wide, and 300 + 8 + 23 for the caption makes 331 high; the menu bar takes 20 of the 300 both
  // times. Single: 3 on each side, so 406 and 300 + 6 + 23 = 329. The tool window's caption is
  // lower: 200 + 6 + 19 = 225. Without a border nothing is added.
  const TOwnFrameCase cases[] = {
      {bsSizeable, 400, 300, true, 408, 331, 400, 280},
      {bsSingle, 400, 300, false, 406, 329, 400, 300},
      {bsToolWindow, 300, 200, false, 306, 225, 300, 200},
      {bsNone, 300, 200, false, 300, 200, 300, 200},
  };
  for (const TOwnFrameCase& c : cases) {
    SCOPED_TRACE(c.Style);
    TForm form(nullptr);
    form.SetBorderStyle(c.Style);
    form.SetBounds(100, 120, c.Width, c.Height);
    if (c.Menu) {
      auto* menu = new TMainMenu(&form);
      auto* item = new TMenuItem(&form);
      item->SetCaption("&File");
      menu->Items().Add(item);
      form.SetMenu(menu);
    }
    form.Show();
    ProcessEverything();
    const HWND window = form.Handle();
    TRect before;
    GetWindowRect(window, before);
    // Taken while the desktop still frames the window; both switches below are measured against
    // it.
    const TRect client = ClientOnScreen(window);

    SetOwnFrame(window, true);
    ProcessEverything();
    EXPECT_TRUE(HasOwnFrame(window));
    TRect framed;
    GetWindowRect(window, framed);
    EXPECT_EQ(framed.Width(), c.FramedWidth);
    EXPECT_EQ(framed.Height(), c.FramedHeight);
    EXPECT_EQ(ClientOnScreen(window), client) << "the client area keeps its place and size";
    EXPECT_EQ(client.Width(), c.ClientWidth);
    EXPECT_EQ(client.Height(), c.ClientHeight);
    EXPECT_EQ(DesktopFrameless(window), true);
    EXPECT_TRUE(IsWindowVisible(window));

    SetOwnFrame(window, false);
    ProcessEverything();
    TRect back;
    GetWindowRect(window, back);
    // Switching back must undo the growth exactly, place included, so that repeated switching does
    // not make the window creep.
    EXPECT_EQ(back, before);
    EXPECT_EQ(ClientOnScreen(window), client);
    EXPECT_EQ(DesktopFrameless(window), c.Style == bsNone) << "the desktop frames a captioned window again";
  }
}

class OwnFrameForm : public ::testing::Test {
protected:
  OwnFrameForm() : form(nullptr) {
    form.SetBorderStyle(bsSizeable);
    form.SetCaption("Own frame");
    form.SetBounds(50, 60, 400, 300);
    form.Show();
    ProcessEverything();
    SetOwnFrame(form.Handle(), true);
    ProcessEverything();
    // Read after the switch, so the rectangle takes in the window's own frame; the tests derive
    // their points from it.
    GetWindowRect(form.Handle(), window);
  }

  // The leading colons pick the free function; without them the name would find this method, which
  // takes no window.
  LRESULT HitAt(int x, int y) { return ::HitAt(form.Handle(), x, y); }

  TForm form;
  TRect window;
};

TEST_F(OwnFrameForm, TheDefaultHitTestFindsCaptionButtonsAndBorders) {
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const int captionMiddle = frame + GetSystemMetrics(SM_CYCAPTION) / 2;
  // The inner edge of the right frame. The buttons are found by their distance from it: 6 pixels
  // in for close, 27 for maximize and 46 for minimize.
  const int right = window.Width() - frame;
  EXPECT_EQ(HitAt(window.Width() / 2, captionMiddle), HTCAPTION);
  EXPECT_EQ(HitAt(right - 6, captionMiddle), HTCLOSE);
  EXPECT_EQ(HitAt(right - 6 - 21, captionMiddle), HTMAXBUTTON);
  EXPECT_EQ(HitAt(right - 6 - 40, captionMiddle), HTMINBUTTON);
  EXPECT_EQ(HitAt(1, window.Height() / 2), HTLEFT);
  EXPECT_EQ(HitAt(window.Width() - 1, window.Height() - 1), HTBOTTOMRIGHT);
  EXPECT_EQ(HitAt(1, 1), HTTOPLEFT);
  EXPECT_EQ(HitAt(window.Width() / 2, window.Height() / 2), HTCLIENT);
}

TEST_F(OwnFrameForm, ACaptionButtonActsWhenReleasedOverIt) {
  const HWND handle = form.Handle();
  // The button is named by the hit code in wParam and the position is left at 0, so press and
  // release can be put on different parts without working out points.
  const auto click = [handle](WPARAM down, WPARAM up) {
    SendMessage(handle, WM_NCLBUTTONDOWN, down, 0);
    SendMessage(handle, WM_NCLBUTTONUP, up, 0);
    ProcessEverything();
  };
  click(HTMAXBUTTON, HTMAXBUTTON);
  EXPECT_TRUE(IsZoomed(handle));
  click(HTMAXBUTTON, HTMAXBUTTON);
  EXPECT_FALSE(IsZoomed(handle)) << "pressed again it restores";
  click(HTMINBUTTON, HTMINBUTTON);
  EXPECT_TRUE(IsIconic(handle));
  ShowWindow(handle, SW_RESTORE);
  // A press on close released over the caption, then the reverse: neither may close the form,
  // since a button acts when both halves fall on it.
  click(HTCLOSE, HTCAPTION);
  EXPECT_TRUE(IsWindowVisible(handle)) << "released elsewhere, the press is dropped";
  click(HTCAPTION, HTCLOSE);
  EXPECT_TRUE(IsWindowVisible(handle));
  // Last, because it hides the form that the steps before need visible.
  click(HTCLOSE, HTCLOSE);
  EXPECT_FALSE(IsWindowVisible(handle));
}

TEST_F(OwnFrameForm, TheCaptionShowsTheActiveStateAndTheText) {
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const TRect caption{frame, frame, window.Width() - frame, frame + GetSystemMetrics(SM_CYCAPTION)};
  // A point in the middle of the width, one pixel below the caption's top, where its background is
  // expected to show.
  const TPoint grab{window.Width() / 2, caption.Top + 1};
  SendMessage(form.Handle(), WM_NCACTIVATE, true, 0);
  auto image = RenderWindow(form.Handle());
  EXPECT_EQ(image->Pixel(grab.X, grab.Y), GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_GT(CountPixels(*image, caption, GetSysColor(COLOR_CAPTIONTEXT)), 0) << "the text is drawn";

  SendMessage(form.Handle(), WM_NCACTIVATE, false, 0);
  image = RenderWindow(form.Handle());
  EXPECT_EQ(image->Pixel(grab.X, grab.Y), GetSysColor(COLOR_INACTIVECAPTION));

  // The left part of the caption, where the text begins. Its pixels are counted with the text and
  // again after it was emptied; fewer the second time means the caption was painted anew.
  const TRect textArea{caption.Left, caption.Top, caption.Left + 120, caption.Bottom};
  const int textPixels = CountPixels(*image, textArea, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  form.SetCaption("");
  image = RenderWindow(form.Handle());
  EXPECT_LT(CountPixels(*image, textArea, GetSysColor(COLOR_INACTIVECAPTIONTEXT)), textPixels)
      << "a new text repaints the caption";
}

// Four bar items 100 pixels wide wrap where an item, from the window's left
// edge, passes the width less both frames; the bar reserves as many rows as
// it paints, and GetMenuItemRect answers the wrapped places.
TEST(OwnFrame, TheMenuBarWrapsIntoRowsOnItsOwnFrame) {
  struct TCase {
    int Width;
    int Rows;
  };
  // The switch adds the frames outside these widths, so each is the room inside them. With a frame
  // of 4, items end at 104, 204, 304 and 404 from the window's edge: 420 holds all four, 400 wraps
  // the last, and 200 is passed by the second item already, which leaves one to a row.
  for (const TCase c : {TCase{420, 1}, TCase{400, 2}, TCase{200, 4}}) {
    SCOPED_TRACE(c.Width);
    TForm form(nullptr);
    form.SetBounds(0, 0, c.Width, 300);
    auto* menu = new TMainMenu(&form);
    menu->SetOwnerDraw(true);
    for (const char* caption : {"One", "Two", "Three", "Four"}) {
      auto* item = new TMenuItem(&form);
      item->SetCaption(caption);
      // The bar pads it by 7 on each side: 100 wide.
      item->OnMeasureItem = [](TObject*, TCanvas&, int& width, int&) { width = 86; };
      menu->Items().Add(item);
    }
    form.SetMenu(menu);
    form.Show();
    ProcessEverything();
    const HWND window = form.Handle();
    const int clientHeight = form.ClientHeight();
    SetOwnFrame(window, true);
    // With a metric of 20, a row takes 19 pixels and the line below them one more: 20 for one row,
    // 39 for two and 77 for four.
    const int menuRow = GetSystemMetrics(SM_CYMENU);
    EXPECT_EQ(form.ClientHeight(), clientHeight) << "switching keeps the client's size";
    TRect bounds;
    GetWindowRect(window, bounds);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // Rows one pixel less than SM_CYMENU, the bar's line below them.
    EXPECT_EQ(ClientOnScreen(window).Top - bounds.Top,
              frame + GetSystemMetrics(SM_CYCAPTION) + c.Rows * (menuRow - 1) + 1);
    TRect last;
    // Index 3 is the fourth item. The rectangle is used in every check below, so the test stops if
    // it cannot be had.
    ASSERT_TRUE(GetMenuItemRect(window, GetMenu(window), 3, last));
    EXPECT_EQ(last.Bottom + 1, ClientOnScreen(window).Top) << "the last item lies in the last row";
    EXPECT_EQ(last.Width(), 100);
    // The item's rectangle is in screen coordinates and the hit test takes points from the
    // window's corner, so the window's place is subtracted.
    EXPECT_EQ(HitAt(window, last.Left + 50 - bounds.Left, last.Top + 5 - bounds.Top), HTMENU);
  }
}

TEST(Minimize, ShowWindowAndSystemCommandsMinimizeAndRestoreATopLevelWindow) {
  TForm form(nullptr);
  form.Show();
  ProcessEverything();
  const HWND window = form.Handle();
  EXPECT_FALSE(IsIconic(window));
  for (const int command : {SW_MINIMIZE, SW_SHOWMINIMIZED}) {
    ShowWindow(window, command);
    EXPECT_TRUE(IsIconic(window));
    ShowWindow(window, SW_RESTORE);
    EXPECT_FALSE(IsIconic(window));
  }
  SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  // Lets the desktop's answer to the command arrive before the state is checked, as it could undo
  // the minimizing.
  ProcessEverything();
  EXPECT_TRUE(IsIconic(window)) << "the desktop's answer keeps it minimized";
  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  ProcessEverything();
  EXPECT_FALSE(IsIconic(window));

  // Now the change comes from the desktop's side, without a command from the program, and the
  // window's state has to follow it.
  DesktopMinimized(window, true);
  EXPECT_TRUE(IsIconic(window));
  DesktopMinimized(window, false);
  EXPECT_FALSE(IsIconic(window)) << "the desktop's restore ends it";
}

}  // namespace
