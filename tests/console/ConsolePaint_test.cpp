/*
 * Adds lines of different kinds to a console on a shown form, renders the form and counts pixels
 * of known colours inside the line's row. Render repaints before it takes the picture, and
 * RowOnForm turns the tree's row rectangle into the picture's coordinates, so the two are used
 * together. The width tests compare what painting stores in the line record with what the tree's
 * width handler answers. The last test paints into a metafile instead, where the characters drawn
 * can be counted.
 */
#include "console/Console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/LineLayout.h"
#include "console/Syntax.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/gdi/Metafile.h"
#include "toolkit/gdi/MetafileCanvas.h"
#include "treeview/DataTreeOptions.h"

namespace {

// A 480 x 320 console with the default looks and four solid icons.
class ConsolePaint : public ::testing::Test {
protected:
  // Each icon is one solid colour, so counting that colour in a row tells which image was drawn;
  // the fatal line is expected to show index 1, lime.
  static constexpr TColor IconColors[5] = {clBlack, clLime, clFuchsia, clAqua, clYellow};

  ConsolePaint() {
    for (int i = 0; i < 5; ++i) {
      TBitmap icon;
      icon.SetSize(16, 16);
      icon.Canvas().Brush().SetColor(IconColors[i]);
      icon.Canvas().FillRect({0, 0, 16, 16});
      icons.Add(icon, nullptr);
    }
    form = new TForm(nullptr);
    form->SetBounds(20, 20, 520, 380);
    console = new TConsole(form);
    console->SetParent(form);
    console->SetBounds(0, 0, 480, 320);
    console->Syntax = &syntax;
    console->SetImages(&icons);
    form->Show();
    ProcessEverything();
  }
  // The form takes the console with it. The console points at icons and syntax, which are members
  // and so are destroyed only after this body has run.
  ~ConsolePaint() override { delete form; }

  CountedPtr<TGdiBitmap> Render() {
    console->RefreshView();
    console->Tree->Invalidate();
    ProcessEverything();
    return RenderWindow(form->Handle());
  }
  // The row of the last line added, on the rendered form.
  TRect RowOnForm(PDataNode node) {
    // The row is relative to the tree's client area, while the picture is of the whole form; the
    // tree's origin goes through screen coordinates to give the offset between them.
    const TRect row = console->Tree->NodeDisplayRect(node, ColumnNone, false);
    const TPoint origin = form->ScreenToClient(console->Tree->ClientOrigin());
    return Bounds(origin.X + row.Left, origin.Y + row.Top, row.Width(), row.Height());
  }
  PDataNode Last() { return console->Tree->LastNodeInOrderRaw(console->Tree->RootNode()); }

  TImageList icons;
  TSyntax syntax;
  TForm* form;
  TConsole* console;
};

TEST_F(ConsolePaint, AFatalLine) {
  console->AddLine("boom", lkFatal, 0);
  const CountedPtr<TGdiBitmap> image = Render();
  const TRect row = RowOnForm(Last());
  // More pixels than the row is wide cannot come from a single one-pixel line, so this asks for a
  // filled background. The checks for text, prefix and shadow only need the colour to occur at
  // all.
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clMaroon)), row.Width()) << "the row in maroon";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(IconColors[1])), 100) << "the fatal icon";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clRed)), 0) << "the red prefix";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clWhite)), 0) << "the white text";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clBlack)), 0) << "its shadow";
}

TEST_F(ConsolePaint, AnInputLineInTokenColours) {
  console->AddLine("1+2", lkInput, 0);
  const CountedPtr<TGdiBitmap> image = Render();
  const TRect row = RowOnForm(Last());
  EXPECT_GT(CountPixels(*image, row, 0xF0FBFF), row.Width()) << "cream";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clGreen)), 0) << "the green prefix";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clMaroon)), 0) << "the integers";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clGray)), 0) << "the plus";
}

TEST_F(ConsolePaint, SeparatorsAsRules) {
  console->AddLine("-", lkSplit, 0);
  CountedPtr<TGdiBitmap> image = Render();
  TRect row = RowOnForm(Last());
  // The middle pixel row, from which the thin bands below are measured: a row from 20 to 38 gives
  // 29, and the band from 29 to 30 is one pixel high. A full count equal to the row's width means
  // an unbroken rule.
  const int middle = (row.Top + row.Bottom) / 2;
  EXPECT_EQ(CountPixels(*image, {row.Left, middle, row.Right, middle + 1}, ColorToRGB(clBlack)), row.Width());
  EXPECT_EQ(CountPixels(*image, {row.Left, middle - 1, row.Right, middle}, ColorToRGB(clBlack)), 0);
  // A rule spans whatever width the cell has, so it reports no text width of its own.
  EXPECT_EQ(console->LineRecord(Last())->Width, 0);

  console->AddLine("=", lkSplit, 0);
  image = Render();
  row = RowOnForm(Last());
  const int m = (row.Top + row.Bottom) / 2;
  // The double rule leaves the middle pixel row blank and draws the ones directly above and below
  // it.
  EXPECT_EQ(CountPixels(*image, {row.Left, m - 1, row.Right, m}, ColorToRGB(clBlack)), row.Width());
  EXPECT_EQ(CountPixels(*image, {row.Left, m + 1, row.Right, m + 2}, ColorToRGB(clBlack)), row.Width());
  EXPECT_EQ(CountPixels(*image, {row.Left, m, row.Right, m + 1}, ColorToRGB(clBlack)), 0);

  console->AddLine("*", lkSplit, 0);
  image = Render();
  row = RowOnForm(Last());
  // The bounds of all that differs from the window colour. The 8 pixels of slack allow for the
  // last asterisk ending short of the edge.
  const TRect ink = InkBounds(*image, row, ColorToRGB(clWindow));
  EXPECT_GE(ink.Right, row.Right - 8) << "asterisks to the cell's right edge";

  console->AddLine("", lkSplit, 0);
  image = Render();
  EXPECT_EQ(CountPixels(*image, RowOnForm(Last()), ColorToRGB(clBlack)), 0) << "an empty separator is a plain line";
}

TEST_F(ConsolePaint, SelectionAndNoBackground) {
  console->AddLine("pick me", lkInput, 0);
  console->Tree->SetNodeSelected(Last(), true);
  console->Tree->SetFocus();
  CountedPtr<TGdiBitmap> image = Render();
  EXPECT_GT(CountPixels(*image, RowOnForm(Last()), ColorToRGB(clHighlightText)), 0);

  // Focus leaves the tree while the line stays selected; the cream background must then show again
  // instead of the highlight.
  form->SetFocus();
  SetFocus(form->Handle());
  image = Render();
  EXPECT_GT(CountPixels(*image, RowOnForm(Last()), 0xF0FBFF), 10) << "unfocused, the row keeps its look";

  console->NoBackground = true;
  image = Render();
  EXPECT_EQ(CountPixels(*image, RowOnForm(Last()), 0xF0FBFF), 0);
}

// A tree that paints as a focused one (popup mode, the selection not
// hidden) shows a selected line as a focused tree does, without the focus:
// in the highlight colour, the text too.
TEST_F(ConsolePaint, APopupModeTreeShowsTheSelectionWithoutTheFocus) {
  TCustomDataTreeOptions& options = console->Tree->TreeOptions();
  // Set arithmetic on the current options: one is taken out and one put in, and the rest of the
  // defaults stay.
  options.SetPaintOptions(options.PaintOptions() - TDTPaintOptions{toHideSelection} + TDTPaintOptions{toPopupMode});
  console->AddLine("pick me", lkInput, 0);
  console->Tree->SetNodeSelected(Last(), true);
  SetFocus(form->Handle());
  const CountedPtr<TGdiBitmap> image = Render();
  const TRect row = RowOnForm(Last());
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clHighlight)), row.Width()) << "the selection bar";
  EXPECT_GT(CountPixels(*image, row, ColorToRGB(clHighlightText)), 0) << "the text";
  EXPECT_EQ(CountPixels(*image, row, 0xF0FBFF), 0) << "nothing of the row's cream";
}

TEST_F(ConsolePaint, TheWidthReportedIsThePaintedWidth) {
  console->AddLine("a longer line of text", lkOutput, 0);
  Render();
  const int width = console->LineRecord(Last())->Width;
  EXPECT_GT(width, 0);
  TCanvas& canvas = console->Tree->Canvas();
  int reported = 0;
  // Calls the tree's width handler directly; the answer comes back through the last argument and
  // has to match what painting stored.
  console->Tree->OnGetNodeWidth(console->Tree, canvas, Last(), ColumnNone, reported);
  EXPECT_EQ(reported, width);
}

// A vector's result on one line: "{1.5, 1.5, ...}".
std::string VectorText(int elements) {
  // Three elements give "{1.5, 1.5, 1.5}", 15 characters; n elements give 5n, so a million make
  // 5,000,000.
  std::string text = "{1.5";
  for (int i = 1; i < elements; ++i) text += ", 1.5";
  return text + "}";
}

// The characters of the text records in an enhanced metafile.
std::size_t TextCharacters(const std::vector<std::uint8_t>& emf) {
  constexpr std::uint32_t ExtTextOutW = 84;
  constexpr std::size_t CharacterCountAt = 44;  // in the record: after the bounds, scales and reference point
  // Reads through memcpy because the bytes carry no promise of alignment for a 32-bit value.
  const auto word = [&emf](std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, emf.data() + at, sizeof value);
    return value;
  };
  std::size_t characters = 0;
  // A record starts with its type and, four bytes on, its size in bytes, which leads to the next
  // record. A size under 8 could not cover even these two fields and ends the walk; a size of 0
  // would otherwise loop for ever.
  for (std::size_t at = 0; at + 8 <= emf.size() && word(at + 4) >= 8; at += word(at + 4))
    if (word(at) == ExtTextOutW) characters += word(at + CharacterCountAt);
  return characters;
}

// A line of a million elements paints what shows of it in the console's
// width, not its five million characters, in token colours and in one
// colour alike; its width is its characters' (a monospaced font), which
// the painting and the tree's question give alike.
TEST_F(ConsolePaint, AMillionElementLineDrawsWhatShows) {
  constexpr int Elements = 1000000;
  const std::string text = VectorText(Elements);
  for (const std::uint8_t kind : {lkResult, lkOutput}) {
    SCOPED_TRACE(kind == lkResult ? "token colours" : "one colour");
    console->Clear();
    console->AddLine(text, kind, 0);
    const TLineAttr& look = console->LineAttrs.AttrOfKind(kind);
    TCanvas& treeCanvas = console->Tree->Canvas();
    // The canvas must carry the tree's font before "1" is measured, or the advance would belong to
    // another font and the expected width would be wrong.
    treeCanvas.Font().Assign(console->Tree->Font());
    const int advance = treeCanvas.TextWidth("1");
    // Icon, then prefix and text at one advance per character. With a 16-pixel icon, an advance of
    // 8 and a two-character prefix this is 16 + 8 * 5,000,002 = 40,000,032, well within an int.
    const int expected = icons.Width() + advance * static_cast<int>(look.PrefixStr.size() + text.size());
    int reported = 0;
    // Asked before this line has been drawn into the metafile, so that the handler's answer can be
    // compared with the painted width further down.
    console->Tree->OnGetNodeWidth(console->Tree, treeCanvas, Last(), ColumnNone, reported);
    EXPECT_EQ(reported, expected) << "the width before painting";

    TMetafile metafile;
    metafile.SetWidth(480);
    metafile.SetHeight(20);
    {
      // The canvas lives in a block of its own, so that it is finished before the metafile's bytes
      // are read.
      TMetafileCanvas canvas(metafile);
      TDTPaintInfo info;
      info.Canvas = &canvas;
      info.Node = Last();
      info.CellRect = {0, 0, 480, 20};
      info.ContentRect = info.CellRect;
      console->Tree->OnDrawNode(console->Tree, info);
    }
    // The characters that fit across the cell: 60 at an advance of 8. Text is drawn in pieces that
    // may run past the visible edge, so the upper bound allows two pieces more, still far from the
    // whole line.
    const std::size_t shown = 480 / advance;
    EXPECT_GT(TextCharacters(metafile.Bytes()), shown) << "the row is filled";
    EXPECT_LT(TextCharacters(metafile.Bytes()), shown + 2 * TLineLayout::PieceBytes) << "and no more";
    EXPECT_EQ(console->LineRecord(Last())->Width, expected) << "the width painted";
  }
}

}  // namespace
