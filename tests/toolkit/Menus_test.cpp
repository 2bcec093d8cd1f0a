/*
 * Drives pop-up menus, menu bars and shortcut texts with synthesized mouse and keyboard input and
 * checks what comes out: the menu windows made, the items run, the messages sent and the pixels
 * painted. The base fixture shows a form with a focused control and a pop-up menu, while a hook
 * records the handles of menu windows as they are made and item handlers append to a shared list.
 * Opening a menu does not return until that menu has ended, so a test queues its steps with Script
 * first, then opens the menu, and checks the rest afterwards. The derived fixture adds a menu bar,
 * which the tests attach to the form themselves.
 */
#include "toolkit/controls/Menus.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "tests/toolkit/ServerFocus.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/CustomControl.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// Windows of the menu class made since the hook went in, in order.
std::vector<HWND> MenuWindowsMade;

// The class name is compared as a std::string, so the text decides and not the address of the
// characters. The new window's handle comes in wParam, its creation data through lParam.
LRESULT RecordMenuWindows(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
    if (std::string(create->lpszClass) == MenuWindowClass) MenuWindowsMade.push_back(reinterpret_cast<HWND>(wParam));
  }
  // Each call is passed on and the next hook's result returned. For HCBT_CREATEWND a nonzero
  // result would forbid the window, so this hook must not make up one of its own.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Remembers how many clicks had run when Popup came back.
class TWatchedPopupMenu : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  // The inherited call returns only once the menu has ended and a chosen item has run. Counting
  // and reporting after it therefore show the state exactly as a caller of Popup finds it.
  void Popup(int x, int y) override {
    TPopupMenu::Popup(x, y);
    ++Returns;
    // Most tests set no callback, and calling an empty std::function throws.
    if (WhenReturned) WhenReturned();
  }
  int Returns = 0;
  std::function<void()> WhenReturned;
};

// The tests address the pop-up's items by position: 0 is "&One", 1 the separator, 2 the disabled
// "O&ff", 3 "&Two". Changing the list of captions shifts these numbers throughout the tests.
class MenusTest : public ::testing::Test {
protected:
  MenusTest() {
    hook = SetWindowsHookEx(WH_CBT, &RecordMenuWindows, nullptr, 0);
    // The list is a global that outlives each test, so handles from the previous test must go
    // before this one counts its own.
    MenuWindowsMade.clear();
    form = new TForm(nullptr);
    form->SetBounds(40, 40, 400, 300);
    control = new TCustomControl(form);
    control->SetParent(form);
    control->SetBounds(20, 30, 200, 150);
    control->TabStop = true;
    popup = new TWatchedPopupMenu(form);
    for (const char* caption : {"&One", "-", "O&ff", "&Two"}) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      // The caption is recorded with its ampersand, which is why the tests expect "&Two" and not
      // "Two" unless they replace this handler.
      item->OnClick = [this](TObject* sender) { clicked.push_back(static_cast<TMenuItem*>(sender)->Caption()); };
      popup->Items().Add(item);
    }
    popup->Items().Items(2)->SetEnabled(false);
    control->SetPopupMenu(popup);
    form->Show();
    control->SetFocus();
    ProcessEverything();
  }
  ~MenusTest() override {
    // The idle event belongs to the application and not to the fixture. A handler left there would
    // outlast the test, along with the locals its lambdas refer to.
    Application().OnIdle = nullptr;
    // The control, the menu and its items were constructed with the form as their owner, so they
    // are not deleted one by one here.
    delete form;
    UnhookWindowsHookEx(hook);
  }

  // Queues steps that run in order from inside the menu's loop. It must come before the action
  // that opens the menu, as that action returns only when the menu is over. Work is split into
  // several steps where the loop has to handle the input of one before the next looks at the
  // result.
  void Script(std::vector<std::function<void()>> steps) { ScriptMenuLoop(std::move(steps)); }

  // The key goes to the form's window even while a menu is open; the menu's loop takes it from
  // there. The modifier flags stand in the order Shift, Ctrl, Alt, as the calls below use them.
  void Key(WORD key, TInputModifiers modifiers = {}) { SynthesizeKeyStroke(form->Handle(), key, "", modifiers); }

  // Clicks the middle of an item of the open menu.
  static void ClickItem(HMENU menu, UINT position) {
    // The window made last must be the one showing the given menu. With a submenu open, the last
    // one is the submenu's.
    const HWND window = MenuWindowsMade.back();
    TRect item, bounds;
    // A failed ASSERT leaves only this function, not the calling test, which then goes on without
    // the click.
    ASSERT_TRUE(GetMenuItemRect(nullptr, menu, position, item));
    GetWindowRect(window, bounds);
    // Both rectangles are in screen coordinates, while the click is given relative to the menu
    // window. An item from 102 to 202 in a window starting at 100 is clicked at 152 - 100 = 52.
    SynthesizeClick(window, {(item.Left + item.Right) / 2 - bounds.Left, (item.Top + item.Bottom) / 2 - bounds.Top});
  }

  // The point lies inside the 200 by 150 control. When the click opens a menu, this call returns
  // only after that menu has ended.
  void RightClickControl() { SynthesizeClick(control->Handle(), {50, 50}, TInputButton::Right); }

  HHOOK hook;
  TForm* form;
  TCustomControl* control;
  TWatchedPopupMenu* popup;
  std::vector<std::string> clicked;
};

TEST_F(MenusTest, RightButtonReleaseOpensThePopupAndAClickRunsTheItemBeforePopupReturns) {
  std::vector<std::string> clickedWhenReturned;
  // Copies the list at the moment Popup returns. Comparing the copy with the final list shows that
  // no click was delivered later.
  popup->WhenReturned = [&] { clickedWhenReturned = clicked; };
  bool menuWindowGoneAtClick = false;
  // Replaces the fixture's handler, so the list gets "Two" without the ampersand. It also looks at
  // the menu window while the item is still running, the only moment that shows which came first.
  popup->Items().Items(3)->OnClick = [&](TObject*) {
    clicked.push_back("Two");
    menuWindowGoneAtClick = !IsWindow(MenuWindowsMade.back());
  };
  HWND shown = nullptr;
  Script({[&] {
    shown = MenuWindowsMade.back();
    // MN_GETHMENU asks a menu window which menu it shows, which ties the recorded window to this
    // pop-up.
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(shown, MN_GETHMENU, 0, 0)), popup->Handle());
    ClickItem(popup->Handle(), 3);
  }});
  RightClickControl();
  EXPECT_EQ(popup->Returns, 1);
  ASSERT_EQ(MenuWindowsMade.size(), 1u) << "one \"#32768\" window made through CreateWindowEx";
  EXPECT_EQ(clicked, std::vector<std::string>{"Two"});
  EXPECT_EQ(clickedWhenReturned, clicked) << "the item ran before Popup returned";
  EXPECT_TRUE(menuWindowGoneAtClick) << "the menu windows close before the item runs";
  EXPECT_EQ(popup->PopupComponent, control);
}

TEST_F(MenusTest, OnContextPopupAndAutoPopupDecideWhetherTheMenuOpensAndOnPopupRunsFirst) {
  bool handle = true;
  // Setting handled to true tells the control that the handler has dealt with the request, so the
  // pop-up stays shut. No steps are scripted for the first two clicks because no menu loop should
  // start.
  control->OnContextPopup = [&handle](TObject*, TPoint, bool& handled) { handled = handle; };
  RightClickControl();
  ProcessEverything();
  EXPECT_TRUE(MenuWindowsMade.empty()) << "OnContextPopup handled it";
  handle = false;
  popup->AutoPopup = false;
  RightClickControl();
  ProcessEverything();
  EXPECT_TRUE(MenuWindowsMade.empty()) << "AutoPopup off";
  popup->AutoPopup = true;
  // Starts at 1 so that the 0 expected below can only come from the handler, run before any menu
  // window was made.
  size_t menuWindowsAtOnPopup = 1;
  popup->OnPopup = [&menuWindowsAtOnPopup](TObject*) { menuWindowsAtOnPopup = MenuWindowsMade.size(); };
  Script({[&] { Key(VK_ESCAPE); }});
  RightClickControl();
  EXPECT_EQ(MenuWindowsMade.size(), 1u);
  EXPECT_EQ(menuWindowsAtOnPopup, 0u) << "OnPopup runs before the menu opens";
}

// A windowless control takes the mouse from its parent's window; the
// release of the right button over it still opens its own menu.
TEST_F(MenusTest, ARightClickOnAWindowlessControlOpensItsMenu) {
  auto* box = new TPaintBox(form);
  box->SetParent(form);
  box->SetBounds(240, 30, 100, 100);
  box->SetPopupMenu(popup);
  // With the focused control's menu taken away, only the paint box can be the source of the menu
  // that opens.
  control->SetPopupMenu(nullptr);
  std::vector<TMouseButton> released;
  box->OnMouseUp = [&released](TObject*, TMouseButton button, TShiftState, int, int) { released.push_back(button); };
  Script({[&] { Key(VK_ESCAPE); }});
  TRect window;
  GetWindowRect(form->Handle(), window);
  const TPoint middle = box->ClientToScreen({50, 50});
  // The paint box has no window of its own, so the click goes to the form's window. Its middle is
  // turned into screen coordinates and then made relative to the form's outer corner, which takes
  // the frame and caption into account.
  SynthesizeClick(form->Handle(), {middle.X - window.Left, middle.Y - window.Top}, TInputButton::Right);
  EXPECT_EQ(MenuWindowsMade.size(), 1u);
  EXPECT_EQ(popup->PopupComponent, box);
  EXPECT_EQ(released, std::vector<TMouseButton>{mbRight}) << "the control still sees its release";
}

TEST_F(MenusTest, KeysChooseSkippingSeparatorsAndDisabledItemsAndEscapeChoosesNothing) {
  // The first Down highlights item 0. The second passes the separator at 1 and the disabled item
  // at 2 and lands on 3, which Return chooses.
  Script({[&] { Key(VK_DOWN); }, [&] { Key(VK_DOWN); }, [&] { Key(VK_RETURN); }});
  RightClickControl();
  EXPECT_EQ(clicked, std::vector<std::string>{"&Two"});

  clicked.clear();
  Script({[&] { Key(VK_ESCAPE); }});
  RightClickControl();
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(popup->Returns, 2);
  for (HWND window : MenuWindowsMade) EXPECT_FALSE(IsWindow(window));
}

TEST_F(MenusTest, ClickOnADisabledItemKeepsTheMenuOpenAndAClickOutsideClosesIt) {
  // The check that the menu is still open stands in a second step, so the loop has handled the
  // click on the disabled item by then.
  Script({[&] { ClickItem(popup->Handle(), 2); },
          [&] {
            EXPECT_TRUE(IsWindow(MenuWindowsMade.back()));
            // This position is given without a window and lies up and left of the form, which
            // starts at (40, 40), so it hits neither the form nor the menu.
            InjectMouseButton({5, 5}, TInputButton::Left, true, false, {});
          }});
  RightClickControl();
  EXPECT_TRUE(clicked.empty());
}

TEST_F(MenusTest, RadioItemsInASubmenuAndMnemonics) {
  auto* mode = new TMenuItem(form);
  mode->SetCaption("&Mode");
  // Inserting at 0 moves the fixture's items up by one, so "&Two" is now at position 4.
  popup->Items().Insert(0, mode);
  for (const char* caption : {"&Alpha", "&Beta"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->SetRadioItem(true);
    // Both items share a group, so checking Beta in its handler also clears Alpha, which is
    // checked beforehand.
    item->SetGroupIndex(1);
    item->OnClick = [](TObject* sender) { static_cast<TMenuItem*>(sender)->SetChecked(true); };
    mode->Add(item);
  }
  mode->Items(0)->SetChecked(true);
  EXPECT_EQ(GetMenuState(popup->Handle(), 0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);

  // Down highlights Mode, Right opens its submenu on Alpha, the next Down moves to Beta and Return
  // chooses it. The submenu's window exists only after the loop has handled Right, hence the
  // separate steps.
  Script({[&] { Key(VK_DOWN); }, [&] { Key(VK_RIGHT); },
          [&] {
            ASSERT_EQ(MenuWindowsMade.size(), 2u) << "the submenu is a window of its own";
            Key(VK_DOWN);
          },
          [&] { Key(VK_RETURN); }});
  RightClickControl();
  EXPECT_FALSE(mode->Items(0)->Checked());
  EXPECT_TRUE(mode->Items(1)->Checked());
  EXPECT_EQ(GetMenuState(mode->Handle(), 1, MF_BYPOSITION) & MF_CHECKED, MF_CHECKED);

  // The radio items' handlers record nothing, so the list is still empty here and ends up holding
  // just the item taken by its letter.
  Script({[&] { SynthesizeKeyStroke(form->Handle(), 'T', "t"); }});
  RightClickControl();
  EXPECT_EQ(clicked, std::vector<std::string>{"&Two"}) << "the mnemonic takes the item";
}

TEST_F(MenusTest, OwnerDrawnItemIsMeasuredAndShowsTheHandlersPixels) {
  popup->SetOwnerDraw(true);
  TMenuItem* drawn = popup->Items().Items(0);
  int measured = 0;
  drawn->OnMeasureItem = [&](TObject*, TCanvas&, int& width, int& height) {
    ++measured;
    width = 150;
    height = 30;
  };
  drawn->OnAdvancedDrawItem = [](TObject*, TCanvas& canvas, TRect rect, TOwnerDrawState) {
    canvas.Brush().SetColor(RGB(200, 0, 0));
    canvas.FillRect(rect);
  };
  Script({[&] {
    const HWND window = MenuWindowsMade.back();
    TRect item, bounds;
    ASSERT_TRUE(GetMenuItemRect(nullptr, popup->Handle(), 0, item));
    GetWindowRect(window, bounds);
    EXPECT_EQ(item.Height(), 30);
    // The handler's height is taken as it is, but the width is only a lower bound, since the menu
    // may make its items wider than asked.
    EXPECT_GE(item.Width(), 150);
    // Moves the item's rectangle from screen coordinates to those of the window's picture, whose
    // origin is the window's corner.
    OffsetRect(item, -bounds.Left, -bounds.Top);
    const auto image = RenderWindow(window);
    // Every pixel of the item must have the handler's colour, at least 150 * 30 = 4500 of them.
    // Anything the menu painted over the item afterwards would lower the count.
    EXPECT_EQ(CountPixels(*image, item, RGB(200, 0, 0)), item.Width() * item.Height());
    Key(VK_ESCAPE);
  }});
  RightClickControl();
  EXPECT_EQ(measured, 1);
}

TEST_F(MenusTest, ShiftF10OpensTheMenuAtTheControlsTopLeft) {
  TPoint corner;
  Script({[&] {
    TRect bounds;
    GetWindowRect(MenuWindowsMade.back(), bounds);
    // The corner is read while the menu is open, because its window no longer exists once the key
    // stroke below returns.
    corner = bounds.TopLeft();
    Key(VK_ESCAPE);
  }});
  Key(VK_F10, {true, false, false});
  const TPoint expected = control->ClientToScreen({0, 0});
  EXPECT_EQ(corner.X, expected.X);
  EXPECT_EQ(corner.Y, expected.Y);
}

TEST_F(MenusTest, ItemsComeAndGoAtRunTime) {
  const HMENU menu = popup->Handle();
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  // A hidden item leaves the native menu but stays in the item list. That is why the last checks
  // find 3 native entries and still 4 items.
  popup->Items().Items(1)->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  auto* added = new TMenuItem(form);
  added->SetCaption("Library");
  added->SetShortCut(ShortCut(VK_F9, ssCtrl));
  popup->Items().Insert(1, added);
  MENUITEMINFO info;
  ASSERT_TRUE(GetMenuItemInfo(menu, 1, true, info));
  // The native text joins caption and shortcut with a tab.
  EXPECT_EQ(info.dwTypeData, "Library\tCtrl+F9");
  EXPECT_EQ(popup->FindItemByCommand(info.wID), added);
  // Deleting the item takes it out of both the native menu and the item list, without a separate
  // call to remove it.
  delete added;
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(popup->Items().Count(), 4);
}

TEST_F(MenusTest, ShortCutsOfMenusAreFoundAndDisabledOnesPass) {
  TMenuItem* two = popup->Items().Items(3);
  two->SetShortCut(ShortCut('T', ssCtrl));
  // IsShortCut does more than test: on a match it runs the item, so the click is already recorded
  // when it returns true.
  EXPECT_TRUE(popup->IsShortCut('T', ssCtrl, *form));
  EXPECT_EQ(clicked, std::vector<std::string>{"&Two"});
  two->SetEnabled(false);
  EXPECT_FALSE(popup->IsShortCut('T', ssCtrl, *form));
  EXPECT_FALSE(popup->IsShortCut('T', 0, *form));
}

TEST_F(MenusTest, AFreedMenuIsForgottenByItsControlAndItsForm) {
  auto* bar = new TMainMenu(form);
  form->SetMenu(bar);
  delete bar;
  EXPECT_EQ(form->Menu(), nullptr);
  delete popup;
  EXPECT_EQ(control->PopupMenu(), nullptr);
  // With both menus freed, neither a Ctrl key nor a right click may reach them. No steps are
  // queued, as no menu should open.
  Key('T', {false, true, false});
  RightClickControl();
  EXPECT_TRUE(clicked.empty());
  EXPECT_TRUE(MenuWindowsMade.empty());
}

TEST(ShortCutText, NamesKeysWithTheirModifiers) {
  const struct {
    TShortCut ShortCut;
    const char* Text;
  } cases[] = {
      {ShortCut('C', ssCtrl), "Ctrl+C"},
      {ShortCut(VK_F9, 0), "F9"},
      {ShortCut(VK_F9, ssCtrl), "Ctrl+F9"},
      {ShortCut(VK_DELETE, ssCtrl), "Ctrl+Del"},
      {ShortCut('A', ssShift | ssCtrl | ssAlt), "Shift+Ctrl+Alt+A"},
      {ShortCut(VK_RETURN, ssAlt), "Alt+Enter"},
  };
  // Each pair is checked in both directions, so a text written for a shortcut must read back as
  // the same shortcut. Modifiers are written in the fixed order Shift, Ctrl, Alt.
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.ShortCut) << c.Text;
  }
  EXPECT_EQ(ShortCutToText(scNone), "");
  EXPECT_EQ(TextToShortCut("ctrl+c"), ShortCut('C', ssCtrl));
  // An unknown modifier makes the whole text invalid; the C after it is not taken alone.
  EXPECT_EQ(TextToShortCut("Hyper+C"), scNone);
}

// The bar holds File at position 0 with Open below it, and Edit at position 1 with Undo. It is
// left unattached so that a test can measure the form first; until SetMenu is called, its keys and
// clicks open nothing.
class MainMenuTest : public MenusTest {
protected:
  MainMenuTest() {
    menu = new TMainMenu(form);
    file = new TMenuItem(form);
    file->SetCaption("&File");
    menu->Items().Add(file);
    open = new TMenuItem(form);
    open->SetCaption("&Open");
    open->OnClick = [this](TObject*) { clicked.push_back("Open"); };
    file->Add(open);
    auto* edit = new TMenuItem(form);
    edit->SetCaption("&Edit");
    menu->Items().Add(edit);
    auto* undo = new TMenuItem(form);
    undo->SetCaption("&Undo");
    edit->Add(undo);
    form->WindowProc = [this](TMessage& message) {
      // The range runs by message number and is wider than the menu messages: it also takes in the
      // client mouse messages from WM_MOUSEMOVE on. A test that checks the first entry must not
      // send the form mouse input before opening the menu.
      if (message.Msg >= WM_INITMENU && message.Msg <= WM_EXITMENULOOP) ownerMessages.push_back(message.Msg);
      // Calls WndProc directly, since going through WindowProc would enter this handler again
      // without end.
      form->WndProc(message);
    };
  }

  // What opens the control's pop-up menu, and the bar's File menu.
  std::vector<std::pair<const char*, std::function<void()>>> MenuOpeners() {
    // The names appear in failure messages. The second opener sends Alt+F and needs the bar
    // attached to the form; both use the fixture and must not outlive it.
    return {{"the pop-up menu", [this] { RightClickControl(); }},
            {"the bar's menu", [this] { SynthesizeKeyStroke(control->Handle(), 'F', "f", {false, false, true}); }}};
  }

  TMainMenu* menu;
  TMenuItem* file;
  TMenuItem* open;
  std::vector<UINT> ownerMessages;
};

TEST_F(MainMenuTest, TheBarTakesItsHeightFromTheClientAndAltLetterOpensItsMenu) {
  const int clientHeight = form->ClientHeight();
  form->SetMenu(menu);
  EXPECT_EQ(form->ClientHeight(), clientHeight - GetSystemMetrics(SM_CYMENU));
  TRect bar;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), menu->Handle(), 0, bar));
  // WM_NCHITTEST takes a screen point packed into lParam, and the item's rectangle is in screen
  // coordinates already, so a point two pixels inside it needs no conversion.
  EXPECT_EQ(SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(bar.Left + 2, bar.Top + 2)), HTMENU);

  Script({[&] {
    ASSERT_EQ(MenuWindowsMade.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(MenuWindowsMade.back(), MN_GETHMENU, 0, 0)), file->Handle());
    // Return runs Open without a Down before it, so a menu opened by its letter must have its
    // first item highlighted.
    Key(VK_RETURN);
  }});
  SynthesizeKeyStroke(control->Handle(), 'F', "f", {false, false, true});
  EXPECT_EQ(clicked, std::vector<std::string>{"Open"});
  ASSERT_GE(ownerMessages.size(), 3u);
  EXPECT_EQ(ownerMessages.front(), WM_ENTERMENULOOP);
  EXPECT_NE(std::find(ownerMessages.begin(), ownerMessages.end(), WM_INITMENUPOPUP), ownerMessages.end());
  EXPECT_EQ(ownerMessages.back(), WM_EXITMENULOOP);
}

TEST_F(MainMenuTest, AlignedControlsMoveIntoTheClientAreaTheBarLeaves) {
  control->SetAlign(alBottom);
  ProcessEverything();
  // The control was aligned to the full client height before the bar took its share, so its bottom
  // edge matches the smaller height only if attaching the bar aligns it again.
  form->SetMenu(menu);
  EXPECT_EQ(control->Top() + control->Height(), form->ClientHeight()) << "the bottom control stays at the bottom";
}

TEST_F(MainMenuTest, AClickOnTheBarOpensItsMenuAndArrowsMoveAlongTheBar) {
  form->SetMenu(menu);
  TRect edit;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), menu->Handle(), 1, edit));
  TRect formBounds;
  GetWindowRect(form->Handle(), formBounds);
  Script({[&] {
            ASSERT_EQ(MenuWindowsMade.size(), 1u);
            TRect bounds;
            GetWindowRect(MenuWindowsMade.back(), bounds);
            EXPECT_EQ(bounds.Left, edit.Left) << "the menu opens under its bar item";
            EXPECT_EQ(bounds.Top, edit.Bottom);
            // Left moves from Edit to File along the bar. File's menu gets a window of its own, so
            // the next step finds it at the end of the list.
            Key(VK_LEFT);
          },
          [&] {
            EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(MenuWindowsMade.back(), MN_GETHMENU, 0, 0)), file->Handle());
            Key(VK_RETURN);
          }});
  SynthesizeClick(form->Handle(), {edit.Left - formBounds.Left + 3, edit.Top - formBounds.Top + 3});
  EXPECT_EQ(clicked, std::vector<std::string>{"Open"});
}

// Asked to end (a logout) while a menu waits, nobody chooses: the pop-up
// menu and the bar's menu end with nothing chosen, their windows gone, and
// no menu opens afterwards.
TEST_F(MainMenuTest, AnEndRequestEndsOpenMenusUnchosenAndOpensNoneAfter) {
  form->SetMenu(menu);
  const std::function<void()> openers[] = {[&] { RightClickControl(); }, [&] { Key(VK_F10); }};
  for (const auto& open : openers) {
    // Down highlights an item of the pop-up, or opens the first menu of the bar after F10. An item
    // could thus be chosen when the end request arrives, and the empty click list at the end means
    // something.
    Script({[&] { Key(VK_DOWN); }, [] { Application().RequestEnd(); }});
    open();
    Application().OnIdle = nullptr;
    // Counted after the menu has ended, so the two attempts that follow must leave the number as
    // it is.
    const size_t made = MenuWindowsMade.size();
    RightClickControl();
    Key(VK_F10);
    EXPECT_EQ(MenuWindowsMade.size(), made) << "a menu opened after the end request";
    // The end request is state of the whole application. Without the reset the second opener, and
    // later tests, could open no menu.
    Application().ResetTermination();
  }
  EXPECT_TRUE(clicked.empty());
  EXPECT_FALSE(MenuWindowsMade.empty());
  for (HWND window : MenuWindowsMade) EXPECT_FALSE(IsWindow(window));
}

TEST_F(MainMenuTest, F10HighlightsTheBarAndDownOpensTheFirstMenu) {
  form->SetMenu(menu);
  Script({[&] {
            EXPECT_TRUE(MenuWindowsMade.empty()) << "F10 only highlights the bar";
            Key(VK_DOWN);
          },
          [&] {
            ASSERT_EQ(MenuWindowsMade.size(), 1u);
            EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(MenuWindowsMade.back(), MN_GETHMENU, 0, 0)), file->Handle());
            Key(VK_RETURN);
          }});
  Key(VK_F10);
  EXPECT_EQ(clicked, std::vector<std::string>{"Open"});
}

TEST_F(MainMenuTest, ACharacterOfNoMnemonicAsksTheOwnerWhichItemToTake) {
  form->SetMenu(menu);
  std::vector<std::pair<WPARAM, HMENU>> asked;
  // The low word of an answer names the item by position and the high word says what to do with
  // it. So 'x' and 'q' both execute item 0, each in the menu that asked.
  const std::map<char, LRESULT> answers = {{'x', MAKELPARAM(0, MNC_EXECUTE)},
                                           {'q', MAKELPARAM(0, MNC_EXECUTE)},
                                           {'z', MAKELPARAM(0, MNC_IGNORE)},
                                           {'y', MAKELPARAM(0, MNC_CLOSE)}};
  // Takes the place of the fixture's handler, so ownerMessages is not filled in this test.
  form->WindowProc = [&](TMessage& message) {
    if (message.Msg != WM_MENUCHAR) return form->WndProc(message);
    asked.emplace_back(message.WParam, reinterpret_cast<HMENU>(message.LParam));
    // A character missing from the table makes at() throw, so an unexpected question cannot pass
    // unnoticed.
    message.Result = answers.at(static_cast<char>(LOWORD(message.WParam)));
  };
  Script({[&] {
    ASSERT_EQ(MenuWindowsMade.size(), 1u) << "the owner named the first bar item";
    SynthesizeKeyStroke(form->Handle(), 'Q', "q");
  }});
  // Alt+X matches no bar item; the answer names item 0 and File opens. The scripted Q matches
  // nothing in File, and its answer runs Open.
  SynthesizeKeyStroke(control->Handle(), 'X', "x", {false, false, true});
  EXPECT_EQ(clicked, std::vector<std::string>{"Open"}) << "the owner named the item to execute";
  // The high word of wParam tells the kind of menu that asks: 0 for the bar, MF_POPUP for File's
  // menu.
  EXPECT_EQ(asked, (std::vector<std::pair<WPARAM, HMENU>>{{MAKEWPARAM('x', 0), menu->Handle()},
                                                           {MAKEWPARAM('q', MF_POPUP), file->Handle()}}));

  clicked.clear();
  Script({[&] { SynthesizeKeyStroke(form->Handle(), 'Z', "z"); },
          [&] {
            EXPECT_TRUE(IsWindow(MenuWindowsMade.back())) << "an ignored character leaves the menu open";
            SynthesizeKeyStroke(form->Handle(), 'Y', "y");
          }});
  SynthesizeKeyStroke(control->Handle(), 'F', "f", {false, false, true});
  EXPECT_FALSE(IsWindow(MenuWindowsMade.back())) << "MNC_CLOSE ended the menu";
  EXPECT_TRUE(clicked.empty());
}

// The desktop activating another window while a menu is open (a click on
// the task bar) ends the menu unchosen, the pop-up menu and the bar's menu
// alike: the next click goes to the window now active instead of closing a
// menu left open behind it, and the keys to its focused control.
TEST_F(MainMenuTest, AnotherWindowActivatedEndsTheMenuAndTakesTheClickAndKeysAfter) {
  form->SetMenu(menu);
  // Declared before the form, whose destruction still reaches the field's handler.
  int presses = 0;
  std::string typed;
  TForm other(nullptr);
  other.SetBounds(460, 40, 300, 200);
  auto* field = new TCustomControl(&other);
  field->SetParent(&other);
  field->SetBounds(10, 10, 200, 100);
  field->TabStop = true;
  field->WindowProc = [&presses, &typed, field](TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN) ++presses;
    if (message.Msg == WM_CHAR) typed += static_cast<char>(message.WParam);
    field->WndProc(message);
  };
  other.SetActiveControl(field);
  other.Show();
  for (const auto& [name, open] : MenuOpeners()) {
    // The previous round left the other window active, so each round first gives the activation
    // and the focus back to the form.
    SetActiveWindow(form->Handle());
    control->SetFocus();
    ProcessEverything();
    presses = 0;
    typed.clear();
    // The click and the keys come with the activation, before the loop looks again.
    Script({[&] {
      DesktopActivated(other.Handle());
      SynthesizeClick(field->Handle(), {20, 20});
      // The keys are sent to the window, not to the field, and arrive there because the field is
      // the window's active control.
      SynthesizeTyping(other.Handle(), "7");
    }});
    open();
    Application().OnIdle = nullptr;
    ASSERT_FALSE(MenuWindowsMade.empty());
    EXPECT_FALSE(IsWindow(MenuWindowsMade.back())) << name << " is still open";
    EXPECT_EQ(GetActiveWindow(), other.Handle());
    // A count of 0 would mean that the menu used up the click to close itself.
    EXPECT_EQ(presses, 1) << "the click after the activation was taken by " << name;
    EXPECT_EQ(typed, "7");
  }
  EXPECT_TRUE(clicked.empty());
}

// The desktop giving the activation to a window that is none of the
// program's (another program's, the desktop's own, none; here a window of
// Qt's own) ends the menu unchosen as well. Activated again, the window's
// focused control takes the keys typed, not a menu left open meanwhile.
TEST_F(MainMenuTest, TheProgramLosingTheActivationEndsTheMenuAndTheKeysAfterReachTheFocusedControl) {
  form->SetMenu(menu);
  // Held by the handler, which the form's destruction still reaches.
  auto typed = std::make_shared<std::string>();
  control->WindowProc = [this, typed](TMessage& message) {
    if (message.Msg == WM_CHAR) *typed += static_cast<char>(message.WParam);
    control->WndProc(message);
  };
  // A plain Qt widget is no window of the toolkit, so activating it takes the activation away from
  // the program's own windows.
  QWidget elsewhere;
  elsewhere.setGeometry(460, 40, 300, 200);
  for (const auto& [name, open] : MenuOpeners()) {
    typed->clear();
    Script({[&] {
      elsewhere.show();
      elsewhere.activateWindow();
    }});
    open();
    Application().OnIdle = nullptr;
    ASSERT_FALSE(MenuWindowsMade.empty());
    EXPECT_FALSE(IsWindow(MenuWindowsMade.back())) << name << " is still open";
    elsewhere.hide();
    // The activation is asked for through Qt and handled by the pump that follows. Typing before
    // that would test the keys while the form is still inactive.
    InputQtWindow(form->Handle())->requestActivate();
    ProcessEverything();
    SynthesizeTyping(form->Handle(), "7");
    EXPECT_EQ(*typed, "7") << "after " << name;
  }
  EXPECT_TRUE(clicked.empty());
}

// The X server tells at once of its input focus leaving the window; Qt
// tells 0.4 s later, or never when the focus comes back first. A visit to
// another program shorter than that ends the menu all the same, and the
// keys typed after the return reach the focused control. The focus taken
// by a grab (a pop-up of Qt's own) or moving inside the window leaves the
// menu open.
TEST_F(MainMenuTest, TheServersFocusLeavingForAMomentEndsTheMenu) {
  form->SetMenu(menu);
  auto typed = std::make_shared<std::string>();
  control->WindowProc = [this, typed](TMessage& message) {
    if (message.Msg == WM_CHAR) *typed += static_cast<char>(message.WParam);
    control->WndProc(message);
  };
  const auto serverFocus = [this](uint8_t kind, uint8_t mode, uint8_t detail) {
    TellServerFocus(*InputQtWindow(form->Handle()), kind, mode, detail);
  };
  for (const auto& [name, open] : MenuOpeners()) {
    typed->clear();
    bool stayed = false;
    Script({[&] {
              // Neither event means that the activation moved: the first comes from a grab, the
              // second from focus going to a window inside this one. The next step checks that the
              // menu survived them.
              serverFocus(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_NONLINEAR);
              serverFocus(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_INFERIOR);
            },
            [&] {
              stayed = IsWindow(MenuWindowsMade.back());
              // Leaving and returning are told back to back within one step, so the loop gets no
              // turn in between and the form is active again when it next looks.
              serverFocus(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_NONLINEAR);
              serverFocus(XCB_FOCUS_IN, XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_NONLINEAR);
            }});
    open();
    Application().OnIdle = nullptr;
    EXPECT_TRUE(stayed) << name << " ended without the activation moving";
    EXPECT_FALSE(IsWindow(MenuWindowsMade.back())) << name << " is still open";
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    SynthesizeTyping(form->Handle(), "7");
    EXPECT_EQ(*typed, "7") << "after " << name;
  }
  EXPECT_TRUE(clicked.empty());
}

// The skin paints the items of a menu bar itself through the owner-draw events.
TEST_F(MainMenuTest, OwnerDrawnBarItemsAreMeasuredAndPaintedByTheirHandlers) {
  menu->SetOwnerDraw(true);
  // Only the width is set, as the row's height comes from the bar. With 7 pixels of padding on
  // each side the item becomes 77 + 14 = 91 wide.
  file->OnMeasureItem = [](TObject*, TCanvas&, int& width, int&) { width = 77; };
  file->OnAdvancedDrawItem = [](TObject*, TCanvas& canvas, TRect rect, TOwnerDrawState) {
    canvas.Brush().SetColor(RGB(0, 150, 0));
    canvas.FillRect(rect);
  };
  form->SetMenu(menu);
  ProcessEverything();
  TRect item, bounds;
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), menu->Handle(), 0, item));
  EXPECT_EQ(item.Width(), 77 + 2 * 7) << "padded like the text items, so items never run together";
  EXPECT_EQ(item.Height(), GetSystemMetrics(SM_CYMENU) - 1) << "the bar's line lies below the row";
  GetWindowRect(form->Handle(), bounds);
  OffsetRect(item, -bounds.Left, -bounds.Top);
  // The whole padded item must show the handler's colour, so the rectangle given for painting
  // includes the padding and not just the 77 pixels measured.
  EXPECT_EQ(CountPixels(*RenderWindow(form->Handle()), item, RGB(0, 150, 0)), item.Width() * item.Height());
}

}  // namespace
