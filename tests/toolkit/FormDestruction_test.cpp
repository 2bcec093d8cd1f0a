// A form being destroyed runs none of its controls' handlers: a handler a
// derived form gave its controls would reach an object whose destructor
// has run (the sanitized build reports such a call). However the form ends,
// with the keys in one of its controls, nothing is heard once its
// destruction has begun; while it stands, every handler is heard.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/ControlMessages.h"

namespace {

// The handlers heard, each marked "late" when it ran once the form's
// destruction had begun.
struct THeard {
  bool Begun = false;
  std::vector<std::string> Handlers;
  TFakeClock Clock;

  TNotifyEvent Handler(const std::string& name) {
    return [this, name](TObject*) { Handlers.push_back(Begun ? "late " + name : name); };
  }
};

// A form that gives each of its controls a handler, as the program's forms
// do; its destructor notes that destruction has begun, then (when asked)
// still works with its controls.
class THandlersForm : public TForm {
public:
  THandlersForm(TComponent* owner, THeard& heard) : TForm(owner), heard_(heard) {
    SetBounds(40, 40, 320, 240);
    Edit = Place(new TEdit(this), 10);
    Edit->OnChange = heard.Handler("Edit.OnChange");
    List = Place(new TListBox(this), 40, 80);
    List->Items().Add("one");
    List->OnEnter = heard.Handler("List.OnEnter");
    List->OnExit = heard.Handler("List.OnExit");
    Button = Place(new TButton(this), 130);
    Button->OnClick = heard.Handler("Button.OnClick");
    Box = Place(new TPaintBox(this), 160);
    Box->OnPaint = heard.Handler("Box.OnPaint");
    Timer = new TTimer(this);
    Timer->SetInterval(50);
    Timer->SetOnTimer(heard.Handler("Timer.OnTimer"));
    OnHide = heard.Handler("Form.OnHide");
    OnDeactivate = heard.Handler("Form.OnDeactivate");
  }
  ~THandlersForm() override {
    heard_.Begun = true;
    if (WorksInDestructor) Work();
  }

  // The edit's text changes, the button is clicked, the paint box is
  // repainted and the timer is due; then the form hides, and the keys leave
  // its list.
  void Work() {
    Edit->SetText("changed");
    SendMessage(Button->Handle(), BM_CLICK, 0, 0);
    Box->Invalidate();
    heard_.Clock.Advance(100);
    ProcessEverything();
    Hide();
    ProcessEverything();
  }

  TEdit* Edit;
  TListBox* List;
  TButton* Button;
  TPaintBox* Box;
  TTimer* Timer;
  bool WorksInDestructor = false;

private:
  template <class Control>
  Control* Place(Control* control, int top, int height = 24) {
    control->SetParent(this);
    control->SetBounds(10, top, 150, height);
    return control;
  }

  THeard& heard_;
};

// Shows the form with the keys in its list.
void ShowWithKeysInList(THandlersForm& form) {
  form.Show();
  form.List->SetFocus();
  ProcessEverything();
  ASSERT_TRUE(form.List->Focused());
}

class FormDestructionTest : public ::testing::Test {
protected:
  FormDestructionTest() { SetClock(&heard.Clock); }
  ~FormDestructionTest() override { SetClock(nullptr); }

  THeard heard;
};

// One way a form ends: made, shown with the keys in its list, destroyed.
struct TEnding {
  const char* Name;
  std::function<void(THeard& heard)> Run;
};

void PrintTo(const TEnding& ending, std::ostream* out) { *out << ending.Name; }

class FormEndingTest : public FormDestructionTest, public ::testing::WithParamInterface<TEnding> {};

TEST_F(FormDestructionTest, EveryHandlerIsHeardWhileTheFormStands) {
  auto* form = new THandlersForm(nullptr, heard);
  ShowWithKeysInList(*form);
  form->Work();
  for (const char* handler :
       {"Edit.OnChange", "Button.OnClick", "Box.OnPaint", "Timer.OnTimer", "List.OnExit", "Form.OnHide"})
    EXPECT_NE(std::find(heard.Handlers.begin(), heard.Handlers.end(), handler), heard.Handlers.end())
        << handler << " was not heard";
  delete form;
}

TEST_P(FormEndingTest, NoHandlerRunsOnceItsDestructionHasBegun) {
  GetParam().Run(heard);
  for (const std::string& handler : heard.Handlers) EXPECT_EQ(handler.rfind("late ", 0), std::string::npos) << handler;
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FormEndingTest,
    ::testing::Values(
        TEnding{"Deleted",
                [](THeard& heard) {
                  auto* form = new THandlersForm(nullptr, heard);
                  ShowWithKeysInList(*form);
                  delete form;
                }},
        TEnding{"FreedByItsOwner",
                [](THeard& heard) {
                  auto* owner = new TComponent(nullptr);
                  ShowWithKeysInList(*new THandlersForm(owner, heard));
                  delete owner;
                }},
        // Marked only by the toolkit's destructors: the window goes after them.
        TEnding{"OnTheStack",
                [](THeard& heard) {
                  THandlersForm form(nullptr, heard);
                  ShowWithKeysInList(form);
                }},
        TEnding{"DeletedByADestructorThatStillWorks",
                [](THeard& heard) {
                  auto* form = new THandlersForm(nullptr, heard);
                  ShowWithKeysInList(*form);
                  form->WorksInDestructor = true;
                  delete form;
                }}),
    [](const ::testing::TestParamInfo<TEnding>& info) { return std::string(info.param.Name); });

}  // namespace
