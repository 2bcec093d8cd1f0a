// The controls driven by Qt's own test input (QTest's QWindow overloads):
// key and mouse events enter through Qt's window-system interface, as the
// desktop's do, and reach the controls by Qt's delivery and the toolkit's
// message protocol.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <map>
#include <utility>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/qt/QtWindowHost.h"

namespace {

class QTestInput : public NativeControlTest {
protected:
  QWindow* Window() { return InputQtWindow(form->Handle()); }
  void KeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(), key, modifiers);
    ProcessEverything();
  }
  void TypeKeys(const std::string& text) {
    for (const char c : text) QTest::keyClick(Window(), c);
    ProcessEverything();
  }
  // Point: in the control's window coordinates.
  QPoint At(TWinControl& control, TPoint point) {
    const TPoint inWindow = InputQtWindowPoint(control.Handle(), point);
    return {inWindow.X, inWindow.Y};
  }
  void ClickAt(TWinControl& control, TPoint point) {
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, At(control, point));
    ProcessEverything();
  }
  // A click on whatever window shows at the screen point (a combo box's open list).
  void ClickOnScreen(TPoint screenPoint) {
    const QPoint global(screenPoint.X, screenPoint.Y);
    QWindow* window = QGuiApplication::topLevelAt(global);
    ASSERT_NE(window, nullptr) << "nothing shows at the point";
    QTest::mouseMove(window, window->mapFromGlobal(global));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
    ProcessEverything();
  }
  static TPoint Centre(const TRect& rect) { return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}; }
};

TEST_F(QTestInput, TypingIntoAnEditGivesTheTextWithOneChangePerCharacter) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  int changes = 0;
  edit->OnChange = [&changes](TObject*) { ++changes; };
  std::vector<char32_t> pressed;
  edit->OnKeyPress = [&pressed](TObject*, char32_t& key) { pressed.push_back(key); };
  edit->SetFocus();
  ProcessEverything();
  TypeKeys("a1b2");
  EXPECT_EQ(edit->Text(), "a1b2");
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(CountOf(WM_COMMAND, EN_CHANGE, edit->Handle()), 4u);
  KeyClick(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(pressed.back(), char32_t{1}) << "Ctrl+A arrives as character 1";
  KeyClick(Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "") << "Ctrl+A selected everything";
}

// A press that gives no control the keys (on a panel, on a scroll bar)
// leaves them, and Qt's own focus, with the edit. A key that comes while
// the edit still handles the one before (its change runs a script, which
// handles messages) reaches the edit as well.
TEST_F(QTestInput, AKeyTypedWhileTheEditHandlesTheOneBeforeReachesIt) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* panel = Make<TPanel>(10, 50, 150, 60);
  edit->SetFocus();
  ProcessEverything();
  ClickAt(*panel, {20, 20});
  ASSERT_EQ(GetFocus(), edit->Handle());
  edit->OnChange = [this, edit](TObject*) {
    if (edit->Text() == "1") QTest::keyClick(Window(), '2');
  };
  TypeKeys("1");
  EXPECT_EQ(edit->Text(), "12");
}

// The desktop activates a window of the program while a pop-up of Qt's
// own (a native field's context menu) is open over a window of Qt's own
// (a desktop dialog). Qt keeps its own active window where it was until
// the pop-up closes, and after: the window activated takes the keys all
// the same, not the window of the program that had them before.
TEST_F(QTestInput, AWindowActivatedWhileAPopupOfQtsOwnIsOpenTakesTheKeys) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  TForm other(nullptr);
  other.SetBorderStyle(bsNone);
  other.SetBounds(520, 100, 200, 100);
  auto* otherEdit = new TEdit(&other);
  otherEdit->SetParent(&other);
  otherEdit->SetBounds(10, 10, 150, 24);
  other.Show();
  edit->SetFocus();
  otherEdit->SetFocus();
  QWidget dialog;
  dialog.setGeometry(100, 450, 300, 200);
  dialog.show();
  dialog.activateWindow();
  ProcessEverything();
  QMenu popup(&dialog);
  popup.addAction("Copy");
  popup.popup(QPoint(120, 470));
  ProcessEverything();
  Window()->requestActivate();
  ProcessEverything();
  popup.close();
  ProcessEverything();
  TypeKeys("7");
  EXPECT_EQ(edit->Text(), "7") << "activated from a window of Qt's own";
  // The desktop's activation goes to the other window and back while a
  // pop-up is open that Qt opened with this window active: Qt's active
  // window never moves from it.
  edit->SetText("");
  InputQtWindow(other.Handle())->requestActivate();
  ProcessEverything();
  Window()->requestActivate();
  ProcessEverything();
  ASSERT_EQ(QApplication::activeWindow(), WidgetOfWindow(form->Handle()));
  QMenu popupHere(&dialog);
  popupHere.addAction("Copy");
  popupHere.popup(QPoint(120, 120));
  ProcessEverything();
  InputQtWindow(other.Handle())->requestActivate();
  ProcessEverything();
  Window()->requestActivate();
  ProcessEverything();
  popupHere.close();
  ProcessEverything();
  TypeKeys("8");
  EXPECT_EQ(edit->Text(), "8") << "activated back";
  EXPECT_EQ(otherEdit->Text(), "");
}

TEST_F(QTestInput, AKeyPressThatZeroesLettersKeepsThemOutWhileEditingKeysStillWork) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  edit->OnKeyPress = [](TObject*, char32_t& key) {
    if (key >= 'a' && key <= 'z') key = 0;
  };
  edit->SetFocus();
  ProcessEverything();
  TypeKeys("a1b2");
  EXPECT_EQ(edit->Text(), "12");
  KeyClick(Qt::Key_Left);
  KeyClick(Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "2") << "Backspace after Left deletes the 1";
  TypeKeys("34");
  KeyClick(Qt::Key_A, Qt::ControlModifier);
  TypeKeys("7");
  EXPECT_EQ(edit->Text(), "7") << "Ctrl+A selected everything";
}

TEST_F(QTestInput, AProcedureInTheWindowChainDecidesWhatTheEditGets) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  edit->SetFocus();
  ProcessEverything();
  {
    TCharacterDropper dropFives(edit->Handle(), '5');
    TypeKeys("456");
    EXPECT_EQ(edit->Text(), "46");
  }
  TypeKeys("5");
  EXPECT_EQ(edit->Text(), "465") << "the restored chain lets 5 through";
}

TEST_F(QTestInput, AComboChoiceByMouseNotifiesOnce) {
  auto* combo = Make<TComboBox>(10, 10, 150, 24);
  for (const char* item : {"one", "two", "three", "four"}) combo->Items().Add(item);
  combo->SetStyle(csDropDownList);
  combo->SetItemIndex(0);
  std::vector<int> changes;
  combo->OnChange = [&](TObject*) { changes.push_back(combo->ItemIndex()); };
  ClickAt(*combo, {20, 10});
  ASSERT_TRUE(combo->DroppedDown());
  TRect list;
  SendMessage(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  const int itemHeight = static_cast<int>(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
  ClickOnScreen({list.Left + 10, list.Top + 2 * itemHeight + itemHeight / 2 + 1});
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELCHANGE, combo->Handle()), 1u);
}

TEST_F(QTestInput, AClickOnACheckListsBoxChecksItsItem) {
  auto* list = Make<TCheckListBox>(10, 10, 150, 100);
  for (const char* item : {"a", "b", "c"}) list->Items().Add(item);
  ProcessEverything();
  int clickChecks = 0;
  list->OnClickCheck = [&clickChecks](TObject*) { ++clickChecks; };
  const TRect third = list->ItemRect(2);
  // The check box is at the item's left.
  ClickAt(*list, {third.Left + 8, third.Top + third.Height() / 2});
  EXPECT_EQ(clickChecks, 1);
  EXPECT_TRUE(list->Checked(2));
  EXPECT_FALSE(list->Checked(1));
}

TEST_F(QTestInput, AClickOnASecondTabAsksFirstAndAVetoKeepsTheFirstPage) {
  auto* pages = Make<TPageControl>(10, 10, 300, 200);
  for (const char* caption : {"First", "Second"}) {
    auto* sheet = new TTabSheet(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
  }
  ProcessEverything();
  std::vector<std::string> events;
  bool allow = false;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    events.push_back("changing");
    allowChange = allow;
  };
  pages->OnChange = [&](TObject*) { events.push_back("change"); };
  TRect tab;
  SendMessage(pages->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  ClickAt(*pages, Centre(tab));
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "vetoed";
  allow = true;
  ClickAt(*pages, Centre(tab));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"changing", "changing", "change"}));
}

TEST_F(QTestInput, TreeNodesAreChosenWithAVetoAndTheNodeUnderTheMouseIsHot) {
  auto* tree = Make<TTreeView>(10, 10, 200, 200);
  TTreeNode* fruit = tree->Items().Add(nullptr, "Fruit");
  TTreeNode* apple = tree->Items().AddChild(fruit, "apple");
  TTreeNode* pear = tree->Items().AddChild(fruit, "pear");
  fruit->Expand(false);
  tree->SetHotTrack(true);
  ProcessEverything();
  bool allow = true;
  tree->OnChanging = [&allow](TObject*, TTreeNode*, bool& allowChange) { allowChange = allow; };
  ClickAt(*tree, Centre(apple->DisplayRect(true)));
  EXPECT_EQ(tree->Selected(), apple);
  allow = false;
  ClickAt(*tree, Centre(pear->DisplayRect(true)));
  EXPECT_EQ(tree->Selected(), apple) << "vetoed";

  std::vector<std::string> hot;
  tree->OnCustomDrawItem = [&hot](TObject*, TTreeNode* node, TCustomDrawState state, bool&) {
    if (state & cdsHot) hot.push_back(node->Text());
  };
  QTest::mouseMove(Window(), At(*tree, Centre(pear->DisplayRect(true))));
  ProcessEverything();
  hot.clear();
  Grab(*tree);
  EXPECT_EQ(hot, std::vector<std::string>{"pear"});
}

// A handler of the press that lets events in (a script routine run from
// it) may see the button's release before the press is done with: the
// mouse is then not held for a release that came already, and the next
// click goes where it is made.
TEST_F(QTestInput, AReleaseHandledWhileThePressIsLeavesTheNextClickWhereItIsMade) {
  auto* tree = Make<TTreeView>(10, 10, 150, 100);
  tree->Items().Add(nullptr, "first");
  TTreeNode* second = tree->Items().Add(nullptr, "second");
  auto* edit = Make<TEdit>(200, 10, 150, 24);
  ProcessEverything();
  const QPoint onSecond = At(*tree, Centre(second->DisplayRect(true)));
  int changes = 0;
  tree->OnChange = [&](TObject*, TTreeNode*) {
    if (++changes == 1) QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, onSecond);
  };
  QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, onSecond);
  ProcessEverything();
  ASSERT_EQ(tree->Selected(), second);
  ClickAt(*edit, {5, 12});
  EXPECT_EQ(GetFocus(), edit->Handle());
  TypeKeys("5");
  EXPECT_EQ(edit->Text(), "5");
  EXPECT_EQ(tree->Selected(), second) << "the keys went to the tree";
}

// The menu loop runs inside the release's delivery. Its keys come through
// the toolkit's synthetic input: a QTest key would start a second
// synchronous delivery inside the first, which Qt never returns from.
TEST_F(QTestInput, ARightButtonReleaseOpensThePopupMenu) {
  auto* control = Make<TPanel>(10, 10, 200, 100);
  auto* popup = new TPopupMenu(form);
  std::vector<std::string> clicked;
  for (const char* caption : {"&One", "-", "O&ff", "&Two"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->OnClick = [&clicked, item](TObject*) { clicked.push_back(item->Caption()); };
    popup->Items().Add(item);
  }
  popup->Items().Items(2)->SetEnabled(false);
  control->SetPopupMenu(popup);
  int step = 0;
  Application().OnIdle = [&](TObject*, bool&) {
    SynthesizeKeyStroke(form->Handle(), step++ < 2 ? VK_DOWN : VK_RETURN, "");
  };
  QTest::mouseClick(Window(), Qt::RightButton, Qt::NoModifier, At(*control, {50, 50}));
  Application().OnIdle = nullptr;
  EXPECT_EQ(step, 3) << "the menu was open for three keys";
  EXPECT_EQ(clicked, std::vector<std::string>{"&Two"}) << "Down, Down skip the separator and the disabled item";
}

// Counts the mouse messages a window gets. One that comes again while the
// window still handles it is counted and stopped there: a delivery that
// loops would otherwise run until the stack ends.
std::map<UINT, int>* MouseMessages = nullptr;
WNDPROC CountedProcedure = nullptr;

LRESULT CountMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static UINT handling = 0;
  // The widget's own context menu would wait for a user.
  if (message == WM_CONTEXTMENU) return 0;
  const bool mouse = (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) || message == WM_MOUSEWHEEL;
  if (!mouse) return CallWindowProc(CountedProcedure, window, message, wParam, lParam);
  ++(*MouseMessages)[message];
  if (handling == message) return 0;
  const UINT outer = std::exchange(handling, message);
  const LRESULT result = CallWindowProc(CountedProcedure, window, message, wParam, lParam);
  handling = outer;
  return result;
}

TEST_F(QTestInput, EveryButtonAndTheWheelReachTheControlOnce) {
  std::map<UINT, int> counted;
  MouseMessages = &counted;
  auto* rich = Make<TRichEdit>(10, 10, 150, 24);
  rich->SetText("some text");
  const std::vector<TWinControl*> controls{rich,
                                           Make<TEdit>(10, 40, 150, 24),
                                           Make<TMemo>(10, 70, 150, 60),
                                           Make<TComboBox>(10, 140, 150, 24),
                                           Make<TListBox>(200, 10, 150, 80),
                                           Make<TCheckListBox>(200, 100, 150, 60),
                                           Make<TTreeView>(200, 170, 150, 60),
                                           Make<TListView>(200, 240, 150, 50),
                                           Make<TButton>(10, 170, 80, 25),
                                           Make<TCheckBox>(10, 200, 80, 20),
                                           Make<TPageControl>(10, 225, 150, 60)};
  for (TWinControl* control : controls) {
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
      counted.clear();
      CountedProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(control->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CountMouse)));
      QTest::mouseDClick(Window(), button, Qt::NoModifier, At(*control, {5, 5}));
      SynthesizeWheel(control->Handle(), {5, 5}, -120);
      ProcessEverything();
      SetWindowLongPtr(control->Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(CountedProcedure));
      const UINT down = button == Qt::LeftButton ? WM_LBUTTONDOWN : button == Qt::RightButton ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
      // The second press is a double click where the window's class asks for them.
      const std::map<UINT, int> once = counted.count(down + 2) ? std::map<UINT, int>{{down, 1}, {down + 1, 2}, {down + 2, 1}, {WM_MOUSEWHEEL, 1}}
                                                                : std::map<UINT, int>{{down, 2}, {down + 1, 2}, {WM_MOUSEWHEEL, 1}};
      EXPECT_EQ(counted, once) << control->ClassName() << ", button " << button;
    }
  }
  MouseMessages = nullptr;
}

TEST_F(QTestInput, AClickPressesAButtonOnce) {
  auto* button = Make<TButton>(10, 10, 100, 30);
  button->SetCaption("Go");
  int clicks = 0;
  button->OnClick = [&clicks](TObject*) { ++clicks; };
  QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, At(*button, {50, 15}));
  ProcessEverything();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CountOf(WM_COMMAND, BN_CLICKED, button->Handle()), 1u);
}

TEST_F(QTestInput, AComboChoiceByKeysNotifiesOnce) {
  auto* combo = Make<TComboBox>(10, 10, 150, 24);
  for (const char* item : {"one", "two", "three"}) combo->Items().Add(item);
  combo->SetStyle(csDropDownList);
  combo->SetItemIndex(0);
  std::vector<int> changes;
  combo->OnChange = [&](TObject*) { changes.push_back(combo->ItemIndex()); };
  combo->SetFocus();
  ProcessEverything();
  KeyClick(Qt::Key_Down);
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELCHANGE, combo->Handle()), 1u);
}

// The list takes the mouse while it is down: the button's release goes to
// it, never to the box. Chosen by keys, it closes for good, and the next
// click does what it was aimed at.
TEST_F(QTestInput, AListChosenByKeysStaysClosedAndTheNextClickReachesItsTarget) {
  auto* combo = Make<TComboBox>(10, 10, 150, 24);
  for (const char* item : {"one", "two", "three"}) combo->Items().Add(item);
  combo->SetStyle(csDropDownList);
  combo->SetItemIndex(0);
  auto* button = Make<TButton>(10, 150, 80, 24);
  int clicks = 0;
  button->OnClick = [&clicks](TObject*) { ++clicks; };
  ClickAt(*combo, {20, 10});
  ASSERT_TRUE(combo->DroppedDown());
  KeyClick(Qt::Key_End);
  KeyClick(Qt::Key_Return);
  ASSERT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(GetCapture(), nullptr) << "the box keeps no capture after its list closed";
  ClickAt(*button, {10, 10});
  EXPECT_FALSE(combo->DroppedDown()) << "the list opened again";
  EXPECT_EQ(clicks, 1) << "the click was lost";
}

// Qt tells a double click by the times of the presses it sees: the presses
// handed on to the widget carry the desktop's time, also after the first
// click, which moves QTest's clock past a double-click interval.
TEST_F(QTestInput, ADoubleClickOnAListViewRowFindsItSelected) {
  auto* view = Make<TListView>(10, 10, 300, 200);
  view->Columns().Add()->SetCaption("Name");
  for (const char* name : {"alpha", "beta"}) view->Items().Add()->SetCaption(name);
  ProcessEverything();
  int selectedAtDoubleClick = -2;
  view->OnDblClick = [&](TObject*) { selectedAtDoubleClick = view->ItemIndex(); };
  const auto rowPoint = [&](int index) {
    TRect row;
    SendMessage(view->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    return At(*view, {row.Left + 10, (row.Top + row.Bottom) / 2});
  };
  QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, rowPoint(0));
  EXPECT_EQ(view->ItemIndex(), 0);
  QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, rowPoint(1));
  ProcessEverything();
  EXPECT_EQ(selectedAtDoubleClick, 1);
  EXPECT_EQ(CountOf(WM_NOTIFY, NM_DBLCLK, view->Handle()), 1u);
}

}  // namespace
