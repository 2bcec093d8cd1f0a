// Modal dialogs in front of every window of the program: the toolkit's own
// modal forms and the desktop's dialogs (message boxes), owned by one
// window while the user works in another. The desktop's activation of
// another window and a click on it come through Qt as they do from a
// window manager.
#include <string>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "tests/toolkit/ServerFocus.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/DesktopWindowInfo.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Window.h"

namespace {

// The window that owns the dialogs, and a window the user works in, shown
// later: in front, and active.
class ModalDialogTest : public ::testing::Test {
protected:
  ModalDialogTest() {
    owner.SetBounds(10, 10, 300, 200);
    worked.SetBounds(100, 100, 300, 200);
    owner.Show();
    worked.Show();
    ProcessEverything();
  }

  // The desktop makes the window active, as a window manager does when the user clicks it.
  static void ActivatedByTheDesktop(TForm& form) {
    InputQtWindow(form.Handle())->requestActivate();
    ProcessEverything();
  }
  static HWND FrontWindow() { return TopLevelWindows().front(); }
  // Runs the dialog modally; once its loop runs and the desktop has done
  // what its showing asked, the action runs, and the dialog ends with OK.
  static void ShowModalWhile(TForm& dialog, const std::function<void()>& action) {
    bool acted = false;
    Application().OnIdle = [&](TObject*, bool& done) {
      if (std::exchange(acted, true)) return;
      ProcessEverything();
      action();
      dialog.SetModalResult(mrOk);
      done = false;
    };
    const TModalResult result = dialog.ShowModal();
    Application().OnIdle = nullptr;
    ASSERT_EQ(result, mrOk);
  }

  TForm owner{nullptr};
  TForm worked{nullptr};
};

TEST_F(ModalDialogTest, AModalFormComesForwardWhenShownAndWhenAnotherWindowIsActivatedOrClicked) {
  ASSERT_EQ(GetActiveWindow(), worked.Handle());
  TForm dialog(nullptr);
  dialog.ParentWindow = owner.Handle();
  dialog.SetBounds(50, 50, 150, 100);
  struct TSeen {
    HWND Front;
    HWND Active;
    bool HasTheDesktopsKeyboard;
  };
  std::vector<TSeen> seen;
  const auto look = [&] {
    seen.push_back({FrontWindow(), GetActiveWindow(),
                    QGuiApplication::focusWindow() == InputQtWindow(dialog.Handle())});
  };
  // Once the dialog's loop runs and the desktop has done what its showing asked.
  Application().OnIdle = [&](TObject*, bool& done) {
    if (!seen.empty()) return;
    ProcessEverything();
    look();
    ActivatedByTheDesktop(worked);
    look();
    BringTopLevelToFront(worked.Handle(), true);
    QTest::mouseClick(InputQtWindow(worked.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ProcessEverything();
    look();
    dialog.SetModalResult(mrOk);
    done = false;
  };
  const TModalResult result = dialog.ShowModal();
  Application().OnIdle = nullptr;
  ASSERT_EQ(result, mrOk);
  const char* const when[] = {"shown", "another window activated", "another window clicked"};
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Front, dialog.Handle()) << "in front when " << when[i];
    EXPECT_EQ(seen[i].Active, dialog.Handle()) << "active when " << when[i];
    EXPECT_TRUE(seen[i].HasTheDesktopsKeyboard) << "when " << when[i];
  }
  EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), owner.Handle()) << "it keeps its owner";
}

// A window shown while the modal form runs (in front of it, active) is
// not what the windows the form disabled wait on.
TEST_F(ModalDialogTest, ActivatingADisabledWindowBringsTheModalFormForwardNotAWindowShownMeanwhile) {
  TForm dialog(nullptr);
  dialog.SetBounds(50, 50, 150, 100);
  TForm shownMeanwhile(nullptr);
  shownMeanwhile.SetBounds(400, 100, 200, 150);
  const std::vector<std::pair<const char*, std::function<void()>>> activations{
      {"activated by the desktop", [this] { ActivatedByTheDesktop(owner); }},
      {"clicked", [this] {
         QTest::mouseClick(InputQtWindow(owner.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
         ProcessEverything();
       }},
  };
  ShowModalWhile(dialog, [&] {
    for (const auto& [how, activate] : activations) {
      shownMeanwhile.Show();
      SetForegroundWindow(shownMeanwhile.Handle());
      ProcessEverything();
      ASSERT_EQ(GetActiveWindow(), shownMeanwhile.Handle());
      activate();
      EXPECT_EQ(GetActiveWindow(), dialog.Handle()) << "the owner " << how;
      EXPECT_EQ(FrontWindow(), dialog.Handle()) << "the owner " << how;
    }
  });
}

// The click that opens a modal dialog comes from a button that holds the
// mouse until the click is done: the dialog, whoever draws it, takes the
// mouse from it, and the mouse goes to the dialog, not to the window it
// blocks.
TEST_F(ModalDialogTest, AModalDialogTakesTheMouseFromTheButtonThatOpenedIt) {
  auto* button = new TButton(&owner);
  button->SetParent(&owner);
  const std::vector<std::pair<const char*, std::function<HWND()>>> dialogs{
      {"a modal form", [] {
         TForm dialog(nullptr);
         HWND captured = nullptr;
         ShowModalWhile(dialog, [&captured] { captured = GetCapture(); });
         return captured;
       }},
      {"a box of the desktop's", [this] {
         HWND captured = nullptr;
         WhenModalDialogShown([&captured] {
           captured = GetCapture();
           ClickModalDialogButton("OK");
         });
         QtMessageBoxes().Show(owner.Handle(), "Text", "Caption", MB_OK);
         return captured;
       }},
  };
  for (const auto& [which, run] : dialogs) {
    SetCapture(button->Handle());
    EXPECT_EQ(run(), nullptr) << "the button still held the mouse under " << which;
    ReleaseCapture();
  }
}

// The main form's shortcuts work in every window, but while a modal form
// runs only its own do: not the main form's, nor those of a window shown
// meanwhile, wherever the key is typed.
TEST_F(ModalDialogTest, WhileAModalFormRunsOnlyItsOwnShortcutsRun) {
  std::vector<std::string> ran;
  const auto giveShortCut = [&ran](TForm& form, WORD key, const std::string& name) {
    auto* list = new TActionList(&form);
    auto* action = new TAction(&form);
    action->SetActionList(list);
    action->SetShortCut(ShortCut(key, 0));
    action->OnExecute = [&ran, name](TObject*) { ran.push_back(name); };
  };
  const auto giveEdit = [](TForm& form) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 100, 24);
    form.SetActiveControl(edit);
    return edit;
  };
  TForm* main = Application().CreateForm<TForm>();
  ASSERT_EQ(Application().MainForm(), main);
  giveShortCut(*main, VK_F4, "main's");
  main->Show();
  TForm dialog(nullptr);
  dialog.SetBounds(50, 50, 200, 100);
  giveShortCut(dialog, VK_F5, "the dialog's");
  TEdit* inDialog = giveEdit(dialog);
  TForm shownMeanwhile(nullptr);
  shownMeanwhile.SetBounds(400, 100, 200, 150);
  giveShortCut(shownMeanwhile, VK_F6, "the window's shown meanwhile");
  TEdit* inShownMeanwhile = giveEdit(shownMeanwhile);
  ShowModalWhile(dialog, [&] {
    for (const WORD key : {VK_F4, VK_F5}) SynthesizeKeyStroke(inDialog->Handle(), key, "");
    shownMeanwhile.Show();
    inShownMeanwhile->SetFocus();
    ProcessEverything();
    for (const WORD key : {VK_F4, VK_F6}) SynthesizeKeyStroke(inShownMeanwhile->Handle(), key, "");
  });
  EXPECT_EQ(ran, std::vector<std::string>{"the dialog's"});
  SynthesizeKeyStroke(inShownMeanwhile->Handle(), VK_F4, "");
  EXPECT_EQ(ran, (std::vector<std::string>{"the dialog's", "main's"})) << "after the modal form";
  delete main;
}

// Minimized, a modal dialog would leave the program waiting on a window
// nobody sees: a modal form has no minimize button (shown modelessly
// again, it has), and a desktop that minimizes a form or a box all the
// same (its frames always have the button) gets it back at once.
TEST_F(ModalDialogTest, AModalDialogHasNoMinimizeButtonAndCannotBeMinimized) {
  const auto minimizedByTheDesktop = [](QWidget& dialog) {
    dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized);
    ProcessEverything();
    return dialog.isMinimized();
  };
  TForm dialog(nullptr);
  dialog.SetBounds(50, 50, 150, 100);
  const auto minimizable = [&dialog] {
    TDesktopWindowInfo info;
    EXPECT_TRUE(GetDesktopWindowInfo(dialog.Handle(), info));
    return info.Minimizable;
  };
  std::vector<bool> seen;
  ShowModalWhile(dialog, [&] {
    seen.push_back(minimizable());
    seen.push_back(minimizedByTheDesktop(*WidgetOfWindow(dialog.Handle())));
    seen.push_back(IsIconic(dialog.Handle()));
  });
  WhenModalDialogShown([&] {
    seen.push_back(minimizedByTheDesktop(*QApplication::activeModalWidget()));
    ClickModalDialogButton("OK");
  });
  QtMessageBoxes().Show(owner.Handle(), "Text", "Caption", MB_OK);
  EXPECT_EQ(seen, std::vector<bool>(4, false)) << "the form's button, the form and the box minimized, the form iconic";
  dialog.Show();
  EXPECT_TRUE(minimizable()) << "shown modelessly";
}

// The user puts the program away from a task bar while another program
// has the keyboard: the window manager minimizes the window a modal
// dialog stays with, and the dialog with it. The dialog stays minimized,
// and the other program keeps the keyboard; the dialog comes back, active,
// with the window when the user activates that again. The program's own
// modal forms and the desktop's boxes alike.
TEST_F(ModalDialogTest, AModalDialogMinimizedWhileAnotherProgramHasTheKeyboardComesBackOnlyWithTheProgram) {
  // Another program's window, as far as the program can tell: a window
  // that shows no widget of the program's.
  QWindow elsewhere;
  elsewhere.setGeometry(460, 300, 200, 150);
  struct TSeen {
    bool Minimized;
    bool OtherProgramKeepsTheKeyboard;
  };
  // The seen after the minimize, then after the activation.
  const auto putAwayAndBack = [&elsewhere](QWidget& modal) {
    // The dialog has the keyboard first: its activation comes once it shows.
    while (QGuiApplication::focusWindow() != modal.windowHandle()) ProcessEverything();
    elsewhere.show();
    elsewhere.requestActivate();
    ProcessEverything();
    QWidget* stayedWith = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->windowHandle() == modal.windowHandle()->transientParent()) stayedWith = widget;
    EXPECT_NE(stayedWith, nullptr);
    if (!stayedWith) return std::vector<TSeen>{};
    for (QWidget* minimized : {stayedWith, &modal}) minimized->setWindowState(Qt::WindowMinimized);
    ProcessEverything();
    std::vector<TSeen> seen{{modal.isMinimized(), QGuiApplication::focusWindow() == &elsewhere}};
    elsewhere.hide();
    stayedWith->setWindowState(Qt::WindowNoState);
    TellServerFocus(*stayedWith->windowHandle(), XCB_FOCUS_IN, XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_NONLINEAR);
    stayedWith->windowHandle()->requestActivate();
    ProcessEverything();
    seen.push_back({modal.isMinimized(), QGuiApplication::focusWindow() != modal.windowHandle()});
    return seen;
  };
  std::vector<std::pair<std::string, std::vector<TSeen>>> dialogs;
  TForm form(nullptr);
  form.ParentWindow = owner.Handle();
  form.SetBounds(50, 50, 150, 100);
  ShowModalWhile(form, [&] { dialogs.emplace_back("a modal form", putAwayAndBack(*WidgetOfWindow(form.Handle()))); });
  WhenModalDialogShown([&] {
    dialogs.emplace_back("a box", putAwayAndBack(*QApplication::activeModalWidget()));
    ClickModalDialogButton("OK");
  });
  QtMessageBoxes().Show(owner.Handle(), "Text", "Caption", MB_OK);
  ASSERT_EQ(dialogs.size(), 2u);
  for (const auto& [dialog, seen] : dialogs) {
    ASSERT_EQ(seen.size(), 2u) << dialog;
    EXPECT_TRUE(seen[0].Minimized) << dialog << " minimized while another program has the keyboard";
    EXPECT_TRUE(seen[0].OtherProgramKeepsTheKeyboard) << dialog << " minimized";
    EXPECT_FALSE(seen[1].Minimized) << dialog << " when the program is activated again";
    EXPECT_FALSE(seen[1].OtherProgramKeepsTheKeyboard) << dialog << " has not the keyboard when the program is back";
  }
}

// A busy program reads at once the key that answers a modal form or a box
// of the desktop's and the keys typed on after it: those go where the keys
// are once the form or the box has gone (the window worked in), in the
// order typed; a form that refuses to close takes them itself. None is
// lost in the window on its way out.
TEST_F(ModalDialogTest, KeysTypedOnAfterTheAnswerGoWhereTheKeysAreOnceTheDialogHasGone) {
  auto* workedIn = new TEdit(&worked);
  workedIn->SetParent(&worked);
  workedIn->SetBounds(10, 10, 150, 24);
  worked.SetActiveControl(workedIn);
  ProcessEverything();
  const auto answerAndTypeOn = [](QWindow* window) {
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, 'a');
    QTest::keyClick(window, 'b');
  };
  for (const bool refusedOnce : {false, true}) {
    workedIn->SetText("");
    TForm dialog(nullptr);
    dialog.SetBounds(50, 50, 200, 120);
    auto* field = new TEdit(&dialog);
    field->SetParent(&dialog);
    field->SetBounds(10, 10, 150, 24);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetBounds(10, 50, 75, 25);
    ok->SetDefault(true);
    ok->ModalResult = mrOk;
    dialog.SetActiveControl(field);
    bool refuse = refusedOnce;
    dialog.OnCloseQuery = [&refuse](TObject*, bool& canClose) { canClose = !std::exchange(refuse, false); };
    const TRunWhen typeOn([&] { return GetFocus() == field->Handle(); },
                          [&] { answerAndTypeOn(InputQtWindow(dialog.Handle())); });
    const TRunWhen endRefused([&] { return refusedOnce && field->Text() == "ab"; },
                              [&] { dialog.SetModalResult(mrCancel); });
    dialog.ShowModal();
    ProcessEverything();
    const std::string when = refusedOnce ? "a modal form that refused to close" : "a modal form closed";
    EXPECT_EQ(workedIn->Text(), refusedOnce ? "" : "ab") << when;
    EXPECT_EQ(field->Text(), refusedOnce ? "ab" : "") << when;
  }
  workedIn->SetText("");
  WhenModalDialogShown([&] { answerAndTypeOn(QApplication::activeModalWidget()->windowHandle()); });
  EXPECT_EQ(QtMessageBoxes().Show(nullptr, "Text", "Caption", MB_OK), IDOK);
  ProcessEverything();
  EXPECT_EQ(workedIn->Text(), "ab") << "a box closed";
}

// A button's letter, alone or with Alt, answers a box at once: Enter
// typed on after it, which would click the default button, answers
// nothing, and the keys go where the keys are once the box has gone.
TEST_F(ModalDialogTest, ABoxAnsweredByALetterKeepsThatAnswerWhateverIsTypedOn) {
  auto* workedIn = new TEdit(&worked);
  workedIn->SetParent(&worked);
  workedIn->SetBounds(10, 10, 150, 24);
  worked.SetActiveControl(workedIn);
  ProcessEverything();
  struct TCase {
    UINT Type;
    Qt::Key Letter;
    Qt::KeyboardModifiers Modifiers;
    int Answer;
  };
  const TCase cases[] = {
      {MB_YESNO, Qt::Key_N, Qt::NoModifier, IDNO},
      {MB_YESNO, Qt::Key_N, Qt::AltModifier, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, Qt::Key_Y, Qt::NoModifier, IDYES},
  };
  for (const TCase& c : cases) {
    workedIn->SetText("");
    WhenModalDialogShown([&c] {
      QWindow* box = QApplication::activeModalWidget()->windowHandle();
      QTest::keyClick(box, c.Letter, c.Modifiers);
      QTest::keyClick(box, Qt::Key_Return);
      QTest::keyClick(box, 'a');
      QTest::keyClick(box, 'b');
    });
    const std::string answered = "type " + std::to_string(c.Type) + ", key " + std::to_string(c.Letter) +
                                 ", modifiers " + std::to_string(c.Modifiers.toInt());
    EXPECT_EQ(QtMessageBoxes().Show(nullptr, "Text", "Caption", c.Type), c.Answer) << answered;
    ProcessEverything();
    EXPECT_EQ(workedIn->Text(), "ab") << answered;
  }
}

TEST_F(ModalDialogTest, AMessageBoxComesForwardWhenShownAndWhenAnotherWindowIsActivated) {
  std::vector<bool> active;
  WhenModalDialogShown([&] {
    ProcessEverything();
    active.push_back(ModalDialogActive());
    ActivatedByTheDesktop(worked);
    active.push_back(ModalDialogActive());
    ClickModalDialogButton("OK");
  });
  QtMessageBoxes().Show(owner.Handle(), "Text", "Caption", MB_OK);
  EXPECT_EQ(active, (std::vector<bool>{true, true}));
}

// A dialog comes up with the program's window the user is in (the one
// that has the keyboard: one of the core's, or one of Qt's own such as
// the help), whichever window owns it, and a script's box, which none
// owns, too: the window manager places a dialog with the window it stays
// with. While another program has the keyboard, it stays with the nearest
// window owning it that shows (not hidden, as the editor behind its key,
// nor minimized), else with the main window: where the program is, and
// not on whatever desktop the user looks at. The desktop's boxes and the
// program's own modal forms alike.
TEST_F(ModalDialogTest, ADialogStaysWithTheWindowTheUserIsInElseWithTheNearestWindowThatShows) {
  TForm* main = Application().CreateForm<TForm>();
  ASSERT_EQ(Application().MainForm(), main);
  main->SetBounds(500, 10, 200, 150);
  main->Show();
  TForm inner(nullptr);
  inner.ParentWindow = owner.Handle();
  inner.SetBounds(40, 40, 200, 150);
  // Another program's window, as far as the program can tell: a window
  // that shows no widget of the program's.
  QWindow elsewhere;
  elsewhere.setGeometry(460, 300, 200, 150);
  // A window of Qt's own, none of the core's, as the help is.
  QWidget help;
  help.setGeometry(300, 400, 200, 150);
  const auto putOutOfSight = [](TForm& form, const std::string& how) {
    form.Show();
    form.SetWindowState(wsNormal);
    if (how == "hidden") form.Hide();
    if (how == "minimized") form.SetWindowState(wsMinimized);
  };
  const auto putTheUserIn = [this, &elsewhere, &help](const std::string& where) {
    elsewhere.setVisible(where == "another program");
    help.setVisible(where == "the help");
    if (where == "another program")
      elsewhere.requestActivate();
    else if (where == "the help")
      help.activateWindow();
    else
      ActivatedByTheDesktop(worked);
    ProcessEverything();
  };
  const auto staysWith = [&](const QWidget& dialog) {
    const QWindow* parent = dialog.windowHandle()->transientParent();
    const auto shownBy = [parent](HWND window) { return parent && parent == WidgetOfWindow(window)->windowHandle(); };
    return shownBy(inner.Handle()) ? "the owner" : shownBy(owner.Handle()) ? "the owner's owner"
           : shownBy(main->Handle())                                      ? "the main window"
           : shownBy(worked.Handle())                                     ? "the window worked in"
           : parent && parent == help.windowHandle()                      ? "the help"
                                                                          : "another window";
  };
  const struct {
    const char* Owner;  // "none": a script's box
    const char* OwnersOwner;
    const char* UserIn;
    const char* StaysWith;
  } cases[] = {
      {"shown", "shown", "another program", "the owner"},
      {"hidden", "shown", "another program", "the owner's owner"},
      {"minimized", "shown", "another program", "the owner's owner"},
      {"hidden", "hidden", "another program", "the main window"},
      {"minimized", "minimized", "another program", "the main window"},
      {"none", "shown", "another program", "the main window"},
      {"shown", "shown", "the window worked in", "the window worked in"},
      {"hidden", "hidden", "the window worked in", "the window worked in"},
      {"none", "shown", "the window worked in", "the window worked in"},
      {"shown", "shown", "the help", "the help"},
      {"none", "shown", "the help", "the help"},
  };
  for (const auto& c : cases) {
    const bool owned = std::string(c.Owner) != "none";
    putOutOfSight(owner, c.OwnersOwner);
    putOutOfSight(inner, owned ? c.Owner : "shown");
    putTheUserIn(c.UserIn);
    const std::string when =
        std::string("the owner ") + c.Owner + ", its owner " + c.OwnersOwner + ", the user in " + c.UserIn;
    std::string boxStaysWith;
    WhenModalDialogShown([&] {
      boxStaysWith = staysWith(*QApplication::activeModalWidget());
      ClickModalDialogButton("OK");
    });
    QtMessageBoxes().Show(owned ? inner.Handle() : nullptr, "Text", "Caption", MB_OK);
    EXPECT_EQ(boxStaysWith, c.StaysWith) << "a box, " << when;
    putTheUserIn(c.UserIn);
    TForm dialog(nullptr);
    if (owned) dialog.ParentWindow = inner.Handle();
    dialog.SetBounds(60, 60, 150, 100);
    std::string formStaysWith;
    ShowModalWhile(dialog, [&] { formStaysWith = staysWith(*WidgetOfWindow(dialog.Handle())); });
    EXPECT_EQ(formStaysWith, c.StaysWith) << "a modal form, " << when;
  }
  delete main;
}

}  // namespace
