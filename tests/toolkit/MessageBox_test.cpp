#include "toolkit/win/MessageBox.h"

#include <signal.h>

#include <algorithm>
#include <functional>

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/toolkit/FormFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/DrawGrid.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"

namespace {

struct TButtonSet {
  UINT Type;
  std::vector<std::string> Buttons;  // sorted
  std::vector<int> Answers;          // of the buttons, in the same order
  int CloseAnswer;                   // 0: Esc and the close box do nothing
};

const TButtonSet ButtonSets[] = {
    {MB_OK, {"OK"}, {IDOK}, IDOK},
    {MB_OKCANCEL, {"Cancel", "OK"}, {IDCANCEL, IDOK}, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {"Abort", "Ignore", "Retry"}, {IDABORT, IDIGNORE, IDRETRY}, 0},
    {MB_YESNOCANCEL, {"Cancel", "No", "Yes"}, {IDCANCEL, IDNO, IDYES}, IDCANCEL},
    {MB_YESNO, {"No", "Yes"}, {IDNO, IDYES}, 0},
    {MB_RETRYCANCEL, {"Cancel", "Retry"}, {IDCANCEL, IDRETRY}, IDCANCEL},
    {MB_CANCELTRYCONTINUE, {"Cancel", "Continue", "Try Again"}, {IDCANCEL, IDCONTINUE, IDTRYAGAIN}, IDCANCEL},
};

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

int ShowBox(UINT type) { return QtMessageBoxes().Show(nullptr, "Text", "Caption", type); }

TEST(QtMessageBox, EachButtonSetShowsItsButtonsAndAnswersEachOne) {
  for (const TButtonSet& set : ButtonSets)
    for (size_t i = 0; i < set.Buttons.size(); ++i) {
      std::vector<std::string> shown;
      WhenModalDialogShown([&] {
        shown = ModalDialogButtons();
        EXPECT_TRUE(ClickModalDialogButton(set.Buttons[i]));
      });
      EXPECT_EQ(ShowBox(set.Type), set.Answers[i]) << "type " << set.Type << ", button " << set.Buttons[i];
      EXPECT_EQ(Sorted(shown), set.Buttons) << "type " << set.Type;
    }
}

// A box that cannot be closed stays up after Esc and the close box; a button then answers it.
TEST(QtMessageBox, EscAndTheCloseBoxAnswerOnlyWhereTheBoxHasACloseAnswer) {
  for (const TButtonSet& set : ButtonSets)
    for (const bool useEsc : {true, false}) {
      bool stillShowing = false;
      WhenModalDialogShown([&] {
        if (useEsc)
          PressModalDialogKey(VK_ESCAPE);
        else
          CloseModalDialog();
        stillShowing = ModalDialogShowing();
        if (stillShowing) ClickModalDialogButton(set.Buttons.front());
      });
      const int answer = ShowBox(set.Type);
      const std::string how = useEsc ? "Esc" : "close box";
      if (set.CloseAnswer) {
        EXPECT_FALSE(stillShowing) << how << " on type " << set.Type;
        EXPECT_EQ(answer, set.CloseAnswer) << how << " on type " << set.Type;
      } else {
        EXPECT_TRUE(stillShowing) << how << " on type " << set.Type;
        EXPECT_EQ(answer, set.Answers.front()) << how << " on type " << set.Type;
      }
    }
}

// The program asked to end while a box waits: the box ends unanswered,
// also one that Esc cannot close, and the quit stays for the loop outside.
TEST(QtMessageBox, AQuitEndsTheBoxAndGoesOn) {
  for (const UINT type : {MB_YESNO, MB_OKCANCEL}) {
    WhenModalDialogShown([] { PostQuitMessage(3); });
    EXPECT_EQ(ShowBox(type), IDUNANSWERED) << "type " << type;
    MSG quit;
    ASSERT_TRUE(PeekMessage(quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "type " << type;
    EXPECT_EQ(quit.wParam, 3u);
  }
}

// Asked to end (a logout), the program answers no box: each ends
// unanswered, which no button's answer is, and a form shown modally too.
TEST(QtMessageBox, AnEndRequestEndsTheBoxAndModalFormsUnanswered) {
  for (const UINT type : {MB_YESNO, MB_OKCANCEL, MB_YESNOCANCEL, MB_OK}) {
    WhenModalDialogShown([] { Application().RequestEnd(); });
    EXPECT_EQ(ShowBox(type), IDUNANSWERED) << "type " << type;
    TForm form(nullptr);
    EXPECT_EQ(form.ShowModal(), mrNone) << "a form shown after the request";
    Application().ResetTermination();
  }
  for (const TButtonSet& set : ButtonSets)
    for (const int answer : set.Answers) EXPECT_NE(answer, IDUNANSWERED);
}

// A box of Qt's own, asked in a loop of Qt's (a file dialog asks whether to
// delete a file), is read by its caller from its button alone: asked to end
// by a signal, the program gives it the answer that decides nothing, the
// one Esc gives, whether it shows when the signal comes or only after it.
struct TQtBoxCase {
  QMessageBox::StandardButtons Buttons;
  QMessageBox::StandardButton Refusal;
};

const TQtBoxCase QtBoxCases[] = {
    {QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
    {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel},
    {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
    {QMessageBox::Ok, QMessageBox::Ok},
};

// The answer of a box of Qt's shown in Qt's own loop; the end signal is
// raised as it shows when signalWhileShown, else before it.
QMessageBox::StandardButton AnswerAtTheEndSignal(QMessageBox::StandardButtons buttons, bool signalWhileShown) {
  if (!signalWhileShown) {
    raise(SIGTERM);
    while (!Application().Ending()) ProcessEverything();
  }
  QMessageBox box(QMessageBox::Warning, "Delete", "Are you sure?", buttons);
  if (signalWhileShown) QTimer::singleShot(0, &box, [] { raise(SIGTERM); });
  // A box still waiting after this long did not end: it fails the test
  // instead of holding it.
  QTimer::singleShot(20000, &box, [&box] {
    ADD_FAILURE() << "the box waited for an answer";
    box.done(QMessageBox::Yes);
  });
  box.exec();
  EXPECT_FALSE(box.isVisible());
  return box.standardButton(box.clickedButton());
}

TEST(QtMessageBox, ABoxOfQtsGetsItsRefusingAnswerAtTheEndSignal) {
  HandleEndSignals(true);
  for (const bool signalWhileShown : {true, false})
    for (const TQtBoxCase& box : QtBoxCases) {
      EXPECT_EQ(AnswerAtTheEndSignal(box.Buttons, signalWhileShown), box.Refusal)
          << "buttons " << box.Buttons << (signalWhileShown ? ", signal while shown" : ", signal before");
      Application().ResetTermination();
    }
  HandleEndSignals(false);
}

// The program's own boxes run in its own loop, which reads a box ended by
// the signal as unanswered, not as the button Esc would click. Its text,
// which nobody may have read, goes to standard error; an answered box's
// does not.
TEST(QtMessageBox, TheProgramsOwnBoxEndsUnansweredAtTheEndSignalAndItsTextGoesToStandardError) {
  HandleEndSignals(true);
  IMessageBoxes* const previous = MessageBoxes();
  SetMessageBoxes(&QtMessageBoxes());
  const std::string told = "Caption: Text\n";
  for (const UINT type : {MB_YESNO, MB_OKCANCEL, MB_OK}) {
    WhenModalDialogShown([] { raise(SIGTERM); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", type), IDUNANSWERED) << "type " << type;
    EXPECT_NE(testing::internal::GetCapturedStderr().find(told), std::string::npos) << "type " << type;
    Application().ResetTermination();
  }
  WhenModalDialogShown([] { ClickModalDialogButton("OK"); });
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", MB_OK), IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find(told), std::string::npos) << "answered";
  SetMessageBoxes(previous);
  HandleEndSignals(false);
}

TEST(QtMessageBox, TopmostKeepsTheBoxAboveEveryWindow) {
  for (const UINT placement : {0u, MB_TOPMOST}) {
    bool onTop = false;
    WhenModalDialogShown([&] {
      onTop = ModalDialogStaysOnTop();
      ClickModalDialogButton("OK");
    });
    ShowBox(MB_OK | MB_SETFOREGROUND | placement);
    EXPECT_EQ(onTop, placement == MB_TOPMOST);
  }
}

// A grid, which paints its own focus frame, and a field on a shown form;
// the grid has the keys.
class KeysBehindABox : public FormFixture {
protected:
  KeysBehindABox() {
    grid = new TDrawGrid(form);
    grid->SetParent(form);
    grid->SetBounds(10, 10, 200, 100);
    field = new TEdit(form);
    field->SetParent(form);
    field->SetBounds(10, 150, 100, 20);
    ShowForm();
    GiveTheGridTheKeys();
  }

  void GiveTheGridTheKeys() {
    grid->SetFocus();
    ProcessEverything();
  }
  // Runs the action once the box shows, then answers it.
  void ShowBoxWhile(const std::function<void()>& action) {
    WhenModalDialogShown([&] {
      action();
      ClickModalDialogButton("OK");
    });
    ASSERT_EQ(QtMessageBoxes().Show(form->Handle(), "Text", "Caption", MB_OK), IDOK);
    ProcessEverything();
  }

  TDrawGrid* grid;
  TEdit* field;
};

// Behind the box the grid looks as it does without the keys; once the box
// has gone it has them back, and its focus frame.
TEST_F(KeysBehindABox, TheControlThatHadTheKeysShowsNoFocusFrameWhileTheBoxHoldsThem) {
  const TWindowPicture framed = GrabWindow(grid->Handle());
  field->SetFocus();
  ProcessEverything();
  const TWindowPicture plain = GrabWindow(grid->Handle());
  ASSERT_TRUE(framed.Pixels != plain.Pixels) << "the grid shows no focus frame with the keys";
  GiveTheGridTheKeys();
  TWindowPicture behind;
  ShowBoxWhile([&] {
    ProcessEverything();
    behind = GrabWindow(grid->Handle());
  });
  EXPECT_TRUE(behind.Pixels == plain.Pixels) << "the grid shows its focus frame behind the box";
  EXPECT_EQ(GetFocus(), grid->Handle());
  EXPECT_TRUE(GrabWindow(grid->Handle()).Pixels == framed.Pixels) << "the grid shows no focus frame after the box";
}

// The box holds the keys; they go back to the grid only when nothing took
// them meanwhile and the grid could have kept them.
TEST_F(KeysBehindABox, TheKeysGoBackOnlyToAControlThatCouldHaveKeptThem) {
  struct TCase {
    const char* Meanwhile;
    std::function<void()> Act;
    HWND Keys;  // who has the keys after the box
  };
  const TCase cases[] = {
      {"nothing", [] {}, grid->Handle()},
      {"the field took the keys", [this] { field->SetFocus(); }, field->Handle()},
      {"the grid was hidden", [this] { grid->Hide(); }, nullptr},
      {"the grid was disabled", [this] { grid->SetEnabled(false); }, nullptr},
      {"the form was minimized", [this] { ShowWindow(form->Handle(), SW_MINIMIZE); }, nullptr},
  };
  for (const TCase& c : cases) {
    ShowWindow(form->Handle(), SW_RESTORE);
    SetActiveWindow(form->Handle());
    grid->Show();
    grid->SetEnabled(true);
    GiveTheGridTheKeys();
    ASSERT_EQ(GetFocus(), grid->Handle()) << c.Meanwhile;
    HWND keysWhileShown = grid->Handle();
    ShowBoxWhile([&] {
      keysWhileShown = GetFocus();
      c.Act();
    });
    EXPECT_EQ(keysWhileShown, nullptr) << c.Meanwhile;
    EXPECT_EQ(GetFocus(), c.Keys) << c.Meanwhile;
  }
}

}  // namespace
