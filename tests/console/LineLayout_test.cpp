#include "console/LineLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"

namespace {

struct TDrawnRun {
  int X;
  std::string Text;
  const TSymAttr* Attr;
};

// Lays runs out on a bitmap's canvas in a proportional font and keeps what
// the layout draws.
class LineLayout : public ::testing::Test {
protected:
  LineLayout() : bitmap(100, 20, pf32bit) {
    canvas().Font().SetName("Arial");
    canvas().Font().SetHeight(-13);
    bold.Styles = fsBold;
  }
  TCanvas& canvas() { return bitmap.Canvas(); }
  int Width(const std::string& text, const TSymAttr& attr) {
    canvas().Font().SetStyle(attr.Styles);
    return canvas().TextWidth(text);
  }
  TLineLayout::TDraw Recorder() {
    return [this](int x, std::string_view run, const TSymAttr& attr) { drawn.push_back({x, std::string(run), &attr}); };
  }

  TBitmap bitmap;
  TSymAttr plain{"Plain"};
  TSymAttr bold{"Bold"};
  std::vector<TDrawnRun> drawn;
};

// Of a long line, the runs drawn are the pieces that reach into the span,
// each at the sum of the widths before it; the line ends where its runs'
// widths add up to.
TEST_F(LineLayout, DrawsThePiecesThatReachIntoTheSpan) {
  std::vector<std::string> runs;
  for (int i = 0; i < 2000; ++i) runs.push_back(i % 2 ? ", " : std::to_string(i));
  const std::string text = [&runs] {
    std::string all;
    for (const std::string& run : runs) all += run;
    return all;
  }();
  const TRect span{3000, 0, 3500, 20};
  TLineLayout layout(canvas(), 10, span, Recorder());
  std::size_t at = 0;
  for (const std::string& run : runs) {
    layout.Add(std::string_view(text).substr(at, run.size()), plain);
    at += run.size();
  }
  EXPECT_EQ(layout.Finish(), 10 + Width(text, plain));
  ASSERT_FALSE(drawn.empty());
  EXPECT_LE(drawn.front().X, span.Left);
  EXPECT_GE(drawn.back().X + Width(drawn.back().Text, plain), span.Right);
  std::string shown;
  for (const TDrawnRun& run : drawn) shown += run.Text;
  EXPECT_LE(shown.size(), 2 * TLineLayout::PieceBytes + 500u) << "a piece either side of the span at most";
  const std::size_t first = text.find(shown);
  ASSERT_NE(first, std::string::npos) << "the runs drawn follow each other";
  EXPECT_EQ(drawn.front().X, 10 + Width(text.substr(0, first), plain));
}

// A piece ends between two characters, also inside a long run of two-byte
// ones; a change of style starts a new piece, measured in its style.
TEST_F(LineLayout, PiecesEndBetweenCharactersAndStyles) {
  std::string accents;
  for (int i = 0; i < 400; ++i) accents += "\u00e9";
  const std::string text = "a" + accents + "bold";
  const std::string_view all(text);
  TLineLayout layout(canvas(), 0, {0, 0, 1 << 30, 20}, Recorder());
  layout.Add(all.substr(0, 1 + accents.size()), plain);
  layout.Add(all.substr(1 + accents.size()), bold);
  EXPECT_EQ(layout.Finish(), Width("a" + accents, plain) + Width("bold", bold));
  std::string shown;
  for (const TDrawnRun& run : drawn) {
    EXPECT_NE(static_cast<unsigned char>(run.Text.front()) & 0xC0, 0x80u) << "a run starts a character";
    EXPECT_LE(run.Text.size(), TLineLayout::PieceBytes);
    shown += run.Text;
  }
  EXPECT_EQ(shown, text);
  ASSERT_EQ(drawn.back().Text, "bold");
  EXPECT_EQ(drawn.back().Attr, &bold);
}

}  // namespace
