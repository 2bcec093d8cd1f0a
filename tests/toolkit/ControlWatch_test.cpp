// A control freed by what its own handler called (an event, a menu's
// command): the handlers still on the stack return without touching it.
// The sanitized build tells a use of the freed control; the normal one
// mostly crashes on it.
#include <functional>
#include <string>
#include <utility>

#include <QTest>
#include <QWindow>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SpeedButton.h"

namespace {

class ControlWatchTest : public NativeControlTest {
public:
  QWindow* Window() { return InputQtWindow(form->Handle()); }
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

TPanel* PanelIn(TPanel& host) {
  auto* panel = new TPanel(&host);
  panel->SetParent(&host);
  panel->SetBounds(10, 10, 120, 60);
  return panel;
}

void ClickWith(ControlWatchTest& test, TWinControl& target, Qt::MouseButton button) {
  QTest::mouseClick(test.Window(), button, Qt::NoModifier, test.At(target, {20, 20}));
}

void KeyTo(ControlWatchTest&, TWinControl& target) {
  target.SetFocus();
  SynthesizeKeyStroke(target.Handle(), 'A', "a");
}

const TFreeingCase FreeingCases[] = {
    {"MenuCommandAfterTheRightButtonsRelease",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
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
       Application().OnIdle = [window](TObject*, bool&) { SynthesizeKeyStroke(window, 'C', "c"); };
       ClickWith(test, target, Qt::RightButton);
     }},
    {"ClickEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
       panel->OnClick = [free](TObject*) { free(); };
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { ClickWith(test, target, Qt::LeftButton); }},
    {"DoubleClickEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
       panel->OnDblClick = [free](TObject*) { free(); };
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) {
       QTest::mouseDClick(test.Window(), Qt::LeftButton, Qt::NoModifier, test.At(target, {20, 20}));
     }},
    {"WindowlessChildsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
       auto* button = new TSpeedButton(panel);
       button->SetParent(panel);
       button->SetBounds(10, 10, 30, 30);
       button->OnClick = [free](TObject*) { free(); };
       return panel;
     },
     [](ControlWatchTest& test, TWinControl& target) { ClickWith(test, target, Qt::LeftButton); }},
    {"NativeButtonsClick",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       auto* button = new TButton(&host);
       button->SetParent(&host);
       button->SetBounds(10, 10, 80, 30);
       button->OnClick = [free](TObject*) { free(); };
       return button;
     },
     [](ControlWatchTest& test, TWinControl& target) { ClickWith(test, target, Qt::LeftButton); }},
    {"KeyEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
       panel->OnKeyDown = [free](TObject*, WORD&, TShiftState) { free(); };
       return panel;
     },
     &KeyTo},
    {"CharacterEvent",
     [](TPanel& host, std::function<void()> free) -> TWinControl* {
       TPanel* panel = PanelIn(host);
       panel->OnKeyPress = [free](TObject*, char32_t&) { free(); };
       return panel;
     },
     &KeyTo},
};

class ControlFreedByItsHandler : public ControlWatchTest, public ::testing::WithParamInterface<TFreeingCase> {};

TEST_P(ControlFreedByItsHandler, IsNotTouchedAfter) {
  const TFreeingCase& c = GetParam();
  auto* host = Make<TPanel>(10, 10, 200, 120);
  bool freed = false;
  TWinControl* target = c.Arrange(*host, [host, &freed] {
    if (std::exchange(freed, true)) return;
    delete host;
  });
  ProcessEverything();
  c.Act(*this, *target);
  ProcessEverything();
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

}  // namespace
