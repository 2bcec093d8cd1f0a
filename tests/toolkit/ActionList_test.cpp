/*
 * Drives actions through the clients linked to them (menu items, tool buttons, speed buttons,
 * buttons and check boxes) and through synthesized key strokes, then checks what ran and what the
 * clients show. The fixture gives each test a shown form, a focused control that records key
 * messages, and one action on Ctrl+F9 whose handler counts its runs. A test changes the action or
 * its handlers, brings about an update, a click or a key, and reads the counter, the recorded
 * keys, the clients' properties or rendered pixels. The tests run ProcessEverything after moving
 * the focus and before reading the form's pixels, so that pending messages are handled first.
 */
#include "toolkit/controls/ActionList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/CustomControl.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"

namespace {

// A focusable control that records the key messages reaching it.
class TKeyTarget : public TCustomControl {
public:
  explicit TKeyTarget(TComponent* owner) : TCustomControl(owner) {
    TabStop = true;
    // Notes key messages and still hands every message to WndProc, so the control otherwise
    // behaves as usual. A key taken as a shortcut never gets here, which is why an empty Keys
    // proves that the shortcut won.
    WindowProc = [this](TMessage& message) {
      if (message.Msg == WM_KEYDOWN || message.Msg == WM_CHAR) Keys.push_back(message.Msg);
      WndProc(message);
    };
  }
  // Message identifiers in order of arrival, without the key they were for; key releases are not
  // noted. It grows until a test clears it, so clear it between strokes that are checked
  // separately.
  std::vector<UINT> Keys;
};

// The form is the owner of the target, the list and the action, so the destructor deletes only the
// form. Tests may delete the action early or take it off its list.
class ActionListTest : public ::testing::Test {
protected:
  ActionListTest() {
    form = new TForm(nullptr);
    form->SetBounds(40, 40, 300, 200);
    target = new TKeyTarget(form);
    target->SetParent(form);
    target->SetBounds(10, 10, 100, 50);
    list = new TActionList(form);
    action = new TAction(form);
    // Membership of the list is what lets the form find the action by its shortcut. A test below
    // takes the action off the list again to leave a menu as the only way to it.
    action->SetActionList(list);
    action->SetCaption("&Abort");
    action->SetShortCut(ShortCut(VK_F9, ssCtrl));
    action->OnExecute = [this](TObject*) { ++executed; };
    // The form is shown before the focus is set, and the pending messages run last, so each test
    // body starts with the target ready to receive keys.
    form->Show();
    target->SetFocus();
    ProcessEverything();
  }
  ~ActionListTest() override { delete form; }

  TForm* form;
  TKeyTarget* target;
  TActionList* list;
  TAction* action;
  // Runs of the fixture's OnExecute. A test that installs its own handler has to count there
  // itself if it wants to use this.
  int executed = 0;
};

TEST_F(ActionListTest, ClientsFollowTheirActionAndAClickExecutesIt) {
  // The menu lives on the stack although the form is its owner: it is destroyed when the test body
  // ends, before the fixture deletes the form.
  TPopupMenu menu(form);
  auto* item = new TMenuItem(form);
  menu.Items().Add(item);
  item->SetAction(action);
  // A plain TCustomControl follows an action as well, so the link does not depend on a button
  // class.
  TCustomControl button(form);
  button.SetBounds(0, 0, 50, 20);
  button.SetAction(action);
  EXPECT_EQ(item->Caption(), "&Abort");
  EXPECT_EQ(item->ShortCut(), ShortCut(VK_F9, ssCtrl));
  EXPECT_EQ(button.Caption(), "&Abort");
  // The native menu holds one string for the item: the caption, a tab, and the shortcut as text.
  MENUITEMINFO info;
  ASSERT_TRUE(GetMenuItemInfo(menu.Handle(), 0, true, info));
  EXPECT_EQ(info.dwTypeData, "&Abort\tCtrl+F9");

  action->SetCaption("&Execute");
  action->SetHint("Runs it");
  action->SetChecked(true);
  EXPECT_EQ(item->Caption(), "&Execute");
  EXPECT_TRUE(item->Checked());
  EXPECT_EQ(button.Hint, "Runs it");

  // Two ways to execute the action: the item's click, then a left button press and release at (1,
  // 1), inside the 50 x 20 control. Together they bring the counter to 2.
  item->Click();
  button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  button.Perform(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(executed, 2);
  EXPECT_EQ(action->ActionComponent, nullptr) << "set only while the action executes";

  // Deleting an action must clear the pointer each client holds to it. The click that follows
  // would otherwise reach a deleted object; here it runs nothing and the counter stays at 2.
  delete action;
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(button.Action(), nullptr);
  item->Click();
  EXPECT_EQ(executed, 2);
}

TEST_F(ActionListTest, TheIdlePassDisablesClientsAndTheirClicksRunNothing) {
  bool allowed = false;
  action->OnUpdate = [&](TObject*) { action->SetEnabled(allowed); };
  TPopupMenu menu(form);
  auto* item = new TMenuItem(form);
  menu.Items().Add(item);
  item->SetAction(action);
  // Called directly in place of waiting for the loop to idle. OnUpdate sets the action disabled,
  // and the change must reach both the item and the native menu's state.
  UpdateActionsOfVisibleForms();
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(GetMenuState(menu.Handle(), 0, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
  item->Click();
  EXPECT_EQ(executed, 0);

  // This form is never shown. Its list and action are declared after it, so they are destroyed
  // before their owner.
  TForm hidden(nullptr);
  TActionList hiddenList(&hidden);
  TAction hiddenAction(&hidden);
  hiddenAction.SetActionList(&hiddenList);
  int hiddenUpdates = 0;
  hiddenAction.OnUpdate = [&](TObject*) { ++hiddenUpdates; };
  UpdateActionsOfVisibleForms();
  EXPECT_EQ(hiddenUpdates, 0) << "only the visible forms' actions are updated";
}

// Work that keeps the window thread busy (a running script) calls the
// busy pump: the loop does not idle, yet clients follow their actions, at
// once after the loop idled and then once per interval, whatever the
// clock reads between calls.
TEST_F(ActionListTest, TheBusyPumpUpdatesActionsAtItsFirstCallAndThenOncePerInterval) {
  // Installs itself as the clock while it exists. Removing it in the destructor also covers the
  // ASSERT below, which leaves the test early when it fails.
  struct TFakeTime : TFakeClock {
    TFakeTime() { SetClock(this); }
    ~TFakeTime() override { SetClock(nullptr); }
  } clock;
  auto* bar = new TToolBar(form);
  bar->SetParent(form);
  auto* button = new TToolButton(bar);
  button->SetParent(bar);
  button->SetAction(action);
  bool allowed = true;
  int updates = 0;
  action->OnUpdate = [&](TObject*) {
    ++updates;
    action->SetEnabled(allowed);
  };
  // The idle pass runs OnUpdate too, so the count is taken after it and only the busy pump's
  // updates are measured.
  Application().DoIdle();
  ASSERT_TRUE(button->Enabled());
  // Flipping the flag without touching the action makes the button's state show whether an update
  // has run since.
  allowed = false;
  const int idleUpdates = updates;
  Application().ProcessMessagesWhileBusy();
  EXPECT_FALSE(button->Enabled()) << "updated at the first call after the idle pass";
  allowed = true;
  // Tests both sides of the limit: one unit short of the interval nothing is updated, and exactly
  // at the interval the update comes. With the first call that makes two updates in three calls.
  clock.Advance(TApplication::BusyActionUpdateInterval - 1);
  Application().ProcessMessagesWhileBusy();
  EXPECT_FALSE(button->Enabled()) << "not again within the interval";
  clock.Advance(1);
  Application().ProcessMessagesWhileBusy();
  EXPECT_TRUE(button->Enabled()) << "again once the interval has passed";
  EXPECT_EQ(updates - idleUpdates, 2);
}

// Ink of the enabled caption (black) in the control's area of the rendered form.
int BlackInk(TForm& form, const TControl& control) {
  const TPoint origin = control.ClientToScreen({0, 0});
  const TPoint formOrigin = form.ClientToScreen({0, 0});
  TRect area = control.BoundsRect();
  // BoundsRect is relative to the control's parent, while the rendered image is the form's. A
  // control at (2, 3) in a bar whose client area starts at (0, 100) of the form has its origin at
  // (2, 103); the shift is then (0, 100), and the area lands at (2, 103).
  OffsetRect(area, origin.X - formOrigin.X - control.Left(), origin.Y - formOrigin.Y - control.Top());
  return CountPixels(*RenderWindow(form.Handle()), area, RGB(0, 0, 0));
}

TEST_F(ActionListTest, AfterAnIdlePassToolButtonsSpeedButtonsAndMenuItemsShowTheActionDisabled) {
  action->SetCaption("Go");
  auto* bar = new TToolBar(form);
  bar->SetParent(form);
  bar->SetShowCaptions(true);
  bar->SetBounds(0, 100, 300, 40);
  auto* toolButton = new TToolButton(form);
  toolButton->SetParent(bar);
  toolButton->SetAction(action);
  auto* speedButton = new TSpeedButton(form);
  speedButton->SetParent(form);
  speedButton->SetBounds(150, 80, 60, 25);
  speedButton->SetAction(action);
  ProcessEverything();
  // Black must be found while the action is enabled; otherwise finding none after disabling it
  // would prove nothing.
  ASSERT_GT(BlackInk(*form, *toolButton), 0);
  ASSERT_GT(BlackInk(*form, *speedButton), 0);

  action->OnUpdate = [this](TObject*) { action->SetEnabled(false); };
  UpdateActionsOfVisibleForms();
  ProcessEverything();
  EXPECT_FALSE(toolButton->Enabled());
  EXPECT_EQ(BlackInk(*form, *toolButton), 0) << "a disabled caption is drawn grey";
  EXPECT_EQ(BlackInk(*form, *speedButton), 0);
  toolButton->Click();
  speedButton->Click();
  EXPECT_EQ(executed, 0);
}

// A check box shows its action's Checked without clicking (which would execute the action).
TEST_F(ActionListTest, ButtonsAndCheckBoxesFollowTheirActionAndTheirClicksExecuteIt) {
  // The handler turns Checked over, as a toggle command does. One click on the box must therefore
  // take both the action and the box from checked to unchecked, with a single execution.
  action->OnExecute = [this](TObject*) {
    ++executed;
    action->SetChecked(!action->Checked());
  };
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(10, 100, 90, 25);
  button->SetAction(action);
  auto* check = new TCheckBox(form);
  check->SetParent(form);
  check->SetBounds(10, 130, 120, 20);
  check->SetAction(action);
  EXPECT_EQ(button->Caption(), "&Abort");
  action->SetChecked(true);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(executed, 0) << "showing the action's state runs nothing";
  SendMessage(check->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(executed, 1);
  EXPECT_FALSE(action->Checked());
  EXPECT_FALSE(check->Checked());
  SendMessage(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(executed, 2);
  // Checked at the control's property for the button and at the window itself for the check box,
  // since a disabled window is what keeps the user's input out.
  action->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(IsWindowEnabled(check->Handle()));
}

TEST_F(ActionListTest, ExecuteRunsOnUpdateFirst) {
  bool allowed = true;
  std::vector<std::string> calls;
  action->OnUpdate = [&](TObject*) {
    calls.push_back("update");
    action->SetEnabled(allowed);
  };
  action->OnExecute = [&](TObject*) { calls.push_back("execute"); };
  // Disabled on purpose before the call: Execute must run OnUpdate before it looks at the enabled
  // state, or this stale value would stop it. When OnUpdate leaves the action disabled, Execute
  // answers false.
  action->SetEnabled(false);
  EXPECT_TRUE(action->Execute()) << "enabled again by its OnUpdate";
  EXPECT_EQ(calls, (std::vector<std::string>{"update", "execute"}));
  allowed = false;
  EXPECT_FALSE(action->Execute());
}

// The focused control may claim a key first; then shortcuts of the form's
// menus and action lists; an enabled one takes the key, a disabled one
// lets it reach the control.
TEST_F(ActionListTest, ShortcutsTakeKeysOnlyWhileTheirActionIsEnabled) {
  bool allowed = true;
  action->OnUpdate = [&](TObject*) { action->SetEnabled(allowed); };
  action->SetEnabled(false);  // as the last idle pass left it
  // The modifier flags begin with Shift and then Ctrl, so this is Ctrl+F9. A stale disabled state
  // must not cost the user the key, so the shortcut goes through OnUpdate first.
  SynthesizeKeyStroke(target->Handle(), VK_F9, "", {false, true, false});
  EXPECT_EQ(executed, 1) << "its OnUpdate enabled it now";
  EXPECT_TRUE(target->Keys.empty()) << "a key taken as a shortcut does not reach the control";

  allowed = false;
  SynthesizeKeyStroke(target->Handle(), VK_F9, "", {false, true, false});
  EXPECT_EQ(executed, 1);
  // A function key types no character, so only the key press is recorded; Ctrl+C further down
  // brings a WM_CHAR as well.
  EXPECT_EQ(target->Keys, std::vector<UINT>{WM_KEYDOWN});

  target->Keys.clear();
  allowed = true;
  TMainMenu menu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("Copy");
  item->SetShortCut(ShortCut('C', ssCtrl));
  int copies = 0;
  item->OnClick = [&](TObject*) { ++copies; };
  menu.Items().Add(item);
  form->SetMenu(&menu);
  SynthesizeKeyStroke(target->Handle(), 'C', "", {false, true, false});
  EXPECT_EQ(copies, 1) << "the form's menu shortcut";
  item->SetEnabled(false);
  SynthesizeKeyStroke(target->Handle(), 'C', "", {false, true, false});
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(target->Keys, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR})) << "Ctrl+C types the character 3";
  // The menu is a local of this test, so the form must let go of it before it is destroyed.
  form->SetMenu(nullptr);
}

// The main form's shortcuts (Abort, the windows' toggles) work in every
// window; a form's own shortcut of the same key comes first. The
// clipboard's keys of the main form act only in it: each window copies,
// cuts and pastes its own.
TEST_F(ActionListTest, TheMainFormsShortcutsWorkInOtherFormsButForTheClipboardsKeys) {
  // The form made by CreateForm becomes the main form. The fixture's form, made with new, does
  // not, so it serves as the other window here.
  TForm* main = Application().CreateForm<TForm>();
  ASSERT_EQ(Application().MainForm(), main);
  auto* mainList = new TActionList(main);
  auto* toggle = new TAction(main);
  toggle->SetActionList(mainList);
  toggle->SetShortCut(ShortCut(VK_F8, 0));
  int toggles = 0;
  toggle->OnExecute = [&](TObject*) { ++toggles; };
  // The main form has not been shown yet at this point; its shortcut is found all the same.
  SynthesizeKeyStroke(target->Handle(), VK_F8, "");
  EXPECT_EQ(toggles, 1) << "from another form";
  action->SetShortCut(ShortCut(VK_F8, 0));
  SynthesizeKeyStroke(target->Handle(), VK_F8, "");
  EXPECT_EQ(executed, 1) << "the focused form's own action first";
  EXPECT_EQ(toggles, 1);

  auto* mainTarget = new TKeyTarget(main);
  mainTarget->SetParent(main);
  main->Show();
  // Both key pairs of each clipboard command: Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete
  // cut, Ctrl+V and Shift+Insert paste. The fixture's action stays on F8, so it cannot take one of
  // them.
  const std::pair<WORD, TShiftState> clipboardKeys[] = {{'C', ssCtrl}, {VK_INSERT, ssCtrl}, {'X', ssCtrl},
                                                        {VK_DELETE, ssShift}, {'V', ssCtrl}, {VK_INSERT, ssShift}};
  for (const auto& [key, shift] : clipboardKeys) {
    toggles = 0;
    toggle->SetShortCut(ShortCut(key, shift));
    const TInputModifiers modifiers{(shift & ssShift) != 0, (shift & ssCtrl) != 0, false};
    target->Keys.clear();
    // The previous round left the focus in the main form, so it is brought back before the first
    // stroke of each round.
    target->SetFocus();
    ProcessEverything();
    SynthesizeKeyStroke(target->Handle(), key, "", modifiers);
    EXPECT_EQ(toggles, 0) << ShortCutToText(toggle->ShortCut()) << " from another form";
    EXPECT_FALSE(target->Keys.empty()) << ShortCutToText(toggle->ShortCut()) << " reaches the control";
    mainTarget->SetFocus();
    ProcessEverything();
    SynthesizeKeyStroke(mainTarget->Handle(), key, "", modifiers);
    EXPECT_EQ(toggles, 1) << ShortCutToText(toggle->ShortCut()) << " in the main form";
  }
  // Deleted here because it is not owned by the fixture's form; the application then has no main
  // form again, which tests that create their own depend on.
  delete main;
}

// A shortcut whose scope names where the keys must be acts only from
// there, through its action list as through a menu; from anywhere else
// the key goes on, to a later action of the same key or to the control.
// A click on its menu item still acts.
TEST_F(ActionListTest, AScopedShortcutActsOnlyWhereTheKeysMustBe) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 70, 150, 24);
  action->SetShortCut(ShortCut('X', ssCtrl));
  // The scope is asked with the focused control and compares addresses: only the target itself
  // passes.
  action->ShortCutScope = [this](const TWinControl& focused) { return &focused == target; };
  auto* later = new TAction(form);
  // Joins the list after the fixture's action, so the search for Ctrl+X meets the scoped one
  // first. It gets its turn only when the scope turns the key down.
  later->SetActionList(list);
  later->SetShortCut(ShortCut('X', ssCtrl));
  int laterRuns = 0;
  later->OnExecute = [&](TObject*) { ++laterRuns; };
  SynthesizeKeyStroke(target->Handle(), 'X', "", Ctrl);
  EXPECT_EQ(executed, 1) << "where the keys must be";
  edit->SetFocus();
  ProcessEverything();
  SynthesizeKeyStroke(edit->Handle(), 'X', "", Ctrl);
  EXPECT_EQ(executed, 1) << "from the edit";
  EXPECT_EQ(laterRuns, 1) << "the later action of the key";

  // With the second action gone and the first off its list, the menu item is the only remaining
  // way from Ctrl+X to the action, so the strokes below test the menu's path alone.
  delete later;
  action->SetActionList(nullptr);
  TMainMenu menu(form);
  auto* item = new TMenuItem(form);
  item->SetAction(action);
  menu.Items().Add(item);
  form->SetMenu(&menu);
  SynthesizeKeyStroke(edit->Handle(), 'X', "", Ctrl);
  EXPECT_EQ(executed, 1) << "the menu's shortcut from the edit";
  target->SetFocus();
  ProcessEverything();
  SynthesizeKeyStroke(target->Handle(), 'X', "", Ctrl);
  EXPECT_EQ(executed, 2) << "the menu's shortcut where the keys must be";
  item->Click();
  EXPECT_EQ(executed, 3) << "a click";
  form->SetMenu(nullptr);
}

// Ctrl+A selects the edit's text when the edit gets the key.
TEST_F(ActionListTest, AShortcutTakesTheKeyFromAFocusedEditOnlyWhileItsActionIsEnabled) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 70, 150, 24);
  edit->SetText("abc");
  edit->SetFocus();
  ProcessEverything();
  // Puts the caret at the end with nothing selected. The selection length then tells who got
  // Ctrl+A: 0 if the shortcut took it, 3 for "abc" if the edit did.
  edit->SetSelStart(3);
  bool allowed = true;
  action->SetShortCut(ShortCut('A', ssCtrl));
  action->OnUpdate = [&](TObject*) { action->SetEnabled(allowed); };
  SynthesizeKeyStroke(edit->Handle(), 'A', "", {false, true, false});
  ProcessEverything();
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(edit->SelLength(), 0) << "the edit got no key";
  allowed = false;
  SynthesizeKeyStroke(edit->Handle(), 'A', "", {false, true, false});
  ProcessEverything();
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(edit->SelLength(), 3) << "the key reached the edit, which selected everything";
}

// What the focused field shows selected is what its copy and cut keys
// take, before a shortcut of the same key (a window's Copy of something
// else); with nothing selected there, the shortcut takes the key.
TEST_F(ActionListTest, CopyAndCutKeysTakeTheFocusedEditsSelectionBeforeAShortcut) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 70, 150, 24);
  edit->SetFocus();
  ProcessEverything();
  struct TCase {
    const char* Name;
    WORD Key;
    TShiftState Shift;
    const char* Left;
  };
  // The last column is the text after the key acted on the selected "bc": copying leaves "abcd",
  // cutting leaves "ad".
  const TCase cases[] = {{"Ctrl+C", 'C', ssCtrl, "abcd"},
                         {"Ctrl+Insert", VK_INSERT, ssCtrl, "abcd"},
                         {"Ctrl+X", 'X', ssCtrl, "ad"},
                         {"Shift+Delete", VK_DELETE, ssShift, "ad"}};
  for (const TCase& key : cases) {
    action->SetShortCut(ShortCut(key.Key, key.Shift));
    const TInputModifiers modifiers{(key.Shift & ssShift) != 0, (key.Shift & ssCtrl) != 0, false};
    edit->SetText("abcd");
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    // A known text that differs from the selection, so "bc" can only have come from this round's
    // key and not from the round before.
    Clipboard().SetAsText("before");
    SynthesizeKeyStroke(edit->Handle(), key.Key, "", modifiers);
    ProcessEverything();
    EXPECT_EQ(Clipboard().AsText(), "bc") << key.Name;
    EXPECT_EQ(edit->Text(), key.Left) << key.Name;
    EXPECT_EQ(executed, 0) << key.Name << ": the shortcut waits while the field shows a selection";

    // Same key, now without a selection: the shortcut runs and the text stays as the first stroke
    // left it.
    edit->SetSelLength(0);
    SynthesizeKeyStroke(edit->Handle(), key.Key, "", modifiers);
    ProcessEverything();
    EXPECT_EQ(executed, 1) << key.Name << " with nothing selected";
    EXPECT_EQ(edit->Text(), key.Left) << key.Name << " with nothing selected";
    // The next round expects the counter to start at 0.
    executed = 0;
  }
}

// An edit that owns the clipboard's keys (a cell's) takes them all, with
// nothing selected too: copy and cut then leave the clipboard and the text
// as they were, paste goes into the text, and no shortcut of those keys
// acts.
TEST_F(ActionListTest, AnEditThatOwnsTheClipboardsKeysTakesThemWithNothingSelected) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 70, 150, 24);
  edit->OwnsClipboardKeys = true;
  edit->SetFocus();
  ProcessEverything();
  struct TCase {
    WORD Key;
    TShiftState Shift;
    const char* Text;
  };
  // The last column is the text afterwards. With the caret at 2 behind "ab" and "yz" on the
  // clipboard, a paste gives "abyz"; copy and cut have nothing to take and leave "ab".
  const TCase cases[] = {{'C', ssCtrl, "ab"},        {VK_INSERT, ssCtrl, "ab"}, {'X', ssCtrl, "ab"},
                         {VK_DELETE, ssShift, "ab"}, {'V', ssCtrl, "abyz"},     {VK_INSERT, ssShift, "abyz"}};
  for (const TCase& key : cases) {
    const std::string name = ShortCutToText(ShortCut(key.Key, key.Shift));
    action->SetShortCut(ShortCut(key.Key, key.Shift));
    edit->SetText("ab");
    edit->SetSelStart(2);
    Clipboard().SetAsText("yz");
    SynthesizeKeyStroke(edit->Handle(), key.Key, "", {(key.Shift & ssShift) != 0, (key.Shift & ssCtrl) != 0, false});
    ProcessEverything();
    // The counter is not reset between rounds, so one shortcut that slipped through would fail
    // this round and all later ones.
    EXPECT_EQ(executed, 0) << name;
    EXPECT_EQ(edit->Text(), key.Text) << name;
    EXPECT_EQ(Clipboard().AsText(), "yz") << name;
  }
}

// The black ink of the menu's first item while it is open, and its state then.
struct TOpenItem {
  UINT State = 0;
  int BlackInk = 0;
};

// Popup returns only once the menu has closed, so the look is taken from OnIdle, which runs while
// the menu's own loop waits. The handler records the item and then ends the menu; without EndMenu
// the call would go on waiting for a user.
TOpenItem LookAtOpenMenu(TPopupMenu& menu) {
  TOpenItem seen;
  Application().OnIdle = [&](TObject*, bool&) {
    seen.State = GetMenuState(menu.Handle(), 0, MF_BYPOSITION);
    for (HWND window : TopLevelWindows())
      if (GetClassName(window) == MenuWindowClass) {
        TRect item, bounds;
        GetMenuItemRect(nullptr, menu.Handle(), 0, item);
        GetWindowRect(window, bounds);
        // The item's rectangle and the window's bounds are both in screen coordinates; taking off
        // the window's corner gives the place in the rendered image.
        OffsetRect(item, -bounds.Left, -bounds.Top);
        seen.BlackInk = CountPixels(*RenderWindow(window), item, RGB(0, 0, 0));
      }
    EndMenu();
  };
  menu.Popup(100, 100);
  // The handler refers to this function's locals, so it must be gone before they are. It replaces
  // whatever OnIdle was set before.
  Application().OnIdle = nullptr;
  return seen;
}

TEST_F(ActionListTest, AMenuUpdatesTheActionsOfItsItemsBeforeItOpens) {
  TPopupMenu menu(form);
  auto* item = new TMenuItem(form);
  menu.Items().Add(item);
  item->SetAction(action);
  bool allowed = true;
  action->OnUpdate = [&](TObject*) { action->SetEnabled(allowed); };
  // First with the action enabled, to show that black ink is found at all. Afterwards only the
  // flag changes, so the grey item must come from an OnUpdate run that opening the menu brought
  // about.
  EXPECT_GT(LookAtOpenMenu(menu).BlackInk, 0);
  allowed = false;
  const TOpenItem disabled = LookAtOpenMenu(menu);
  EXPECT_EQ(disabled.State & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(disabled.BlackInk, 0) << "a disabled item is drawn grey";
}

}  // namespace
