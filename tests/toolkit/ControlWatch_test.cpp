// A control freed by what its own handler called (an event, a menu's
// command): the handlers still on the stack return without touching it.
// The sanitized build tells a use of the freed control; the normal one
// mostly crashes on it.
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include <QTest>
#include <QWindow>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/DrawGrid.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/controls/ToolBar.h"

namespace {

// The cases below send their input through free functions, so the fixture makes form public again
// and offers its helpers publicly too.
class ControlWatchTest : public NativeControlTest {
public:
  using NativeControlTest::form;
  QWindow* Window() { return InputQtWindow(form->Handle()); }
  // Turns a point in the control's own coordinates into one in the form's Qt window. It reads the
  // control's handle, so it has to be called while the control still exists.
  QPoint At(TWinControl& control, TPoint point) {
    const TPoint inWindow = InputQtWindowPoint(control.Handle(), point);
    return {inWindow.X, inWindow.Y};
  }
};

// Host: a panel on the form, freed by the case's event; Target: the control
// the input goes to, inside it.
struct TFreeingCase {
  // What frees the control.
  const char* Name;
  // Sets up the control inside host whose event frees host (through free).
  std::function<TWinControl*(TPanel& host, std::function<void()> free)> Arrange;
  // Sends the input to the control.
  std::function<void(ControlWatchTest& test, TWinControl& target)> Act;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const TFreeingCase& c, std::ostream* out) { *out << c.Name; }

// A control of the class inside host, over the point the input goes to.
template <class Control>
Control* In(TWinControl& host, int width = 120, int height = 60) {
  // The host is owner and parent at once, so deleting the host deletes the control too, while the
  // control's event is still on the stack.
  auto* control = new Control(&host);
  control->SetParent(&host);
  control->SetBounds(10, 10, width, height);
  return control;
}

// A handler of any event that frees the host.
auto Freeing(std::function<void()> free) {
  // The generic parameter list fits events of any signature, and arguments passed by reference
  // keep the values they came with. The lambda holds its own copy of free, because Arrange's
  // parameter is gone when the event comes. The handler belongs to what is being freed, so it must
  // use nothing captured once free() has returned.
  return [free](auto&&...) { free(); };
}

template <class List>
List* ListIn(TPanel& host) {
  auto* list = In<List>(host);
  // Several items leave the Down key and a click on the second row something to move to.
  for (const char* item : {"one", "two", "three"}) list->Items().Add(item);
  return list;
}

// A grid whose cell (1, 1) is at (70, 30) and whose rows go beyond its view.
TDrawGrid* GridIn(TPanel& host) {
  auto* grid = In<TDrawGrid>(host, 180, 100);
  grid->SetRowCount(50);
  // The cases that type a 9 into a cell depend on this option, as without it the grid opens no
  // editor.
  grid->SetOptions(grid->Options() | goEditing);
  return grid;
}

// A tool bar in a panel, with its button under (20, 20).
TToolBar* ToolBarIn(TPanel& host) {
  TPanel* panel = In<TPanel>(host);
  // Ownership runs from host to panel to bar to button, so freeing the host ends the whole chain.
  auto* bar = new TToolBar(panel);
  bar->SetParent(panel);
  bar->SetEdgeBorders(0);
  // With no edge borders and a height of 40, the point at y = 20 is inside the bar.
  bar->SetHeight(40);
  auto* button = new TToolButton(bar);
  button->SetParent(bar);
  return bar;
}

TSpeedButton* SpeedButtonIn(TPanel& panel) {
  auto* button = new TSpeedButton(&panel);
  button->SetParent(&panel);
  // Covers 10 to 39 both ways: (20, 20) is on the button and (-5, -5) is outside it, which the
  // mouse cases need.
  button->SetBounds(10, 10, 30, 30);
  return button;
}

// A splitter under (20, 20), beside the panel it sizes.
TSplitter* SplitterIn(TPanel& panel) {
  auto* neighbour = new TPanel(&panel);
  neighbour->SetWidth(10);
  neighbour->SetAlign(alLeft);
  neighbour->SetParent(&panel);
  auto* splitter = new TSplitter(&panel);
  // The neighbour takes x from 0 to 9 and the splitter from 10 to 29, so x = 20 falls on the
  // splitter.
  splitter->SetLeft(10);
  splitter->SetWidth(20);
  splitter->SetParent(&panel);
  return splitter;
}

void ClickAt(ControlWatchTest& test, TWinControl& target, TPoint point, Qt::MouseButton button = Qt::LeftButton) {
  // Press and release both go to the form's Qt window, and the point is converted before either is
  // sent. The release therefore still arrives when the press has already freed the target.
  QTest::mouseClick(test.Window(), button, Qt::NoModifier, test.At(target, point));
}

void ClickWith(ControlWatchTest& test, TWinControl& target, Qt::MouseButton button) {
  // The arranging functions place their controls under this point.
  ClickAt(test, target, {20, 20}, button);
}

void Click(ControlWatchTest& test, TWinControl& target) { ClickWith(test, target, Qt::LeftButton); }

void DoubleClickAt(ControlWatchTest& test, TWinControl& target, TPoint point) {
  QTest::mouseDClick(test.Window(), Qt::LeftButton, Qt::NoModifier, test.At(target, point));
}

// The unused test parameter keeps the signature that Act expects.
void Focus(ControlWatchTest&, TWinControl& target) { target.SetFocus(); }

void FocusAndLeave(ControlWatchTest& test, TWinControl& target) {
  target.SetFocus();
  // The focus goes to the form, which outlives the host. OnExit runs inside this call, so target
  // must not be used after it.
  test.form->SetFocus();
}

void KeyTo(ControlWatchTest&, TWinControl& target) {
  target.SetFocus();
  // One stroke brings both a key and a character, so the same function serves the OnKeyDown,
  // OnKeyPress and OnChange cases.
  SynthesizeKeyStroke(target.Handle(), 'A', "a");
}

// The form has the focus, and its controls take their mnemonics.
void MnemonicC(ControlWatchTest& test, TWinControl&) {
  test.form->SetFocus();
  // The stroke goes to the form and not to the control, so it can reach the control only through
  // the mnemonic in its caption.
  SynthesizeKeyStroke(test.form->Handle(), 'C', "c");
}

// Keys go to the window with the focus, which the key before may have moved.
void KeysTo(ControlWatchTest& test, TWinControl& target, std::initializer_list<std::pair<WORD, const char*>> keys) {
  target.SetFocus();
  // The strokes are sent by way of the form's handle, since an earlier one may have freed target.
  // Only the SetFocus above needs target alive.
  for (const auto& [key, text] : keys) SynthesizeKeyStroke(test.form->Handle(), key, text);
}

// The mouse comes into the control at (20, 20) from outside it, and with leave, goes back out.
void MouseThrough(ControlWatchTest& test, TWinControl& target, bool leave) {
  // Starting outside makes the next move a true entry, wherever an earlier case left the pointer.
  // The control sits at (10, 10) in its parent, so this point is still over the parent, at (5, 5).
  QTest::mouseMove(test.Window(), test.At(target, {-5, -5}));
  QTest::mouseMove(test.Window(), test.At(target, {20, 20}));
  // Reads target after the pointer has entered it, so leave may be true only where entering frees
  // nothing. Cases that free on enter or on move pass false.
  if (leave) QTest::mouseMove(test.Window(), test.At(target, {-5, -5}));
}

// In each row Arrange returns the control whose window the input is aimed at, which need not be
// the one with the event: for speed buttons and splitters it is the panel around them. Act may use
// its target only until the freeing event has come. Names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
const TFreeingCase FreeingCases[] = {
    {"MenuCommandAfterTheRightButtonsRelease",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // The panel owns the menu and the menu owns its item, so the command frees the very item
       // and menu that are carrying it out.
       auto* popup = new TPopupMenu(panel);
       auto* item = new TMenuItem(popup);
       item->SetCaption("&Close");
       item->OnClick = [free](TObject*) { free(); };
       popup->Items().Add(item);
       panel->SetPopupMenu(popup);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) {
       // The menu item's mnemonic comes from the toolkit: a second delivery of Qt's would never return.
       const HWND window = target.Handle();
       // The key is prepared before the click because it has to come while the menu is open. The
       // handler captures the window handle by value and not target, which the command frees. The
       // test body takes this handler away again.
       Application().OnIdle = [window](TObject*, bool&) { SynthesizeKeyStroke(window, 'C', "c"); };
       ClickWith(test, target, Qt::RightButton);
     }},
    {"ClickEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       panel->OnClick = [free](TObject*) { free(); };
       return panel;
     },
     &Click},
    {"DoubleClickEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       panel->OnDblClick = [free](TObject*) { free(); };
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) {
       QTest::mouseDClick(test.Window(), Qt::LeftButton, Qt::NoModifier, test.At(target, {20, 20}));
     }},
    {"WindowlessChildsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // The child has no window of its own, so the click arrives at the panel and is passed on.
       // The panel's code is thus on the stack as well when the handler frees both.
       auto* button = new TSpeedButton(panel);
       button->SetParent(panel);
       button->SetBounds(10, 10, 30, 30);
       button->OnClick = [free](TObject*) { free(); };
       return panel;
     },
     &Click},
    {"NativeButtonsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* button = new TButton(&host);
       button->SetParent(&host);
       button->SetBounds(10, 10, 80, 30);
       button->OnClick = [free](TObject*) { free(); };
       return button;
     },
     &Click},
    {"KeyEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // The key part of the stroke already frees the panel, so the character that follows finds
       // its window gone.
       panel->OnKeyDown = [free](TObject*, WORD&, TShiftState) { free(); };
       return panel;
     },
     &KeyTo},
    {"CharacterEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // Here the panel outlives the key part and is freed by the character.
       panel->OnKeyPress = [free](TObject*, char32_t&) { free(); };
       return panel;
     },
     &KeyTo},
    {"EditsEnter",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* edit = In<TEdit>(host);
       // OnEnter runs inside the SetFocus call that the case makes, so that call has to return
       // through a freed edit.
       edit->OnEnter = Freeing(free);
       return edit;
     },
     &Focus},
    {"EditsEnterByTheMouse",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* edit = In<TEdit>(host);
       // The same event as in the case above, but raised while a mouse press is being handled,
       // with the release still to come.
       edit->OnEnter = Freeing(free);
       return edit;
     },
     &Click},
    {"EditsExit",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* edit = In<TEdit>(host);
       edit->OnExit = Freeing(free);
       return edit;
     },
     &FocusAndLeave},
    {"EditsChange",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* edit = In<TEdit>(host);
       // The edit changes when the typed character is inserted, so it is freed in the middle of
       // its own key handling.
       edit->OnChange = Freeing(free);
       return edit;
     },
     &KeyTo},
    {"EditsPress",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* edit = In<TEdit>(host);
       edit->OnMouseDown = Freeing(free);
       return edit;
     },
     &Click},
    {"ComboBoxsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* combo = ListIn<TComboBox>(host);
       // One press of Down serves this case and the next. They differ in which of the two events
       // frees the box, and so in how much of its work is still ahead.
       combo->OnClick = Freeing(free);
       return combo;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{VK_DOWN, ""}}); }},
    {"ComboBoxsChange",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* combo = ListIn<TComboBox>(host);
       combo->OnChange = Freeing(free);
       return combo;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{VK_DOWN, ""}}); }},
    {"ComboBoxsPress",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* combo = ListIn<TComboBox>(host);
       combo->OnMouseDown = Freeing(free);
       return combo;
     },
     &Click},
    {"ListBoxsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* list = ListIn<TListBox>(host);
       list->OnClick = Freeing(free);
       return list;
     },
     [](ControlWatchTest& test, TWinControl& target) {
       // The first item is the current one already.
       TRect second;
       // The row's place is asked from the list itself because its height depends on the font.
       // Adding 5 and 3 then puts the point just inside the second item.
       SendMessage(target.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
       ClickAt(test, target, {second.Left + 5, second.Top + 3});
     }},
    {"ListBoxsDoubleClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* list = ListIn<TListBox>(host);
       // The double click goes to y = 5, within the first row.
       list->OnDblClick = Freeing(free);
       return list;
     },
     [](ControlWatchTest& test, TWinControl& target) { DoubleClickAt(test, target, {20, 5}); }},
    {"CheckBoxsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       // Only the box and its caption take the click.
       auto* box = In<TCheckBox>(host, 120, 30);
       box->SetCaption("Check box");
       box->OnClick = Freeing(free);
       return box;
     },
     &Click},
    {"CheckBoxsEnterByItsMnemonic",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* box = In<TCheckBox>(host);
       // This caption and the radio button's both have C as their mnemonic, which is the key
       // MnemonicC sends. OnEnter comes because the mnemonic moves the focus to the control.
       box->SetCaption("&Check");
       box->OnEnter = Freeing(free);
       return box;
     },
     &MnemonicC},
    {"RadioButtonsEnterByItsMnemonic",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* button = In<TRadioButton>(host);
       button->SetCaption("&Choose");
       button->OnEnter = Freeing(free);
       return button;
     },
     &MnemonicC},
    {"GridsEnter",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       grid->OnEnter = Freeing(free);
       return grid;
     },
     &Focus},
    {"GridsEnterByTheMouse",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // The press on cell (1, 1) first gives the grid the focus, so the grid is gone before the
       // press has done its work on the cell.
       grid->OnEnter = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { ClickAt(test, target, {70, 30}); }},
    {"GridsDoubleClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       grid->OnDblClick = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { DoubleClickAt(test, target, {70, 30}); }},
    {"GridsWheel",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // The wheel turns by -120, which is one notch towards the user.
       grid->OnMouseWheel = Freeing(free);
       return grid;
     },
     [](ControlWatchTest&, TWinControl& target) { SynthesizeWheel(target.Handle(), {70, 30}, -120); }},
    {"GridsKeyDown",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       grid->OnKeyDown = Freeing(free);
       return grid;
     },
     &KeyTo},
    {"GridsCellChoice",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // The grid asks this event whether the cell may be chosen, so it is freed with the move
       // still undecided.
       grid->OnSelectCell = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{VK_DOWN, ""}}); }},
    {"GridsScroll",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // With 50 rows in a view 100 pixels high, Page Down has to scroll, and the changed top row
       // raises the event.
       grid->OnTopLeftChanged = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{VK_NEXT, ""}}); }},
    {"GridsEditorChange",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // Typing 9 opens the cell's editor and enters the digit. The event comes from that change,
       // so grid and editor are freed together while the editor handles its key.
       grid->OnSetEditText = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{'9', "9"}}); }},
    {"GridsEndOfEdit",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // Takes two strokes: 9 starts the edit and must leave the grid alive, then Return ends the
       // edit and raises the event.
       grid->OnAcceptEditText = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) { KeysTo(test, target, {{'9', "9"}, {VK_RETURN, "\r"}}); }},
    {"GridEditorsExit",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TDrawGrid* grid = GridIn(host);
       // The event is the one of the case above, but here the edit ends because the focus moves to
       // the form, so the grid is freed during a change of focus.
       grid->OnAcceptEditText = Freeing(free);
       return grid;
     },
     [](ControlWatchTest& test, TWinControl& target) {
       KeysTo(test, target, {{'9', "9"}});
       test.form->SetFocus();
     }},
    {"ToolBarsPress",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TToolBar* bar = ToolBarIn(host);
       // The point is over the button, yet the press is expected at the bar's own event.
       bar->OnMouseDown = Freeing(free);
       return bar;
     },
     &Click},
    {"ToolBarsRelease",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TToolBar* bar = ToolBarIn(host);
       bar->OnMouseUp = Freeing(free);
       return bar;
     },
     &Click},
    {"ToolBarsMouseMove",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TToolBar* bar = ToolBarIn(host);
       bar->OnMouseMove = Freeing(free);
       return bar;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, false); }},
    {"ToolButtonsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TToolBar* bar = ToolBarIn(host);
       // Button 0 is the one ToolBarIn created. The bar is the target because the input is aimed
       // through its window.
       bar->Buttons(0)->OnClick = Freeing(free);
       return bar;
     },
     &Click},
    {"ToolButtonsDropDownMenu",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TToolBar* bar = ToolBarIn(host);
       auto* menu = new TPopupMenu(bar);
       menu->Items().Add(new TMenuItem(menu));
       // OnPopup comes before the menu is on the screen. The bar owns the menu, so the handler
       // frees the menu that is about to open, together with the button that asked for it.
       menu->OnPopup = Freeing(free);
       bar->Buttons(0)->DropdownMenu = menu;
       return bar;
     },
     &Click},
    {"SpeedButtonsPress",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       SpeedButtonIn(*panel)->OnMouseDown = Freeing(free);
       return panel;
     },
     &Click},
    {"SpeedButtonsRelease",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // The press passes without a handler, so the button is freed only by the second half of the
       // click.
       SpeedButtonIn(*panel)->OnMouseUp = Freeing(free);
       return panel;
     },
     &Click},
    {"SpeedButtonsMouseMove",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       SpeedButtonIn(*panel)->OnMouseMove = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, false); }},
    {"SpeedButtonsMouseEnter",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       SpeedButtonIn(*panel)->OnMouseEnter = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, false); }},
    {"SpeedButtonsMouseLeave",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // Needs the full path in and out: the entry finds no handler and leaves the button alive,
       // and the move back out frees it.
       SpeedButtonIn(*panel)->OnMouseLeave = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, true); }},
    {"PanelsMouseEnter",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       panel->OnMouseEnter = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, false); }},
    {"PanelsMouseLeave",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       panel->OnMouseLeave = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, true); }},
    {"SplittersPress",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       // If the freed splitter kept hold of the mouse, the click on the new button at the end of
       // the test would not arrive.
       SplitterIn(*panel)->OnMouseDown = Freeing(free);
       return panel;
     },
     &Click},
    {"SplittersMouseMove",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       SplitterIn(*panel)->OnMouseMove = Freeing(free);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { MouseThrough(test, target, false); }},
    {"PopupMenusPopup",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = In<TPanel>(host);
       auto* popup = new TPopupMenu(panel);
       auto* item = new TMenuItem(popup);
       item->SetCaption("&Close");
       popup->Items().Add(item);
       // The first case's menu again, but freed as it is about to open, so no key is needed to
       // choose an item.
       popup->OnPopup = Freeing(free);
       panel->SetPopupMenu(popup);
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { ClickWith(test, target, Qt::RightButton); }},
};

class ControlFreedByItsHandler : public ControlWatchTest, public ::testing::WithParamInterface<TFreeingCase> {};

TEST_P(ControlFreedByItsHandler, IsNotTouchedAfter) {
  const TFreeingCase& c = GetParam();
  // Spans x from 10 to 209, clear of the button created at 250 afterwards, so the two do not
  // overlap even when the host was not freed.
  auto* host = Make<TPanel>(10, 10, 200, 120);
  bool freed = false;
  TWinControl* target = c.Arrange(*host, [host, &freed] {
    // The flag is set before the delete, because destroying the host can raise the same event
    // again, for example OnExit on an edit losing the focus. That second call returns here instead
    // of deleting twice.
    if (std::exchange(freed, true)) return;
    delete host;
  });
  // Lets the new controls settle before input is aimed at them by position.
  ProcessEverything();
  c.Act(*this, *target);
  // Delivers what the input left queued, so that messages for the freed windows are dealt with
  // before the checks.
  ProcessEverything();
  // The menu case installs an idle handler that sends keys to a window now gone. It must not run
  // on into the rest of this test or into later ones.
  Application().OnIdle = nullptr;
  EXPECT_TRUE(freed) << "the input did not reach the event";
  // The form still takes input: nothing holds the mouse or the keys.
  auto* after = Make<TButton>(250, 10, 80, 30);
  int clicks = 0;
  after->OnClick = [&clicks](TObject*) { ++clicks; };
  QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, At(*after, {20, 15}));
  ProcessEverything();
  EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControlFreedByItsHandler, ::testing::ValuesIn(FreeingCases),
                         [](const ::testing::TestParamInfo<TFreeingCase>& info) { return std::string(info.param.Name); });

// A form of its own, freed by the case's event.
struct TFormFreeingCase {
  const char* Name;
  // Sets up the form whose event frees it (through free).
  std::function<void(TForm& form, std::function<void()> free)> Arrange;
  // Sends the message to the form's window.
  std::function<void(HWND form)> Act;
};

void PrintTo(const TFormFreeingCase& c, std::ostream* out) { *out << c.Name; }

// SendMessage returns only when the window has handled the message, so the form is freed while
// WM_CLOSE is still being processed.
void CloseByMessage(HWND form) { SendMessage(form, WM_CLOSE, 0, 0); }

// One WM_CLOSE serves the first two rows: the first frees the form when it is asked whether it may
// close, the second in the OnClose that follows a consent.
const TFormFreeingCase FormFreeingCases[] = {
    {"CloseQuery", [](TForm& form, std::function<void()> free) { form.OnCloseQuery = Freeing(free); }, &CloseByMessage},
    {"Close", [](TForm& form, std::function<void()> free) { form.OnClose = Freeing(free); }, &CloseByMessage},
    {"ActiveControlsEnter",
     [](TForm& form, std::function<void()> free) {
       auto* edit = In<TEdit>(form);
       form.SetActiveControl(edit);
       // Set after the edit has become the active control, so only the activation sent by Act can
       // raise it.
       edit->OnEnter = Freeing(free);
     },
     [](HWND form) { SetActiveWindow(form); }},
};

class FormFreedByItsHandler : public ControlWatchTest, public ::testing::WithParamInterface<TFormFreeingCase> {};

TEST_P(FormFreedByItsHandler, IsNotTouchedAfter) {
  const TFormFreeingCase& c = GetParam();
  // No owner will free this form: either its own event does, or the last line of the test.
  auto* other = new TForm(nullptr);
  other->SetBounds(150, 150, 200, 120);
  other->Show();
  ProcessEverything();
  // Makes the fixture's form the active one, so that activating the other form later is a real
  // change and brings OnEnter.
  SetActiveWindow(form->Handle());
  ProcessEverything();
  // Read in advance, so that Act gets a plain handle and never goes through the form object.
  const HWND window = other->Handle();
  bool freed = false;
  c.Arrange(*other, [other, &freed] {
    if (!std::exchange(freed, true)) delete other;
  });
  ProcessEverything();
  c.Act(window);
  ProcessEverything();
  EXPECT_TRUE(freed) << "the event did not come";
  if (!freed) delete other;
}

INSTANTIATE_TEST_SUITE_P(Shapes, FormFreedByItsHandler, ::testing::ValuesIn(FormFreeingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
