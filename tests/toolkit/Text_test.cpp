/*
 * Checks how text is measured and drawn on a small bitmap. Most drawing tests make the same
 * picture twice, once through the call under test and once by placing plain pieces at computed
 * positions, and compare all pixels. Widths and heights are taken from the font in use, so few
 * results depend on which font is installed. Tests that use the device context directly first make
 * the canvas select its font into it.
 */
#include "CanvasFixture.h"

namespace {

class Text : public CanvasTest {
protected:
  Text() : CanvasTest(200, 60) {
    Canvas().Font().SetName("Arial");
    Canvas().Font().SetHeight(-13);
    // With a clear brush the text leaves its background alone, so only glyph pixels differ from
    // white.
    Canvas().Brush().SetStyle(bsClear);
  }
  int Width(std::string_view text) { return Canvas().TextWidth(text); }
  int LineHeight() {
    TTextMetric metric;
    GetTextMetrics(Canvas().Handle(), &metric);
    return metric.tmHeight;
  }
  // Draws through DrawText and returns the pixels, leaving the bitmap white again.
  std::vector<TColor> Drawn(std::string_view text, TRect rect, unsigned format) {
    Canvas().TextExtent("");  // selects the canvas's font and colours
    DrawText(Dc(), text, rect, format);
    std::vector<TColor> pixels = Snapshot();
    Clear(clWhite);
    return pixels;
  }
  std::vector<TColor> Written(int x, int y, std::string_view text) {
    Canvas().TextOut(x, y, text);
    std::vector<TColor> pixels = Snapshot();
    Clear(clWhite);
    return pixels;
  }
};

TEST_F(Text, MetricsAreConsistentAndWidthsAdd) {
  TTextMetric metric;
  Canvas().TextExtent("");
  ASSERT_TRUE(GetTextMetrics(Dc(), &metric));
  EXPECT_EQ(metric.tmHeight, metric.tmAscent + metric.tmDescent);
  EXPECT_EQ(metric.tmHeight - metric.tmInternalLeading, 13) << "a negative height is the character height";
  EXPECT_GT(metric.tmAveCharWidth, 0);
  // The split falls before a space; the sum would differ if the pair at the join were measured
  // together.
  EXPECT_EQ(Width("Hello") + Width(" world"), Width("Hello world")) << "no kerning between runs";
  EXPECT_EQ(Canvas().TextHeight("x"), metric.tmHeight);
  Canvas().Font().SetHeight(20);
  Canvas().TextExtent("");
  GetTextMetrics(Dc(), &metric);
  EXPECT_LE(metric.tmHeight, 20) << "a positive height is the cell height";
  // The range leaves room for a font that has no size of exactly 20 and takes the next smaller
  // one.
  EXPECT_GE(metric.tmHeight, 18);
}

// Printable ASCII is measured a character at a time; a character beyond
// it makes the whole text go through shaping, which must agree.
TEST_F(Text, AsciiMeasuresAsItShapes) {
  const std::vector<std::string> texts = {"0.333333333333333333", "-1.23456789012345678E+308", "1,5 2e-7", "9",
                                          "{1.5, (a; b)} := 'x'"};
  for (const char* name : {"Arial", "Times New Roman", "Courier New", "DejaVu Sans"})
    for (const int height : {-11, -13, -19, 24}) {
      Canvas().Font().SetName(name);
      Canvas().Font().SetHeight(height);
      // The added letter is outside ASCII and sends the right-hand text through shaping, while the
      // text on the left is measured by characters. The letter's own width is on both sides.
      for (const std::string& text : texts)
        EXPECT_EQ(Width(text) + Width("\u00e9"), Width(text + "\u00e9")) << text << " in " << name << " " << height;
    }
}

// A line of ten million characters is as wide as they are, far past the
// widths Qt's own layout can hold (2^25 pixels).
TEST_F(Text, AVeryLongLineMeasuresAsItsCharacters) {
  constexpr int Characters = 10000000;
  Canvas().Font().SetName("Courier New");
  // At 4 pixels or more a character the line passes 40 million pixels, beyond 2^25, which is about
  // 33.5 million.
  EXPECT_EQ(Width(std::string(Characters, 'x')), Characters * Width("x"));
}

// As on the platform, no ligature joins letters: a text is as wide as its
// letters, and drawn as they are drawn one by one.
TEST_F(Text, LettersNeverJoinIntoLigatures) {
  // The text has ffi and ffl, groups that many fonts join into one glyph.
  const std::string text = "office ffl";
  for (const char* name : {"Arial", "Verdana", "DejaVu Sans", "Times New Roman"})
    for (const int height : {-11, -13, 20})
      for (const bool bold : {false, true}) {
        Canvas().Font().SetName(name);
        Canvas().Font().SetHeight(height);
        Canvas().Font().SetStyle(bold ? TFontStyles(fsBold) : TFontStyles());
        int letters = 0;
        for (const char letter : text) letters += Width(std::string(1, letter));
        EXPECT_EQ(Width(text), letters) << name << " " << height << (bold ? " bold" : "");
        Canvas().TextOut(4, 10, "f");
        // The i is placed where the f ends by its width, so a joined or shifted glyph in the "fi"
        // drawn at once shows as a different picture.
        Canvas().TextOut(4 + Width("f"), 10, "i");
        const std::vector<TColor> oneByOne = Snapshot();
        Clear(clWhite);
        EXPECT_EQ(Written(4, 10, "fi"), oneByOne) << name << " " << height << (bold ? " bold" : "");
      }
}

TEST_F(Text, FontSizeAndHeightFollowNinetySixDots) {
  TFont font;
  font.SetSize(10);
  // Ten points are 10 * 96 / 72 = 13.3 pixels, rounded to 13 and negative as a character height.
  // The other way, 11 * 72 / 96 = 8.25 gives size 8.
  EXPECT_EQ(font.Height(), -13);
  font.SetHeight(-11);
  EXPECT_EQ(font.Size(), 8);
}

TEST_F(Text, EndEllipsisElidesASingleCentredLine) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const TRect rect = Rect(10, 0, 110, 40);
  // Without this the loop below would remove nothing and the test would compare a text that needs
  // no ellipsis.
  ASSERT_GT(Width(text), rect.Width());
  // Characters are taken off the end until the rest and the dots fit, which leaves the longest
  // beginning that does.
  std::string fitting = text;
  while (Width(fitting + "...") > rect.Width()) fitting.pop_back();
  const int top = (rect.Height() - LineHeight()) / 2;
  EXPECT_EQ(Drawn(text, rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS), Written(10, top, fitting + "..."));
  EXPECT_EQ(Drawn("short", rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS), Written(10, top, "short"))
      << "text that fits is not changed";
}

TEST_F(Text, PathEllipsisKeepsTheLastPart) {
  const std::string path = "/home/user/projects/quantrel/examples/plot.tarn";
  const TRect rect = Rect(0, 0, 120, 20);
  const std::vector<TColor> drawn = Drawn(path, rect, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  // The last part with its slash is kept whole, so the shortening is done on what stands before
  // it, from the end backwards.
  std::string start = "/home/user/projects/quantrel/examples";
  while (Width(start + ".../plot.tarn") > rect.Width()) start.pop_back();
  EXPECT_EQ(drawn, Written(0, 0, start + ".../plot.tarn"));
}

TEST_F(Text, AlignmentPlacesTheLine) {
  const TRect rect = Rect(0, 0, 200, 60);
  const int width = Width("middle");
  EXPECT_EQ(Drawn("middle", rect, DT_SINGLELINE | DT_CENTER), Written((200 - width) / 2, 0, "middle"));
  EXPECT_EQ(Drawn("right", rect, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM), Written(200 - Width("right"), 60 - LineHeight(), "right"));
}

TEST_F(Text, CalcRectMeasuresLinesAndWordBreaks) {
  // The rectangle has no height to begin with; the call sets its bottom from the lines and pulls
  // its right side in to the widest one. A "\r\n" counts as one break, so there are three lines
  // and not four.
  TRect rect = Rect(5, 5, 500, 5);
  Canvas().TextExtent("");
  EXPECT_EQ(DrawText(Dc(), "one\r\nthree\nfour", rect, DT_CALCRECT), 3 * LineHeight());
  EXPECT_EQ(rect, Rect(5, 5, 5 + Width("three"), 5 + 3 * LineHeight()));

  // The width holds either pair of words with 2 pixels to spare, but not a third word. The slack
  // is gone in the result, which is the width of the wider line.
  rect = Rect(0, 0, std::max(Width("alpha beta"), Width("gamma delta")) + 2, 0);
  EXPECT_EQ(DrawText(Dc(), "alpha beta gamma delta", rect, DT_CALCRECT | DT_WORDBREAK), 2 * LineHeight());
  EXPECT_EQ(rect.Width(), std::max(Width("alpha beta"), Width("gamma delta")));

  rect = Rect(0, 0, 10, 0);
  EXPECT_EQ(DrawText(Dc(), "unbreakable", rect, DT_CALCRECT | DT_WORDBREAK), LineHeight())
      << "a word wider than the line stays whole";
}

TEST_F(Text, ClippingKeepsInkInsideTheRectangle) {
  TRect rect = Rect(20, 10, 40, 30);
  Canvas().TextExtent("");
  DrawText(Dc(), "clipped text that runs on", rect, DT_SINGLELINE);
  const TRect ink = Ink();
  EXPECT_FALSE(IsRectEmpty(ink));
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 40);
  // Ink looks at the whole bitmap, so the clipped text must be gone before the second drawing is
  // measured.
  Clear(clWhite);
  DrawText(Dc(), "clipped text that runs on", rect, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().Right, 40);
}

TEST_F(Text, PrefixUnderlinesTheMarkedCharacter) {
  const TRect rect = Rect(0, 0, 200, 40);
  const std::vector<TColor> plain = Drawn("File", rect, DT_SINGLELINE);
  // A doubled ampersand stands for one that is shown, the same as a single one when prefixes are
  // turned off.
  EXPECT_EQ(Drawn("&&File", rect, DT_SINGLELINE), Drawn("&File", rect, DT_SINGLELINE | DT_NOPREFIX));
  Canvas().TextExtent("");
  TRect r = rect;
  DrawText(Dc(), "&File", r, DT_SINGLELINE);
  TTextMetric metric;
  GetTextMetrics(Dc(), &metric);
  // The letters of "File" do not reach below the baseline, so black in this row comes from the
  // underline alone. It spans the full width of the F.
  const int underline = metric.tmAscent + 1;
  EXPECT_EQ(Count(clBlack, Rect(0, underline, Width("F"), underline + 1)), Width("F"));
  EXPECT_EQ(Count(clBlack, Rect(Width("F"), underline, 200, underline + 1)), 0);
  EXPECT_NE(Snapshot(), plain);
}

TEST_F(Text, PrefixUnderlineFollowsExpandedTabs) {
  Canvas().TextExtent("");
  TRect rect = Rect(0, 0, 200, 40);
  DrawText(Dc(), "\tab&cd", rect, DT_SINGLELINE | DT_EXPANDTABS);
  TTextMetric metric;
  GetTextMetrics(Dc(), &metric);
  int tab = 0;
  while (tab < 8 * metric.tmAveCharWidth) tab += Width(" ");
  const int underline = metric.tmAscent + 1;
  // The bounds are taken over the full row, so an underline that ignored the tab, or one under a
  // second letter, would change them.
  EXPECT_EQ(InkBounds(*bitmap.Handle(), Rect(0, underline, 200, underline + 1), clWhite),
            Rect(tab + Width("ab"), underline, tab + Width("abc"), underline + 1))
      << "the c after the tab and ab";
}

TEST_F(Text, ExtTextOutPlacesCharactersByTheirAdvances) {
  // Twenty pixels are more than an i takes, so the result differs from the text written with its
  // own widths.
  const int advances[] = {20, 20, 20};
  Canvas().TextExtent("");
  ExtTextOut(Dc(), 0, 0, 0, nullptr, "iii", advances);
  const std::vector<TColor> spaced = Snapshot();
  Clear(clWhite);
  Canvas().TextOut(0, 0, "i");
  Canvas().TextOut(20, 0, "i");
  Canvas().TextOut(40, 0, "i");
  EXPECT_EQ(Snapshot(), spaced);
  Clear(clWhite);
  // Malformed text: a character is a byte that does not continue one, with
  // the bytes that do; here "a" with two strays, then "i".
  const int two[] = {30, 30};
  // The two stray bytes belong to the "a", so four bytes make two characters and use two advances;
  // the i lands at 30.
  ExtTextOut(Dc(), 0, 0, 0, nullptr, "a\x80\x80i", two);
  const std::vector<TColor> malformed = Snapshot();
  Clear(clWhite);
  Canvas().TextOut(0, 0, "a\x80\x80");
  Canvas().TextOut(30, 0, "i");
  EXPECT_EQ(Snapshot(), malformed);
  Clear(clWhite);
  SetBkColor(Dc(), clAqua);
  const TRect opaque = Rect(2, 2, 50, 30);
  // With no text to draw, the opaque rectangle is all the ink there is, and it is filled up to its
  // exact bounds.
  ExtTextOut(Dc(), 5, 5, ETO_OPAQUE, &opaque, "", nullptr);
  EXPECT_EQ(Ink(), opaque);
}

TEST_F(Text, TextAlignmentMovesTheReferencePoint) {
  const std::vector<TColor> topLeft = Written(10, 20, "Ag");
  TTextMetric metric;
  GetTextMetrics(Dc(), &metric);
  SetTextAlign(Dc(), TA_BASELINE | TA_RIGHT);
  // The reference point is now the right end of the baseline: moved right by the width and down by
  // the ascent, it gives the same picture.
  EXPECT_EQ(Written(10 + Width("Ag"), 20 + metric.tmAscent, "Ag"), topLeft);
  // This replaces the earlier alignment, so the text hangs from its top left corner again, now at
  // the current position. The 0, 0 given to TextOut is not used, and the position moves on by the
  // width.
  SetTextAlign(Dc(), TA_UPDATECP);
  MoveToEx(Dc(), 10, 20, nullptr);
  TextOut(Dc(), 0, 0, "Ag");
  EXPECT_EQ(Snapshot(), topLeft);
  EXPECT_EQ(Dc()->State().CurrentPos, (TPoint{10 + Width("Ag"), 20}));
}

}  // namespace
