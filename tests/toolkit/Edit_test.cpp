/*
 * Drives edits, memos and rich edits with key strokes, clicks and window messages, then compares
 * the text, the selection and the notifications sent. The fixture makes one empty edit with the
 * focus and counts its OnChange calls in a variable that starts at 0 for each test. Notifications
 * to the parent are counted separately with CountOf. Typed input, text set by code and pasted text
 * follow different rules for limits and changes, so the tests take them one by one.
 */
#include "toolkit/controls/Edit.h"

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/gdi/Bitmap.h"

namespace {

class EditTest : public NativeControlTest {
protected:
  EditTest() {
    edit = Make<TEdit>(10, 10, 150, 24);
    edit->OnChange = [this](TObject*) { ++changes; };
    edit->SetFocus();
    ProcessEverything();
  }

  TEdit* edit;
  int changes = 0;
};

TEST_F(EditTest, TypingGivesTheTextWithOneChangePerCharacter) {
  Type(edit->Handle(), "a1b2");
  EXPECT_EQ(edit->Text(), "a1b2");
  EXPECT_EQ(GetWindowText(edit->Handle()), "a1b2");
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(CountOf(WM_COMMAND, EN_CHANGE, edit->Handle()), 4u) << "the parent hears each change";
}

TEST_F(EditTest, KeyPressSwallowsCharactersWhileEditingKeysStillWork) {
  std::vector<char32_t> pressed;
  // The key comes by reference, and setting it to 0 keeps the character from the edit. It is
  // logged before that, so swallowed letters are in the list too.
  edit->OnKeyPress = [&pressed](TObject*, char32_t& key) {
    pressed.push_back(key);
    if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z')) key = 0;
  };
  Type(edit->Handle(), "a1b2");
  EXPECT_EQ(edit->Text(), "12");
  Press(edit->Handle(), VK_LEFT);
  Press(edit->Handle(), VK_BACK);
  EXPECT_EQ(edit->Text(), "2") << "Backspace after Left deletes the 1";
  Type(edit->Handle(), "34");
  // The second flag is Control. Character 1 is no letter, so the handler lets it through and the
  // edit selects all: the text is "342" by then, as "34" went in before the 2, and the next 5
  // replaces it whole.
  Press(edit->Handle(), 'A', {false, true, false});
  EXPECT_EQ(pressed.back(), 1u) << "Ctrl+A arrives as character 1";
  Type(edit->Handle(), "5");
  EXPECT_EQ(edit->Text(), "5") << "Ctrl+A selected everything";
}

TEST_F(EditTest, AProcedureInTheChainDecidesWhatTheWidgetGets) {
  {
    // The dropper works for the length of this block. After its destructor the same 5 gets
    // through, turning "46" into "465".
    TCharacterDropper dropFives(edit->Handle(), '5');
    Type(edit->Handle(), "456");
    EXPECT_EQ(edit->Text(), "46");
  }
  Type(edit->Handle(), "5");
  EXPECT_EQ(edit->Text(), "465");
}

TEST_F(EditTest, CharactersSentByCodeType) {
  SendMessage(edit->Handle(), WM_CHAR, 'x', 0);
  SendMessage(edit->Handle(), WM_CHAR, 'y', 0);
  EXPECT_EQ(edit->Text(), "xy");
  EXPECT_EQ(changes, 2);
}

TEST_F(EditTest, TextSetByCodeNotifiesOnceAndSelectionFollowsTheProtocol) {
  edit->SetText("hello world");
  EXPECT_EQ(changes, 1);
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelText(), "world");
  DWORD start = 0, end = 0;
  // The message gives the selection twice: through the two pointers, and packed in the answer with
  // the start in the low word and the end in the high word.
  const auto answer = static_cast<DWORD>(SendMessage(edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                     reinterpret_cast<LPARAM>(&end)));
  EXPECT_EQ(start, 6u);
  EXPECT_EQ(end, 11u);
  EXPECT_EQ(answer, MAKELONG(6, 11));
  edit->SetSelText("there");
  EXPECT_EQ(edit->Text(), "hello there");
  // From 0 to -1 means the whole text, here the 11 characters of "hello there".
  SendMessage(edit->Handle(), EM_SETSEL, 0, -1);
  EXPECT_EQ(edit->SelLength(), 11);
}

TEST_F(EditTest, TheMenuKeyAndShiftF10AskForTheContextMenu) {
  const std::pair<WORD, TInputModifiers> keys[] = {{VK_APPS, {}}, {VK_F10, {true, false, false}}};
  for (const auto& [key, modifiers] : keys) {
    int asked = 0;
    edit->OnContextPopup = [&asked](TObject*, TPoint at, bool& handled) {
      // A request at (-1, -1) comes from the keyboard. One with a mouse position adds nothing, so
      // the count would stay 0 and the test would fail.
      asked += at.X == -1 && at.Y == -1;
      handled = true;
    };
    Press(edit->Handle(), key, modifiers);
    EXPECT_EQ(asked, 1) << "key " << key << " asks once, from the keyboard";
  }
}

TEST_F(EditTest, ReadOnlyMaxLengthAndModified) {
  // Cleared first, so that the flag found set below comes from the typing.
  edit->SetModified(false);
  edit->SetMaxLength(3);
  Type(edit->Handle(), "abcd");
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(SendMessage(edit->Handle(), EM_GETMODIFY, 0, 0), 1);
  edit->SetReadOnly(true);
  Press(edit->Handle(), VK_BACK);
  EXPECT_EQ(edit->Text(), "abc");
}

TEST_F(EditTest, AMemosMaxLengthLimitsTypingAndPastingButNotCode) {
  auto* memo = Make<TMemo>(10, 50, 200, 100);
  memo->SetMaxLength(5);
  memo->SetFocus();
  // The carriage return becomes one line break, so "ab", the break and "cd" make five characters,
  // and "ef" is refused.
  Type(memo->Handle(), "ab\rcdef");
  EXPECT_EQ(memo->Text(), "ab\ncd") << "a line break counts as a character";
  // Replacing two of the five characters leaves room for 5 - 3 = 2, so only "12" of the clipboard
  // goes in.
  SendMessage(memo->Handle(), EM_SETSEL, 0, 2);
  Clipboard().SetAsText("123456");
  Press(memo->Handle(), 'V', {false, true, false});
  EXPECT_EQ(memo->Text(), "12\ncd") << "the paste fills the room the selection leaves";
  // These 16 characters pass the limit of 5, because the limit does not apply to text set by code.
  memo->SetText("longer than five");
  EXPECT_EQ(memo->Text(), "longer than five");
}

// Without a limit set, the user may bring a memo or a rich edit to the
// platform's 32,767 characters: a huge paste cannot hold the program up.
// A clipboard with no text pastes nothing.
TEST_F(EditTest, PastesTakeOnlyTextAndStopAtTheDefaultLimit) {
  const std::vector<TWinControl*> edits{Make<TMemo>(10, 50, 200, 100), Make<TRichEdit>(10, 160, 200, 24)};
  for (TWinControl* control : edits) {
    control->SetFocus();
    TBitmap picture(8, 8, pf24bit);
    // In the second round the clipboard still holds the first round's text until the picture takes
    // its place. Without that, the paste would not be empty.
    Clipboard().SetImage(*picture.Handle());
    Press(control->Handle(), 'V', {false, true, false});
    EXPECT_EQ(GetWindowText(control->Handle()), "") << control->ClassName();
    Clipboard().SetAsText(std::string(40000, 'x'));
    Press(control->Handle(), 'V', {false, true, false});
    EXPECT_EQ(GetWindowText(control->Handle()).size(), 32767u) << control->ClassName();
  }
}

TEST_F(EditTest, FocusFollowsClicksAndAutoSelectSelectsOnEntryByKeyboard) {
  auto* other = Make<TEdit>(10, 50, 150, 24);
  other->SetText("other");
  Click(other->Handle(), {5, 5});
  EXPECT_EQ(GetFocus(), other->Handle());
  EXPECT_EQ(other->SelLength(), 0) << "a click places the caret";
  edit->SetText("mine");
  // Shift+Tab goes back to the fixture's edit, which was made first and so comes earlier in the
  // tab order. Entering by key selects all four characters.
  Press(other->Handle(), VK_TAB, {true, false, false});
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_EQ(edit->SelLength(), 4);
}

TEST_F(EditTest, FontColourShowsInTheRenderedPixels) {
  edit->SetText("MMMM");
  const TColor red = RGB(255, 0, 0);
  // No red may be there beforehand, so that the count after the change comes from the font colour.
  EXPECT_EQ(CountPixels(*Grab(*edit)->Handle(), edit->ClientRect(), red), 0);
  edit->Font().SetColor(red);
  ProcessEverything();
  EXPECT_GT(CountPixels(*Grab(*edit)->Handle(), edit->ClientRect(), red), 20);
}

TEST_F(EditTest, MemoLinesAreTheLinesOfItsText) {
  auto* memo = Make<TMemo>(10, 50, 200, 100);
  memo->Lines().Add("one");
  memo->Lines().Add("two");
  memo->Lines().Insert(1, "between");
  EXPECT_EQ(memo->Text(), "one\nbetween\ntwo");
  memo->SetFocus();
  // Position 3 is the end of "one". Enter there leaves an empty line at index 1, and deleting that
  // line restores the three lines.
  SendMessage(memo->Handle(), EM_SETSEL, 3, 3);
  Press(memo->Handle(), VK_RETURN);
  EXPECT_EQ(memo->Lines().Count(), 4) << "Enter types a line break in a memo";
  EXPECT_EQ(memo->Lines().Strings(1), "");
  memo->Lines().Delete(1);
  // Lines().Text() ends its last line with a break too, unlike the memo's Text().
  EXPECT_EQ(memo->Lines().Text(), "one\nbetween\ntwo\n");
}

TEST_F(EditTest, LabeledEditKeepsItsLabelAboveIt) {
  auto* labeled = Make<TLabeledEdit>(20, 100, 120, 24);
  labeled->EditLabel().SetCaption("&Name");
  labeled->SetBounds(30, 120, 120, 24);
  EXPECT_EQ(labeled->EditLabel().Left(), 30);
  // The label's bottom edge plus the spacing must meet the edit's new top: a label 16 high with a
  // spacing of 3 would sit at 101.
  EXPECT_EQ(labeled->EditLabel().Top() + labeled->EditLabel().Height() + labeled->LabelSpacing, 120);
  labeled->Hide();
  EXPECT_FALSE(labeled->EditLabel().Visible());
}

}  // namespace

namespace {

// An edit of several lines, as the tree's editing link makes one.
class TMultiLineEdit : public TEdit {
public:
  using TEdit::TEdit;

protected:
  void CreateParams(TCreateParams& params) override {
    // The base class fills in the parameters first; the styles are then added to its own, so they
    // are in place when the window is made.
    TEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
  }
};

TEST_F(EditTest, AMultiLineEditReportsUpdatesAndTakesAFormattingRectangle) {
  auto* multi = Make<TMultiLineEdit>(10, 50, 200, 80);
  multi->SetFocus();
  Type(multi->Handle(), "ab");
  // Each typed character sends one update and one change, so two characters give two of either.
  EXPECT_EQ(CountOf(WM_COMMAND, EN_UPDATE, multi->Handle()), 2u);
  EXPECT_EQ(CountOf(WM_COMMAND, EN_CHANGE, multi->Handle()), 2u);
  const TRect wanted{4, 4, 150, 60};
  SendMessage(multi->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&wanted));
  TRect rect;
  SendMessage(multi->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(rect.Left, 4);
  EXPECT_EQ(rect.Top, 4);
  EXPECT_NE(SendMessage(multi->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0) << "Enter stays in it";
}

}  // namespace

namespace {

// Texts are UTF-8: selection positions count bytes, as indices into Text do.
TEST_F(EditTest, SelectionPositionsCountTheBytesOfTheText) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape. The text has 1 + 2 + 1 = 4 bytes but three characters.
  edit->SetText("a\xCF\x80" "b");
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  EXPECT_EQ(edit->SelText(), "\xCF\x80");
  // Byte 3 lies just after the two-byte character. The typed c goes in there and moves the caret
  // to 4.
  edit->SetSelStart(3);
  Type(edit->Handle(), "c");
  EXPECT_EQ(edit->Text(), "a\xCF\x80" "cb");
  EXPECT_EQ(edit->SelStart(), 4);
}

}  // namespace
