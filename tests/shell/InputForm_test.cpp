/*
 * Tests the input dialog in two ways. The fixture evaluates script calls such as InputInteger,
 * which block in a modal loop while steps queued beforehand press keys in the dialog, and then
 * compares the printed answer. The plain tests show a TInputForm without an engine and check its
 * size limits, style and place.
 */
#include "shell/InputForm.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/Variant.h"
#include "engine/XBuilder.h"
#include "libraries/StandardLibraries.h"
#include "runtime/Params.h"
#include "shell/DesktopPrompt.h"
#include "tests/engine/KindsFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/qt/DesktopWindowInfo.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// An engine whose prompt is the desktop's: the input dialog and the Qt
// message boxes, driven by real key events while they show.
class DesktopPromptTest : public testing::Test {
protected:
  // Form is a member and so already built when the prompt receives it.
  DesktopPromptTest() {
    SetMessageSink(Sink);
    SetPrompt(MakeCounted<TDesktopPrompt>(Form));
  }
  ~DesktopPromptTest() override {
    // The prompt is withdrawn while Form still exists, and the stepper window is a bare handle
    // that nothing else here frees.
    SetPrompt(nullptr);
    SetMessageSink(nullptr);
    DeallocateHWnd(stepper_);
  }

  // The result lines of a console line, joined by "|".
  std::string Eval(const std::string& line) {
    Sink->Lines.clear();
    TVariant value;
    // Option 0 is on for this one evaluation only. Evaluate returns once the dialog has closed.
    Engine->SetOption(0, true);
    Engine->Evaluate(line, false, true, -1, value);
    Engine->SetOption(0, false);
    std::string text;
    for (const TLine& written : Sink->Lines) text += (text.empty() ? "" : "|") + written.Text;
    return text;
  }

  // Runs the steps from the dialog's modal loop.
  void WhileShown(std::function<void()> steps) {
    // Must be called before Eval: the posted message waits in the queue until the dialog's loop
    // delivers it. The steps have to end by closing the dialog, or Eval would not return.
    steps_ = std::move(steps);
    PostMessage(stepper_, WM_USER, 0, 0);
  }

  // Sends the key to the edit's window and handles what follows at once, so the next check sees
  // its effect.
  void Press(WORD key, const std::string& text) {
    SynthesizeKeyStroke(Form.Edit().Handle(), key, text);
    Application().ProcessMessages();
  }

  bool TextIsRed() { return Form.Edit().Font().Color() == clRed; }

  CountedPtr<TRecordingSink> Sink = MakeCounted<TRecordingSink>();
  CountedPtr<TXBuilder> Engine = MakeCounted<TXBuilder>(StandardCatalogues());
  TInputForm Form{nullptr};

private:
  std::function<void()> steps_;
  HWND stepper_ = AllocateHWnd([this](TMessage& message) {
    if (message.Msg == WM_USER && steps_) steps_();
  });
};

// Backspace removes the 5, and the empty text is invalid, hence red and refused on Enter. Esc then
// answers the default 5, not the text.
TEST_F(DesktopPromptTest, InputIntegerTakesDigitsOnlyAndEscAnswersTheDefault) {
  WhileShown([&] {
    EXPECT_TRUE(Form.Showing());
    EXPECT_EQ(Form.Caption(), " Input Integer");
    EXPECT_EQ(Form.Edit().EditLabel().Caption(), "n");
    EXPECT_EQ(Form.Edit().Text(), "5");
    Press('A', "a");
    EXPECT_EQ(Form.Edit().Text(), "5") << "a letter has no effect";
    Press(VK_BACK, "\b");
    EXPECT_EQ(Form.Edit().Text(), "");
    EXPECT_TRUE(TextIsRed());
    Press(VK_RETURN, "\r");
    EXPECT_TRUE(Form.Showing()) << "Enter on an invalid text keeps the dialog";
    Press(VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(Eval("InputInteger('n', 5)"), "5");
}

TEST_F(DesktopPromptTest, InputRealShowsTheDefaultAndAcceptsAnExponent) {
  WhileShown([&] {
    EXPECT_EQ(Form.Edit().Text(), "0.1");
    // One Backspace for each character of "0.1".
    for (int i = 0; i < 3; ++i) Press(VK_BACK, "\b");
    // Digits serve as their own key codes; 'e' needs the capital's code and '-' a code of its own.
    for (const char key : std::string("1e-3")) Press(static_cast<WORD>(key == 'e' ? 'E' : key == '-' ? VK_OEM_MINUS : key), std::string(1, key));
    EXPECT_EQ(Form.Edit().Text(), "1e-3");
    EXPECT_FALSE(TextIsRed());
    Press(VK_RETURN, "\r");
  });
  EXPECT_EQ(Eval("InputReal('x', 0.1)"), "0.001");
}

// The default is selected at the start, so "x" replaces all of 'abc'. Closing the window then
// discards it.
TEST_F(DesktopPromptTest, InputStringCancelledAnswersTheDefault) {
  WhileShown([&] {
    EXPECT_EQ(Form.Caption(), " Input String");
    Press('X', "x");
    EXPECT_EQ(Form.Edit().Text(), "x") << "the text shows selected";
    DesktopCloseRequest(Form.Handle());
  });
  EXPECT_EQ(Eval("InputString('s', 'abc')"), "'abc'");
}

TEST_F(DesktopPromptTest, ShowMessageAnsweredTryAgainGivesMbTryAgain) {
  // Kept and put back at the end, because the message boxes are set for the whole program.
  IMessageBoxes* testBoxes = MessageBoxes();
  SetMessageBoxes(&QtMessageBoxes());
  WhenModalDialogShown([] {
    EXPECT_TRUE(ModalDialogStaysOnTop());
    ClickModalDialogButton("Try Again");
  });
  EXPECT_EQ(Eval("ShowMessage('c', 't', mtWarning, mbsCancelTryContinue)"), "mbTryAgain");
  SetMessageBoxes(testBoxes);
}

// A width below the minimum leaves the old 373 in place instead of shrinking to the limit, whether
// it comes from SetBounds or from the desktop. A width of 300 is taken, while the height asked for
// with it, 150, still gives 84.
TEST(InputForm, KeepsItsHeightAndAWidthAboveTheMinimum) {
  TInputForm form(nullptr);
  form.SetMode(imInteger);
  form.Show();
  EXPECT_EQ(form.Height(), 84);
  EXPECT_EQ(form.Width(), 373);
  form.SetBounds(form.Left(), form.Top(), 100, 84);
  EXPECT_EQ(form.Width(), 373) << "a drag to 100 is refused";
  DesktopMovedWindow(form.Handle(), Bounds(form.Left(), form.Top(), 120, 200));
  EXPECT_EQ(form.Width(), 373);
  EXPECT_EQ(form.Height(), 84);
  form.SetBounds(form.Left(), form.Top(), 300, 150);
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.Height(), 84);
  EXPECT_EQ(form.Edit().Width(), form.ClientWidth() - 16);
}

// The desktop is told so: its window manager sizes the dialog only within.
TEST(InputForm, TellsTheDesktopItsHeightAndLeastWidth) {
  // Least and most height are both 84, which fixes the height; the width has a least value of 129
  // and ample room above.
  TInputForm form(nullptr);
  form.Show();
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(form.Handle(), info));
  EXPECT_EQ(info.LeastSize, (TSize{129, 84}));
  EXPECT_EQ(info.MostSize.cy, 84);
  EXPECT_GT(info.MostSize.cx, 1000);
}

TEST(InputForm, IsAStayOnTopToolWindowCentredOnTheScreen) {
  TInputForm form(nullptr);
  form.Show();
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_EQ(form.BorderStyle(), bsSizeToolWin);
  const TRect area = Screen().WorkAreaRect();
  // One pixel of tolerance, as halving an odd remainder rounds.
  EXPECT_NEAR(form.Left(), area.Left + (area.Width() - form.Width()) / 2, 1);
  EXPECT_NEAR(form.Top(), area.Top + (area.Height() - form.Height()) / 2, 1);
}

TEST(InputForm, WinsInTaskMakesItAToolWindowOfTheDesktop) {
  // Params is shared by the whole program, so the flag is set before the form is made and cleared
  // again at the end.
  Params.WinsInTask = true;
  TInputForm form(nullptr);
  form.Show();
  EXPECT_TRUE(GetWindowLongPtr(form.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  Params.WinsInTask = false;
}

}  // namespace
