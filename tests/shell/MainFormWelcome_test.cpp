// The welcome screen and the tips at the main window's first activation
// and from its Help menu, and the welcome tasks with the real windows.

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/AddVarDlg.h"
#include "shell/EditorForm.h"
#include "shell/EvaluatorForm.h"
#include "shell/TipsForm.h"
#include "shell/WelcomeForm.h"
#include "shell/WorkForm.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/toolkit/DialogScript.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

namespace {

// Runs the main window's start with its real modal dialogs, which hold up the calling code until
// something closes them. Tests queue answers with AnswerWelcome and CloseTips, and RunSteps,
// called directly or through StartAll, posts a message to a hidden window. Its handler keeps
// reposting that message inside whatever loop is running and carries out the front step once its
// window has shown long enough. Answers write to log, so tests compare which dialogs came and in
// what order. Steps must be queued and started before the call that opens a dialog.
const char* const ToolboxNames[] = {"Converters", "Algebra", "Geometry", "Constants", "Plots", "Analysis"};

class MainFormWelcomeTest : public MainFormTest {
protected:
  MainFormWelcomeTest() {
    for (const char* name : ToolboxNames)
      WriteProgramFile(std::string("LIBS/") + name + ".tarn",
                       std::string("library ") + name + ";\nfunction " + name + "Value : Integer; interfaced = 'Value';\n"
                       "begin\n  Result := 42\nend;\nend.\n");
  }
  ~MainFormWelcomeTest() override {
    FreeWindows();
    // The base destructor still processes messages, after this class's members are gone. A
    // leftover step message would then reach a handler that uses the destroyed queue, so the
    // hidden window has to go first.
    DeallocateHWnd(stepper_);
  }

  // The main window made, then the windows of the tasks and the two dialogs;
  // shown and activated with the dialogs answered by the queued steps.
  // notLoaded: toolbox libraries left out.
  TMainForm& StartAll(const std::vector<std::string>& notLoaded = {}) {
    // Drops the requests of an earlier start and its end, so that checks after RestartAll see the
    // sounds of the new start only.
    sounds.ClearRequests();
    Make();
    for (const char* name : ToolboxNames) {
      if (std::find(notLoaded.begin(), notLoaded.end(), name) != notLoaded.end()) continue;
      EXPECT_EQ(form->Engine->LoadSourceLibrary((program.Path() / "LIBS" / (std::string(name) + ".tarn")).string()), name);
    }
    WelcomeForm = new TWelcomeForm(&Application());
    EvaluatorForm = new TEvaluatorForm(nullptr, EvaluatorHost(*form), form->actEvaler);
    frmTips = new TfrmTips(&Application());
    // The pointer is not kept here: the tests and FreeWindows reach this window through the global
    // EditorForm, which its construction has to set.
    new TEditorForm(nullptr);
    WorkForm = new TWorkForm(&Application(), form->Engine, form->actWorksp);
    AddVarDlg = new TAddVarDlg(&Application(), form->Engine);
    // Must precede ShowMade, which does not return while a dialog is open. The posted message
    // waits in the queue until a loop takes it.
    RunSteps();
    return ShowMade();
  }
  void FreeWindows() {
    // The windows go in the reverse order of their making, and before the main form, whose engine
    // and actions some of them were given.
    delete AddVarDlg;
    AddVarDlg = nullptr;
    delete WorkForm;
    WorkForm = nullptr;
    delete EditorForm;
    EditorForm = nullptr;
    delete frmTips;
    delete EvaluatorForm;
    EvaluatorForm = nullptr;
    delete WelcomeForm;
  }
  TMainForm& RestartAll() {
    FreeWindows();
    Free();
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    return StartAll();
  }

  // Steps run in turn, each once its window shows modally.
  void When(TForm*& window, std::function<void()> step) { steps_.push_back({&window, std::move(step)}); }
  void AnswerWelcome(const std::string& entry) {
    When(reinterpret_cast<TForm*&>(WelcomeForm), [this, entry] {
      log.push_back("welcome");
      if (entry.empty()) {
        SynthesizeClick(WelcomeForm->CloseButton->Handle(), {10, 10});
        return;
      }
      TTreeView& tree = *WelcomeForm->Tree;
      // Tasks are looked for one level below the top nodes. The text must match exactly, otherwise
      // nothing is clicked and the dialog stays open.
      for (TTreeNode* top = tree.Items().GetFirstNode(); top; top = top->getNextSibling())
        for (int i = 0; i < top->Count(); ++i)
          if (top->Item(i)->Text() == entry) {
            // The click lands just inside the left edge at mid-height: a row with Left 40, Top 16
            // and Bottom 32 is clicked at {44, 24}.
            const TRect row = top->Item(i)->DisplayRect(true);
            SynthesizeClick(tree.Handle(), {row.Left + 4, (row.Top + row.Bottom) / 2});
          }
    });
  }
  void CloseTips() {
    When(reinterpret_cast<TForm*&>(frmTips), [this] {
      // One tips dialog makes two log entries, the second telling whether a sound was requested
      // before the dialog closed.
      log.push_back(std::string("tips") + (EditorForm->Visible() ? " after the editor" : ""));
      log.push_back(sounds.Requests().empty() ? "no sound yet" : "a sound already");
      SynthesizeClick(frmTips->Button1->Handle(), {10, 10});
    });
  }
  bool Expanded(const std::string& library) {
    for (TTreeNode* node = EvaluatorForm->FuncTree->Items().GetFirstNode(); node; node = node->getNextSibling())
      if (node->Text() == library) return node->Expanded();
    // Reported as a failure of its own, so that a check expecting a collapsed library cannot pass
    // merely because the library is not in the tree.
    ADD_FAILURE() << "no library " << library;
    return false;
  }
  std::string ActiveTab() {
    TTabSheet* page = EditorForm->PageControl->ActivePage();
    return page ? page->Caption() : "<none>";
  }

  // The queued steps start running with the next modal loop.
  void RunSteps() {
    waitedRounds_ = 0;
    PostMessage(stepper_, WM_USER, 0, 0);
  }

  std::vector<std::string> log;
  TScriptedDialogs dialogs;

private:
  struct TStep {
    // The address of the global pointer, not its value: steps are queued before StartAll makes the
    // windows, so the handler reads the pointer afresh in each round.
    TForm** Window;
    std::function<void()> Run;
  };
  std::deque<TStep> steps_;
  // A window is answered once it has shown for a few rounds of its loop:
  // input reaches it only once the desktop has it on screen. A window that
  // does not show within a while is not waited for any longer.
  int shownRounds_ = 0;
  int waitedRounds_ = 0;
  HWND stepper_ = AllocateHWnd([this](TMessage& message) {
    if (message.Msg != WM_USER || steps_.empty()) return;
    TForm* window = *steps_.front().Window;
    // The rounds must be consecutive: a hidden or not yet made window sets the count back to 0,
    // and the step runs in the fourth round in a row that finds it visible.
    shownRounds_ = window && window->Visible() ? shownRounds_ + 1 : 0;
    // Round 2001 returns without posting again, which ends the chain. Tests that queue answers for
    // dialogs they expect not to appear depend on this; their steps just stay in the queue.
    if (++waitedRounds_ > 2000) return;
    if (shownRounds_ > 3) {
      shownRounds_ = waitedRounds_ = 0;
      // Taken off the queue before it runs, so that if the step itself processes messages and this
      // handler is entered again, the same step is not run twice.
      const TStep step = std::move(steps_.front());
      steps_.pop_front();
      step.Run();
    }
    if (!steps_.empty()) PostMessage(stepper_, WM_USER, 0, 0);
  });
};

TEST_F(MainFormWelcomeTest, ClosingTheWelcomeReopensTheWindowsThenShowsTheTipsThenSounds) {
  BindSound(sndAppStart, "start.wav");
  Store("EDITORFORM", "Visible", "1");
  AnswerWelcome("");
  CloseTips();
  StartAll();
  EXPECT_EQ(log, (std::vector<std::string>{"welcome", "tips after the editor", "no sound yet"}));
  EXPECT_TRUE(EditorForm->Visible());
  // Together with "no sound yet" in the log, this places the start sound after the tips.
  EXPECT_FALSE(sounds.Requests().empty()) << "Application start";
}

TEST_F(MainFormWelcomeTest, ATaskChosenAtStartReplacesTheReopenedWindowsTheTipsAndTheSound) {
  BindSound(sndAppStart, "start.wav");
  Store("EVALFORM", "Visible", "1");
  AnswerWelcome("Create new program");
  // Not expected to run. Should the tips appear after all, this closes them and the extra log
  // entries fail the test, instead of the dialog holding it up.
  CloseTips();
  StartAll();
  EXPECT_EQ(log, (std::vector<std::string>{"welcome"}));
  EXPECT_TRUE(EditorForm->Visible());
  EXPECT_EQ(ActiveTab(), "Untitled1");
  EXPECT_FALSE(EvaluatorForm->Visible());
  EXPECT_TRUE(sounds.Requests().empty());
}

TEST_F(MainFormWelcomeTest, EachDialogShowsAtStartOnlyWhileItsBoxIsChecked) {
  BindSound(sndAppStart, "start.wav");
  Store("EDITORFORM", "Visible", "1");
  Store("WELCOME", "ShowStart", "0");
  CloseTips();
  StartAll();
  EXPECT_EQ(log, (std::vector<std::string>{"tips after the editor", "no sound yet"}));

  log.clear();
  // Changed on the hidden dialog; the "0" read back further down shows that it reached the file.
  frmTips->chkShowTips->SetChecked(false);
  RestartAll();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(EditorForm->Visible());
  EXPECT_FALSE(sounds.Requests().empty());

  // A bad stored value reads as the default; the other section as stored.
  log.clear();
  // RestartAll is spelled out here because the bad value has to be stored after the old windows
  // are gone and before the new ones are made.
  FreeWindows();
  Free();
  Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
  EXPECT_EQ(Stored("TIPS", "ShowStart"), "0");
  Store("TIPS", "ShowStart", "yes");
  CloseTips();
  StartAll();
  EXPECT_EQ(log, (std::vector<std::string>{"tips after the editor", "no sound yet"}))
      << "a bad value reads as the default";
}

TEST_F(MainFormWelcomeTest, AFileGivenShowsNeitherDialogAndRuns) {
  ProgramArguments = {WriteProgramFile("a.tarn", "program A;\nbegin\n  Write('ran');\nend.\n")};
  AnswerWelcome("");
  CloseTips();
  StartAll();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(LastLine(), (TShownLine{"ran", lkOutput}));
}

TEST_F(MainFormWelcomeTest, EveryTaskOpensItsWindowsFromEitherView) {
  Store("WELCOME", "ShowStart", "0");
  Store("TIPS", "ShowStart", "0");
  StartAll();
  // Windows and libraries opened by one task would otherwise pass for the work of the next. Toggle
  // is called only on visible windows, as it would open a hidden one.
  const auto hideAll = [&] {
    for (TToolForm* window : {static_cast<TToolForm*>(EditorForm), static_cast<TToolForm*>(EvaluatorForm),
                              static_cast<TToolForm*>(WorkForm)})
      if (window->Visible()) window->Toggle();
    for (TTreeNode* node = EvaluatorForm->FuncTree->Items().GetFirstNode(); node; node = node->getNextSibling())
      node->Collapse(false);
    ProcessEverything();
  };
  for (const bool compact : {false, true}) {
    const auto from = [&] {
      hideAll();
      form->SetCompact(compact);
      return compact ? " from the compact view" : " from the full view";
    };
    dialogs.ScriptCancel();
    std::string view = from();
    EXPECT_TRUE(form->RunWelcomeTask(1));
    EXPECT_TRUE(EditorForm->Visible()) << view;
    EXPECT_EQ(dialogs.Requests.size(), compact ? 2u : 1u) << "the open dialog" << view;
    // The tabs outlive hideAll. The first pass starts with none and leaves Untitled1 and NewLib1,
    // so the second finds 2, and the cancelled dialog adds nothing to either count.
    EXPECT_EQ(EditorForm->PageControl->PageCount(), compact ? 2 : 0) << "cancelled: no tab" << view;

    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(2));
    EXPECT_TRUE(EditorForm->Visible());
    // Names are numbered by kind, not by tab: the second pass gives Untitled2 and then NewLib2,
    // although other tabs were made in between.
    EXPECT_EQ(ActiveTab(), compact ? "Untitled2" : "Untitled1") << view;
    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(3));
    EXPECT_EQ(ActiveTab(), compact ? "NewLib2" : "NewLib1") << view;

    from();
    EXPECT_TRUE(form->RunWelcomeTask(4));
    EXPECT_FALSE(form->Compact);
    from();
    EXPECT_TRUE(form->RunWelcomeTask(5));
    EXPECT_TRUE(form->Compact);

    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(6));
    EXPECT_FALSE(form->Compact) << view;
    EXPECT_TRUE(EvaluatorForm->Visible()) << view;
    for (int code = 7; code <= 10; ++code) {
      view = from();
      EXPECT_TRUE(form->RunWelcomeTask(code));
      EXPECT_FALSE(form->Compact) << code << view;
      EXPECT_TRUE(EvaluatorForm->Visible()) << code << view;
      // Codes follow the order of ToolboxNames: 7 takes index 0, Converters, and 10 takes index 3,
      // Constants. Reordering the array would break this.
      EXPECT_TRUE(Expanded(ToolboxNames[code - 7])) << code << view;
    }

    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(11)) << "the plotter, once it is made";
    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(12));
    EXPECT_FALSE(form->Compact) << view;
    EXPECT_TRUE(Expanded("Plots")) << view;
    EXPECT_FALSE(Expanded("Analysis")) << view;
    EXPECT_TRUE(WorkForm->Visible()) << view;
    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(13));
    EXPECT_TRUE(WorkForm->Visible()) << view;
    // Unlike the tasks that open the evaluator, this one leaves the view as it was.
    EXPECT_EQ(form->Compact, compact) << view;
    view = from();
    EXPECT_TRUE(form->RunWelcomeTask(14));
    EXPECT_FALSE(form->Compact) << view;
    EXPECT_TRUE(Expanded("Analysis") && Expanded("Plots")) << view;
    EXPECT_TRUE(EvaluatorForm->Visible() && WorkForm->Visible()) << view;

    // The codes on either side of the valid 1 to 14, and a negative one, must be refused without
    // opening a window or changing the view.
    for (const int code : {0, 15, -1}) {
      view = from();
      EXPECT_FALSE(form->RunWelcomeTask(code)) << code;
      EXPECT_FALSE(EditorForm->Visible() || EvaluatorForm->Visible() || WorkForm->Visible()) << code;
      EXPECT_EQ(form->Compact, compact) << code;
    }
  }
}

// A task whose library is missing still opens the evaluator, and says why
// nothing in it is opened.
TEST_F(MainFormWelcomeTest, ATaskWhoseLibraryIsNotLoadedSaysSo) {
  Store("WELCOME", "ShowStart", "0");
  Store("TIPS", "ShowStart", "0");
  StartAll({"Converters", "Analysis"});
  const auto chooseOnWelcome = [&](const std::string& task) {
    AnswerWelcome(task);
    // Started before Execute, which returns only after the dialog has been answered.
    RunSteps();
    form->actWelcome->Execute();
    ProcessEverything();
  };
  chooseOnWelcome("Dimensions conversion");
  EXPECT_TRUE(EvaluatorForm->Visible());
  EXPECT_EQ(LastLine(), (TShownLine{"Library \"Converters\" is not loaded", lkInfo}));
  // The data analysis task uses both Plots and Analysis. Plots is loaded, so the console may gain
  // one line, not two, and Plots must still open.
  const size_t linesBefore = Lines().size();
  chooseOnWelcome("Data analysis");
  EXPECT_EQ(Lines().size(), linesBefore + 1) << "only the missing library is named";
  EXPECT_EQ(LastLine(), (TShownLine{"Library \"Analysis\" is not loaded", lkInfo}));
  EXPECT_TRUE(Expanded("Plots"));
  chooseOnWelcome("Algebra solving");
  EXPECT_EQ(Lines().size(), linesBefore + 1) << "a loaded library opens without a word";
  EXPECT_TRUE(Expanded("Algebra"));
}

TEST_F(MainFormWelcomeTest, TheHelpMenuOpensBothDialogsAndRunsTheChosenTask) {
  Store("WELCOME", "ShowStart", "0");
  Store("TIPS", "ShowStart", "0");
  StartAll();
  const auto helpItem = [&](const std::string& caption) -> TMenuItem* {
    TMenuItem& main = form->MainMenu->Items();
    for (int i = 0; i < main.Count(); ++i)
      if (main.Items(i)->Caption() == "&Help")
        for (int j = 0; j < main.Items(i)->Count(); ++j)
          if (main.Items(i)->Items(j)->Caption() == caption) return main.Items(i)->Items(j);
    return nullptr;
  };
  TMenuItem* welcome = helpItem("Welcome ...");
  TMenuItem* tips = helpItem("Tip of the &Day ...");
  // Stops the test here if a caption was not found, since both pointers are used below.
  ASSERT_TRUE(welcome && tips);
  Application().DoIdle();
  EXPECT_TRUE(form->actWelcome->Enabled());
  EXPECT_TRUE(form->actTips->Enabled());

  AnswerWelcome("Data plots");
  RunSteps();
  welcome->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"welcome"}));
  EXPECT_TRUE(WorkForm->Visible());
  EXPECT_TRUE(Expanded("Plots"));

  log.clear();
  CloseTips();
  RunSteps();
  tips->Click();
  ASSERT_EQ(log.size(), 2u);
  // Only the start is compared, because the rest of the entry depends on whether the editor
  // happens to be visible.
  EXPECT_EQ(log[0].rfind("tips", 0), 0u);
  EXPECT_FALSE(frmTips->Visible());
}

}  // namespace
