/*
 * Drives ShowMessage, InputString, InputInteger and InputReal through console lines and checks
 * both what the prompt was asked and what the script got back. A test first scripts an answer on
 * Prompt, then calls Eval, which returns the printed result or error text, and then reads the
 * recorded request through LastRequest. A scripted answer serves one dialog, so it has to be
 * queued before each call; without one the dialog counts as closed. The last test calls the flag
 * and button conversions directly, without a dialog.
 */
#include "libraries/InputRoutines.h"

#include "SystemEngine.h"
#include "runtime/Params.h"

namespace {

class InputRoutines : public SystemEngine {
protected:
  // Needs at least one prompt to have been shown, since back() has no meaning on an empty list.
  const THeadlessPrompt::TRequest& LastRequest() const { return Prompt->Requests().back(); }
};

// Leaving out the kind gives the error icon and leaving out the buttons gives a lone OK; mtCustom
// falls back to the error icon too.
TEST_F(InputRoutines, MessageBoxFlagsByKindAndButtons) {
  const struct {
    const char* Line;
    std::uint32_t Flags;
  } cases[] = {
      {"ShowMessage('c', 't')", mfOK | mfIconError},
      {"ShowMessage('c', 't', mtWarning)", mfOK | mfIconWarning},
      {"ShowMessage('c', 't', mtError, mbsOkCancel)", mfOKCancel | mfIconError},
      {"ShowMessage('c', 't', mtInformation, mbsAbortRetryIgnore)", mfAbortRetryIgnore | mfIconInformation},
      {"ShowMessage('c', 't', mtConfirmation, mbsCancelTryContinue)", mfCancelTryContinue | mfIconQuestion},
      {"ShowMessage('c', 't', mtCustom, mbsRetryCancel)", mfRetryCancel | mfIconError},
      {"ShowMessage('c', 't', mtCustom, mbsYesNo)", mfYesNo | mfIconError},
      {"ShowMessage('c', 't', mtCustom, mbsYesNoCancel)", mfYesNoCancel | mfIconError},
  };
  for (const auto& c : cases) {
    Prompt->ScriptMessageBox(paOK);
    EXPECT_EQ(Eval(c.Line), "mbOK") << c.Line;
    EXPECT_TRUE(LastRequest().IsMessageBox);
    EXPECT_EQ(LastRequest().Flags, c.Flags | mfTopmost | mfSetForeground) << c.Line;
  }
  // Checks the last case only, which is enough because every case passes the same caption and
  // text.
  EXPECT_EQ(LastRequest().Label, "c");
  EXPECT_EQ(LastRequest().Text, "t");
}

TEST_F(InputRoutines, AnswersBecomeButtons) {
  const struct {
    TPromptAnswer Answer;
    const char* Button;
  } cases[] = {
      {paOK, "mbOK"},       {paCancel, "mbCancel"}, {paAbort, "mbAbort"},       {paRetry, "mbRetry"},
      {paIgnore, "mbIgnore"}, {paYes, "mbYes"},     {paNo, "mbNo"},             {paTryAgain, "mbTryAgain"},
      {paContinue, "mbContinue"},
  };
  for (const auto& c : cases) {
    Prompt->ScriptMessageBox(c.Answer);
    EXPECT_EQ(Eval("ShowMessage('c', 't', mtCustom, mbsYesNoCancel)"), c.Button) << c.Answer;
  }
}

TEST_F(InputRoutines, AnUnknownAnswerFailsTheCall) {
  // The cast makes answers that have no button, so the call must fail with the number in its
  // message instead of returning some default button.
  for (int answer : {0, 8, 12}) {
    Prompt->ScriptMessageBox(static_cast<TPromptAnswer>(answer));
    EXPECT_EQ(Eval("ShowMessage('c', 't', mtCustom, mbsYesNo)"),
              "Unknown message result : " + std::to_string(answer) + " at [1:1] ");
  }
}

// With nothing scripted, the result depends on the buttons offered: a box with only OK gives mbOK,
// one with Cancel gives mbCancel.
TEST_F(InputRoutines, AnUnansweredBoxIsClosed) {
  EXPECT_EQ(Eval("ShowMessage('c', 't')"), "mbOK");
  EXPECT_EQ(Eval("ShowMessage('c', 't', mtWarning, mbsYesNoCancel)"), "mbCancel");
}

// The program asked to end while a dialog waited: nobody answered, so the
// run ends there, with neither a result nor an error line.
TEST_F(InputRoutines, ADialogNobodyAnsweredEndsTheRunSilently) {
  for (const char* line : {"InputString('Name', 'abc')", "InputInteger('n', 5)", "InputReal('x', 2.5)"}) {
    // The text "7" would be valid for all three routines, so an empty result shows that it was
    // ignored.
    Prompt->ScriptInput(paUnanswered, "7");
    EXPECT_EQ(Eval(line), "") << line;
  }
  Prompt->ScriptMessageBox(paUnanswered);
  EXPECT_EQ(Eval("ShowMessage('c', 't', mtCustom, mbsYesNo)"), "");
}

TEST_F(InputRoutines, InputStringGivesTheTextOrTheDefault) {
  Prompt->ScriptInput(paOK, "typed");
  EXPECT_EQ(Eval("InputString('Name', 'abc')"), "'typed'");
  EXPECT_EQ(LastRequest().Mode, imString);
  EXPECT_EQ(LastRequest().Label, "Name");
  EXPECT_EQ(LastRequest().Text, "abc");
  // After a cancel the typed text is dropped and the default comes back.
  Prompt->ScriptInput(paCancel, "typed");
  EXPECT_EQ(Eval("InputString('Name', 'abc')"), "'abc'");
}

TEST_F(InputRoutines, InputIntegerReadsTheAcceptedText) {
  // The accepted text follows the language's own notation, where $ marks hexadecimal: $10 is 16.
  Prompt->ScriptInput(paOK, "$10");
  EXPECT_EQ(Eval("InputInteger('n', 5)"), "16");
  EXPECT_EQ(LastRequest().Mode, imInteger);
  EXPECT_EQ(LastRequest().Text, "5");
  Prompt->ScriptInput(paCancel, "7");
  EXPECT_EQ(Eval("InputInteger('n', 5)"), "5");
  // Accepted text that is not entirely a number is an error; neither the leading 7 nor the default
  // -5 is used instead.
  Prompt->ScriptInput(paOK, "7x");
  EXPECT_EQ(Eval("InputInteger('n', -5)"), "Bad integer value \"7x\" at [1:1] ");
  EXPECT_EQ(LastRequest().Text, "-5");
}

TEST_F(InputRoutines, InputRealShowsTheDefaultInTheDisplayFormat) {
  // The default is turned into text with the display settings, so the mantissa is fixed before
  // "0.1" is expected.
  Params.FMantissa = 8;
  Prompt->ScriptInput(paOK, "1e-3");
  EXPECT_EQ(Eval("InputReal('x', 0.1)"), "0.001");
  EXPECT_EQ(LastRequest().Mode, imReal);
  EXPECT_EQ(LastRequest().Text, "0.1");
  EXPECT_EQ(Eval("InputReal('x', 2.5)"), "2.5") << "the window closed";
  Prompt->ScriptInput(paOK, "1,5");
  EXPECT_EQ(Eval("InputReal('x', 2.5)"), "Bad real value \"1,5\" at [1:1] ");
}

TEST_F(InputRoutines, FlagsAndAnswersAsNumbers) {
  // 0x50010 is topmost 0x40000 plus foreground 0x10000 plus the error icon 0x10; OK adds 0. Below,
  // 0x43 is the information icon 0x40 plus Yes/No/Cancel 3.
  EXPECT_EQ(MessageBoxFlags(TMsgType::mtCustom, TMsgButtons::mbsOK), 0x50010u);
  EXPECT_EQ(MessageBoxFlags(TMsgType::mtInformation, TMsgButtons::mbsYesNoCancel), 0x50043u);
  TMsgButton button = TMsgButton::mbAbort;
  // A failed conversion returns false and leaves the caller's variable as it was.
  EXPECT_FALSE(ButtonOfAnswer(9, button));
  EXPECT_EQ(button, TMsgButton::mbAbort);
}

}  // namespace
