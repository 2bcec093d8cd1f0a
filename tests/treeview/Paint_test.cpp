// Painting: the row pipeline, its pieces and the owner-drawn tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tests/toolkit/Pixels.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "tests/treeview/TreeTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "treeview/DTHeader.h"
#include "treeview/DTColors.h"
#include "treeview/DataDrawTree.h"
#include "treeview/TreeImages.h"

namespace {

// A draw tree whose states the tests may enter.
class TStatedDrawTree : public TDataDrawTree {
public:
  using TDataDrawTree::TDataDrawTree;
  using TBaseDataTree::ChangeTreeStates;
};

// A form with an owner-drawn tree at its top left corner. The draw handler notes which nodes are
// drawn and where their content lies, and the tests compare these notes or read pixels of the
// painted bitmap.
class PaintTest : public testing::Test {
protected:
  PaintTest() : form(nullptr), tree(new TStatedDrawTree(&form)) {
    tree->SetParent(&form);
    tree->SetBounds(0, 0, 300, 200);
    tree->OnDrawNode = [this](TCustomDataDrawTree*, const TDTPaintInfo& info) {
      drawn.push_back({info.Node, info.ContentRect});
    };
  }

  // Paints the whole window of the tree into a bitmap.
  TBitmap& PaintAll(TPaintTreeOptions options = {ptoSelection, ptoGridLines}) {
    // The bitmap is shared by all calls, so a reference returned earlier shows the newest
    // painting. The list of drawn nodes is not emptied here; a test that paints twice must clear
    // it itself if it counts entries.
    target.SetSize(300, 200);
    tree->PaintTreeTo(target.Canvas(), Rect(0, 0, 300, 200), Point(0, 0), options);
    return target;
  }

  // One call of the draw handler: the node and the rectangle left for its content.
  struct TDrawn {
    PDataNode Node;
    TRect Content;
  };
  // Must stay declared before the tree pointer, whose initialiser passes the form's address to the
  // new tree.
  TForm form;
  TStatedDrawTree* tree;
  TBitmap target{300, 200, pf32bit};
  std::vector<TDrawn> drawn;
};

TEST_F(PaintTest, ContentStartsAfterTheIndentationOfItsLevel) {
  const PDataNode top = tree->AppendChildNode();
  const PDataNode child = tree->AppendChildNode(top);
  const PDataNode grandchild = tree->AppendChildNode(child);
  // Only nodes in expanded branches are drawn, so all levels have to be open.
  tree->ExpandAll(nullptr);
  PaintAll();
  ASSERT_EQ(drawn.size(), 3u);
  const int indent = static_cast<int>(tree->Indent());
  // A top-level node is indented once already, for its own button and line, so level n starts at
  // the margin plus n + 1 indents.
  EXPECT_EQ(drawn[0].Content.Left, tree->Margin() + indent);
  EXPECT_EQ(drawn[1].Content.Left, tree->Margin() + 2 * indent);
  EXPECT_EQ(drawn[2].Content.Left, tree->Margin() + 3 * indent);
  EXPECT_EQ(drawn[2].Node, grandchild);
}

TEST_F(PaintTest, RectangleButtonsArePixelExact) {
  const TColor lineColor = ColorToRGB(tree->Colors().Color(TreeLineColor));
  const TColor inside = ColorToRGB(tree->Color());
  const TColor bar = ColorToRGB(tree->Font().Color());
  for (bool expanded : {true, false}) {
    const TGdiBitmap& button = *tree->ButtonBitmap(expanded).Handle();
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) {
        // The 9 x 9 button has a frame one pixel wide and a bar in row 4 from x 2 to 6. The
        // collapsed button adds the upright in column 4, which turns the minus into a plus.
        const bool frame = x == 0 || y == 0 || x == 8 || y == 8;
        const bool horizontalBar = y == 4 && x >= 2 && x <= 6;
        const bool verticalBar = !expanded && x == 4 && y >= 2 && y <= 6;
        const TColor expected = frame ? lineColor : horizontalBar || verticalBar ? bar : inside;
        // The upper byte of a 32-bit pixel is not part of the colour and is masked off before
        // comparing.
        EXPECT_EQ(button.Pixel(x, y) & 0xFFFFFF, expected) << (expanded ? "minus" : "plus") << " at " << x << ", " << y;
      }
  }
}

TEST_F(PaintTest, TriangleButtonsIgnoreTheFill) {
  tree->SetButtonStyle(bsTriangle);
  // Set on purpose to show that it has no effect: the triangles stay black, with the key colour
  // around them.
  tree->SetButtonFillMode(fmWindowColor);
  tree->BuildButtonBitmaps();
  const TGdiBitmap& minus = *tree->ButtonBitmap(true).Handle();
  const TGdiBitmap& plus = *tree->ButtonBitmap(false).Handle();
  // The minus points down, from a base in row 2 to the tip at (4, 6). The plus is the same shape
  // turned to the right, from column 2 to the tip at (6, 4).
  for (TPoint p : {Point(0, 2), Point(8, 2), Point(4, 6), Point(4, 4)}) EXPECT_EQ(minus.Pixel(p.X, p.Y) & 0xFFFFFF, 0u);
  for (TPoint p : {Point(2, 0), Point(6, 4), Point(2, 8), Point(3, 4)}) EXPECT_EQ(plus.Pixel(p.X, p.Y) & 0xFFFFFF, 0u);
  EXPECT_EQ(minus.Pixel(0, 8) & 0xFFFFFF, 0xFF00FFu) << "outside the triangle the key colour";
}

// Checks the middle line of a row and the top of its button for the three kinds of node alignment.
TEST_F(PaintTest, VerticalAlignment) {
  const PDataNode node = tree->AppendChildNode();
  int vAlign = 0;
  int vButton = 0;
  tree->SetNodeRowHeight(node, 19);
  tree->ComputeVerticalAlignment(node, vAlign, vButton);
  // Align is 50 per cent by default: half of 19 is 9.5, cut to 9. The 9-pixel button is centred on
  // that line and so starts at 9 - 4 = 5.
  EXPECT_EQ(vAlign, 9);
  EXPECT_EQ(vButton, 5);
  TImageList images(16, 16);
  tree->SetImages(&images);
  tree->SetNodeRowHeight(node, 18);
  tree->ComputeVerticalAlignment(node, vAlign, vButton);
  EXPECT_EQ(vAlign, 9);
  tree->SetImages(nullptr);
  // Outside the proportional mode Align is a distance in pixels and not a percentage: 7 from the
  // top, or 18 - 7 = 11 when measured from the bottom.
  node->Align = 7;
  tree->SetNodeAlignment(naFromTop);
  tree->ComputeVerticalAlignment(node, vAlign, vButton);
  EXPECT_EQ(vAlign, 7);
  tree->SetNodeAlignment(naFromBottom);
  tree->ComputeVerticalAlignment(node, vAlign, vButton);
  EXPECT_EQ(vAlign, 11);
}

TEST_F(PaintTest, LineImages) {
  Include(*tree, toShowTreeLines);
  const PDataNode only = tree->AppendChildNode();
  TLineImage image;
  tree->ComputeLineImage(only, image);
  // A single top-level node has nothing above or below to connect to, so only the stub to the
  // right remains.
  EXPECT_EQ(image, TLineImage{ltRight});
  const PDataNode parent = tree->AppendChildNode(only);
  tree->AppendChildNode(only);
  const PDataNode third = tree->AppendChildNode(parent);
  tree->AppendChildNode();
  tree->ComputeLineImage(third, image);
  // One entry per level, from the outside in. The first two ancestors have a sibling further down,
  // so their lines run through; the node itself is the last child, and its line comes from above
  // and turns right.
  EXPECT_EQ(image, (TLineImage{ltTopDown, ltTopDown, ltTopRight}));
  tree->TreeOptions().SetPaintOptions(tree->TreeOptions().PaintOptions() - TDTPaintOptions{toShowTreeLines});
  tree->ComputeLineImage(third, image);
  // Without lines the image still has three entries, so the indentation does not depend on the
  // option.
  EXPECT_EQ(image, (TLineImage{ltNone, ltNone, ltNone}));
}

TEST_F(PaintTest, ANestedPaintReturnsAtOnce) {
  tree->AppendChildNode();
  int nested = 0;
  tree->OnBeforePaint = [&](TBaseDataTree* sender, TCanvas& canvas) {
    ++nested;
    // Paints again from inside the paint. If the inner call did its work, this handler would run a
    // second time; the test for 1 then keeps such a failure from recursing endlessly.
    if (nested == 1) sender->PaintTreeTo(canvas, Rect(0, 0, 10, 10), Point(0, 0), {});
  };
  PaintAll();
  EXPECT_EQ(nested, 1);
}

TEST_F(PaintTest, EventsFireInTheirOrder) {
  tree->AppendChildNode();
  std::vector<std::string> events;
  tree->OnBeforePaint = [&](TBaseDataTree*, TCanvas&) { events.push_back("BeforePaint"); };
  tree->OnBeforeItemPaint = [&](TBaseDataTree*, TCanvas&, PDataNode, const TRect&, bool&) {
    events.push_back("BeforeItemPaint");
  };
  tree->OnBeforeItemErase = [&](TBaseDataTree*, TCanvas&, PDataNode, const TRect&, TColor&, TItemEraseAction& action) {
    events.push_back("BeforeItemErase");
    // With nothing to erase the event after erasing must still come.
    action = eaNone;
  };
  tree->OnAfterItemErase = [&](TBaseDataTree*, TCanvas&, PDataNode, const TRect&) { events.push_back("AfterItemErase"); };
  tree->OnBeforeCellPaint = [&](TBaseDataTree*, TCanvas&, PDataNode, TColumnIndex, const TRect&) {
    events.push_back("BeforeCellPaint");
  };
  tree->OnDrawNode = [&](TCustomDataDrawTree*, const TDTPaintInfo&) { events.push_back("DrawNode"); };
  tree->OnAfterCellPaint = [&](TBaseDataTree*, TCanvas&, PDataNode, TColumnIndex, const TRect&) {
    events.push_back("AfterCellPaint");
  };
  tree->OnAfterItemPaint = [&](TBaseDataTree*, TCanvas&, PDataNode, const TRect&) { events.push_back("AfterItemPaint"); };
  tree->OnPaintBackground = [&](TBaseDataTree*, TCanvas&, const TRect&, bool&) { events.push_back("PaintBackground"); };
  tree->OnAfterPaint = [&](TBaseDataTree*, TCanvas&) { events.push_back("AfterPaint"); };
  PaintAll();
  // Row events enclose cell events, which enclose the drawing itself. The background event comes
  // after the rows, for the area they leave free.
  EXPECT_EQ(events, (std::vector<std::string>{"BeforePaint", "BeforeItemPaint", "BeforeItemErase", "AfterItemErase",
                                              "BeforeCellPaint", "DrawNode", "AfterCellPaint", "AfterItemPaint",
                                              "PaintBackground", "AfterPaint"}));
}

TEST_F(PaintTest, SelectedOnlyPaintsSelectedRowsAndTheirDescendants) {
  tree->SetRootNodeCount(4);
  const PDataNode second = tree->FirstRootNodeRaw()->NextSibling;
  const PDataNode child = tree->AppendChildNode(second);
  // The child is not selected itself. It must be expanded into view to show that it is painted
  // because of its selected parent.
  tree->ToggleExpanded(second);
  tree->SetNodeSelected(second, true);
  tree->PaintTreeTo(target.Canvas(), Rect(0, 0, 300, 200), Point(0, 0), {ptoSelection, ptoSelectedOnly});
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Node, second);
  EXPECT_EQ(drawn[1].Node, child);
}

TEST_F(PaintTest, AWindowStartingMidRowClipsThatRow) {
  tree->SetRootNodeCount(3);
  target.SetSize(300, 200);
  // Black serves as the untouched colour, so the test can see where painting ended.
  target.Canvas().Brush().SetColor(clBlack);
  target.Canvas().FillRect(Rect(0, 0, 300, 200));
  // The window covers tree rows 9 to 29 and lands at the top of the target. Its 21 lines fill
  // target rows 0 to 20, so y 20 is painted and y 25 is still black.
  tree->PaintTreeTo(target.Canvas(), Rect(0, 9, 300, 30), Point(0, 0), {});
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].Node, tree->FirstRootNodeRaw());
  EXPECT_EQ(target.Handle()->Pixel(100, 20) & 0xFFFFFF, ColorToRGB(tree->Color())) << "the window's height is painted";
  EXPECT_EQ(target.Handle()->Pixel(100, 25) & 0xFFFFFF, 0u) << "below the window nothing";
}

TEST_F(PaintTest, DrawTreeDefaults) {
  tree->OnDrawNode = nullptr;
  const PDataNode node = tree->AppendChildNode();
  // Without a handler the content has no width of its own, which leaves the text margin on both
  // sides.
  EXPECT_EQ(tree->NodeContentWidth(node, ColumnNone, target.Canvas()), 2 * tree->TextMargin());
  // The child gives the node a button, which is looked for below.
  tree->AppendChildNode(node);
  tree->SetNodeSelected(node, true);
  Include(*tree, toFullRowSelect);
  TBitmap& painted = PaintAll({ptoSelection});
  const TColor unfocused = ColorToRGB(tree->Colors().Color(UnfocusedSelectionColor));
  EXPECT_GT(CountPixels(*painted.Handle(), Rect(0, 0, 300, 18), unfocused), 250)
      << "rows, buttons and selection paint without OnDrawNode";
  // Looks for a pixel unlike the selection in the first 18 x 18 pixels; an empty rectangle would
  // mean there is none.
  EXPECT_NE(InkBounds(*painted.Handle(), Rect(0, 0, 18, 18), unfocused), TRect{}) << "the button";
}

TEST_F(PaintTest, EraseBackgroundIsAnsweredByThePaint) {
  tree->HandleNeeded();
  // A result of 1 tells the system that the erasing is taken care of. The window is then not
  // filled before each paint, which would make it flicker.
  EXPECT_EQ(tree->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(PaintTest, ConsoleSelectionShowsOnlyWhileFocused) {
  // Under toHideSelection the selection may show only while the tree has the focus.
  tree->TreeOptions().SetPaintOptions({toHideFocusRect, toHideSelection, toShowButtons, toShowRoot});
  tree->TreeOptions().SetSelectionOptions({toFullRowSelect, toMultiSelect});
  tree->SetRootNodeCount(3);
  tree->SetNodeSelected(tree->FirstRootNodeRaw(), true);
  const TColor selection = ColorToRGB(tree->Colors().Color(FocusedSelectionColor));
  // The window must be shown before it can take the keyboard focus.
  form.Show();
  tree->SetFocus();
  ASSERT_TRUE(tree->Focused());
  EXPECT_GT(CountPixels(*PaintAll({ptoSelection}).Handle(), Rect(0, 0, 300, 18), selection), 250)
      << "across the full row";
  tree->Perform(WM_KILLFOCUS, 0, 0);
  form.SetFocus();
  // Losing the message's focus and losing the real one are different things; the colour is checked
  // only if the tree no longer reports itself focused.
  if (!tree->Focused()) {
    EXPECT_EQ(CountPixels(*PaintAll({ptoSelection}).Handle(), Rect(0, 0, 300, 18), selection), 0);
  }
}

// With the keys and no focused row (after a click on its page's tab, or
// below its rows), the tree frames the row the arrow keys start from, the
// first, or that row's place while it has none; also where the focused
// row's rectangle is hidden, as in the workspace's list. The frame goes
// with the keys, and once a row is focused.
TEST_F(PaintTest, TheKeysShowOnTheFirstRowWhileNoRowIsFocused) {
  // Without a border the first row starts at the window's pixel (0, 0), which the edge rectangles
  // rely on.
  tree->SetBorderStyle(bsNone);
  tree->TreeOptions().SetPaintOptions({toHideFocusRect, toShowHorzGridLines});
  tree->TreeOptions().SetSelectionOptions({toFullRowSelect});
  tree->SetRootNodeCount(3);
  form.Show();
  ProcessEverything();
  const TColor background = ColorToRGB(tree->Color());
  const int rowHeight = static_cast<int>(tree->DefaultNodeHeight());
  // The pixels unlike the background along the first row's top and left edges.
  const auto edgeInk = [&] {
    const CountedPtr<TGdiBitmap> shown = RenderWindow(tree->Handle());
    int ink = 0;
    // 300 pixels along the top and 16 down the left of an 18-pixel row, 316 together. The row's
    // bottom is left out because the grid line runs there. A frame of every other pixel marks
    // about 158, well above the limit of 100.
    for (const TRect& edge : {Rect(0, 0, 300, 1), Rect(0, 1, 1, rowHeight - 1)})
      ink += edge.Width() * edge.Height() - CountPixels(*shown, edge, background);
    return ink;
  };
  // The steps build on one another: each starts from the focus and the nodes the previous one
  // left, so their order matters.
  const struct {
    const char* Name;
    std::function<void()> Step;
    bool Framed;
  } steps[] = {
      {"without the keys", [] { SetFocus(nullptr); }, false},
      {"with the keys", [&] { tree->SetFocus(); }, true},
      {"the keys gone", [] { SetFocus(nullptr); }, false},
      {"the keys back", [&] { tree->SetFocus(); }, true},
      {"a row focused", [&] { tree->SetFocusedNode(tree->NextVisibleNode(tree->FirstVisibleNode())); }, false},
      {"no row left", [&] { tree->Clear(); }, true},
  };
  for (const auto& step : steps) {
    step.Step();
    // Lets the queued messages run, so that the focus change and the repaint it causes are done
    // before pixels are read.
    ProcessEverything();
    if (step.Framed)
      EXPECT_GT(edgeInk(), 100) << step.Name;
    else
      EXPECT_EQ(edgeInk(), 0) << step.Name;
  }
}

// Unless hidden, the focus rectangle frames the focused node's content
// while the tree has the keys: every other pixel of its edges inverted.
TEST_F(PaintTest, TheFocusedNodeIsFramedWhileTheTreeHasTheKeys) {
  tree->SetBorderStyle(bsNone);
  // With all paint options off, no lines, buttons or grid add ink, so any pixel unlike the
  // background comes from the focus rectangle.
  tree->TreeOptions().SetPaintOptions({});
  // A drawn node has no content width of its own, so the handler gives it one for the rectangle to
  // enclose.
  tree->OnGetNodeWidth = [](TCustomDataDrawTree*, TCanvas&, PDataNode, TColumnIndex, int& width) { width = 80; };
  tree->SetRootNodeCount(2);
  tree->SetFocusedNode(tree->FirstVisibleNode());
  form.Show();
  ProcessEverything();  // the form's activation gives its tree the keys
  SetFocus(nullptr);
  const TColor background = ColorToRGB(tree->Color());
  const TRect firstRow = Rect(0, 0, 300, static_cast<int>(tree->DefaultNodeHeight()));
  // Counts the pixels of the first row that differ from the background, after pending messages
  // have been handled.
  const auto rowInk = [&] {
    ProcessEverything();
    return firstRow.Width() * firstRow.Height() - CountPixels(*RenderWindow(tree->Handle()), firstRow, background);
  };
  EXPECT_EQ(rowInk(), 0) << "without the keys";
  tree->SetFocus();
  EXPECT_GT(rowInk(), 80) << "with the keys";
  SetFocus(nullptr);
  EXPECT_EQ(rowInk(), 0) << "the keys gone";
}

TEST_F(PaintTest, BlendedSelectionMixesTheColourIntoTheRow) {
  tree->TreeOptions().SetPaintOptions({toUseBlendedSelection});
  tree->TreeOptions().SetSelectionOptions({toFullRowSelect});
  tree->SetRootNodeCount(2);
  tree->SetNodeSelected(tree->FirstRootNodeRaw(), true);
  TBitmap& painted = PaintAll({ptoSelection});
  // A point in the middle of the row, far from the indentation and the content.
  const TColor pixel = painted.Handle()->Pixel(150, 9) & 0xFFFFFF;
  EXPECT_NE(pixel, ColorToRGB(tree->Color()));
  EXPECT_NE(pixel, ColorToRGB(tree->Colors().Color(UnfocusedSelectionColor))) << "blended, not filled";
}

// Sixteen 16 x 16 images: 0 red, 1 a green corner, 15 a blue corner, the rest empty.
void FillOverlayImages(TImageList& images) {
  TBitmap strip(16 * 16, 16, pf32bit);
  TCanvas& canvas = strip.Canvas();
  // Fuchsia is the mask colour: whatever keeps it becomes transparent when the strip is added.
  canvas.Brush().SetColor(clFuchsia);
  canvas.FillRect(Rect(0, 0, 16 * 16, 16));
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(0, 0, 16, 16));
  canvas.Brush().SetColor(clLime);
  // A 4 x 4 square at the top left of image 1, and below one at the bottom right of image 15. Both
  // have 16 pixels, but they lie in different corners and colours, so an overlay taken from the
  // wrong place shows.
  canvas.FillRect(Rect(16, 0, 20, 4));
  canvas.Brush().SetColor(clBlue);
  canvas.FillRect(Rect(15 * 16 + 12, 12, 16 * 16, 16));
  // The strip is cut into images of the list's size, 256 / 16 = 16 of them.
  images.AddMasked(strip, clFuchsia);
  // Registers image 1 as overlay slot 1, which the tree reaches with overlay index 0.
  images.Overlay(1, 1);
}

TEST_F(PaintTest, OverlaysAreSlotsUpTo14AndImagesOfTheirOwnFrom15) {
  TImageList images(16, 16);
  FillOverlayImages(images);
  tree->SetImages(&images);
  tree->SetRootNodeCount(1);
  int overlay = -1;
  // Each node uses image 0 and whatever overlay the test has set at the moment; -1 means none.
  tree->OnGetImageIndex = [&](TBaseDataTree*, PDataNode, TDTImageKind kind, TColumnIndex, bool&, int& index) {
    index = kind == ikOverlay ? overlay : 0;
  };
  const TRect row = Rect(0, 0, 300, 18);
  auto count = [&](TColor color) { return CountPixels(*PaintAll().Handle(), row, color); };
  // The whole 16 x 16 image is red and fits inside the row of 18 pixels.
  EXPECT_EQ(count(clRed), 256);
  overlay = 0;
  EXPECT_EQ(count(clLime), 16) << "overlay 0 is slot 1: the green corner";
  // The overlay is drawn over the image, so its 16 pixels are missing from the red ones.
  EXPECT_EQ(count(clRed), 256 - 16);
  overlay = 15;
  EXPECT_EQ(count(clBlue), 16) << "overlay 15 is image 15 itself, drawn over";
  EXPECT_EQ(count(clLime), 0);
  // The list is a local of this test and is gone before the tree, so it is taken off first.
  tree->SetImages(nullptr);
}

TEST_F(PaintTest, BlendedImagesMixHalfwayTowardTheHighlight) {
  TImageList images(16, 16);
  FillOverlayImages(images);
  tree->SetImages(&images);
  tree->SetRootNodeCount(1);
  tree->OnGetImageIndex = [](TBaseDataTree*, PDataNode, TDTImageKind kind, TColumnIndex, bool&, int& index) {
    index = kind == ikOverlay ? -1 : 0;
  };
  tree->TreeOptions().SetPaintOptions({toUseBlendedImages, toGhostedIfUnfocused});
  tree->SetNodeSelected(tree->FirstRootNodeRaw(), true);
  const TRect row = Rect(0, 0, 300, 18);
  const TColor highlight = ColorToRGB(clHighlight);
  // Each channel is the mean of image and highlight, rounded up. Red contributes 255, 0 and 0; a
  // highlight green of 215, for instance, would give (215 + 1) / 2 = 108.
  const TColor half = RGB((255 + GetRValue(highlight) + 1) / 2, (GetGValue(highlight) + 1) / 2,
                          (GetBValue(highlight) + 1) / 2);
  EXPECT_EQ(CountPixels(*PaintAll({}).Handle(), row, half), 256) << "a selected image is blended";
  EXPECT_EQ(CountPixels(*PaintAll({}).Handle(), row, clRed), 0);
  // When the whole row carries the selection colour, the image keeps its own colours.
  tree->TreeOptions().SetSelectionOptions({toFullRowSelect});
  EXPECT_EQ(CountPixels(*PaintAll({}).Handle(), row, clRed), 256) << "not on a full-row selection";
  tree->SetImages(nullptr);
}

// The picture lies fixed in the window at its offsets, or tiles the rows and the area below them.
TEST_F(PaintTest, TheBackgroundPictureIsFixedOrTiled) {
  tree->SetRootNodeCount(3);
  TBitmap picture(4, 4, pf32bit);
  picture.Canvas().Brush().SetColor(clWhite);
  picture.Canvas().FillRect(Rect(0, 0, 4, 4));
  // One blue pixel per 4 x 4 tile, so counting blue pixels counts the tiles: 300 / 4 by 200 / 4
  // gives 75 x 50.
  picture.Canvas().SetPixel(0, 0, clBlue);
  tree->SetBackground(picture);
  const TRect all = Rect(0, 0, 300, 200);
  EXPECT_EQ(CountPixels(*PaintAll({ptoBackground}).Handle(), all, clBlue), 0) << "only under toShowBackground";
  tree->TreeOptions().SetPaintOptions({toShowBackground});
  EXPECT_EQ(CountPixels(*PaintAll({}).Handle(), all, clBlue), 0) << "only in a pass with ptoBackground";
  TBitmap& tiled = PaintAll({ptoBackground});
  EXPECT_EQ(CountPixels(*tiled.Handle(), all, clBlue), 75 * 50) << "every row and the area below";
  // Row 2 starts at y 18, which is no multiple of 4. A blue pixel at y 20 shows that the pattern
  // is tied to the window and does not start again with each row.
  EXPECT_EQ(tiled.Handle()->Pixel(4, 20) & 0xFFFFFF, ColorToRGB(clBlue)) << "the second row continues the tiles";
  tree->SetBackgroundOffsetX(1);
  // An offset of 1 moves the pattern to the left, so the tile that began at x 4 now begins at x 3.
  EXPECT_EQ(PaintAll({ptoBackground}).Handle()->Pixel(3, 0) & 0xFFFFFF, ColorToRGB(clBlue)) << "the offset shifts the phase";

  // Now the picture is drawn once at its offsets. From y 16 to 19 it crosses the border between
  // the first two rows at 18, so both rows have to paint their share.
  tree->TreeOptions().SetPaintOptions({toShowBackground, toStaticBackground});
  tree->SetBackgroundOffsetX(20);
  tree->SetBackgroundOffsetY(16);
  picture.Canvas().Brush().SetColor(clRed);
  picture.Canvas().FillRect(Rect(0, 0, 4, 4));
  // The last pixel gets the transparent colour, which leaves 15 of 16 red ones and lets the tree's
  // colour through at (20 + 3, 16 + 3).
  picture.Canvas().SetPixel(3, 3, clFuchsia);
  picture.SetTransparentColor(clFuchsia);
  picture.SetTransparent(true);
  tree->SetBackground(picture);
  TBitmap& fixed = PaintAll({ptoBackground});
  EXPECT_EQ(CountPixels(*fixed.Handle(), all, clRed), 15) << "once, across two rows, without its transparent pixel";
  EXPECT_EQ(ColorBounds(*fixed.Handle(), all, clRed), Rect(20, 16, 24, 20));
  EXPECT_EQ(fixed.Handle()->Pixel(23, 19) & 0xFFFFFF, ColorToRGB(tree->Color()));
}

// Right to left the indentation, the lines, the button and the images start at the cell's right edge.
TEST_F(PaintTest, RightToLeftRowsMirror) {
  constexpr int Levels = 20;
  PDataNode node = nullptr;
  // Each node becomes the child of the one before, starting at the top level with a null parent,
  // so there is one row per level.
  for (int level = 0; level < Levels; ++level) node = tree->AppendChildNode(node);
  tree->ExpandAll(nullptr);
  tree->SetBiDiMode(bdRightToLeft);
  tree->SetBounds(0, 0, 600, 200);
  TRect cell;
  tree->OnBeforeCellPaint = [&](TBaseDataTree*, TCanvas&, PDataNode, TColumnIndex, const TRect& r) { cell = r; };
  // The bitmap is higher than the tree's window, 20 x 18 = 360 against 200, so that the deepest
  // row is painted as well.
  TBitmap window(600, Levels * 18, pf32bit);
  tree->PaintTreeTo(window.Canvas(), Rect(0, 0, 600, Levels * 18), Point(0, 0), {ptoGridLines});
  const int indent = static_cast<int>(tree->Indent());
  ASSERT_EQ(drawn.size(), static_cast<size_t>(Levels));
  // Mirrored, the margin and one indent per level are taken from the right edge of the cell; the
  // deepest of the 20 levels has 20 of them.
  EXPECT_EQ(drawn.back().Content.Right, cell.Right - tree->Margin() - Levels * indent)
      << "20 levels of indentation from the right";
  EXPECT_EQ(drawn.front().Content.Right, cell.Right - tree->Margin() - indent);
  const TColor line = ColorToRGB(tree->Colors().Color(TreeLineColor));
  const int deepest = (Levels - 1) * 18;
  // Finds the tree line colour in the deepest row. It may lie only in the last indentation step,
  // between 19 and 20 indents from the right.
  const TRect ink = ColorBounds(*window.Handle(), Rect(0, deepest, 600, deepest + 18), line);
  EXPECT_GE(ink.Left, cell.Right - Levels * indent) << "the deepest element lies 20 indents from the right";
  EXPECT_LE(ink.Right, cell.Right - (Levels - 1) * indent);
  // The button keeps its distance of 4 pixels, now from the right, and is 9 wide: its left edge is
  // at 4 + 9 = 13 from the cell's right edge. y 5 is its top line.
  EXPECT_EQ(window.Handle()->Pixel(cell.Right - 13, 5) & 0xFFFFFF, line) << "the top row's button at the right";
  EXPECT_EQ(CountPixels(*window.Handle(), Rect(0, 0, 300, 18), line), 0) << "nothing at the left";
}

TEST_F(PaintTest, DottedLinesKeepTheirPhaseAcrossRows) {
  Include(*tree, toShowTreeLines);
  tree->SetRootNodeCount(3);
  tree->SetNodeRowHeight(tree->FirstRootNodeRaw(), 17);
  TBitmap& painted = PaintAll({});
  const TColor line = ColorToRGB(tree->Colors().Color(TreeLineColor));
  // The vertical line runs through the middle of the first indentation step.
  const int x = static_cast<int>(tree->Indent()) / 2;
  // The first row is 17 pixels high: the second starts at an odd y.
  for (int y = 10; y < 44; ++y) {
    const bool here = (painted.Handle()->Pixel(x, y) & 0xFFFFFF) == line;
    const bool above = (painted.Handle()->Pixel(x, y - 1) & 0xFFFFFF) == line;
    // Each pixel must differ from the one above it. A pattern restarted at the top of each row
    // would put two equal pixels together at the odd row start.
    EXPECT_NE(here, above) << "the vertical line alternates without a break at y " << y;
  }
}

TEST_F(PaintTest, ButtonPlaceTransparentFillEditedCellsAndBands) {
  const TColor lineColor = ColorToRGB(tree->Colors().Color(TreeLineColor));
  const TColor treeColor = ColorToRGB(tree->Color());
  tree->SetButtonFillMode(fmTransparent);
  const TGdiBitmap& button = *tree->ButtonBitmap(false).Handle();
  EXPECT_EQ(button.Pixel(2, 2) & 0xFFFFFF, 0xFF00FFu) << "fmTransparent keeps the key inside";
  EXPECT_EQ(button.Pixel(0, 0) & 0xFFFFFF, lineColor);

  const PDataNode first = tree->AppendChildNode();
  const PDataNode child = tree->AppendChildNode(first);
  tree->ToggleExpanded(first);
  tree->SetNodeSelected(first, true);
  tree->SetFocusedNode(first);
  PaintAll();
  // ButtonX = Indent x (entries - 1) + the half of (Indent - 9) to even: 0 + 4; the button's top at 9 - 4.
  EXPECT_EQ(target.Handle()->Pixel(4, 6) & 0xFFFFFF, lineColor) << "the button's left edge";
  EXPECT_NE(target.Handle()->Pixel(3, 6) & 0xFFFFFF, lineColor);
  // Taken while the list still holds the first paint, because the second one no longer reports
  // this node.
  const int contentLeft = drawn[0].Content.Left;
  EXPECT_NE(target.Handle()->Pixel(contentLeft + 2, 9) & 0xFFFFFF, treeColor) << "selected";

  // PaintAll adds to the list, so it is emptied before the drawn nodes are counted again.
  drawn.clear();
  // The state is entered by hand, without a real editor. The focused node's cell is then the one
  // treated as edited, and it shows neither content nor selection.
  tree->ChangeTreeStates({tsEditing}, {});
  PaintAll();
  tree->ChangeTreeStates({}, {tsEditing});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].Node, child) << "the edited cell shows no content";
  EXPECT_EQ(target.Handle()->Pixel(contentLeft + 2, 9) & 0xFFFFFF, treeColor) << "nor its selection";

  tree->SetLineMode(lmBands);
  const int rowHeight = static_cast<int>(tree->DefaultNodeHeight());
  // The indentation of the second row, the child's: two steps wide because it lies one level down.
  const TRect indentation = Rect(0, rowHeight, 2 * static_cast<int>(tree->Indent()), 2 * rowHeight);
  const TColor grid = ColorToRGB(tree->Colors().Color(GridLineColor));
  PaintAll({});
  EXPECT_EQ(CountPixels(*target.Handle(), indentation, grid), 0) << "no bands without ptoGridLines";
  PaintAll({ptoGridLines});
  EXPECT_GT(CountPixels(*target.Handle(), indentation, grid), 0) << "bands with them";
}

TEST_F(PaintTest, LineStyleChangesRebuildThePattern) {
  Include(*tree, toShowTreeLines);
  tree->SetRootNodeCount(3);
  const TColor line = ColorToRGB(tree->Colors().Color(TreeLineColor));
  const int x = static_cast<int>(tree->Indent()) / 2;
  // Reads the shared bitmap, so it always judges the newest painting.
  auto inkAt = [&](int y) { return (target.Handle()->Pixel(x, y) & 0xFFFFFF) == line; };
  PaintAll({});
  ASSERT_TRUE(inkAt(11) && !inkAt(12)) << "dotted first";
  // The line pattern was already built by the first paint. If it were not rebuilt here, the lines
  // would stay dotted.
  tree->SetLineStyle(lsSolid);
  PaintAll({});
  for (int y = 10; y < 44; ++y) EXPECT_TRUE(inkAt(y)) << "solid at y " << y;
  // A custom pattern: even pattern rows all ink (0 bits), odd rows none.
  static constexpr std::uint16_t EvenRows[8] = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
  // The handler gives out only a pointer, so the pattern has to outlive the call; as a static
  // array it does.
  tree->OnGetLineStyle = [](TBaseDataTree*, const void*& bits) { bits = EvenRows; };
  tree->SetLineStyle(lsCustomStyle);
  PaintAll({});
  for (int y = 10; y < 44; ++y) EXPECT_EQ(inkAt(y), y % 2 == 0) << "the handler's pattern at y " << y;
}

TEST_F(PaintTest, ButtonsFollowTheirStyleAfterTheFirstPaint) {
  // Asking for the bitmap is enough to have it made, before anything is painted.
  const TGdiBitmap* minus = tree->ButtonBitmap(true).Handle();
  EXPECT_EQ(minus->Pixel(4, 1) & 0xFFFFFF, ColorToRGB(tree->Color())) << "the rectangle's inside first";
  tree->SetButtonStyle(bsTriangle);
  // Fetched again after the change, because the earlier pointer belongs to the button of the old
  // style.
  minus = tree->ButtonBitmap(true).Handle();
  EXPECT_EQ(minus->Pixel(4, 3) & 0xFFFFFF, 0u) << "the triangle after the change";
  tree->SetButtonStyle(bsRectangle);
  tree->SetButtonFillMode(fmShaded);
  for (bool expanded : {true, false}) {
    const TGdiBitmap& shaded = *tree->ButtonBitmap(expanded).Handle();
    EXPECT_EQ(shaded.Pixel(0, 0) & 0xFFFFFF, 0xFF00FFu) << "cut corner";
    EXPECT_EQ(shaded.Pixel(4, 4) & 0xFFFFFF, 0u) << "the bar";
    // (4, 6) lies below the bar, on the upright that only the plus has.
    EXPECT_EQ((shaded.Pixel(4, 6) & 0xFFFFFF) == 0, !expanded) << "the plus's upright";
    // Compares one colour channel in the first and the last line inside the frame, in a column
    // that neither bar touches.
    const std::uint32_t top = shaded.Pixel(2, 1) & 0xFF;
    const std::uint32_t bottom = shaded.Pixel(2, 7) & 0xFF;
    EXPECT_GT(top, bottom) << "the face darkens downwards";
  }
  EXPECT_EQ(DrawShadedButton("DTREE_XPBUTTON"), nullptr);
}

// The workspace's three columns with grid lines: each row cell by cell, the
// vertical lines carried down below the last row under toFullVertGridLines.
TEST_F(PaintTest, ThreeColumnsDrawTheirGridLines) {
  tree->SetBounds(0, 0, 500, 200);
  TDataTreeColumns& columns = tree->Header().Columns();
  // The columns end at 96, 96 + 192 = 288 and 288 + 96 = 384, the positions tested below.
  for (int width : {96, 192, 96}) columns.AddColumn().SetWidth(width);
  columns.ColumnAt(1).SetColor(clYellow);
  Include(*tree, toShowHorzGridLines);
  Include(*tree, toShowVertGridLines);
  tree->SetRootNodeCount(2);
  TBitmap painted(500, 200, pf32bit);
  const TColor grid = ColorToRGB(tree->Colors().Color(GridLineColor));
  // Grid lines and column colours are drawn only if the paint call asks for them, whatever the
  // tree's own options say.
  auto paint = [&] { tree->PaintTreeTo(painted.Canvas(), Rect(0, 0, 500, 200), Point(0, 0), {ptoGridLines, ptoColumnColor}); };
  // Counts grid-coloured pixels; a dotted line has half as many as its length.
  auto gridIn = [&](const TRect& area) { return CountPixels(*painted.Handle(), area, grid); };
  paint();
  const int rows = 2 * static_cast<int>(tree->DefaultNodeHeight());
  for (int right : {96, 288, 384})
    EXPECT_EQ(gridIn(Rect(right - 1, 0, right, rows)), rows / 2) << "a dotted line along the cell's right edge at " << right;
  // 384 pixels dotted give 192; one pixel less is allowed.
  EXPECT_GE(gridIn(Rect(0, 17, 384, 18)), 384 / 2 - 1) << "a dotted line along the row's bottom";
  EXPECT_EQ(gridIn(Rect(95, rows, 96, 200)), 0) << "no full-height lines yet";
  // The area lies inside the second column, clear of its edges at 96 and 288. Each pixel of it
  // must be yellow, 180 wide and 200 - 36 = 164 high.
  EXPECT_EQ(CountPixels(*painted.Handle(), Rect(100, rows, 280, 200), ColorToRGB(clYellow)), 180 * (200 - rows))
      << "the column colour below the rows";

  Include(*tree, toFullVertGridLines);
  paint();
  // Below the two rows 164 pixels remain, so a dotted line has 82.
  for (int right : {96, 288, 384})
    EXPECT_EQ(gridIn(Rect(right - 1, rows, right, 200)), (200 - rows) / 2) << "down to the bottom at " << right;

  tree->Header().SetOptions(tree->Header().Options() + TDTHeaderOptions{hoAutoResize});
  paint();
  // Under automatic sizing the last column no longer has the width set above, so its right edge is
  // read back.
  const int autoRight = columns.ColumnAt(2).Left() + columns.ColumnAt(2).Width();
  // The first strip stops at y 17, where the row's horizontal grid line would be counted along
  // with it.
  EXPECT_EQ(gridIn(Rect(autoRight - 1, 0, autoRight, 17)) + gridIn(Rect(autoRight - 1, rows, autoRight, 200)), 0)
      << "none at the auto-sized last column";
  // The other columns keep their lines.
  EXPECT_GT(gridIn(Rect(95, 0, 96, 200)), 0);
}

// A window whose pending update area is emptied, to see what repaints it.
class RepaintTest : public testing::Test {
protected:
  RepaintTest() {
    tree.SetParent(&form);
    tree.SetBounds(0, 0, 200, 100);
    // The window has to exist before its update area can be read or emptied. Creating it leaves
    // the whole area pending, which is cleared here.
    tree.HandleNeeded();
    ValidateRect(tree.Handle(), nullptr);
  }
  // Tells whether a repaint has been requested since the last call, and clears the request. So
  // each call answers only for what happened after the one before it.
  bool Invalidated() {
    TRect update;
    const bool pending = GetUpdateRect(tree.Handle(), &update, false);
    ValidateRect(tree.Handle(), nullptr);
    return pending;
  }
  // Declared before the tree, so it is destroyed after it.
  TForm form{nullptr};
  TTestTree tree;
};

TEST_F(RepaintTest, PaintingPropertiesRepaintUnlessLoading) {
  // For each property a value unlike the default for true, and the default for false. The loop can
  // thus run the same two steps for all of them, and each call is a real change.
  const std::vector<std::pair<const char*, std::function<void(bool)>>> setters = {
      {"Alignment", [&](bool on) { tree.SetAlignment(on ? taCenter : taLeftJustify); }},
      {"TextMargin", [&](bool on) { tree.SetTextMargin(on ? 6 : 4); }},
      {"LineMode", [&](bool on) { tree.SetLineMode(on ? lmBands : lmNormal); }},
      {"LineStyle", [&](bool on) { tree.SetLineStyle(on ? lsSolid : lsDotted); }},
      {"ButtonStyle", [&](bool on) { tree.SetButtonStyle(on ? bsTriangle : bsRectangle); }},
      {"ButtonFillMode", [&](bool on) { tree.SetButtonFillMode(on ? fmShaded : fmTreeColor); }},
      {"NodeAlignment", [&](bool on) { tree.SetNodeAlignment(on ? naFromTop : naProportional); }},
      {"SelectionCurveRadius", [&](bool on) { tree.SetSelectionCurveRadius(on ? 3 : 0); }},
  };
  for (const auto& [name, set] : setters) {
    set(true);
    EXPECT_TRUE(Invalidated()) << name;
    tree.BeginLoading();
    set(false);
    // While loading, a value is stored without asking for a repaint; the checks after the loop
    // show that it was really taken over.
    EXPECT_FALSE(Invalidated()) << name << " while loading";
    tree.Loaded();
  }
  EXPECT_EQ(tree.TextMargin(), 4);
  EXPECT_EQ(tree.LineStyle(), lsDotted);
}

TEST_F(RepaintTest, ImageListsRepaintOnChangeAndAreForgottenWhenFreed) {
  auto images = std::make_unique<TImageList>(16, 16);
  auto stateImages = std::make_unique<TImageList>(16, 16);
  tree.SetImages(images.get());
  tree.SetStateImages(stateImages.get());
  // This also empties the update area, so the next check reports only the change of the list's
  // size.
  EXPECT_TRUE(Invalidated());
  images->SetSize(8, 8);
  EXPECT_TRUE(Invalidated()) << "a change to the list repaints";
  tree.SetImages(nullptr);
  // Taking the list off requests a repaint of its own. It is cleared here, or the next check would
  // mistake it for a reaction to the old list.
  Invalidated();
  images->SetSize(16, 16);
  EXPECT_FALSE(Invalidated()) << "a list no longer used is not heard";
  // The list is destroyed while still in use. The tree has to drop its pointer by itself, or its
  // next paint would use freed memory.
  stateImages.reset();
  EXPECT_EQ(tree.StateImages(), nullptr);
  EXPECT_TRUE(Invalidated()) << "the tree repaints without the freed list";

  auto checks = std::make_unique<TImageList>(16, 16);
  tree.SetCheckImageKind(ckCustom);
  tree.SetCustomCheckImages(checks.get());
  EXPECT_EQ(tree.ActiveCheckImages(), checks.get());
  // Losing the custom check images also changes the kind back to the light ones, so there is still
  // a list to draw checks from.
  checks.reset();
  EXPECT_EQ(tree.CustomCheckImages(), nullptr);
  EXPECT_EQ(tree.CheckImageKind(), ckLightCheck);
  EXPECT_NE(tree.ActiveCheckImages(), nullptr) << "the light check images";
}

// Inside the window's sunken edge (2 pixels): a bevel of two 1-pixel cuts, then a 3-pixel border.
TEST(WindowTest, TheBevelAndBorderFrameTheHeaderAndClient) {
  TForm form(nullptr);
  TTestTree tree;
  tree.SetParent(&form);
  tree.SetBounds(0, 0, 200, 100);
  tree.HandleNeeded();
  tree.Colors().SetColor(BorderColor, clRed);
  tree.SetBorderWidth(3);
  tree.SetBevelKind(bkTile);
  TPoint origin = Point(0, 0);
  ClientToScreen(tree.Handle(), origin);
  TRect window;
  GetWindowRect(tree.Handle(), window);
  // Distance from the window's outer corner to its client area: sunken edge 2, bevel 2, border 3.
  // The same 7 pixels are lost on the right, which leaves 186 of 200 for the client.
  EXPECT_EQ(origin.X - window.Left, 2 + 2 + 3);
  EXPECT_EQ(tree.ClientWidth(), 200 - 2 * 7);
  // A wParam of 1 asks for the whole frame to be painted.
  tree.Perform(WM_NCPAINT, 1, 0);
  // The ordinary device context covers the client area only; this one includes the frame and
  // counts from the window's corner. It must be released after use.
  const HDC dc = GetWindowDC(tree.Handle());
  // The edge covers x 0 and 1, the bevel 2 and 3, the border 4 to 6. So 5 and 6 are red, and 3 is
  // not.
  EXPECT_EQ(GetPixel(dc, 5, 50), ColorToRGB(clRed)) << "the border inside the bevel";
  EXPECT_EQ(GetPixel(dc, 6, 50), ColorToRGB(clRed));
  EXPECT_NE(GetPixel(dc, 3, 50), ColorToRGB(clRed)) << "the bevel";
  ReleaseDC(tree.Handle(), dc);
  tree.SetBevelEdges({beLeft, beRight, beBottom});
  // The conversion changes the point in place, so it is set back to the client's corner first.
  ClientToScreen(tree.Handle(), origin = Point(0, 0));
  EXPECT_EQ(origin.Y - window.Top, 2 + 3) << "no bevel on the top edge";
  tree.Header().SetOptions(tree.Header().Options() + TDTHeaderOptions{hoVisible});
  // The header starts inside the frame: 7 from the left and right, but only 5 from the top, where
  // the bevel is now missing.
  EXPECT_EQ(tree.Header().HeaderRect(), Rect(7, 5, 193, 5 + tree.Header().Height())) << "the header inside the frame";
  tree.SetParent(nullptr);
}

TEST(WindowTest, ScaleLoadAndRemoval) {
  TTestTree tree;
  Include(tree, toAutoChangeScale);
  tree.ChangeScale(120, 96);
  // 18 x 120 / 96 = 22.5, which becomes 23.
  EXPECT_EQ(tree.DefaultNodeHeight(), 23u) << "22.5 rounds up";
  tree.BeginLoading();
  // The count is only remembered during loading; Loaded makes the nodes.
  tree.SetRootNodeCount(5);
  EXPECT_EQ(tree.FirstRootNodeRaw(), nullptr) << "only stored while loading";
  tree.Loaded();
  EXPECT_EQ(AllNodes(tree).size(), 5u);
  CheckTree(tree);
  {
    // The inner block ends the menu's life while the tree still refers to it.
    TPopupMenu menu(nullptr);
    tree.SetPopupMenu(&menu);
  }
  EXPECT_EQ(tree.PopupMenu(), nullptr) << "the freed menu is forgotten";
  tree.SetAnimationDuration(0);
  // A duration of 0 switches the animation option off, and a positive one switches it on again.
  EXPECT_FALSE(tree.TreeOptions().AnimationOptions().Contains(toAnimatedToggle));
  tree.SetAnimationDuration(150);
  EXPECT_TRUE(tree.TreeOptions().AnimationOptions().Contains(toAnimatedToggle));
}

}  // namespace
