// The Paste of the program editor and of the matrix editor, from a
// clipboard that another client holds on a real X server (run on a display
// of its own with the xcb platform by CTest): its owner let a question go
// unanswered, as one that was stopped, and answers again. The next Ctrl+V
// pastes, as in every other field, and the Paste greyed meanwhile (its
// idle updates spare a silent owner) is enabled once the owner answered.
// A Ctrl+V asks a stopped owner once and gives up at the bound; what the
// owner answers when it goes on after that is not pasted.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include <QWindow>

#include <gtest/gtest.h>

#include "tests/shell/EditorFormFixture.h"
#include "tests/shell/WorkFormEditorsFixture.h"
#include "tests/toolkit/OtherClient.h"
#include "toolkit/qt/SyntheticInput.h"
#include "tools/DriverDisplay.h"
#include "tools/DriverInput.h"
#include "tools/ProcessorWait.h"

namespace {

// How long an owner that goes on late stays stopped after the question:
// longer than the program waits for an answer (half a second), by more
// than a busy machine adds to the program's own time (its page faults,
// the X server's answers).
constexpr std::chrono::milliseconds LateOwnersPause{2000};

// The clipboard's owner, silent until the test lets it answer.
class TStalledOwner {
public:
  explicit TStalledOwner(const std::string& text) {
    EXPECT_TRUE(ContentChanges([&] { other_.Own(Unanswered(TextContent(text))); }))
        << "the clipboard never told of its owner";
  }
  void Answer() { other_.SetAnswers(true); }
  // Stopped until LateOwnersPause after the next question, which the
  // program has given up on by then.
  void GoOnLate() { other_.GoOnAfter(LateOwnersPause); }
  bool Stopped() { return other_.Stopped(); }
  std::optional<TOtherClient::TClock::time_point> StoppedAt() { return other_.StoppedAt(); }
  int Questions() { return other_.Requests(); }

private:
  TOtherClient other_;
};

// What a Ctrl+V cost: the owner's questions, and the seconds from its
// first question until the program answered again, less those the program
// was ready to go on but a busy machine gave it no processor.
struct TPasteCost {
  int Questions;
  double Seconds;
};

// A user's Ctrl+V (XTEST) to the window, to an owner that goes on late
// after its question. The keys come while the program runs an idle update,
// as a user's do when the Ctrl key alone ended the program's wait, and
// wait for it. The program's events run until it handled the keys, and
// then until the owner has answered (one asked nothing never goes on).
TPasteCost LatePaste(TStalledOwner& owner, HWND window) {
  TDisplay display;
  TInput input(display);
  const uint32_t events = TDisplay::PingAnswerEvents;
  xcb_change_window_attributes(display.Connection(), display.Root(), XCB_CW_EVENT_MASK, &events);
  owner.GoOnLate();
  const int asked = owner.Questions();
  input.Chord("ctrl+v");
  display.Sync();
  const std::chrono::nanoseconds waitedBefore = WaitedForProcessor();
  Application().DoIdle();
  constexpr uint32_t Token = 1;
  display.Ping(static_cast<xcb_window_t>(InputQtWindow(window)->winId()), Token);
  // Each round looks a moment for the answer, so that the time counts
  // up to the round that handled the ping.
  for (bool handled = false; !handled;) {
    Application().ProcessMessages();
    while (const TEvent event = display.NextEvent(std::chrono::steady_clock::now() + std::chrono::milliseconds(5)))
      handled = handled || display.AnswersPing(*event, Token);
  }
  const auto answered = std::chrono::steady_clock::now();
  const std::optional<TOtherClient::TClock::time_point> stopped = owner.StoppedAt();
  const std::chrono::duration<double> held =
      stopped ? answered - *stopped - (WaitedForProcessor() - waitedBefore) : std::chrono::seconds(0);
  const TPasteCost cost{owner.Questions() - asked, held.count()};
  while (cost.Questions > 0 && owner.Stopped()) ProcessEverything();
  ProcessEverything();
  return cost;
}

class XcbEditorFormPasteTest : public EditorFormTest {
protected:
  TStalledOwner owner{"back"};
};

TEST_F(XcbEditorFormPasteTest, CtrlVPastesOnceTheOwnerAnswers) {
  StartShown();
  Key('N', Ctrl);
  SetText("");
  Key('V', Ctrl);
  EXPECT_EQ(Rows(), std::vector<std::string>{}) << "the paste while the owner is silent";
  owner.Answer();
  Key('V', Ctrl);
  EXPECT_EQ(Rows(), std::vector<std::string>{"back"}) << "the paste once the owner answers";
  Idle();
  EXPECT_TRUE(editor->actEditPaste->Enabled()) << "the Paste of the menu and the tool bar";
}

TEST_F(XcbEditorFormPasteTest, CtrlVGivesUpOnAnOwnerThatAnswersLate) {
  StartShown();
  Key('N', Ctrl);
  SetText("");
  const TPasteCost cost = LatePaste(owner, editor->Handle());
  EXPECT_EQ(Rows(), std::vector<std::string>{}) << "the answer after the bound was pasted";
  EXPECT_EQ(cost.Questions, 1) << "questions to the owner";
  EXPECT_LT(cost.Seconds, std::chrono::duration<double>(LateOwnersPause).count())
      << "seconds the program did not answer: it goes on before the owner does";
}

class XcbMatEditPasteTest : public WorkFormEditorsTest {
protected:
  TStalledOwner owner{"9 8"};
};

TEST_F(XcbMatEditPasteTest, CtrlVInTheGridPastesOnceTheOwnerAnswers) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& matrix = OpenTab("m");
  matrix.Grid->SetSelection({1, 1, 1, 1});
  matrix.Grid->SetFocus();
  const auto paste = [&matrix] {
    SynthesizeKeyStroke(matrix.Grid->Handle(), 'V', "", Ctrl);
    ProcessEverything();
  };
  paste();
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 1.0L) << "the paste while the owner is silent";
  owner.Answer();
  paste();
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 9.0L) << "the paste once the owner answers";
  EXPECT_EQ(GetMatElem(Array("m"), 1, 2), 8.0L) << "the paste once the owner answers";
  Idle();
  EXPECT_TRUE(work->actMEPaste->Enabled()) << "the Paste of the tool bar";
}

TEST_F(XcbMatEditPasteTest, CtrlVInTheGridGivesUpOnAnOwnerThatAnswersLate) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& matrix = OpenTab("m");
  matrix.Grid->SetSelection({1, 1, 1, 1});
  matrix.Grid->SetFocus();
  ProcessEverything();
  const TPasteCost cost = LatePaste(owner, matrix.Grid->Handle());
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 1.0L) << "the answer after the bound was pasted";
  EXPECT_EQ(GetMatElem(Array("m"), 1, 2), 2.0L) << "the answer after the bound was pasted";
  EXPECT_EQ(cost.Questions, 1) << "questions to the owner";
  EXPECT_LT(cost.Seconds, std::chrono::duration<double>(LateOwnersPause).count())
      << "seconds the program did not answer: it goes on before the owner does";
}

}  // namespace
