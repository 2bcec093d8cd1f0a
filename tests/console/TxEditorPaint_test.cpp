/*
 * Renders the editor into bitmaps and checks the colours that selections, the right margin, the
 * gutter and line attributes leave in them; the caret is checked through its visible rectangle
 * instead. A bitmap shows only the moment it was made, so tests render again after each change.
 * The scroll tests at the end compare the window as a scroll left it with a fresh paint of the
 * same view.
 */
#include <gtest/gtest.h>

#include "console/TxCommands.h"
#include "tests/console/EditorFixture.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/win/Caret.h"
#include "toolkit/win/SysMetrics.h"

namespace {

class EditorPaint : public EditorTest {
protected:
  // The width leaves room for at least 100 columns, which the right margin test needs to have
  // column 80 in view.
  EditorPaint() : EditorTest(900, 300) {}

  void Select(TSelBlockFormat format, int begX, int begY, int endX, int endY) {
    editor->SetSelection(TTxSelection{true, format, begX, begY, endX, endY});
  }
  bool CellSelected(const TGdiBitmap& image, int col, int row) const {
    // ColorToRGB is needed because clHighlight names a system colour, while a pixel holds the
    // actual RGB value.
    return PixelAt(image, CellBackground(col, row)) == ColorToRGB(clHighlight);
  }
  // A point right of the line end of a row, near the right edge.
  bool RowEndSelected(const TGdiBitmap& image, int row) const {
    // Column 0 serves only to find the row's height in the view; the point itself lies near the
    // right edge.
    const TRect cell = editor->CellRect(0, row);
    return PixelAt(image, {editor->ClientWidth() - 5, cell.Bottom - 2}) == ColorToRGB(clHighlight);
  }
};

TEST_F(EditorPaint, SingleRowSelectionsByFormat) {
  SetText("abcdefghij");
  Select(bfNonInclusive, 2, 0, 5, 0);
  CountedPtr<TGdiBitmap> image = Render();
  // The same numbers select different cells: 2 to 5 covers columns 2, 3 and 4 when not inclusive,
  // and column 5 as well when inclusive.
  for (int col = 0; col < 8; ++col) EXPECT_EQ(CellSelected(*image, col, 0), col >= 2 && col < 5) << "column " << col;
  Select(bfInclusive, 2, 0, 5, 0);
  image = Render();
  for (int col = 0; col < 8; ++col) EXPECT_EQ(CellSelected(*image, col, 0), col >= 2 && col <= 5) << "column " << col;
}

TEST_F(EditorPaint, OnlyStreamSelectionsSelectLineEnds) {
  SetText("zero\r\none\r\ntwo\r\nthree\r\nfour");
  // A stream selection from (1, 1) to (2, 3) runs through the line breaks of rows 1 and 2, so
  // these are coloured to the right edge. Row 3 stops before column 2.
  Select(bfNonInclusive, 1, 1, 2, 3);
  CountedPtr<TGdiBitmap> image = Render();
  EXPECT_FALSE(RowEndSelected(*image, 0));
  EXPECT_TRUE(RowEndSelected(*image, 1));
  EXPECT_TRUE(RowEndSelected(*image, 2));
  EXPECT_FALSE(RowEndSelected(*image, 3));
  EXPECT_TRUE(CellSelected(*image, 1, 3));
  EXPECT_FALSE(CellSelected(*image, 2, 3));

  // As a column block the same corners cover columns 1 and 2 on each row: the end column belongs
  // to the block, and nothing right of it is coloured.
  Select(bfColumn, 1, 1, 2, 3);
  image = Render();
  for (int row = 0; row < 5; ++row) EXPECT_FALSE(RowEndSelected(*image, row)) << "row " << row;
  EXPECT_TRUE(CellSelected(*image, 2, 2));
  EXPECT_FALSE(CellSelected(*image, 3, 2));
}

TEST_F(EditorPaint, RightMarginAtColumn80) {
  ASSERT_GE(editor->VisibleColCount(), 100);
  SetText("x");
  CountedPtr<TGdiBitmap> image = Render();
  const int x = editor->CellRect(80, 0).Left;
  for (int y : {2, editor->ClientHeight() / 2, editor->ClientHeight() - 2})
    EXPECT_EQ(PixelAt(*image, {x, y}), ColorToRGB(clSilver)) << "y " << y;
  // One pixel further right the background is back, so the margin line is a single pixel wide.
  EXPECT_EQ(PixelAt(*image, {x + 1, 100}), ColorToRGB(clWindow));
  // With column 81 leftmost, the margin lies outside the view, and no visible column may start
  // with its colour.
  editor->SetLeftTop(81, 0);
  image = Render();
  for (int col = 81; col < 81 + editor->VisibleColCount(); ++col)
    ASSERT_NE(PixelAt(*image, {editor->CellRect(col, 5).Left, 100}), ColorToRGB(clSilver)) << "column " << col;
}

TEST_F(EditorPaint, GutterStripesAndTheTextArea) {
  editor->SetGutterWidth(48);
  editor->SetGutterColor(clYellow);
  SetText("abc");
  const CountedPtr<TGdiBitmap> image = Render();
  const int y = 40;
  // With a gutter of 48 the stripes are the last pixels inside it: window colour at 46, grey at
  // 47. The text area begins at 50 and its first cell one pixel later, at 51.
  EXPECT_EQ(PixelAt(*image, {10, y}), ColorToRGB(clYellow));
  EXPECT_EQ(PixelAt(*image, {46, y}), ColorToRGB(clWindow));
  EXPECT_EQ(PixelAt(*image, {47, y}), ColorToRGB(clGray));
  EXPECT_EQ(PixelAt(*image, {49, y}), ColorToRGB(clWindow));
  EXPECT_EQ(PixelAt(*image, {50, y}), ColorToRGB(clWindow));
  EXPECT_EQ(editor->EditorClient().Left(), 50);
  EXPECT_EQ(editor->CellRect(0, 0).Left, 51);
}

TEST_F(EditorPaint, LineAttributesColourTheirColumns) {
  SetText("#########");
  editor->Font().SetColor(clBlack);
  editor->OnGetLineAttr = [](TObject*, std::string&, int, TColumnAttrs& attrs) {
    // Entry 0 does not stand for column 0: the entry for a column is one higher, so columns 3 to 5
    // are coloured through entries 4 to 6.
    for (int col = 3; col <= 5; ++col) attrs[static_cast<std::size_t>(col + 1)].FC = clRed;
  };
  const CountedPtr<TGdiBitmap> image = Render();
  for (int col = 0; col < 9; ++col) {
    const TRect cell = editor->CellRect(col, 0);
    const TPoint at = OnForm({cell.Left, cell.Top});
    // The bitmap shows the whole form, so the cell's corner goes through OnForm first. Counting
    // red pixels avoids relying on where exactly the glyph has ink.
    const int red = CountPixels(*image, Bounds(at.X, at.Y, cell.Width(), cell.Height()), ColorToRGB(clRed));
    EXPECT_EQ(red > 0, col >= 3 && col <= 5) << "column " << col;
  }
}

TEST_F(EditorPaint, TheCaretOnlyWhileFocused) {
  SetText("abcdef\r\nabcdef\r\nabcdef");
  editor->SetFocus();
  ProcessEverything();
  editor->SetCaretInternal(4, 2);
  TRect caret;
  ASSERT_TRUE(VisibleCaretRect(editor->Handle(), caret));
  EXPECT_EQ(caret, CaretInCell(4, 2));

  SetFocus(form->Handle());
  ProcessEverything();
  EXPECT_FALSE(VisibleCaretRect(editor->Handle(), caret));

  // HideCaret outweighs the focus: the editor gets the keys back, but no caret shows.
  editor->HideCaret = true;
  editor->SetFocus();
  ProcessEverything();
  EXPECT_FALSE(VisibleCaretRect(editor->Handle(), caret));
}

// A message box of the desktop's (a run-time error's) holds the keys: the
// editor behind it shows no caret in any phase of the blink, and once the
// box has gone the editor has the keys again, its caret blinking where it
// stood.
TEST_F(EditorPaint, TheCaretShowsNothingWhileAModalBoxHoldsTheKeysAndBlinksAgainAfter) {
  SetText("abcdef\r\nabcdef");
  editor->SetFocus();
  editor->SetCaretInternal(4, 1);
  ProcessEverything();
  TRect caret;
  // Looks first and then moves the clock on by one blink time, so four samples cover two full
  // blinks, starting with the present phase.
  const auto phases = [&] {
    std::vector<bool> shown;
    for (int phase = 0; phase < 4; ++phase) {
      shown.push_back(VisibleCaretRect(editor->Handle(), caret));
      clock.Advance(GetCaretBlinkTime());
      ProcessEverything();
    }
    return shown;
  };
  std::vector<bool> behindTheBox;
  // Has to be set up before Show, which returns only once the box is closed. The callback runs
  // while the box is open, takes its samples and then presses OK.
  WhenModalDialogShown([&] {
    behindTheBox = phases();
    ClickModalDialogButton("OK");
  });
  ASSERT_EQ(QtMessageBoxes().Show(form->Handle(), "Floating point overflow", "Quantrel", MB_OK | MB_ICONHAND), IDOK);
  EXPECT_EQ(behindTheBox, std::vector<bool>(4, false));
  EXPECT_EQ(GetFocus(), editor->Handle());
  // The caret comes back in its shown phase and alternates from there. After four phases it is
  // shown again, which the check of its rectangle below relies on.
  EXPECT_EQ(phases(), (std::vector<bool>{true, false, true, false}));
  ASSERT_TRUE(VisibleCaretRect(editor->Handle(), caret));
  EXPECT_EQ(caret, CaretInCell(4, 1));
}

// Scrolling moves only the text area's own pixels: after every scroll the
// text area looks as a fresh paint of the same view does, whatever the
// distance; nothing of the scroll bars below it is carried in.
class EditorScrollPaint : public EditorPaint {
protected:
  void SetRows(int count) {
    // Breaks go between the rows and none follows the last, so the text has exactly count rows.
    // The final Render makes sure a painted view exists before a test scrolls it.
    std::string text = "x1 := 1;";
    for (int i = 2; i <= count; ++i) text += "\r\nx" + std::to_string(i) + " := " + std::to_string(i) + ";";
    SetText(text);
    Render();
  }
  void ExpectAFreshPaintLooksTheSame(const std::string& step) {
    ProcessEverything();
    // The scrolled window has to be captured before Render paints the view anew, or both bitmaps
    // would show the fresh paint.
    const CountedPtr<TGdiBitmap> scrolled = RenderWindow(form->Handle());
    const CountedPtr<TGdiBitmap> fresh = Render();
    const TRect text = editor->EditorClient().ClientRect();
    const TPoint at = OnForm(text.TopLeft());
    const TRect differs = DifferenceBounds(*scrolled, *fresh, Bounds(at.X, at.Y, text.Width(), text.Height()));
    EXPECT_TRUE(IsRectEmpty(differs)) << "after " << step << " the text area differs from a fresh paint in ("
                                      << differs.Left - at.X << ", " << differs.Top - at.Y << ", "
                                      << differs.Right - at.X << ", " << differs.Bottom - at.Y << ")";
  }
};

TEST_F(EditorScrollPaint, DocumentEndPutsTheLastRowMidViewAndPaintsLikeAFreshPaint) {
  editor->SetGutterWidth(48);
  const int rows = editor->VisibleRowCount();
  SetRows(rows);
  ASSERT_EQ(editor->Lines().Count(), rows) << "all rows fit";
  editor->Command(ecDocEnd);
  EXPECT_EQ(editor->CaretY(), rows - 1);
  // Although all rows fit, the view still scrolls. With 20 visible rows the last is row 19 and the
  // top becomes 19 - 10 = 9, which leaves empty space below the text.
  EXPECT_EQ(editor->TopRow(), rows - 1 - rows / 2) << "the last row lands in the middle of the view";
  ExpectAFreshPaintLooksTheSame("Ctrl+End");
  editor->Command(ecDocStart);
  EXPECT_EQ(editor->TopRow(), 0);
  ExpectAFreshPaintLooksTheSame("Ctrl+Home");
}

TEST_F(EditorScrollPaint, ScrollsOfEveryDistanceLookLikeAFreshPaint) {
  SetRows(300);
  const int rows = editor->VisibleRowCount();
  // The distances lie on both sides of a full page: below it part of the old view stays visible,
  // from a page on nothing does. Each scroll up returns to the starting row, so the distances do
  // not add up.
  for (int distance : {1, rows / 2, rows - 1, rows, rows + 1, 3 * rows}) {
    const int top = editor->TopRow();
    editor->SetLeftTop(0, top + distance);
    ExpectAFreshPaintLooksTheSame("a scroll down by " + std::to_string(distance) + " rows");
    editor->SetLeftTop(0, top);
    ExpectAFreshPaintLooksTheSame("a scroll up by " + std::to_string(distance) + " rows");
  }
}

}  // namespace
