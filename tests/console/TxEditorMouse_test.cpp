/*
 * Sends clicks, drags, double clicks and wheel turns to an editor of 100 rows and checks where the
 * caret, the selection and the view end up. At turns a column and row into a client point, and
 * Mouse sends an action there and runs the events it causes. Scrolling during a drag depends on a
 * timer, which Tick drives by moving the fixture's clock, so no test waits in real time.
 */
#include <gtest/gtest.h>

#include "tests/console/EditorFixture.h"

namespace {

class EditorMouse : public EditorTest {
protected:
  EditorMouse() : EditorTest(400, 200) {
    std::string text;
    // Rows read "alpha beta 0" to "alpha beta 99", so the number starts at column 11 and the last
    // row is 99.
    for (int i = 0; i < 100; ++i) text += "alpha beta " + std::to_string(i) + "\r\n";
    SetText(text);
  }
  // The client point at a fraction of a cell's width into column col, row row.
  TPoint At(double col, int row) const {
    const TRect first = editor->CellRect(editor->LeftCol(), editor->TopRow());
    return {editor->EditorClient().Left() + static_cast<int>(col * editor->CellWidth()),
            first.Top + (row - editor->TopRow()) * editor->CellHeight() + 2};
  }
  void Mouse(TPoint client, TSyntheticMouse action) {
    SynthesizeMouse(editor->Handle(), InWindow(client), action, TInputButton::Left);
    ProcessEverything();
  }
  void Tick() {
    clock.Advance(100);
    ProcessEverything();
  }
};

TEST_F(EditorMouse, AClickPutsTheCaretOnTheNearestBoundary) {
  // Past the middle of a cell the boundary on its right is nearer: 2.6 gives column 3, while 2.3
  // gives 2.
  Mouse(At(2.6, 1), TSyntheticMouse::Press);
  Mouse(At(2.6, 1), TSyntheticMouse::Release);
  EXPECT_EQ(editor->CaretX(), 3);
  EXPECT_EQ(editor->CaretY(), 1);
  Mouse(At(2.3, 4), TSyntheticMouse::Press);
  Mouse(At(2.3, 4), TSyntheticMouse::Release);
  EXPECT_EQ(editor->CaretX(), 2);
  EXPECT_EQ(editor->CaretY(), 4);
}

TEST_F(EditorMouse, DraggingBelowTheWindowExtendsByTimer) {
  Mouse(At(1, 0), TSyntheticMouse::Press);
  Mouse(At(3, 1), TSyntheticMouse::Move);
  ASSERT_TRUE(editor->Selected());
  EXPECT_EQ(editor->Selection().SelEndY, 1);
  // The distance below the window sets the speed: 5 pixels give a row a tick, 30 pixels a page a
  // tick.
  Mouse({At(3, 0).X, editor->ClientHeight() + 5}, TSyntheticMouse::Move);
  Tick();
  // The first tick only supplies a base, as the row it reaches depends on the height of the
  // window; the later ticks are measured from it.
  const int first = editor->Selection().SelEndY;
  EXPECT_GT(first, editor->VisibleRowCount() - 1) << "the selection follows below the window";
  Tick();
  EXPECT_EQ(editor->Selection().SelEndY, first + 1) << "a row a tick";
  Tick();
  EXPECT_EQ(editor->Selection().SelEndY, first + 2);

  Mouse({At(3, 0).X, editor->ClientHeight() + 30}, TSyntheticMouse::Move);
  Tick();
  const int paged = editor->Selection().SelEndY;
  Tick();
  EXPECT_EQ(editor->Selection().SelEndY, paged + editor->VisibleRowCount()) << "a page a tick";
  // Thirty pages run past row 99 as long as at least four rows are visible, so the selection must
  // stop at the end.
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(editor->Selection().SelEndY, 99) << "stops at the last row";
  EXPECT_EQ(editor->CaretY(), 99);

  Mouse({At(3, 0).X, editor->ClientHeight() + 30}, TSyntheticMouse::Release);
  editor->ClearSelection();
  // Starts from a known selection at the top: a timer still running after the release would move
  // its end during the tick below.
  editor->SetSel(0, 0);
  const TTxSelection before = editor->Selection();
  Tick();
  EXPECT_EQ(editor->Selection().SelEndY, before.SelEndY) << "the release stops the timer";
}

TEST_F(EditorMouse, DoubleClicksSelectTheWordOrTheRow) {
  editor->SetLeftTop(0, 0);
  // Windows reports a double click as press, release, double click, release, and the tests send
  // the same order. Column 14 is past the end of "alpha beta 2", so the row's last word is taken.
  Mouse(At(14, 2), TSyntheticMouse::Press);
  Mouse(At(14, 2), TSyntheticMouse::Release);
  Mouse(At(14, 2), TSyntheticMouse::DoubleClick);
  Mouse(At(14, 2), TSyntheticMouse::Release);
  const TTxSelection word = editor->Selection();
  ASSERT_TRUE(word.Selected);
  EXPECT_EQ(editor->Lines().Strings(2).substr(word.SelBegX, word.SelEndX - word.SelBegX), "2");

  SetText("alpha beta\r\nnext");
  Mouse(At(14, 0), TSyntheticMouse::Press);
  Mouse(At(14, 0), TSyntheticMouse::Release);
  Mouse(At(14, 0), TSyntheticMouse::DoubleClick);
  Mouse(At(14, 0), TSyntheticMouse::Release);
  EXPECT_TRUE(editor->Selected());
  EXPECT_EQ(editor->Selection().SelBegX, 6);
  EXPECT_EQ(editor->Selection().SelEndX, 10);
  EXPECT_EQ(editor->CaretX(), 10) << "the caret at the end of beta";

  editor->DoubleClickLine = true;
  Mouse(At(2, 0), TSyntheticMouse::Press);
  Mouse(At(2, 0), TSyntheticMouse::Release);
  Mouse(At(2, 0), TSyntheticMouse::DoubleClick);
  Mouse(At(2, 0), TSyntheticMouse::Release);
  // A selected row ends at column 0 of the next one, so it includes the line break, and the caret
  // moves down with it.
  const TTxSelection row = editor->Selection();
  EXPECT_EQ(row.SelBegX, 0);
  EXPECT_EQ(row.SelBegY, 0);
  EXPECT_EQ(row.SelEndX, 0);
  EXPECT_EQ(row.SelEndY, 1);
  EXPECT_EQ(editor->CaretY(), 1);
}

// Nearly every name in a program is followed by a sign: the word taken is
// the one under the pointer, wherever on it the pointer is.
TEST_F(EditorMouse, ADoubleClickSelectsTheWordUnderThePointer) {
  const std::string row = "program T; begin Write('aa bb'); end.";
  SetText(row);
  editor->SetLeftTop(0, 0);
  struct Case {
    double column;
    const char* word;
  } cases[] = {
      {3.3, "program"}, {8.2, "T"},  {13.3, "begin"}, {17.2, "Write"}, {24.3, "aa"},
      {27.3, "bb"},     {34.3, "end"},
      // The right half of a word's last letter puts the caret on what follows.
      {8.7, "T"},       {21.7, "Write"}, {25.7, "aa"}, {35.7, "end"},
      // On a sign after another sign, the word right of it; past the row's
      // end, its last word.
      {23.2, "aa"},     {40.0, "end"},
  };
  for (const Case& c : cases) {
    Mouse(At(c.column, 0), TSyntheticMouse::Press);
    Mouse(At(c.column, 0), TSyntheticMouse::Release);
    Mouse(At(c.column, 0), TSyntheticMouse::DoubleClick);
    Mouse(At(c.column, 0), TSyntheticMouse::Release);
    const TTxSelection word = editor->Selection();
    ASSERT_TRUE(word.Selected) << "at column " << c.column;
    EXPECT_EQ(row.substr(word.SelBegX, word.SelEndX - word.SelBegX), c.word) << "at column " << c.column;
    EXPECT_EQ(editor->CaretX(), word.SelEndX) << "the caret at the word's end, at column " << c.column;
  }
}

TEST_F(EditorMouse, AWheelNotchScrollsThreeRows) {
  editor->SetLeftTop(0, 10);
  // A wheel delta of 120 is one notch away from the user, which scrolls towards the start: from
  // top row 10 to 7.
  SynthesizeWheel(editor->Handle(), InWindow(At(2, 12)), 120);
  ProcessEverything();
  EXPECT_EQ(editor->TopRow(), 7);
}

}  // namespace
