/*
 * Drives the editor with synthesized key strokes and checks the rows, caret, selection and undo
 * steps they lead to. A test fills the editor with Load, sends keys with Press or bare text with
 * Type, and reads the result through Rows, Caret or the editor itself. Press and Type both run the
 * pending events before they return, so an expectation can follow at once. Because Load clears the
 * undo list, an undo in a test reaches only what the test did after its last Load.
 */
#include <gtest/gtest.h>

#include "console/TxCommands.h"
#include "tests/console/EditorFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/win/Caret.h"
#include "toolkit/win/Keys.h"

namespace {

using TRows = std::vector<std::string>;

constexpr TInputModifiers Plain{};
constexpr TInputModifiers Shift{true, false, false};
constexpr TInputModifiers CtrlShift{true, true, false};
constexpr TInputModifiers Alt{false, false, true};

class EditorKeys : public EditorTest {
protected:
  EditorKeys() {
    editor->SetFocus();
    ProcessEverything();
  }
  // Every row gets a line break, the last one too, and that final break adds no row: Load({"abc"})
  // reads back as one row. The undo list is cleared last, so neither the new text nor the caret's
  // placing can be undone.
  void Load(const TRows& rows, int x = 0, int y = 0) {
    std::string text;
    for (const std::string& row : rows) text += row + "\r\n";
    editor->Lines().SetText(text);
    editor->SetCaretInternal(x, y);
    editor->UndoList().Clear();
  }
  TRows Rows() const {
    TRows rows;
    for (int i = 0; i < editor->Lines().Count(); ++i) rows.push_back(editor->Lines().Strings(i));
    return rows;
  }
  // A key as a user presses it; letters type their lower case unless shifted.
  void Press(WORD key, TInputModifiers modifiers = Plain) {
    std::string text;
    // The key code of a letter is its upper-case ASCII code, so adding 32 gives the lower case:
    // 'Q' is 81 and 'q' is 113. With Ctrl or Alt down a letter carries no text, only the key.
    if (key >= 'A' && key <= 'Z' && !modifiers.Control && !modifiers.Alt)
      text = std::string(1, static_cast<char>(modifiers.Shift ? key : key + 32));
    // Shift does not turn a digit into the sign above it; the text stays the digit.
    if (key >= '0' && key <= '9' && !modifiers.Control) text = std::string(1, static_cast<char>(key));
    if (key == VK_RETURN) text = "\r";
    SynthesizeKeyStroke(editor->Handle(), key, text, modifiers);
    ProcessEverything();
  }
  // Sends the whole text as one stroke with key code 0, which suits characters that have no key of
  // their own.
  void Type(const std::string& text) {
    SynthesizeKeyStroke(editor->Handle(), 0, text, Plain);
    ProcessEverything();
  }
  TPoint Caret() const { return {editor->CaretX(), editor->CaretY()}; }
  // The caret stands in the cell (the status bar's position) and shows there.
  void ExpectCaretShownAt(TPoint cell, const std::string& after) {
    EXPECT_EQ(Caret(), cell) << "after " << after;
    TRect shown;
    ASSERT_TRUE(VisibleCaretRect(editor->Handle(), shown)) << "no caret shows after " << after;
    EXPECT_EQ(shown, CaretInCell(cell.X, cell.Y)) << "after " << after;
  }
};

TEST_F(EditorKeys, ChordsReachTheirCommands) {
  Load({"abc def", "second"}, 1, 0);
  // The second key of the chord works with or without Ctrl. Column 7 is the end of "abc def".
  Press('Q', Ctrl);
  Press('D');
  EXPECT_EQ(Caret(), (TPoint{7, 0}));
  editor->SetCaretInternal(1, 0);
  Press('Q', Ctrl);
  Press('D', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{7, 0}));
  Press('K', Ctrl);
  Press('I');
  EXPECT_EQ(Rows(), (TRows{"abc def", "second"})) << "an unmatched chord types nothing";
}

TEST_F(EditorKeys, Bookmarks) {
  Load({"zero", "one", "two", "three"}, 2, 1);
  Press('K', Ctrl);
  Press('3');
  EXPECT_TRUE(editor->Bookmarks(3).Valid);
  // The same chord at the same place takes the bookmark away again, so it works as a toggle.
  Press('K', Ctrl);
  Press('3');
  EXPECT_FALSE(editor->Bookmarks(3).Valid);
  // The bookmark stood at (2, 1). Starting from another row makes a jump to it visible.
  editor->SetCaretInternal(0, 3);
  Press('3', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{0, 3})) << "a cleared bookmark goes nowhere";

  editor->SetCaretInternal(1, 2);
  Press('3', CtrlShift);
  ASSERT_TRUE(editor->Bookmarks(3).Valid);
  editor->SetCaretInternal(0, 0);
  Press('3', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{1, 2}));
}

TEST_F(EditorKeys, CaretAndSelectionKeys) {
  Load({"0123456789", "abc def", "xyz"}, 5, 0);
  // The selection runs from 5 to 6 with its end left out, so exactly one character, the "5", is
  // selected.
  Press(VK_RIGHT, Shift);
  EXPECT_TRUE(editor->Selected());
  EXPECT_EQ(editor->Selection().SelBegX, 5);
  EXPECT_EQ(editor->Selection().SelEndX, 6);
  EXPECT_EQ(editor->SelBlockFormat(), bfNonInclusive);
  EXPECT_EQ(Caret(), (TPoint{6, 0}));

  editor->SetCaretInternal(1, 2);
  Press(VK_DOWN);
  EXPECT_EQ(Caret(), (TPoint{1, 2})) << "Down on the last row";
  // Column 10 is the end of the first row, so the next word to the right is on the row below.
  editor->SetCaretInternal(10, 0);
  Press(VK_RIGHT, Ctrl);
  EXPECT_EQ(Caret(), (TPoint{0, 1}));

  struct TCase {
    int from;
    WORD key;
    int to;
  };
  // The row is "abc def", with words at 0 and 4 and its end at 7. Column 10 lies past the end, and
  // from there Ctrl+Left stops at the end of the text first, not at the start of "def".
  for (const TCase& c : {TCase{7, VK_LEFT, 4}, TCase{4, VK_LEFT, 0}, TCase{10, VK_LEFT, 7}, TCase{0, VK_RIGHT, 4},
                         TCase{4, VK_RIGHT, 7}}) {
    editor->SetCaretInternal(c.from, 1);
    Press(c.key, Ctrl);
    EXPECT_EQ(editor->CaretX(), c.to) << "from " << c.from << (c.key == VK_LEFT ? " left" : " right");
  }
}

TEST_F(EditorKeys, SelectAllAndUndoOfCaretMoves) {
  Load({});
  Press('A', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{0, 0}));

  Load({"abc", "de"}, 1, 0);
  Press('A', Ctrl);
  EXPECT_TRUE(editor->Selected());
  EXPECT_EQ(Caret(), (TPoint{2, 1}));
  // Selecting everything changed no text, yet undo takes it back: the caret returns to where it
  // stood and the selection goes.
  Press('Z', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{1, 0}));
  EXPECT_FALSE(editor->Selected());

  Load({"abcdef"}, 1, 0);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  EXPECT_EQ(Caret(), (TPoint{4, 0}));
  // Three moves in a row count as one undo step: the caret goes from 4 straight back to 1, not to
  // 3.
  Press('Z', Ctrl);
  EXPECT_EQ(Caret(), (TPoint{1, 0}));
  Press(VK_RIGHT);
  Press(VK_BACK, Alt);
  EXPECT_EQ(Caret(), (TPoint{1, 0})) << "Alt+Backspace undoes";
}

TEST_F(EditorKeys, PagesAndScrollingRows) {
  TRows rows;
  for (int i = 0; i < 200; ++i) rows.push_back("row " + std::to_string(i));
  Load(rows, 0, 0);
  // Two calls make a selection, the first giving one end and the second the other. It is there so
  // that the page key has something to drop.
  editor->SetSel(0, 0);
  editor->SetSel(2, 0);
  // Page Down moves the caret and the top row by the same full page, so from row 0 both end at
  // VisibleRowCount.
  Press(VK_NEXT);
  EXPECT_EQ(editor->CaretY(), editor->VisibleRowCount());
  EXPECT_EQ(editor->TopRow(), editor->VisibleRowCount());
  EXPECT_FALSE(editor->Selected());

  editor->SetSel(0, editor->CaretY());
  editor->SetSel(2, editor->CaretY());
  const int top = editor->TopRow();
  // Ctrl+Down scrolls the view by one row and, unlike Page Down, keeps the selection.
  Press(VK_DOWN, Ctrl);
  EXPECT_EQ(editor->TopRow(), top + 1);
  EXPECT_TRUE(editor->Selected());
}

TEST_F(EditorKeys, InsertModeAndLineAndWordDeletion) {
  Load({"one two", "three", "", "four"}, 0, 0);
  int statuses = 0;
  editor->OnChangeStatus = [&statuses](TObject*) { ++statuses; };
  Press(VK_INSERT);
  EXPECT_FALSE(editor->InsertMode());
  EXPECT_GE(statuses, 1);
  Press(VK_INSERT);

  Press('Y', Ctrl);
  EXPECT_EQ(Rows(), (TRows{"three", "", "four"}));
  editor->SetCaretInternal(0, 1);
  // Row 1 is empty at this point; deleting it must not take "four" along.
  Press('Y', Ctrl);
  EXPECT_EQ(Rows(), (TRows{"three", "four"}));
  // Each deleted row is an undo step of its own, and they come back in reverse order.
  Press('Z', Ctrl);
  EXPECT_EQ(Rows(), (TRows{"three", "", "four"}));
  Press('Z', Ctrl);
  EXPECT_EQ(Rows(), (TRows{"one two", "three", "", "four"}));

  // Column 5 is inside "two", between the "t" and the "w". The whole word goes, from column 4, not
  // just the part right of the caret.
  editor->SetCaretInternal(5, 0);
  Press('T', Ctrl);
  EXPECT_EQ(Rows()[0], "one ");
}

TEST_F(EditorKeys, BlockFormatTabAndCompletionKeys) {
  Load({"a", "b", "c", "d", "e", "f"}, 0, 0);
  Press('O', Ctrl);
  Press('C', Ctrl);
  EXPECT_EQ(editor->SelBlockFormat(), bfColumn);
  Press('O', Ctrl);
  Press('K', Ctrl);
  // The selection ends at column 0 of row 5, so it holds nothing of "f": only rows 2 to 4 are
  // indented, by two blanks.
  editor->SetSel(0, 2);
  editor->SetSel(0, 5);
  Press(VK_TAB);
  EXPECT_EQ(Rows(), (TRows{"a", "b", "  c", "  d", "  e", "f"}));

  Load({"abc"}, 1, 0);
  Press(VK_SPACE, Ctrl);
  Press('J', Ctrl);
  EXPECT_EQ(Rows(), TRows{"abc"});
  EXPECT_EQ(Caret(), (TPoint{1, 0}));
  EXPECT_FALSE(editor->Selected());
  EXPECT_FALSE(editor->Completion().Visible());
}

TEST_F(EditorKeys, AHostCanSwallowAKey) {
  Load({"abc"}, 0, 0);
  // The key comes by reference, and setting it to 0 keeps the editor from acting on it. Otherwise
  // End would take the caret to column 3.
  editor->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
    if (key == VK_END) key = 0;
  };
  Press(VK_END);
  EXPECT_EQ(Caret(), (TPoint{0, 0}));
}

TEST_F(EditorKeys, MacrosRecordCommandsAndNeverPlayThemselves) {
  Load({"first row", "second row"}, 3, 0);
  // Ctrl+Shift+R both starts and stops a recording. What is kept are the commands, not the
  // positions or the text they met, so Home, Shift+End and Ctrl+C recorded on the first row copy
  // the second when played there.
  Press('R', CtrlShift);
  Press(VK_HOME);
  Press(VK_END, Shift);
  Press('C', Ctrl);
  Press('R', CtrlShift);
  EXPECT_FALSE(editor->Recording);
  editor->ClearSelection();
  editor->SetCaretInternal(2, 1);
  // Recording has already copied the first row, so the clipboard is overwritten to show that the
  // playback fills it.
  Clipboard().SetAsText("");
  Press('P', CtrlShift);
  EXPECT_EQ(Clipboard().AsText(), "second row");

  // Here the play key is pressed during a recording. If it became part of the macro, the later
  // playback would start itself again without end.
  Press('R', CtrlShift);
  Press('P', CtrlShift);
  Press('R', CtrlShift);
  Press('P', CtrlShift);
  EXPECT_FALSE(editor->Recording) << "a macro that plays itself finishes";

  Load({"", "x"}, 0, 0);
  Press('R', CtrlShift);
  // The two characters take two and three bytes in UTF-8. RowLength counts characters, so it gives
  // 2 and not 5.
  Type("\xC2\xB5");
  Type("\xE2\x82\xAC");
  Press('R', CtrlShift);
  EXPECT_EQ(Rows()[0], "\xC2\xB5\xE2\x82\xAC");
  EXPECT_EQ(editor->Lines().RowLength(0), 2);
  editor->SetCaretInternal(0, 1);
  Press('P', CtrlShift);
  EXPECT_EQ(Rows()[1], "\xC2\xB5\xE2\x82\xAC" "x");
}

TEST_F(EditorKeys, ReadOnlyStopsTextCommandsButNotTheCaret) {
  Load({"abc", "def"}, 1, 0);
  // With flag 1 set, typing, Enter, Backspace, Ctrl+Y and Ctrl+Z leave the rows alone, while caret
  // keys go on working.
  editor->SetFlagProperty(1, true);
  Type("x");
  Press(VK_RETURN);
  Press(VK_BACK);
  Press('Y', Ctrl);
  Press('Z', Ctrl);
  EXPECT_EQ(Rows(), (TRows{"abc", "def"}));
  Press(VK_RIGHT);
  EXPECT_EQ(Caret(), (TPoint{2, 0}));
  editor->SetFlagProperty(1, false);
  EXPECT_THROW(editor->Command(ecRedo), ETxEditorError);
  EXPECT_EQ(Rows(), (TRows{"abc", "def"}));
}

// Every edit leaves the caret showing in the cell where the next character
// goes, and typing on keeps it there: a deletion of a selection once hid it
// until the focus left.
TEST_F(EditorKeys, TheCaretShowsWhereTheNextCharacterGoes) {
  struct TStroke {
    WORD Key;
    TInputModifiers Modifiers = Plain;
  };
  const TStroke selectLeft{VK_LEFT, Shift};
  struct TCase {
    std::string Edit;
    std::vector<TStroke> Strokes;
    TPoint Caret;
  };
  // Each case starts at the end of "defgh", column 5, and two Shift+Left select "gh" with the
  // caret at 3. Typing "q" over that gives 4. In the Ctrl+V case only "h" is copied, then the
  // selection grows to "gh", and the pasted "h" again ends at 4.
  const std::vector<TCase> cases{
      {"BackSpace over a selection", {selectLeft, selectLeft, {VK_BACK}}, {3, 1}},
      {"Delete over a selection", {selectLeft, selectLeft, {VK_DELETE}}, {3, 1}},
      {"Ctrl+Delete over a selection", {selectLeft, selectLeft, {VK_DELETE, Ctrl}}, {3, 1}},
      {"Ctrl+A, BackSpace", {{'A', Ctrl}, {VK_BACK}}, {0, 0}},
      {"Ctrl+X", {selectLeft, selectLeft, {'X', Ctrl}}, {3, 1}},
      {"Shift+Delete", {selectLeft, selectLeft, {VK_DELETE, Shift}}, {3, 1}},
      {"typing over a selection", {selectLeft, selectLeft, {'Q'}}, {4, 1}},
      {"Ctrl+V over a selection", {selectLeft, {'C', Ctrl}, selectLeft, {'V', Ctrl}}, {4, 1}},
      {"Undo of a deletion", {selectLeft, selectLeft, {VK_DELETE}, {'Z', Ctrl}}, {3, 1}},
      {"Undo of typing over a selection", {selectLeft, selectLeft, {'Q'}, {VK_BACK, Alt}}, {3, 1}},
  };
  for (const TCase& c : cases) {
    Load({"abc", "defgh", "ij"}, 5, 1);
    // Taking the focus away and giving it back shows the caret anew, so one case cannot pass a
    // hidden caret on to the next.
    SetFocus(form->Handle());
    editor->SetFocus();
    ProcessEverything();
    for (const TStroke& stroke : c.Strokes) Press(stroke.Key, stroke.Modifiers);
    ExpectCaretShownAt(c.Caret, c.Edit);
    Type("xyz");
    ExpectCaretShownAt({c.Caret.X + 3, c.Caret.Y}, c.Edit + " and xyz");
  }
  // Redo reports that it cannot, and the caret stays.
  EXPECT_THROW(editor->Command(ecRedo), ETxEditorError);
  // The last case ended at column 3 and then typed "xyz", hence column 6.
  ExpectCaretShownAt({6, 1}, "Redo");
}

TEST_F(EditorKeys, CompletionWaitsOnlyWhenEnabled) {
  Load({""}, 0, 0);
  Type("a");
  EXPECT_FALSE(editor->Completion().TimerRunning());
  // A result of false means the list did not use the key, which leaves Enter to the editor.
  EXPECT_FALSE(editor->Completion().DoKeyDown(VK_RETURN)) << "a hidden list takes no key";
  editor->Completion().Enabled = true;
  Type("b");
  EXPECT_TRUE(editor->Completion().TimerRunning());
}

}  // namespace
