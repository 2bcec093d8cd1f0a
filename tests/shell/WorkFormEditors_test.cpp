// Editing variables in the workspace window: a scalar in its Value cell, a
// vector or a matrix in its tab, with selection, copy, cut and paste.

#include <functional>
#include <string>
#include <utility>

#include "tests/shell/PageKeys.h"
#include "tests/shell/WorkFormEditorsFixture.h"
#include "tests/toolkit/MenuWindows.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// ---------------------------------------------------------------- the cell editor

TEST_F(WorkFormEditorsTest, AnIntegerThatDoesNotReadIsRedAndKeepsTheValue) {
  Open();
  Enter("n := 5");
  EnterOn("n");
  ASSERT_TRUE(Editing());
  EXPECT_EQ(CellEditor()->EditorKind(), TXDTEditor::ekInteger);
  // The grid's cells store a number at each key; this edit stores nothing until Enter. The 12
  // typed on the way to "12a" is therefore lost too, and n is still 5 after Enter ends the edit.
  TypeInto(Control(), "12a");
  EXPECT_EQ(Control()->Font().Color(), clRed);
  Press(Control(), VK_RETURN, "\r");
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Value("n"), "5");
  // A new edit on the same row starts without the red of the last one. The result is 12, not 512
  // or 125, so what is typed replaces the text the edit opens with.
  EnterOn("n");
  TypeInto(Control(), "12");
  EXPECT_EQ(Control()->Font().Color(), clWindowText);
  Press(Control(), VK_RETURN, "\r");
  EXPECT_EQ(Value("n"), "12");
}

// The first three variables get their types from the values assigned. The enumeration has to come
// from a library's type, so it is added to the engine by MakeVariable.
TEST_F(WorkFormEditorsTest, EachKindGetsItsControl) {
  Open();
  LoadLibrary("Colours.tarn", ColoursLibrary);
  Enter("b := False");
  Enter("c := 'q'");
  Enter("s := 'text'");
  MakeVariable("shade", "TColour");
  struct TCase {
    const char* Name;
    TXDTEditor::TEditorKind Kind;
  };
  // "shade" has to stay last: the check after the loop reads the items of the control the final
  // round left behind.
  for (const TCase& c : {TCase{"b", TXDTEditor::ekBoolean}, TCase{"c", TXDTEditor::ekChar},
                         TCase{"s", TXDTEditor::ekString}, TCase{"shade", TXDTEditor::ekEnum}}) {
    EnterOn(c.Name);
    ASSERT_TRUE(Editing()) << c.Name;
    EXPECT_EQ(CellEditor()->EditorKind(), c.Kind) << c.Name;
    // Escape leaves the value as it was and closes the edit, so that the next row starts with none
    // open.
    Press(Control(), VK_ESCAPE);
    EXPECT_FALSE(Editing()) << c.Name;
  }
  // Escape hides the control but leaves it in place, so Control() and its items can still be
  // reached. Items count from 0: Red is 0 and Magenta, the fifth name, is 4.
  EXPECT_EQ(dynamic_cast<TComboBox*>(CellEditor()->Editor())->Items().Strings(4), "Magenta");
}

TEST_F(WorkFormEditorsTest, BooleanCharAndStringStoreWhatIsChosen) {
  Open();
  Enter("b := False");
  Enter("c := 'q'");
  EnterOn("b");
  auto* combo = dynamic_cast<TComboBox*>(Control());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->ItemIndex(), 0);
  // The list holds False at 0 and True at 1, so the index is the value's ordinal. The value is
  // stored by the Enter that follows.
  combo->SetItemIndex(1);
  Press(combo, VK_RETURN, "\r");
  EXPECT_TRUE(ValueOf("b").AsBool());
  EnterOn("c");
  auto* edit = dynamic_cast<TEdit*>(Control());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->MaxLength(), 1);
  // An empty text is a valid entry for a character: it stores the zero character and does not keep
  // the 'q'.
  edit->SetText("");
  Press(edit, VK_RETURN, "\r");
  EXPECT_EQ(ValueOf("c").AsChar(), '\0');
}

TEST_F(WorkFormEditorsTest, ASetIsACheckListTallerThanTheRow) {
  Open();
  LoadLibrary("Colours.tarn", ColoursLibrary);
  MakeVariable("colours", "TColours");
  // Red, Blue and Cyan.
  static_cast<TSetVar*>(form->Engine->FindVariable("colours"))->SetBits(0b1101);
  // The row is taken before the edit opens because the list's expected height is worked out from
  // the row's own height.
  const PDataNode row = TopRow("colours");
  EnterOn("colours");
  auto* list = dynamic_cast<TCheckListBox*>(Control());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Items().Count(), 5);
  // The list covers the row less one pixel and then reaches SetListExtraHeight further down, so
  // that several members show at once.
  EXPECT_EQ(list->Height(), static_cast<int>(row->NodeHeight) - 1 + TXDTEditor::SetListExtraHeight);
  EXPECT_TRUE(list->Checked(2));
  // Clearing item 2 (Blue) turns the bits 1101 into 1001, which leaves bit 0, Red, and bit 3,
  // Cyan.
  list->SetChecked(2, false);
  Press(list, VK_RETURN, "\r");
  EXPECT_EQ(Value("colours"), "[ Red, Cyan ]");
}

TEST_F(WorkFormEditorsTest, AnUntouchedRealKeepsEveryBit) {
  Open();
  Enter("x := 1/3");
  // One third has no exact decimal form, so storing the edit's text again could change the last
  // bits. Enter on an edit nobody typed in must leave the stored value alone.
  const long double before = ValueOf("x").AsReal();
  EnterOn("x");
  ASSERT_TRUE(Editing());
  Press(Control(), VK_RETURN, "\r");
  const long double after = ValueOf("x").AsReal();
  // The bytes are compared, not the numbers as printed. The 80-bit long double fills 10 bytes; the
  // rest of the object is padding, which may differ between two equal values.
  EXPECT_EQ(std::memcmp(&before, &after, 10), 0);
}

TEST_F(WorkFormEditorsTest, UpInAnIntegerEditMovesTheTreesFocus) {
  Open();
  Enter("y := 1");
  Enter("z := 2");
  EnterOn("z");
  ASSERT_TRUE(Editing());
  // Up does not move a caret here: it ends the edit and goes to the row above, and y is listed
  // before z.
  Press(Control(), VK_UP);
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Tree().FocusedNode(), TopRow("y"));
}

// The wheel or a press on the scroll bar's track takes the edited row out
// of sight: the edit ends, and the number typed next changes no value.
TEST_F(WorkFormEditorsTest, AnEditScrolledOutOfSightEndsAndTypingChangesNoValue) {
  Open();
  // Forty rows make the list longer than the window, so there is something to scroll. A new
  // Integer holds 0, the value expected of a1 at the end.
  for (int i = 1; i <= 40; ++i) MakeVariable("a" + std::to_string(i), "Integer");
  const std::pair<const char*, std::function<void()>> scrolls[] = {
      {"six wheel notches", [&] { SynthesizeWheel(Tree().Handle(), {40, 40}, -6 * WHEEL_DELTA); }},
      {"two presses on the track", [&] {
         // Above the bar's down arrow, below its thumb at the top.
         const TPoint track{Tree().Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2,
                            Tree().Height() - 2 - 2 * GetSystemMetrics(SM_CYVSCROLL)};
         SynthesizeClick(Tree().Handle(), track);
         SynthesizeClick(Tree().Handle(), track);
       }},
  };
  for (const auto& [how, scroll] : scrolls) {
    // The scroll of the round before left a1 out of sight, so the list goes back to its top before
    // the next edit opens.
    Tree().SetVertOffset(0);
    EnterOn("a1");
    ASSERT_TRUE(Editing()) << how;
    scroll();
    ProcessEverything();
    EXPECT_FALSE(Editing()) << how;
    // The keys go to whatever window has the focus, as a user's would. Were the edit still alive
    // out of sight, 77 and Enter would land in a1.
    SynthesizeTyping(GetFocus(), "77");
    SynthesizeKeyStroke(GetFocus(), VK_RETURN, "\r");
    ProcessEverything();
    EXPECT_EQ(Value("a1"), "0") << how;
    // Enter in the tree may have opened an edit on the focused row. Escape drops it so that the
    // next round starts clean.
    if (Editing()) Press(Control(), VK_ESCAPE);
  }
}

TEST_F(WorkFormEditorsTest, ADoubleClickStartsAnEditOnlyOnTheValueColumn) {
  Open();
  Enter("n := 5");
  const PDataNode row = TopRow("n");
  Select(row);
  // Column 1 is the Value column, so 0 and 2 are its neighbours on either side. Both are tried
  // first, while no edit is open that could hide a wrong start.
  for (TColumnIndex column : {0, 2}) {
    const TRect cell = Tree().NodeDisplayRect(row, column, false);
    DoubleClickTree({cell.Left + 8, (cell.Top + cell.Bottom) / 2});
    EXPECT_FALSE(Editing()) << column;
  }
  const TRect value = Tree().NodeDisplayRect(row, 1, false);
  DoubleClickTree({value.Left + 8, (value.Top + value.Bottom) / 2});
  EXPECT_TRUE(Editing());
}

TEST_F(WorkFormEditorsTest, NoEditStartsWhileAScriptRuns) {
  Open();
  Enter("n := 5");
  Select(TopRow("n"));
  // It starts as true so that the test fails if the action during the run never gets its turn.
  bool edited = true;
  // The watch has to exist before the script is entered: its action runs in the middle of
  // Enter("Delay(30)"), once the engine reports that it is running.
  const TRunWhen duringTheRun([this] { return form->Engine->IsRunning(); }, [&] {
    work->EditSelected();
    ProcessEverything();
    edited = Editing();
    // Aborting ends the delay at once, so Enter returns and the result can be checked.
    form->Engine->Abort();
  });
  Enter("Delay(30)");
  EXPECT_FALSE(edited);
}

// ---------------------------------------------------------------- the matrix editor

TEST_F(WorkFormEditorsTest, AVectorAndAMatrixLoadIntoTheirTabs) {
  Open();
  Enter("v := {1, 2, 3}");
  Enter("m := {{1, 2, 3}, {4, 5, 6}}");
  TMatEdit& vector = OpenTab("v");
  EXPECT_EQ(work->ActiveEditorTab()->Caption(), " v : vector ");
  // Row 0 and column 0 hold the headings, so three elements make four rows. A vector is shown as
  // one column.
  EXPECT_EQ(vector.Grid->RowCount(), 4);
  // CellText takes the column first. (0, 3) is the heading of row 3, not the third element, and
  // (1, 0) is the column's heading, which a vector leaves empty.
  EXPECT_EQ(vector.CellText(0, 3), "3");
  EXPECT_EQ(vector.CellText(1, 0), "");
  TMatEdit& matrix = OpenTab("m");
  EXPECT_EQ(matrix.Grid->ColCount(), 4);
  EXPECT_EQ(matrix.CellText(3, 0), "3");
  // Column 3 of row 2 is the last element, 6. The line before reads row 0, where a matrix numbers
  // its columns.
  EXPECT_EQ(matrix.CellText(3, 2), "6");
  EXPECT_EQ(work->MainPages->PageCount(), 2);
  OpenTab("v");
  EXPECT_EQ(work->MainPages->PageCount(), 2) << "the same tab again";
  const TRect value = Tree().NodeDisplayRect(TopRow("m"), 1, false);
  DoubleClickTree({value.Left + 8, (value.Top + value.Bottom) / 2});
  // The editors are compared by address: the double click has to bring back the tab already made
  // for m, not a second one with the same contents.
  EXPECT_EQ(work->ActiveEditorTab()->Editor, &matrix) << "a double click on the Value";
  EXPECT_EQ(work->MainPages->PageCount(), 2);
}

// The one cell an empty vector or matrix shows is an element of it, from
// the double click that opens it on.
TEST_F(WorkFormEditorsTest, AnEmptyVectorOrMatrixOpensOneColumnOfZeros) {
  Open();
  struct TCase {
    std::vector<const char*> Lines;
    const char* Name;
    const char* Opened;
    int Rows;
  };
  // The "rows" case starts with two columns and then loses its rows. Nothing of the old width is
  // kept, so it opens as {{0}}. "tall" has two rows without columns and gets one zero in each.
  for (const TCase& c : {TCase{{"ev := {}"}, "ev", "{0}", 1}, TCase{{"em := {{}}"}, "em", "{{0}}", 1},
                         TCase{{"rows := {{1, 2}}", "SetLength(rows, 0)"}, "rows", "{{0}}", 1},
                         TCase{{"tall := {{}, {}}"}, "tall", "{{0}, {0}}", 2}}) {
    for (const char* line : c.Lines) Enter(line);
    Select(TopRow(c.Name));
    const TRect value = Tree().NodeDisplayRect(TopRow(c.Name), 1, false);
    DoubleClickTree({value.Left + 8, (value.Top + value.Bottom) / 2});
    ASSERT_NE(work->ActiveEditorTab(), nullptr) << c.Name;
    TMatEdit& editor = *work->ActiveEditorTab()->Editor;
    // Opening the tab changes the variable itself, not just what the grid draws.
    EXPECT_EQ(Value(c.Name), c.Opened);
    EXPECT_EQ(editor.Grid->RowCount(), c.Rows + 1) << c.Name;
    EXPECT_EQ(editor.Grid->ColCount(), 2) << c.Name;
    EXPECT_EQ(editor.CellText(1, 1), "0") << c.Name;
  }
  // The last case left the tab of "tall" active, and its selected cell is the first element.
  TMatEdit& editor = *work->ActiveEditorTab()->Editor;
  editor.Grid->SetFocus();
  TypeInto(editor.Grid, "7");
  // Typing on the grid opens its in-place editor, which then has the text, so Enter is sent there
  // and not to the grid.
  Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  EXPECT_EQ(Value("tall"), "{{7}, {0}}");
}

TEST_F(WorkFormEditorsTest, TypingStoresNumbersAndKeepsOtherTextPink) {
  Open();
  Enter("m := {{1, 2}, {3, 1/3}}");
  TMatEdit& editor = OpenTab("m");
  editor.Grid->SetFocus();
  TypeInto(editor.Grid, "2.5");
  Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  // GetMatElem takes the row first, while the grid's CellText takes the column first. Below, the
  // same cell is (1, 2) for the one and (2, 1) for the other.
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 2.5L);
  editor.Grid->SetCol(2);
  editor.Grid->SetRow(1);
  TypeInto(editor.Grid, "12x");
  EXPECT_EQ(editor.Grid->InplaceEditor()->Font().Color(), clRed);
  Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  // The text was stored as it grew: 1, then 12. The x made it no number, so nothing more was
  // stored, and the cell goes on showing 12x while the element is 12.
  EXPECT_EQ(GetMatElem(Array("m"), 1, 2), 12.0L) << "the last number typed";
  EXPECT_EQ(editor.CellText(2, 1), "12x");
  editor.Grid->SetCol(1);
  editor.Grid->SetRow(2);
  TypeInto(editor.Grid, "9");
  // The 9 is in the matrix before Enter is pressed, so Escape has to write the 3 back and not
  // merely close the edit.
  EXPECT_EQ(GetMatElem(Array("m"), 2, 1), 9.0L);
  Press(editor.Grid->InplaceEditor(), VK_ESCAPE, "\x1b");
  EXPECT_EQ(GetMatElem(Array("m"), 2, 1), 3.0L) << "Esc restores";
  editor.Grid->SetCol(2);
  editor.Grid->SetRow(2);
  editor.Grid->SetFocus();
  TypeInto(editor.Grid, "7");
  Press(editor.Grid->InplaceEditor(), VK_ESCAPE, "\x1b");
  // Escape has to restore the number kept from before the edit. Reading the cell's old text again
  // would give a rounded third.
  EXPECT_EQ(GetMatElem(Array("m"), 2, 2), 1.0L / 3) << "to the last bit, though the cell shows fewer digits";
}

// "ans" takes the value of the line, not its storage: a vector or matrix
// changed in the workspace afterwards changes alone.
TEST_F(WorkFormEditorsTest, WhatTheWorkspaceChangesLeavesAnsAlone) {
  Open();
  const std::string csv = (program.Path() / "rows.csv").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the import reads it.
  std::ofstream(csv) << "5,6\n7,8\n";
  // The 9 goes into the selected cell, which is the first element when the tab has just opened.
  const auto type9 = [this](TMatEdit& editor) {
    editor.Grid->SetFocus();
    TypeInto(editor.Grid, "9");
    Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  };
  const auto cut = [this](TMatEdit& editor, TGridRect rows) {
    // A grid's rectangle is left, top, right, bottom. {1, 1, 1, 2} is column 1 of rows 1 and 2: a
    // whole column of the 2 by 2 matrix, or the first two elements of a vector.
    editor.Grid->SetSelection(rows);
    work->actMECut->Execute();
    ProcessEverything();
  };
  struct TCase {
    const char* Line;
    const char* Name;
    std::function<void(TMatEdit&)> Change;
    const char* Changed;
    const char* Ans;
  };
  // Each line sets the variable and ans together, and the change that follows reaches the variable
  // by another path: typing, pasting, cutting or importing. In the paste, the second line has one
  // number, so the 4 beside it stays.
  const TCase cases[] = {
      {"M := {{1, 2}, {3, 4}}", "M", type9, "{{9, 2}, {3, 4}}", "{{1, 2}, {3, 4}}"},
      {"v := {1, 2}", "v", type9, "{9, 2}", "{1, 2}"},
      {"M := {{1, 2}, {3, 4}}", "M", [this](TMatEdit& editor) { Paste(editor, {1, 1, 1, 1}, "5 6\n7"); },
       "{{5, 6}, {7, 4}}", "{{1, 2}, {3, 4}}"},
      {"M := {{1, 2}, {3, 4}}", "M", [&](TMatEdit& editor) { cut(editor, {1, 1, 1, 2}); }, "{{2}, {4}}",
       "{{1, 2}, {3, 4}}"},
      {"v := {1, 2, 3}", "v", [&](TMatEdit& editor) { cut(editor, {1, 1, 1, 2}); }, "{3}", "{1, 2, 3}"},
      {"M := {{1, 2}, {3, 4}}", "M",
       [&](TMatEdit&) {
         // The import goes into the variable selected in the tree. With M selected no name is
         // asked for, so none is passed on.
         Select(TopRow("M"));
         ImportOrExport(work->actImport, csv, "ReadMatCSV");
       },
       "{{5, 6}, {7, 8}}", "{{1, 2}, {3, 4}}"},
  };
  for (const TCase& c : cases) {
    Enter(c.Line);
    // The tab is opened for the import as well, though that case does not use the editor: M then
    // changes while a tab shows it.
    c.Change(OpenTab(c.Name));
    EXPECT_EQ(Value(c.Name), c.Changed) << c.Line;
    EXPECT_EQ(Value("ans"), c.Ans) << c.Changed;
  }
}

// Each text typed that is a number is stored at once, and the workspace
// row follows; the first that is not turns the font red and stores
// nothing. A text left pink shows until the tab loads its variable again
// (a click elsewhere mirrors the selection, which rebuilds the tree).
TEST_F(WorkFormEditorsTest, TypedNumbersAreStoredAsTheyAreTypedAndAReloadDropsAPinkText) {
  Open();
  Enter("m := {{3, 4}, {5, 6}}");
  TMatEdit& editor = OpenTab("m");
  editor.Grid->SetFocus();
  std::vector<std::string> stored, rows;
  for (const char* key : {"1", "2", "a"}) {
    // The first key goes to the grid, which opens the in-place editor. The following ones have to
    // go to that editor, or they would not extend the text. The cast gives both choices one type.
    TypeInto(editor.Grid->EditorMode() ? static_cast<TWinControl*>(editor.Grid->InplaceEditor()) : editor.Grid, key);
    stored.push_back(Value("m"));
    rows.push_back(Tree().CellText(TopRow("m"), 1));
  }
  // The texts are "1", "12" and "12a". The first two are stored and the third is not, so the last
  // two entries are the same.
  EXPECT_EQ(stored, (std::vector<std::string>{"{{1, 4}, {5, 6}}", "{{12, 4}, {5, 6}}", "{{12, 4}, {5, 6}}"}));
  EXPECT_EQ(rows, stored) << "the row follows the typing";
  EXPECT_EQ(editor.Grid->InplaceEditor()->Font().Color(), clRed);
  Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  EXPECT_EQ(editor.CellText(1, 1), "12a");

  editor.Grid->SetCol(1);
  editor.Grid->SetRow(2);
  TypeInto(editor.Grid, "abc");
  Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
  EXPECT_EQ(editor.CellText(1, 2), "abc");
  // None of "a", "ab" and "abc" is a number, so the element is still 5, unlike the cell above,
  // where 12 was stored on the way to 12a.
  EXPECT_EQ(GetMatElem(Array("m"), 2, 1), 5.0L);
  // Selecting the cell mirrors it into the workspace, and the reload that follows fills both pink
  // cells from the variable again: 5 for abc and 12 for 12a.
  SelectCells(editor, {2, 2, 2, 2});
  EXPECT_EQ(editor.CellText(1, 2), "5") << "the pink text is gone with the reload";
  EXPECT_EQ(editor.CellText(1, 1), "12");
}

TEST_F(WorkFormEditorsTest, TheSelectionIsMirroredIntoTheWorkspace) {
  Open();
  Enter("m := {{1, 2, 3}, {4, 5, 6}}");
  TMatEdit& editor = OpenTab("m");
  // The shape selected decides the type: one cell gives a number, one column a vector, a block a
  // matrix. {2, 1, 3, 2} is columns 2 to 3 of rows 1 to 2.
  SelectCells(editor, {2, 1, 2, 1});
  EXPECT_EQ(Value("selection"), "2");
  SelectCells(editor, {1, 1, 1, 2});
  EXPECT_EQ(Value("selection"), "{1, 4}");
  SelectCells(editor, {2, 1, 3, 2});
  EXPECT_EQ(Value("selection"), "{{2, 3}, {5, 6}}");
  // Column 0 is the row's heading, so the whole of row 2 is selected. In the same way {3, 0}
  // further down is the heading of column 3 and selects 3 and 6.
  editor.SelectFromCell({0, 2}, true);
  ProcessEverything();
  EXPECT_EQ(Value("selection"), "{4, 5, 6}");
  editor.SelectFromCell({3, 0}, true);
  ProcessEverything();
  EXPECT_EQ(Value("selection"), "{3, 6}");
}

TEST_F(WorkFormEditorsTest, ALibrarysSelectionIsLeftAlone) {
  Open();
  // The library declares a variable with the very name the mirror uses. It has to win: it keeps
  // its own Integer, 0, and does not become the matrix selected below.
  LoadLibrary("Sel.tarn", "library Sel; var selection : Integer; end.");
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  SelectCells(editor, {1, 1, 2, 2});
  EXPECT_EQ(Value("selection"), "0");
}

TEST_F(WorkFormEditorsTest, CopyWritesTabsAndLineFeeds) {
  Open();
  Enter("m := {{1, 2}, {3, 1/3}}");
  TMatEdit& editor = OpenTab("m");
  editor.Grid->SetSelection({1, 1, 2, 2});
  PressInWorkspace('C', Ctrl);
  // Tabs stand between the columns, and each row ends with a line feed, the last one too. A third
  // is written out as decimal digits.
  EXPECT_EQ(Clipboard().AsText(), "1\t2\n3\t0.333333333333333333\n");
}

TEST_F(WorkFormEditorsTest, PasteFillsRowsFromTheSelectedCell) {
  struct TCase {
    const char* Text;
    bool Transposed;
    const char* Result;
  };
  // Numbers past the last column are dropped, as the 3 of "1 2 3" is. Separators in a row count as
  // one, so "1,,2" skips no cell and a tab at a line's end adds none. A blank line takes up no
  // row: the 2 of the last case lands in row 2.
  const TCase cases[] = {
      {"1 2 3", false, "{{1, 2}, {0, 0}}"},
      {"1 2 3\n4 5 6", false, "{{1, 2}, {4, 5}}"},
      {"1 2\n3 4", true, "{{1, 3}, {2, 4}}"},
      {"1,,2", false, "{{1, 2}, {0, 0}}"},
      {"1\t2\t\n3\t4\t\n", false, "{{1, 2}, {3, 4}}"},
      {"1\n\n2", false, "{{1, 0}, {2, 0}}"},
  };
  Open();
  Enter("m := {{0, 0}, {0, 0}}");
  TMatEdit& editor = OpenTab("m");
  for (const TCase& c : cases) {
    // The matrix is set back to zeros for each case while its tab stays open, so a number left by
    // the case before cannot pass for a result.
    Enter("m := {{0, 0}, {0, 0}}");
    Paste(editor, {1, 1, 1, 1}, c.Text, c.Transposed);
    EXPECT_EQ(Value("m"), c.Result) << c.Text;
  }
}

TEST_F(WorkFormEditorsTest, APasteStopsAtATokenThatIsNotANumber) {
  Open();
  Enter("m := {{0, 0}, {0, 0}}");
  TMatEdit& editor = OpenTab("m");
  const std::size_t mark = Lines().size();
  Paste(editor, {1, 1, 1, 1}, "1 x 3");
  // The numbers are stored as they are read: the 1 before the bad token stays, and the 3 after it
  // is not reached.
  EXPECT_EQ(Value("m"), "{{1, 0}, {0, 0}}");
  const auto lines = Lines();
  // The console has to have grown, so that the line checked next comes from this paste. It also
  // makes sure there is a last line to read.
  ASSERT_GT(lines.size(), mark);
  EXPECT_NE(lines.back().Text.find("Failed to convert \"x\" into a real number"), std::string::npos);
}

TEST_F(WorkFormEditorsTest, CutRemovesWholeColumnsOrRows) {
  Open();
  Enter("m := {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}");
  Enter("v := {1, 2, 3, 4}");
  TMatEdit& matrix = OpenTab("m");
  // Columns 2 and 3 are selected over all three rows, so the cut takes whole columns out of the
  // matrix and leaves 1 and 4 in the first row.
  matrix.Grid->SetSelection({2, 1, 3, 3});
  work->actMECut->Execute();
  ProcessEverything();
  EXPECT_EQ(Value("m"), "{{1, 4}, {5, 8}, {9, 12}}");
  EXPECT_EQ(Clipboard().AsText(), "2\t3\n6\t7\n10\t11\n");
  TMatEdit& vector = OpenTab("v");
  // In the single column of a vector, rows 2 and 3 are the elements 2 and 3.
  vector.Grid->SetSelection({1, 2, 1, 3});
  work->actMECut->Execute();
  ProcessEverything();
  EXPECT_EQ(Value("v"), "{1, 4}");
  TMemoryClipboardStore held;
  held.Busy = true;
  // The store is swapped for one that reports itself busy. It lives on this test's stack, so the
  // usual one has to be put back before the test ends.
  IClipboardStore* usual = SetClipboardStore(&held);
  vector.Grid->SetSelection({1, 1, 1, 2});
  work->actMECut->Execute();
  ProcessEverything();
  SetClipboardStore(usual);
  EXPECT_EQ(Value("v"), "{1, 4}") << "nothing deleted without the clipboard";
  // The failed cut left the selection in place, and it still covers both elements, so this cut
  // takes the whole vector.
  work->actMECut->Execute();
  ProcessEverything();
  EXPECT_EQ(Value("v"), "{0}") << "everything selected resets; the tab reloads it as it opens an empty vector";
}

// Copy and cut in a cell being edited take the text it shows selected, not
// the selected cells of the workspace's Copy and Cut of the same keys.
TEST_F(WorkFormEditorsTest, CopyAndCutInACellBeingEditedTakeItsSelectedText) {
  Open();
  Enter("v := {1, 2}");
  TMatEdit& editor = OpenTab("v");
  editor.Grid->SetFocus();
  TypeInto(editor.Grid, "45");
  ASSERT_TRUE(editor.Grid->EditorMode());
  // Ctrl+A goes to the open edit and selects its text. Without it there would be nothing for the
  // copy to take.
  PressInWorkspace('A', Ctrl);
  PressInWorkspace('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "45");
  PressInWorkspace('X', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "45");
  // The clipboard held 45 before the cut as well, so it is the emptied edit that shows the cut
  // took place.
  EXPECT_EQ(editor.Grid->InplaceEditor()->Text(), "");
  EXPECT_EQ(Value("v"), "{45, 2}") << "an empty cell stores nothing, and no element goes";
}

// With nothing selected in a cell's open edit, copy and cut change nothing
// (the workspace's Cut of the same key would remove a vector's element,
// its Copy would copy the cell), and paste goes into the edit's text
// (the workspace's Paste would fill the next elements): the keys act on
// the edit alone, and only the cell edited changes.
TEST_F(WorkFormEditorsTest, TheClipboardsKeysInAnOpenCellActOnItsTextAlone) {
  struct TVariable {
    const char* Line;
    const char* Name;
    const char* Clipboard;
    const char* Edited;  // the variable with 5 typed into cell (1, 2)
  };
  // The clipboard texts span several cells on purpose: if the workspace's Paste got the key,
  // neighbouring elements would change. Cell (1, 2) is the second element of the vector and row 2,
  // column 1 of the matrix.
  const TVariable variables[] = {{"v := {1, 2, 3}", "v", "77\n88", "{1, 5, 3}"},
                                 {"m := {{1, 2}, {3, 4}}", "m", "77\t88\n99\t66", "{{1, 2}, {5, 4}}"}};
  struct TKey {
    const char* Name;
    WORD Key;
    TInputModifiers Modifiers;
    bool Pastes;
  };
  constexpr TInputModifiers shift{.Shift = true};
  // Copy, cut and paste each have two key combinations, and both have to reach the edit.
  const TKey keys[] = {{"Ctrl+C", 'C', Ctrl, false},      {"Ctrl+Insert", VK_INSERT, Ctrl, false},
                       {"Ctrl+X", 'X', Ctrl, false},      {"Shift+Delete", VK_DELETE, shift, false},
                       {"Ctrl+V", 'V', Ctrl, true},       {"Shift+Insert", VK_INSERT, shift, true}};
  Open();
  for (const TVariable& variable : variables)
    for (const TKey& key : keys) {
      const std::string where = std::string(key.Name) + " in " + variable.Name;
      // Each of the twelve rounds sets the variable again, so that the 5 is typed over the
      // starting value.
      Enter(variable.Line);
      TMatEdit& editor = OpenTab(variable.Name);
      const TRect cell = editor.Grid->CellRect(1, 2);
      SynthesizeClick(editor.Grid->Handle(), {cell.Left + 5, cell.Top + 5});
      ProcessEverything();
      TypeInto(editor.Grid, "5");
      ASSERT_TRUE(editor.Grid->EditorMode()) << where;
      TEdit& edit = *editor.Grid->InplaceEditor();
      // The test depends on an empty selection: with text selected, copy and cut would rightly
      // change the clipboard.
      ASSERT_EQ(edit.SelLength(), 0) << where;
      Clipboard().SetAsText(variable.Clipboard);
      SynthesizeKeyStroke(edit.Handle(), key.Key, "", key.Modifiers);
      ProcessEverything();
      EXPECT_TRUE(editor.Grid->EditorMode()) << where;
      // The edit takes the clipboard's text whole, line breaks and tabs too, after the 5:
      // "577\n88" for the vector.
      EXPECT_EQ(edit.Text(), key.Pastes ? "5" + std::string(variable.Clipboard) : "5") << where;
      EXPECT_EQ(Clipboard().AsText(), variable.Clipboard) << where;
      // The text after a paste is no number, so nothing more is stored and the element keeps the 5
      // typed before.
      EXPECT_EQ(Value(variable.Name), variable.Edited) << where;
    }
}

// In a value's open edit in the tree the clipboard's keys act on its text
// alone: with nothing selected there, Ctrl+C and Ctrl+X leave the
// clipboard as it was (the workspace's Copy and Cut of the same keys would
// take the grid's selected element, the Cut removing it), and Ctrl+V
// pastes into the edit, not into the grid.
TEST_F(WorkFormEditorsTest, TheClipboardsKeysInAValuesOpenEditActOnItsTextAlone) {
  Open();
  Enter("v := {1, 2}");
  Enter("n := 5");
  // An element is left selected in the grid, so that a key going astray to the workspace's Copy or
  // Cut would have something to take.
  SelectCells(OpenTab("v"), {1, 1, 1, 1});
  EnterOn("n");
  ASSERT_TRUE(Editing());
  TWinControl* edit = Control();
  // End drops the selection of the edit's text and puts the caret after the 5, so the paste gives
  // 57 and does not replace it.
  Press(edit, VK_END);
  Clipboard().SetAsText("7");
  // The paste comes last: it uses the 7 that copy and cut must have left on the clipboard.
  for (const char key : {'C', 'X', 'V'}) {
    SynthesizeKeyStroke(edit->Handle(), key, "", Ctrl);
    ProcessEverything();
    EXPECT_EQ(Clipboard().AsText(), "7") << "Ctrl+" << key;
    EXPECT_EQ(Value("v"), "{1, 2}") << "Ctrl+" << key;
  }
  EXPECT_EQ(edit->Text(), "57");
  Press(edit, VK_RETURN, "\r");
  EXPECT_EQ(Value("n"), "57");
}

// Ctrl+Del deletes the variable selected in the tree only while the tree
// has the keys: in a cell's open edit in the grid or in the tree, and in
// the grid, it deletes no variable.
TEST_F(WorkFormEditorsTest, CtrlDelDeletesAVariableOnlyFromTheTree) {
  Open();
  Enter("v := {1, 2}");
  Enter("n := 5");
  TMatEdit& editor = OpenTab("v");
  editor.Grid->SetFocus();
  TypeInto(editor.Grid, "45");
  ASSERT_TRUE(editor.Grid->EditorMode());
  const auto ctrlDel = [](TWinControl& focused) {
    SynthesizeKeyStroke(focused.Handle(), VK_DELETE, "", Ctrl);
    ProcessEverything();
  };
  ctrlDel(*editor.Grid->InplaceEditor());
  ASSERT_TRUE(HasVariable("v")) << "from the grid's open edit";
  // Escape closes the cell's edit, so that the next key is tried on the grid itself.
  Press(editor.Grid->InplaceEditor(), VK_ESCAPE, "\x1b");
  ctrlDel(*editor.Grid);
  ASSERT_TRUE(HasVariable("v")) << "from the grid";
  EnterOn("n");
  ASSERT_TRUE(Editing());
  // Home puts the caret before the 5, where Ctrl+Del has text to its right. Whatever it does to
  // that text, the variable has to stay.
  Press(Control(), VK_HOME);
  ctrlDel(*Control());
  EXPECT_TRUE(HasVariable("n")) << "from the value's open edit";
  Press(Control(), VK_ESCAPE, "\x1b");
  Select(TopRow("n"));
  // The same key now does delete. This shows that the earlier checks passed because of where the
  // keys were, not because the key did nothing.
  ctrlDel(Tree());
  EXPECT_FALSE(HasVariable("n")) << "from the tree";
}

// The grid's Cut and Paste change a variable from their keys only while
// the grid has them: with the Variables list or the Libraries page holding
// the keys, Ctrl+X and Ctrl+V reach no grid, though its cells show
// selected. Its tool bar's buttons, which take no keys, still act.
TEST_F(WorkFormEditorsTest, CutAndPasteKeysReachTheGridOnlyFromIt) {
  Open();
  Enter("v := {1, 2, 3}");
  TMatEdit& editor = OpenTab("v");
  SelectCells(editor, {1, 3, 1, 3});
  Clipboard().SetAsText("9");
  const std::pair<const char*, std::function<void()>> places[] = {
      {"the Variables list", [this] { Select(TopRow("v")); }},
      {"the Libraries page", [this] {
         work->LeftPages->SetActivePage(work->TabSheet2);
         work->LibList->SetFocus();
         ProcessEverything();
       }}};
  for (const auto& [place, giveTheKeys] : places) {
    giveTheKeys();
    // This is the condition the test rests on: the focus is neither in the tab's editor nor in a
    // child of it.
    ASSERT_FALSE(IsChild(editor.Handle(), GetFocus())) << place;
    for (const char key : {'X', 'V'}) {
      SynthesizeKeyStroke(GetFocus(), key, "", Ctrl);
      ProcessEverything();
      EXPECT_EQ(Value("v"), "{1, 2, 3}") << "Ctrl+" << key << " from " << place;
    }
  }
  // The button is found by its place in the bar. The check of its action makes a change in the
  // order of buttons fail here instead of clicking another command.
  TToolButton& cut = *editor.METools->Buttons(2);
  ASSERT_EQ(cut.Action(), work->actMECut);
  SynthesizeClick(editor.METools->Handle(), {cut.Left() + 5, cut.Top() + 5});
  ProcessEverything();
  // The third element was still selected in the grid, though the Libraries page had the keys, so
  // the button removes the 3.
  EXPECT_EQ(Value("v"), "{1, 2}") << "the tool bar's Cut";
}

TEST_F(WorkFormEditorsTest, TabsCloseWithTheirVariables) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  Enter("w := {{1, 2}, {3, 4}}");
  OpenTab("m");
  TMatEdit& kept = OpenTab("w");
  // The width is set by hand as a mark: if the tab were made anew or its grid set up again, the 90
  // would be lost.
  kept.Grid->SetColWidths(1, 90);
  // The variable deleted is not the one whose tab is shown, so the tab that closes is the one
  // behind.
  Select(TopRow("m"));
  PressInWorkspace(VK_DELETE, Ctrl);
  EXPECT_EQ(work->MainPages->PageCount(), 1);
  EXPECT_EQ(kept.Grid->ColWidths(1), 90) << "the rebuild that closed the other tab";
  Enter("x := 1");
  EXPECT_EQ(kept.Grid->ColWidths(1), 90) << "a reload keeps the widths";
  Idle();
  kept.Grid->SetFocus();
  PressInWorkspace(VK_F4, Ctrl);
  EXPECT_EQ(work->MainPages->PageCount(), 0);
  // Closing with no tab left has to be harmless: the command is run directly, whatever its enabled
  // state.
  work->actMEClose->Execute();
  ProcessEverything();
  EXPECT_EQ(work->MainPages->PageCount(), 0);
}

// Delete Variable in the tree's menu, while the variable's tab has the
// keys: the tab and its editor go inside the menu's handling.
TEST_F(WorkFormEditorsTest, DeletingAVariableFromTheMenuClosesItsTabWithTheKeys) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  editor.Grid->SetFocus();
  ProcessEverything();
  const PDataNode row = TopRow("m");
  const TRect cell = Tree().NodeDisplayRect(row, 0, false);
  TPoint point{cell.Left + 8, (cell.Top + cell.Bottom) / 2};
  // The point is taken from the client area to the screen, and the window's corner is subtracted
  // when the click is sent, because the click counts from the corner of the whole window, borders
  // included.
  ClientToScreen(Tree().Handle(), point);
  TRect window;
  GetWindowRect(Tree().Handle(), window);
  TMenuWindowRecorder menuWindows;
  // The handler is set before the right click and does its work once a menu window exists. It then
  // plays the user's click on the item while the menu is still open.
  Application().OnIdle = [this](TObject*, bool&) {
    if (MenuWindowsMade().empty()) return;
    // The handler takes itself off first, so that the item is clicked once.
    Application().OnIdle = nullptr;
    const HWND menu = MenuWindowsMade().back();
    TRect bounds, item;
    GetWindowRect(menu, bounds);
    const int deleteItem = work->VarMenu->Items().IndexOf(work->VarMenu->Items().Find("Delete Variable"));
    // The item's rectangle comes in screen coordinates, so the menu window's corner is subtracted
    // to get a point inside that window.
    ASSERT_TRUE(GetMenuItemRect(nullptr, work->VarMenu->Handle(), deleteItem, item));
    SynthesizeClick(menu, {(item.Left + item.Right) / 2 - bounds.Left, (item.Top + item.Bottom) / 2 - bounds.Top});
  };
  SynthesizeClick(Tree().Handle(), {point.X - window.Left, point.Y - window.Top}, TInputButton::Right);
  ProcessEverything();
  // If no menu came up the handler is still in place, so it is removed here before the checks.
  Application().OnIdle = nullptr;
  EXPECT_EQ(work->MainPages->PageCount(), 0);
  EXPECT_FALSE(HasVariable("m"));
}

// A tab whose grid has the keys closes (Ctrl+F4, or a workspace loaded
// without its variable, which closes every tab): the keys go to the grid
// of the tab shown in its place, or to the tree when no tab is left, and
// act there at once.
TEST_F(WorkFormEditorsTest, TheKeysOfAClosedTabGoWhereTheUserLooks) {
  Open();
  // The workspace is saved before v and m exist. Loading it later therefore removes both, and
  // their tabs have to close.
  Enter("w := 0");
  TDialogAnswer workspaceFile;
  workspaceFile.Confirmed = true;
  workspaceFile.FileName = (program.Path() / "w.xws").string();
  dialogs.Script(workspaceFile);
  work->actWorkSave->Execute();
  const auto closeWithCtrlF4 = [this] { PressInWorkspace(VK_F4, Ctrl); };
  const auto loadTheWorkspace = [&] {
    // An answer is queued before each command that asks for a file, since saving and loading each
    // show a dialog of their own.
    dialogs.Script(workspaceFile);
    work->actWorkLoad->Execute();
    ProcessEverything();
  };
  const auto pressWhereTheKeysAre = [](WORD key, const std::string& text) {
    // The window is looked up at each key, so the keys act wherever the closing tab left the
    // focus.
    SynthesizeKeyStroke(GetFocus(), key, text);
    ProcessEverything();
  };
  struct TCase {
    const char* Name;
    std::function<void()> Close;
    bool OtherTab;
    bool OtherTabLeft;
    // The row the tree shows focused once no tab is left.
    const char* RowShown;
  };
  for (const TCase& c : {TCase{"Ctrl+F4 of the only tab", closeWithCtrlF4, false, false, "m"},
                         TCase{"Ctrl+F4 beside another tab", closeWithCtrlF4, true, true, ""},
                         TCase{"a workspace loaded", loadTheWorkspace, true, false, "ans"}}) {
    Enter("v := {{1, 2}, {3, 4}}");
    Enter("m := {{1, 2}, {3, 4}}");
    // The tab of v is opened first, so that m is the one shown and closed. Without a second tab
    // the pointer is null and is not read.
    TMatEdit* other = c.OtherTab ? &OpenTab("v") : nullptr;
    TMatEdit& closing = OpenTab("m");
    const TRect cell = closing.Grid->CellRect(1, 1);
    SynthesizeClick(closing.Grid->Handle(), {cell.Left + 5, cell.Top + 5});
    ProcessEverything();
    ASSERT_EQ(GetFocus(), closing.Grid->Handle()) << c.Name;
    c.Close();
    ASSERT_EQ(work->MainPages->PageCount(), c.OtherTabLeft ? 1 : 0) << c.Name;
    if (c.OtherTabLeft) {
      EXPECT_EQ(GetFocus(), other->Grid->Handle()) << c.Name;
      pressWhereTheKeysAre('9', "9");
      pressWhereTheKeysAre(VK_RETURN, "\r");
      // Just 9 and Enter were pressed, with no click in between: the grid took them at its first
      // element.
      EXPECT_EQ(Value("v"), "{{9, 2}, {3, 4}}") << c.Name;
      // The remaining tab is closed too, so that the next case starts without one.
      closeWithCtrlF4();
    } else {
      EXPECT_EQ(GetFocus(), Tree().Handle()) << c.Name;
      const PDataNode shown = Tree().FocusedNode();
      ASSERT_NE(shown, nullptr) << c.Name << ": a row shows where the keys are";
      EXPECT_TRUE(Tree().IsNodeSelected(shown)) << c.Name;
      EXPECT_EQ(Tree().CellText(shown, 0), c.RowShown) << c.Name;
      // Down needs a row below the one focused, and there is one in both cases: v after m, and w
      // after ans.
      pressWhereTheKeysAre(VK_DOWN, "");
      EXPECT_NE(Tree().FocusedNode(), shown) << c.Name << ": Down moves the tree's focus";
    }
  }
}

// The matrix is the second field of the record, which is why the test asks for place 1 below it.
constexpr const char* NestedLibrary =
    "library Nest;\n"
    "type TFrame = record Title : String; M : Matrix end;\n"
    "     TMatrices = array of Matrix;\n"
    "end.";

// A matrix inside a record or an array opens in a tab of its own, named
// after its place; a rebuild finds it again, however its row was reached,
// and the tab goes when its variable does.
TEST_F(WorkFormEditorsTest, AMatrixInsideARecordOrAnArrayOpensInATabOfItsOwn) {
  Open();
  LoadLibrary("Nest.tarn", NestedLibrary);
  MakeVariable("r", "TFrame");
  MakeVariable("a", "TMatrices");
  Enter("r.M := {{1, 2}, {3, 4}}");
  Enter("SetLength(a, 2)");
  Enter("a[2] := {{5, 6}, {7, 8}}");
  // The place counts the children from 0: for r, 0 is Title and 1 is M; for a, 0 is a[1] and 1 is
  // a[2]. The row is looked up anew at each call, because a rebuild of the tree may have replaced
  // it.
  const auto openPart = [this](const std::string& top, int place) -> TMatEdit& {
    Tree().SetNodeExpanded(TopRow(top), true);
    PDataNode row = Tree().FirstChildOf(TopRow(top));
    for (int i = 0; i < place; ++i) row = Tree().NextSiblingOf(row);
    Select(row);
    EXPECT_TRUE(work->actEdit->Enabled()) << top;
    SynthesizeKeyStroke(Tree().Handle(), VK_RETURN, "\r");
    ProcessEverything();
    return *work->ActiveEditorTab()->Editor;
  };
  TMatEdit& field = openPart("r", 1);
  EXPECT_EQ(work->ActiveEditorTab()->Caption(), " r.M : matrix ");
  EXPECT_EQ(field.CellText(2, 2), "4");
  TMatEdit& element = openPart("a", 1);
  EXPECT_EQ(work->ActiveEditorTab()->Caption(), " a[2] : matrix ");
  EXPECT_EQ(work->MainPages->PageCount(), 2);
  element.Grid->SetFocus();
  TypeInto(element.Grid, "9");
  ASSERT_NE(element.Grid->InplaceEditor(), nullptr);
  Press(element.Grid->InplaceEditor(), VK_RETURN, "\r");
  openPart("r", 1);
  EXPECT_EQ(work->MainPages->PageCount(), 2) << "one tab per variable";
  // The value is read from the array's own element, so the editor cannot have been working on a
  // copy.
  EXPECT_EQ(GetMatElem(*dynamic_cast<TArrVar*>(Array("a").Elem(2)), 1, 1), 9.0L) << "the edit reached the element";
  Enter("x := 1");
  EXPECT_EQ(work->MainPages->PageCount(), 2) << "found again after the rebuild";
  EXPECT_EQ(element.CellText(1, 1), "9");
  // The field is changed by a script and not in its grid; the open tab has to follow.
  Enter("r.M[1, 1] := 10");
  EXPECT_EQ(field.CellText(1, 1), "10");

  Select(TopRow("r"));
  PressInWorkspace(VK_DELETE, Ctrl);
  EXPECT_EQ(work->MainPages->PageCount(), 1) << "the record went, its matrix's tab with it";
  EXPECT_EQ(work->ActiveEditorTab()->Editor, &element);
  // The array itself stays and loses just its second element, which is enough to close the tab of
  // a[2].
  Enter("SetLength(a, 1)");
  EXPECT_EQ(work->MainPages->PageCount(), 0) << "the element shown is gone";
}

// Unloading a library clears the workspace: the rebuild closes every tab,
// shown or not (the sanitized build checks that no tab reads its freed
// variable meanwhile).
class WorkFormUnloadTest : public WorkFormEditorsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkFormUnloadTest, AnUnloadThatClearsTheWorkspaceClosesTheTabs) {
  const bool shown = GetParam();
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  editor.Grid->SetSelection({1, 1, 2, 2});
  // In the hidden case the action puts the workspace window away before the unload, and the same
  // action brings it back afterwards, so the rebuild meets a window that is not shown.
  if (!shown) form->actWorksp->Execute();
  ProcessEverything();
  TRecordingMessageBoxes boxes;
  // The unload asks before it clears the workspace; Yes lets it go on.
  boxes.Answer = IDYES;
  work->LeftPages->SetActivePage(work->TabSheet2);
  work->LibList->SetItemIndex(work->LibList->Items().IndexOf(" Shapes"));
  Idle();
  work->actUnloadLib->Execute();
  Idle();
  if (!shown) form->actWorksp->Execute();
  Idle();
  EXPECT_FALSE(HasVariable("m"));
  EXPECT_EQ(work->MainPages->PageCount(), 0);
}

// The suffix names the two runs in the test's output instead of numbering them.
INSTANTIATE_TEST_SUITE_P(WindowShownOrHidden, WorkFormUnloadTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

TEST_F(WorkFormEditorsTest, AnsAndSelectionNeverOpen) {
  Open();
  // A line that is just an expression leaves its value in ans, here a matrix, which under another
  // name would open in a tab.
  Enter("{{1, 2}, {3, 4}}");
  EnterOn("ans");
  EXPECT_EQ(work->MainPages->PageCount(), 0);
  Enter("m := {{1, 2}, {3, 4}}");
  SelectCells(OpenTab("m"), {1, 1, 2, 2});
  ASSERT_EQ(Value("selection"), "{{1, 2}, {3, 4}}");
  EnterOn("selection");
  // The one page is the tab of m; Enter on the mirrored selection added none.
  EXPECT_EQ(work->MainPages->PageCount(), 1);
}

TEST_F(WorkFormEditorsTest, WhileAScriptRunsTheGridChangesNothing) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  // The clipboard holds numbers that would paste, so the refusal can only come from the running
  // script.
  Clipboard().SetAsText("9 9");
  editor.Grid->SetSelection({1, 1, 1, 1});
  bool couldPaste = true;
  bool couldResize = true;
  const TRunWhen duringTheRun([this] { return form->Engine->IsRunning(); }, [&] {
    Idle();
    couldResize = work->actMESize->Enabled();
    couldPaste = editor.CanPaste();
    // Paste is called on the editor directly, past the action's enabled state, so the editor
    // itself has to refuse it.
    editor.Paste(false);
    editor.Grid->SetFocus();
    TypeInto(editor.Grid, "7");
    Press(editor.Grid->InplaceEditor(), VK_RETURN, "\r");
    form->Engine->Abort();
  });
  Enter("Delay(30)");
  EXPECT_FALSE(couldPaste);
  EXPECT_FALSE(couldResize);
  // The element is neither the 9 of the paste nor the 7 typed.
  EXPECT_EQ(GetMatElem(Array("m"), 1, 1), 1.0L);
}

// ---------------------------------------------------------------- the size dialog

TEST_F(WorkFormEditorsTest, AVectorOrASquareMatrixHasNoColumnsOfItsOwn) {
  Open();
  TMatSizeDlg& size = SizeDialog();
  size.SetIsMatrix(false);
  EXPECT_EQ(size.Caption(), " Vector size");
  EXPECT_FALSE(size.chkSqr->Enabled());
  EXPECT_FALSE(size.ColEdit->Enabled());
  size.SetRows(4);
  size.SetCols(7);
  // For a vector the columns follow the rows: 4, though 7 was just set. The 7 is kept aside and
  // returns once the dialog is for a matrix, until the square box makes the columns follow the
  // rows again.
  EXPECT_EQ(size.GetCols(), 4);
  size.SetIsMatrix(true);
  EXPECT_EQ(size.Caption(), " Matrix size");
  EXPECT_EQ(size.GetCols(), 7);
  size.chkSqr->SetChecked(true);
  EXPECT_FALSE(size.ColEdit->Enabled());
  EXPECT_EQ(size.GetCols(), 4);
}

TEST_F(WorkFormEditorsTest, ASizeThatCannotBeIsRedAndKeepsOKDisabled) {
  Open();
  TMatSizeDlg& size = SizeDialog();
  size.SetIsMatrix(true);
  size.chkSqr->SetChecked(false);
  // The columns hold a good size, so it is the rows' text alone that makes the dialog invalid.
  size.SetCols(2);
  for (const char* rows : {"0", "-1", "a", ""}) {
    size.RowEdit->SetText(rows);
    EXPECT_FALSE(size.IsValid()) << rows;
    EXPECT_EQ(size.RowEdit->Font().Color(), clRed) << rows;
  }
  // Each edit holds the largest 32-bit integer, a size by itself, but together they ask for about
  // 4.6e18 elements. OK is refused though neither edit is red.
  size.RowEdit->SetText("2147483647");
  size.ColEdit->SetText("2147483647");
  EXPECT_FALSE(size.IsValid()) << "no storage for that size";
  EXPECT_EQ(size.RowEdit->Font().Color(), clWindowText) << "each edit holds a size";
  EXPECT_EQ(size.ColEdit->Font().Color(), clWindowText) << "each edit holds a size";
  size.ColEdit->SetText("2");
  size.RowEdit->SetText("3");
  EXPECT_TRUE(size.IsValid());
  EXPECT_EQ(size.RowEdit->Font().Color(), clWindowText);
}

// The presets colour each edit by its own text, in either order, also
// before the dialog has its windows (as at its first showing).
TEST_F(WorkFormEditorsTest, PresetSizesShowInTheDefaultColourInEitherOrder) {
  Open();
  for (const bool windows : {false, true})
    for (const bool rowsFirst : {true, false}) {
      // A new dialog for each of the four combinations, so that no colour or text is left over
      // from the one before. It has no owner, and the pointer frees it.
      auto dialog = std::make_unique<TMatSizeDlg>(nullptr);
      if (windows) dialog->HandleNeeded();
      dialog->SetIsMatrix(true);
      if (rowsFirst) dialog->SetRows(2);
      dialog->SetCols(2);
      if (!rowsFirst) dialog->SetRows(2);
      const std::string order = std::string(windows ? "with" : "without") + " windows, rows " +
                                (rowsFirst ? "first" : "last");
      EXPECT_EQ(dialog->RowEdit->Font().Color(), clWindowText) << order;
      EXPECT_EQ(dialog->ColEdit->Font().Color(), clWindowText) << order;
      dialog->SetCols(0);
      // A bad column count must redden its own edit and leave the rows' edit alone.
      EXPECT_EQ(dialog->RowEdit->Font().Color(), clWindowText) << order;
      EXPECT_EQ(dialog->ColEdit->Font().Color(), clRed) << order;
    }
}

TEST_F(WorkFormEditorsTest, OKResizesKeepingTheValues) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  // The dialog is made before the command runs, so that the watch below can refer to it. The
  // square box is cleared, or the columns would follow the rows.
  TMatSizeDlg& size = SizeDialog();
  size.chkSqr->SetChecked(false);
  OpenTab("m");
  std::string offered;
  const TRunWhen shown([&] { return size.Showing(); }, [&] {
    offered = size.RowEdit->Text() + "x" + size.ColEdit->Text();
    size.RowEdit->SetText("3");
    size.ColEdit->SetText("1");
    // The idle pass lets the dialog take in the new sizes before Enter presses OK.
    Application().DoIdle();
    SynthesizeKeyStroke(size.Handle(), VK_RETURN, "\r");
  });
  Idle();
  work->actMESize->Execute();
  ProcessEverything();
  EXPECT_EQ(offered, "2x2");
  // From 2 by 2 to 3 by 1: the second column goes, 1 and 3 keep their places, and the new row is
  // filled with 0.
  EXPECT_EQ(Value("m"), "{{1}, {3}, {0}}");
  EXPECT_EQ(work->ActiveEditorTab()->Editor->Grid->RowCount(), 4);
}

// ---------------------------------------------------------------- import and export

TEST_F(WorkFormEditorsTest, TheDevicesFlagsDecideWhatTheDialogAsks) {
  Open();
  TImExDlg& dialog = ImportExportDialog();
  ChooseDevice(dialog, "echo");
  EXPECT_TRUE(dialog.SpecEdit->Enabled());
  EXPECT_TRUE(dialog.OptsEdit->Enabled());
  EXPECT_FALSE(dialog.BrowseBtn->Visible());
  ChooseDevice(dialog, "file");
  EXPECT_TRUE(dialog.BrowseBtn->Visible());
  EXPECT_FALSE(dialog.OptsEdit->Enabled());
  dialog.SpecEdit->SetText("m.csv");
  dialog.OptsEdit->SetText("");
  // The device, the specification and the options are joined in that order. The colon stays at the
  // end even when the options are empty.
  EXPECT_EQ(dialog.OpenString(), "file://m.csv:");
  dialog.DeviceList->SetItemIndex(-1);
  EXPECT_FALSE(dialog.CanAccept()) << "no device";
}

TEST_F(WorkFormEditorsTest, RoutinesAreOfferedByTheVariablesType) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TImExDlg& dialog = ImportExportDialog();
  dialog.Setup(form->Engine->FindVariable("m"), true);
  EXPECT_TRUE(Offers(dialog, "ReadMatCSV"));
  EXPECT_TRUE(Offers(dialog, "ReadVar"));
  // A routine whose type does not fit a matrix is left out, while ReadVar, which takes a variable
  // of any type, is offered.
  EXPECT_FALSE(Offers(dialog, "ReadByte"));
  dialog.Setup(nullptr, true);
  EXPECT_TRUE(Offers(dialog, "ReadMatCSV"));
  EXPECT_FALSE(Offers(dialog, "ReadVar")) << "no Any routine without a variable";
}

TEST_F(WorkFormEditorsTest, AMatrixRoundTripsThroughACSVFile) {
  Open();
  Enter("m := {{1, 2.5}, {3, 4}}");
  const std::string path = (program.Path() / "m.csv").string();
  Select(TopRow("m"));
  ImportOrExport(work->actExport, path, "WriteMatCSV");
  ASSERT_TRUE(std::filesystem::exists(path));
  // With nothing selected the import has no variable to fill and asks for a new one, which gets
  // the name "imported".
  Tree().UnselectAll();
  ImportOrExport(work->actImport, path, "ReadMatCSV", "imported");
  EXPECT_EQ(Value("imported"), "{{1, 2.5}, {3, 4}}");
  // The file is overwritten with a text that cannot be read as numbers, and m is selected, so a
  // careless import would destroy its value.
  std::ofstream(path) << "not a matrix";
  Select(TopRow("m"));
  ImportOrExport(work->actImport, path, "ReadMatCSV");
  EXPECT_EQ(Value("m"), "{{1, 2.5}, {3, 4}}") << "a failed import keeps the variable";
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "imported", "m"})) << "the tree stays whole";
  // The variables' tool bar must be usable again after the failure.
  EXPECT_TRUE(work->VarTools->Enabled());
}

}  // namespace

TEST_F(WorkFormEditorsTest, ThePasteActionsFollowTheClipboardsFormatsWithoutFetchingItsText) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  OpenTab("m");
  // The counting store is in place before the first idle pass, so each update of the actions in
  // this test is counted.
  const TCountingClipboardStore clipboard;
  Idle();
  EXPECT_FALSE(work->actMEPaste->Enabled()) << "an empty clipboard";
  Clipboard().SetAsText("9");
  Idle();
  EXPECT_TRUE(work->actMEPaste->Enabled());
  EXPECT_TRUE(work->actMEPasteT->Enabled());
  // Both actions were enabled from the formats alone. Idle passes run often, and fetching the text
  // each time could be slow for a large clipboard.
  EXPECT_EQ(clipboard.TextFetches, 0);
}

// Ctrl+V with the grid focused pastes into its cells. The tool bar's
// Paste does so while a cell's text is being edited too: the edit ends
// first, its text taken, and the paste is what the cells keep once the
// user moves on.
TEST_F(WorkFormEditorsTest, CtrlVInTheGridAndThePasteButtonWhileACellIsEditedPasteIntoTheCells) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  const auto click = [&editor](int col, int row) {
    const TRect cell = editor.Grid->CellRect(col, row);
    SynthesizeClick(editor.Grid->Handle(), {cell.Left + 5, cell.Top + 5});
    ProcessEverything();
  };
  Clipboard().SetAsText("9");
  click(2, 1);
  ASSERT_EQ(GetFocus(), editor.Grid->Handle());
  SynthesizeKeyStroke(editor.Grid->Handle(), 'V', "", Ctrl);
  ProcessEverything();
  EXPECT_EQ(Value("m"), "{{1, 9}, {3, 4}}") << "the grid focused";
  click(1, 2);
  TypeInto(editor.Grid, "5");
  ASSERT_TRUE(editor.Grid->EditorMode());
  // The action is run as the button would run it. Ctrl+V would go into the cell's open edit
  // instead.
  work->actMEPaste->Execute();
  ProcessEverything();
  EXPECT_FALSE(editor.Grid->EditorMode()) << "the paste ended the edit";
  EXPECT_EQ(Value("m"), "{{1, 9}, {9, 4}}") << "a cell being edited";
  // Moving to another cell is when an edit still open would store its text, so a leftover 5 would
  // show up here.
  click(2, 2);
  EXPECT_EQ(Value("m"), "{{1, 9}, {9, 4}}") << "the edit's text came back over the paste";
  EXPECT_EQ(editor.CellText(1, 2), "9");
}

// In a matrix's grid, its tab the only one open, Ctrl+Tab and
// Ctrl+Shift+Tab switch the workspace's other pages, as from anywhere in
// the window.
TEST_F(WorkFormEditorsTest, CtrlTabInTheGridOfTheOneMatrixOpenSwitchesTheOtherPages) {
  Open();
  Enter("m := {{1, 2}, {3, 4}}");
  TMatEdit& editor = OpenTab("m");
  // The tab of m is on the main pages, while the pages expected to switch are those on the left.
  ExpectCtrlTabFromSwitchesThePage(*work->LeftPages, *editor.Grid, "the grid");
}
