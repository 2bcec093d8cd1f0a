// Painting: PaintTreeTo composes every row that meets the window in one
// row-high bitmap and copies it to the target, so no row ever flickers and
// only the rows in the window are visited; the pieces below draw lines,
// buttons, images, selection and grid lines into that row.

#include <algorithm>

#include "runtime/MulDiv.h"

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiObject.h"
#include "toolkit/win/Edges.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "treeview/BaseDataTree.h"
#include "treeview/DTColors.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeOptions.h"
#include "treeview/PaintInfo.h"
#include "treeview/ScrollBarOptions.h"
#include "treeview/TreeImages.h"
#include "treeview/TreeRoutines.h"

namespace {

// Width and height of the plus and minus buttons. It is odd, so the strokes of the sign have a
// true middle pixel at 4.
constexpr int ButtonSize = 9;
// Marks the see-through pixels of a button bitmap. A button drawn in exactly this colour would
// have holes.
constexpr TColor ButtonKey = 0xFF00FF;

// The half of a length rounded to the even neighbour.
int HalfToEven(int value) { return (value / 2) + ((value % 2 != 0 && (value / 2) % 2 != 0) ? 1 : 0); }

// The system's focus rectangle inverts every other pixel of its edges: its
// pattern takes the context's colours, white text on black; the canvas's
// own colours come back afterwards.
void DrawSystemFocusRect(TCanvas& canvas, const TRect& rect) {
  // The colours are set on the raw context behind the canvas's back, so they must be put back here
  // for later drawing.
  const HDC dc = canvas.Handle();
  const TColor text = SetTextColor(dc, clWhite);
  const TColor background = SetBkColor(dc, clBlack);
  DrawFocusRect(dc, rect);
  SetTextColor(dc, text);
  SetBkColor(dc, background);
}

}  // namespace

// ---- Pieces --------------------------------------------------------------------------

void TBaseDataTree::ComputeVerticalAlignment(PDataNode node, int& vAlign, int& vButtonAlign) const {
  const int height = node->NodeHeight;
  const int align = node->Align;
  switch (nodeAlignment_) {
    case naFromBottom: vAlign = height - align; break;
    case naFromTop: vAlign = align; break;
    case naProportional:
      if (Images() || StateImages()) {
        const int imageHeight = Images() ? Images()->Height() : StateImages()->Height();
        vAlign = MulDiv(height - imageHeight, align, 100) + imageHeight / 2;
      } else if (options_->PaintOptions().Contains(toShowButtons)) {
        vAlign = MulDiv(height - ButtonSize, align, 100) + ButtonSize / 2;
      } else {
        vAlign = MulDiv(height, align, 100);
      }
      break;
  }
  vButtonAlign = vAlign - ButtonSize / 2;
}

// Builds one line type for each indentation level, outermost first, and returns how many ancestors
// are selected. PaintRows calls it for the first row only; AdvanceLineImage carries the result on
// from there.
int TBaseDataTree::ComputeLineImage(PDataNode node, TLineImage& lineImage) const {
  const TDTPaintOptions paint = options_->PaintOptions();
  const bool showRoot = paint.Contains(toShowRoot);
  int selected = 0;
  unsigned levels = showRoot ? 1 : 0;
  for (PDataNode run = node->Parent; run != root_; run = run->Parent) {
    ++levels;
    if (run->Has(nsSelected)) ++selected;
  }
  // A third-level node gets 3 entries with the root level shown and 2 without. The entries exist
  // even when no lines are drawn, because their number also gives the indentation.
  lineImage.assign(levels, ltNone);
  if (!paint.Contains(toShowTreeLines) || levels == 0) return selected;
  size_t position = levels - 1;
  PDataNode run = node;
  if (node->Parent != root_) {
    // The deepest entry is the node's own connector. The entries to its left belong to its
    // ancestors and are either a line passing through to a later sibling or empty.
    lineImage[position--] = HasShownLaterSibling(node) ? ltTopDownRight : ltTopRight;
    for (run = node->Parent; run->Parent != root_; run = run->Parent)
      lineImage[position--] = HasShownLaterSibling(run) ? ltTopDown : ltNone;
  }
  if (!showRoot) return selected;
  const bool later = HasShownLaterSibling(run);
  // If the node has a parent below the root, the outermost entry belongs to its top ancestor and
  // can only pass through. Otherwise it is the node's own connector, and the very first row must
  // have no line going up.
  if (run != node) {
    lineImage[0] = later ? ltTopDown : ltNone;
  } else {
    const bool first = run == FirstVisibleNodeRaw();
    lineImage[0] = first ? (later ? ltBottomRight : ltRight) : (later ? ltTopDownRight : ltTopRight);
  }
  return selected;
}

// Places an image on the side where reading starts and takes its width plus a gap of 2 from the
// rectangle, so the next image follows it. With Left 4 and width 16 the image lies at 4 and Left
// becomes 22; from Right 100, right to left, it lies at 84 and Right becomes 82.
void TBaseDataTree::PlaceImage(TImageList& images, int vAlign, TRect& r, TPaintImageEntry& entry,
                               bool rightToLeft) const {
  if (rightToLeft) {
    r.Right -= images.Width();
    entry.XPos = r.Right;
    r.Right -= 2;
  } else {
    entry.XPos = r.Left;
    r.Left += images.Width() + 2;
  }
  entry.YPos = r.Top + vAlign - images.Height() / 2;
}

// Moves the content and the image slots inwards by the indentation, after they were placed as if
// there were none. Two levels of 18 move them by 36, or by -36 when reading right to left.
void TBaseDataTree::IndentPaintPositions(TDTPaintInfo& paintInfo, int levels) const {
  const int shift = levels * static_cast<int>(indent_) * (paintInfo.RightToLeft ? -1 : 1);
  if (paintInfo.RightToLeft)
    paintInfo.ContentRect.Right += shift;
  else
    paintInfo.ContentRect.Left += shift;
  for (TPaintImageEntry& entry : paintInfo.ImageSlots) entry.XPos += shift;
}

// Returns the eight rows of the line pattern, one 16-bit value each. A custom pattern must
// therefore provide eight such values that stay valid until LineBrushBitmap has read them; a null
// answer falls back to the dotted one.
const std::uint16_t* TBaseDataTree::FireGetLineStyle() {
  static constexpr std::uint16_t Dotted[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  static constexpr std::uint16_t Solid[8] = {};
  if (lineStyle_ == lsSolid) return Solid;
  const void* bits = Dotted;
  if (lineStyle_ == lsCustomStyle && OnGetLineStyle) OnGetLineStyle(this, bits);
  return static_cast<const std::uint16_t*>(bits ? bits : Dotted);
}

TBitmap& TBaseDataTree::LineBrushBitmap(TColor color) {
  // The brush is chosen by colour alone, so tree lines in the same colour as the grid lines share
  // the grid's bitmap. Each bitmap is kept until its colour or the tree's own colour changes.
  TLineBrush& brush = color == colors_->Color(GridLineColor) ? gridLineBrush_ : treeLineBrush_;
  if (!brush.Bitmap || brush.Color != color || brush.Background != Color()) {
    brush.Bitmap = std::make_unique<TBitmap>(8, 8, pf32bit);
    brush.Color = color;
    brush.Background = Color();
    const std::uint16_t* pattern = FireGetLineStyle();
    TCanvas& canvas = brush.Bitmap->Canvas();
    // Columns 0 to 7 are read from bit 7 down to bit 0. A clear bit takes the line colour and a
    // set bit the tree's colour, so a pattern of zeros is a solid line.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) canvas.SetPixel(x, y, (pattern[y] & (0x80 >> x)) == 0 ? color : Color());
  }
  return *brush.Bitmap;
}

// LineBrushBitmap does not compare the line style, so a change of style has to drop both bitmaps
// here.
void TBaseDataTree::ForgetLineBrushes() {
  treeLineBrush_.Bitmap.reset();
  gridLineBrush_.Bitmap.reset();
}

void TBaseDataTree::DrawDottedLine(TDTPaintInfo& paintInfo, TColor color, const TRect& pixels) {
  TCanvas& canvas = *paintInfo.Canvas;
  // The line is a fill with a patterned brush, with the brush origin deciding where the pattern
  // begins. The bitmap is taken off again below, or later fills would be patterned too.
  canvas.Brush().SetBitmap(&LineBrushBitmap(color));
  SetBrushOrgEx(canvas.Handle(), paintInfo.PatternOrigin.X, paintInfo.PatternOrigin.Y, nullptr);
  canvas.FillRect(pixels);
  canvas.Brush().SetBitmap(nullptr);
}

// Both ends are included and may come in either order: 9 to 18 paints 10 pixels, one pixel high.
void TBaseDataTree::DrawDottedHorzLine(TDTPaintInfo& paintInfo, TColor color, int left, int right, int y) {
  DrawDottedLine(paintInfo, color, Rect(std::min(left, right), y, std::max(left, right) + 1, y + 1));
}

void TBaseDataTree::DrawDottedVertLine(TDTPaintInfo& paintInfo, TColor color, int top, int bottom, int x) {
  DrawDottedLine(paintInfo, color, Rect(x, std::min(top, bottom), x + 1, std::max(top, bottom) + 1));
}

// Draws one level's share of the lines in one row, in a box indent_ wide that starts at x. The
// stem stands at half the indentation and the branch leaves it at vAlign: with indent 18, x 0 and
// vAlign 9 the stem is at 9 and the branch runs from 9 to 18.
void TBaseDataTree::DrawLineSegment(TDTPaintInfo& paintInfo, TColor color, int x, int y, int height, int vAlign,
                                    TDTLineType style) {
  const int half = static_cast<int>(indent_) / 2;
  const int indent = static_cast<int>(indent_);
  // The horizontal part points to the content: right, or left when reading right to left.
  const bool rightToLeft = paintInfo.RightToLeft;
  auto horizontal = [&] {
    if (rightToLeft)
      DrawDottedHorzLine(paintInfo, color, x, x + half, y + vAlign);
    else
      DrawDottedHorzLine(paintInfo, color, x + half, x + indent, y + vAlign);
  };
  // Bands have their border on the outer side of the level: the first pixel, or the last one when
  // reading right to left.
  const int edge = rightToLeft ? x + indent - 1 : x;
  switch (style) {
    case ltBottomRight:
      DrawDottedVertLine(paintInfo, color, y + vAlign, y + height, x + half);
      horizontal();
      break;
    case ltTopDown: DrawDottedVertLine(paintInfo, color, y, y + height, x + half); break;
    case ltTopDownRight:
      DrawDottedVertLine(paintInfo, color, y, y + height, x + half);
      horizontal();
      break;
    case ltRight: horizontal(); break;
    case ltTopRight:
      DrawDottedVertLine(paintInfo, color, y, y + vAlign, x + half);
      horizontal();
      break;
    case ltLeft: DrawDottedVertLine(paintInfo, color, y, y + height, edge); break;
    case ltLeftBottom:
      DrawDottedVertLine(paintInfo, color, y, y + height, edge);
      DrawDottedHorzLine(paintInfo, color, x, x + indent, y + height);
      break;
    case ltNone: break;
  }
}

// The left edge of a level's box. With indent 18, level 2 starts 36 from the cell's left; in a
// right-to-left cell ending at 200 it starts at 200 - 18 - 36 = 146.
int TBaseDataTree::LevelLeft(const TDTPaintInfo& paintInfo, size_t level) const {
  const int offset = static_cast<int>(level * indent_);
  return paintInfo.RightToLeft ? paintInfo.CellRect.Right - static_cast<int>(indent_) - offset
                               : paintInfo.CellRect.Left + offset;
}

void TBaseDataTree::PaintLineImage(TDTPaintInfo& paintInfo, const TLineImage& lineImage, int vAlign) {
  const PDataNode node = paintInfo.Node;
  if (lineMode_ == lmNormal) {
    const TColor color = colors_->Color(TreeLineColor);
    for (size_t level = 0; level < lineImage.size(); ++level)
      DrawLineSegment(paintInfo, color, LevelLeft(paintInfo, level), paintInfo.CellRect.Top, node->NodeHeight, vAlign,
                      lineImage[level]);
    return;
  }
  if (!paintInfo.PaintOptions.Contains(ptoGridLines)) return;
  TLineImage bands(lineImage.size(), ltNone);
  // Goes from the deepest level outwards, because a level may copy the band just settled to its
  // right. For a collapsed last child, {ltTopDown, ltTopRight} gives a bottom edge at level 1,
  // which level 0 takes over; with ltTopDownRight at level 1, level 0 gets just its left edge.
  for (size_t i = lineImage.size(); i-- > 0;) {
    // While shown children follow, the band stays open at the bottom, so each level gets only its
    // side edge.
    if (node->Has(nsExpanded) && !node->Has(nsAllChildrenHidden)) {
      bands[i] = ltLeft;
      continue;
    }
    switch (lineImage[i]) {
      case ltNone:
      case ltTopDown: {
        const bool lastLevel = i + 1 >= lineImage.size();
        const TDTLineType next = lastLevel ? ltNone : lineImage[i + 1];
        bands[i] = !lastLevel && (next == ltNone || next == ltTopRight) ? bands[i + 1] : ltLeft;
        break;
      }
      case ltBottomRight:
      case ltTopDownRight:
      case ltRight:
      case ltTopRight: bands[i] = ltLeftBottom; break;
      default: break;
    }
  }
  const TColor color = colors_->Color(GridLineColor);
  // One less than the node's height puts the bottom edge on the row's last pixel line instead of
  // just below it.
  for (size_t level = 0; level < bands.size(); ++level)
    DrawLineSegment(paintInfo, color, LevelLeft(paintInfo, level), paintInfo.CellRect.Top, node->NodeHeight - 1,
                    vAlign, bands[level]);
}

// Rebuilds both bitmaps together from the present style and fill mode, replacing the old pair.
void TBaseDataTree::BuildButtonBitmaps() {
  for (bool plus : {false, true}) {
    std::unique_ptr<TBitmap> bitmap =
        buttonStyle_ == bsRectangle && buttonFillMode_ == fmShaded
            ? DrawShadedButton(plus ? "DTREE_XPBUTTONPLUS" : "DTREE_XPBUTTONMINUS")
            : DrawClassicButton(plus);
    bitmap->SetTransparentColor(ButtonKey);
    bitmap->SetTransparent(true);
    (plus ? plusBitmap_ : minusBitmap_) = std::move(bitmap);
  }
}

std::unique_ptr<TBitmap> TBaseDataTree::DrawClassicButton(bool plus) {
  auto bitmap = std::make_unique<TBitmap>(ButtonSize, ButtonSize, pf32bit);
  TCanvas& canvas = bitmap->Canvas();
  // The whole bitmap starts in the key colour; what is not drawn over stays see-through.
  canvas.Brush().SetColor(ButtonKey);
  canvas.FillRect(Rect(0, 0, ButtonSize, ButtonSize));
  if (buttonStyle_ == bsTriangle) {
    canvas.Pen().SetColor(clBlack);
    canvas.Brush().SetColor(clBlack);
    // The collapsed triangle points right and the expanded one points down.
    const std::vector<TPoint> triangle = plus ? std::vector<TPoint>{{2, 0}, {6, 4}, {2, 8}}
                                              : std::vector<TPoint>{{0, 2}, {8, 2}, {4, 6}};
    canvas.Polygon(triangle);
    return bitmap;
  }
  // The fill is set before Rectangle, which uses it for the inside. A clear brush leaves the key
  // colour there, so the row shows through the frame.
  if (buttonFillMode_ == fmTreeColor) canvas.Brush().SetColor(Color());
  if (buttonFillMode_ == fmWindowColor) canvas.Brush().SetColor(clWindow);
  if (buttonFillMode_ == fmTransparent) canvas.Brush().SetStyle(bsClear);
  canvas.Pen().SetColor(colors_->Color(TreeLineColor));
  canvas.Rectangle(0, 0, ButtonSize, ButtonSize);
  canvas.Pen().SetColor(Font().Color());
  // LineTo leaves out its end point, so 2 to 7 paints pixels 2 to 6, centred in the 9.
  canvas.MoveTo(2, 4);
  canvas.LineTo(7, 4);
  if (plus) {
    canvas.MoveTo(4, 2);
    canvas.LineTo(4, 7);
  }
  return bitmap;
}

TBitmap& TBaseDataTree::ButtonBitmap(bool expanded) {
  // Both bitmaps are built together, so testing one is enough. This also serves a tree whose
  // button properties were set while loading.
  if (!plusBitmap_) BuildButtonBitmaps();
  return expanded ? *minusBitmap_ : *plusBitmap_;
}

// Lays the ground of a whole row before its cells are drawn. The handler may change the colour and
// the action; with an action other than eaColor or eaDefault nothing is filled here and the
// handler has to cover the old row left in the bitmap.
void TBaseDataTree::EraseNodeBackground(TDTPaintInfo& paintInfo, const TRect& r, TPoint pictureOffset) {
  TColor color = Color();
  TItemEraseAction action = eaDefault;
  TCanvas& canvas = *paintInfo.Canvas;
  if (OnBeforeItemErase) OnBeforeItemErase(this, canvas, paintInfo.Node, r, color, action);
  if (action == eaColor) {
    canvas.Brush().SetColor(color);
    canvas.FillRect(r);
  } else if (action == eaDefault && ShowsBackground(paintInfo.PaintOptions)) {
    DrawBackground(canvas, r, pictureOffset);
  } else if (action == eaDefault) {
    const TDTSelectionOptions selection = options_->SelectionOptions();
    // A full-row selection is drawn here as one bar across the row. A blended one is left to
    // PaintCellSelection, which needs the finished ground beneath it.
    if (paintInfo.Node->Has(nsSelected) && paintInfo.PaintOptions.Contains(ptoSelection) &&
        selection.Contains(toFullRowSelect) && !options_->PaintOptions().Contains(toUseBlendedSelection)) {
      canvas.Brush().SetColor(Color());
      canvas.FillRect(r);
      TRect bar = r;
      // Leaves the last pixel line to the horizontal grid line.
      if (options_->PaintOptions().Contains(toShowHorzGridLines)) --bar.Bottom;
      UseSelectionColors(canvas);
      canvas.RoundRect(bar.Left, bar.Top, bar.Right, bar.Bottom, selectionCurveRadius_, selectionCurveRadius_);
    } else {
      canvas.Brush().SetColor(Color());
      canvas.FillRect(r);
    }
  }
  if (OnAfterItemErase) OnAfterItemErase(this, canvas, paintInfo.Node, r);
}

// The non-empty test also keeps the tiled drawing from dividing by a picture width or height of 0.
bool TBaseDataTree::ShowsBackground(TPaintTreeOptions options) const {
  return options.Contains(ptoBackground) && options_->PaintOptions().Contains(toShowBackground) && !background_->Empty();
}

void TBaseDataTree::DrawBackground(TCanvas& canvas, const TRect& r, TPoint offset) {
  if (options_->PaintOptions().Contains(toStaticBackground))
    DrawFixedBackground(canvas, r, offset);
  else
    DrawTiledBackground(canvas, r, offset);
}

void TBaseDataTree::DrawFixedBackground(TCanvas& canvas, const TRect& r, TPoint offset) {
  // The picture may cover only part of the rectangle, or none of it, so the plain colour goes down
  // first.
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  // The picture lies at its offsets in the window; R moved by Offset is R in the window.
  const TRect picture = Bounds(BackgroundOffsetX(), BackgroundOffsetY(), background_->Width(), background_->Height());
  TRect area = r;
  OffsetRect(area, offset.X, offset.Y);
  TRect shown;
  if (!IntersectRect(shown, picture, area)) return;
  DrawBackgroundPart(canvas, Rect(shown.Left - offset.X, shown.Top - offset.Y, shown.Right - offset.X,
                                  shown.Bottom - offset.Y),
                     Point(shown.Left - picture.Left, shown.Top - picture.Top));
}

void TBaseDataTree::DrawTiledBackground(TCanvas& canvas, const TRect& r, TPoint offset) {
  const int width = background_->Width();
  const int height = background_->Height();
  // The remainder of a negative number is negative in C++, so it is lifted back into the range: -3
  // with size 8 gives 5.
  auto phase = [](int value, int size) { return ((value % size) + size) % size; };
  const int phaseX = phase(r.Left + offset.X + BackgroundOffsetX(), width);
  const int phaseY = phase(r.Top + offset.Y + BackgroundOffsetY(), height);
  // Starts at the tile that contains the corner, which may lie outside, and cuts each tile to the
  // rectangle. With width 8 and phase 5 the first tile starts at -5, shows 3 pixels and reads the
  // picture from 5.
  for (int top = r.Top - phaseY; top < r.Bottom; top += height)
    for (int left = r.Left - phaseX; left < r.Right; left += width) {
      const TRect tile = Rect(std::max(left, r.Left), std::max(top, r.Top), std::min(left + width, r.Right),
                              std::min(top + height, r.Bottom));
      DrawBackgroundPart(canvas, tile, Point(tile.Left - left, tile.Top - top));
    }
}

// Copies without scaling, since source and destination have the same size. The picture's own
// transparent colour is honoured if it has one.
void TBaseDataTree::DrawBackgroundPart(TCanvas& canvas, const TRect& dest, TPoint source) {
  const HDC pictureDC = CreateCompatibleDC(canvas.Handle());
  SelectObject(pictureDC, background_->Handle());
  if (background_->Transparent())
    TransparentBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), pictureDC, source.X, source.Y,
                   dest.Width(), dest.Height(), background_->TransparentColor());
  else
    BitBlt(canvas.Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), pictureDC, source.X, source.Y, SRCCOPY);
  DeleteDC(pictureDC);
}

// In popup mode the tree is drawn as focused even when another window has the keyboard.
bool TBaseDataTree::ShowsFocus() const {
  return Focused() || options_->PaintOptions().Contains(toPopupMode);
}

void TBaseDataTree::UseSelectionColors(TCanvas& canvas) const {
  const bool focused = ShowsFocus();
  canvas.Brush().SetColor(colors_->Color(focused ? FocusedSelectionColor : UnfocusedSelectionColor));
  canvas.Pen().SetColor(colors_->Color(focused ? FocusedSelectionBorderColor : UnfocusedSelectionBorderColor));
}

// Lays the cell's ground and selection before lines, images and content. The order is column
// colour, handler, selection, focus rectangle, so a handler's drawing lies under the selection.
void TBaseDataTree::PaintCellSelection(TDTPaintInfo& paintInfo) {
  TCanvas& canvas = *paintInfo.Canvas;
  const TDataTreeColumns& columns = header_->Columns();
  if (paintInfo.PaintOptions.Contains(ptoColumnColor) && columns.ColumnExists(paintInfo.Column)) {
    canvas.Brush().SetColor(columns.ColumnAt(paintInfo.Column).Color());
    canvas.FillRect(paintInfo.CellRect);
  }
  if (OnBeforeCellPaint) OnBeforeCellPaint(this, canvas, paintInfo.Node, paintInfo.Column, paintInfo.CellRect);
  const TDTSelectionOptions selection = options_->SelectionOptions();
  const bool fullRow = selection.Contains(toFullRowSelect);
  // Without full-row selection only the focused column shows the selection, the drop target and
  // the focus rectangle.
  if (paintInfo.Column != focusedColumn_ && !fullRow) return;
  const bool gridExtensions = options_->MiscOptions().Contains(toGridExtensions);
  TRect highlight = paintInfo.ContentRect;
  // Shrinks the mark to the content when there is room to spare. Centred content 40 wide in 10 to
  // 110 gives (10 + 110 - 40) / 2 = 40, so the mark runs from 40 to 80.
  if (!gridExtensions && paintInfo.ContentWidth < highlight.Width()) {
    switch (paintInfo.Alignment) {
      case taLeftJustify: highlight.Right = highlight.Left + paintInfo.ContentWidth; break;
      case taRightJustify: highlight.Left = highlight.Right - paintInfo.ContentWidth; break;
      case taCenter:
        highlight.Left = (highlight.Left + highlight.Right - paintInfo.ContentWidth) / 2;
        highlight.Right = highlight.Left + paintInfo.ContentWidth;
        break;
    }
  }
  const PDataNode node = paintInfo.Node;
  // The drop target shows as selected only while a drop would go onto it.
  const bool dropOnNode = node == dropTargetNode_ && lastDropMode_ == dmOnNode;
  if (paintInfo.PaintOptions.Contains(ptoSelection) && (node->Has(nsSelected) || dropOnNode)) {
    if (dropOnNode) {
      canvas.Brush().SetColor(colors_->Color(DropTargetColor));
      canvas.Pen().SetColor(colors_->Color(DropTargetBorderColor));
    } else {
      UseSelectionColors(canvas);
    }
    if (gridExtensions || fullRow) highlight = paintInfo.CellRect;
    // Narrow columns can leave nothing after margin, images and indentation; such an empty mark is
    // not drawn.
    if (highlight.Right > highlight.Left) {
      if (options_->PaintOptions().Contains(toUseBlendedSelection)) {
        TRect pixels = highlight;
        // PaintRow has moved the canvas origin to the window's left edge, but the blend works on
        // the bitmap's pixels: with the window at 100, position 130 is pixel 30.
        OffsetRect(pixels, -paintWindowLeft_, 0);
        BlendRect(canvas.Handle(), canvas.Handle(), pixels, pixels.TopLeft(), 3, SelectionBlendFactor,
                  static_cast<int>(ColorToRGB(canvas.Brush().Color())));
      } else {
        canvas.RoundRect(highlight.Left, highlight.Top, highlight.Right, highlight.Bottom, selectionCurveRadius_,
                         selectionCurveRadius_);
      }
    }
  }
  if (paintInfo.PaintOptions.Contains(ptoFocusRect) && node == focusedNode_ && paintInfo.Column == focusedColumn_ &&
      ShowsFocus())
    DrawSystemFocusRect(canvas, gridExtensions ? paintInfo.CellRect : highlight);
}

// Draws the image ResolveImage and PlaceImage prepared for a slot, with its overlay. An index
// below 0 means no image, and then no overlay is asked for either.
void TBaseDataTree::PaintNodeImage(TDTPaintInfo& paintInfo, TPaintImageSlot slot, bool doOverlay) {
  TPaintImageEntry& entry = paintInfo.ImageSlots[slot];
  if (!entry.Images || entry.Index < 0) return;
  const PDataNode node = paintInfo.Node;
  // The node's mark alone is not enough: the cut look also needs a cut that is still pending.
  const bool cutNode = node->Has(nsCutOrCopy) && states_.Contains(tsCutPending);
  const TDTPaintOptions paint = options_->PaintOptions();
  const bool paintFocused = Focused() || paint.Contains(toGhostedIfUnfocused);
  TPaintImageEntry& overlay = paintInfo.ImageSlots[pisOverlay];
  if (doOverlay)
    ResolveImage(paintInfo, ikOverlay, pisOverlay, Images());
  else
    overlay.Index = -1;
  // A disabled tree greys the images of its enabled nodes too.
  const bool enabled = !node->Has(nsDisabled) && Enabled();
  const bool selected = node->Has(nsSelected);
  entry.Images->BlendColor = selected && !entry.Ghosted ? clDefault : Color();
  // Overlay masks count from 1, so overlay 0 becomes mask 1 and overlay 14 mask 15. From 15 on the
  // image is drawn separately at the same spot.
  unsigned style = ILD_TRANSPARENT;
  // The first 15 overlays are the list's overlay slots; later ones are drawn as images of their own.
  if (overlay.Index >= 0 && overlay.Index < 15) style |= INDEXTOOVERLAYMASK(static_cast<unsigned>(overlay.Index) + 1);
  // With full-row selection or grid extensions the selected image keeps its own colours unless it
  // is ghosted or cut.
  const bool plainSelection = selected && !options_->SelectionOptions().Contains(toFullRowSelect) &&
                              !options_->MiscOptions().Contains(toGridExtensions);
  if (paint.Contains(toUseBlendedImages) && paintFocused && (entry.Ghosted || plainSelection || cutNode))
    style |= ILD_BLEND50;
  entry.Images->Draw(*paintInfo.Canvas, entry.XPos, entry.YPos, entry.Index, style, enabled);
  if (overlay.Index >= 15 && overlay.Images)
    overlay.Images->Draw(*paintInfo.Canvas, entry.XPos, entry.YPos, overlay.Index, style, enabled);
}

void TBaseDataTree::ResolveImage(TDTPaintInfo& paintInfo, TDTImageKind kind, TPaintImageSlot slot,
                                 TImageList* defaultImages) {
  TPaintImageEntry& entry = paintInfo.ImageSlots[slot];
  // Cleared before the event, so a handler that does not answer means no image and no ghosting,
  // not the values of an earlier call.
  entry.Index = -1;
  entry.Ghosted = false;
  TImageList* list = FireGetImageIndex(paintInfo.Node, kind, paintInfo.Column, entry.Ghosted, entry.Index);
  // A handler may name another list for this one image; PaintCell then places it by that list's
  // size.
  entry.Images = list ? list : defaultImages;
}

// Draws nothing itself. PaintCell calls it after the images, inside the cell's clipping, and skips
// it for the cell being edited.
void TBaseDataTree::PaintNodeContent(TDTPaintInfo&) {}

void TBaseDataTree::PaintDropIndicator(TCanvas& canvas, const TRect& r) {
  if (lastDropMode_ != dmAbove && lastDropMode_ != dmBelow) return;
  const TPenStyle penStyle = canvas.Pen().Style();
  const TColor brushColor = canvas.Brush().Color();
  // Without a pen the polygon has no outline and takes just the mark colour. Pen style and brush
  // colour are restored below.
  canvas.Pen().SetStyle(psClear);
  canvas.Brush().SetColor(colors_->Color(DropMarkColor));
  const int left = r.Left;
  const int right = r.Right;
  const int top = r.Top;
  const int bottom = r.Bottom;
  // A bar with its two ends bent into the row, along the top edge for a drop above and along the
  // bottom edge for a drop below.
  const std::vector<TPoint> arrow =
      lastDropMode_ == dmAbove
          ? std::vector<TPoint>{{left + 2, top}, {right - 2, top}, {right - 2, top + 6},
                                {right - 6, top + 2}, {left + 6, top + 2}, {left + 2, top + 6}}
          : std::vector<TPoint>{{left + 2, bottom - 1}, {right - 2, bottom - 1}, {right - 2, bottom - 8},
                                {right - 7, bottom - 3}, {left + 7, bottom - 3}, {left + 2, bottom - 8}};
  canvas.Polygon(arrow);
  canvas.Pen().SetStyle(penStyle);
  canvas.Brush().SetColor(brushColor);
}

// ---- The paint pipeline ------------------------------------------------------------------

TPaintTreeOptions TBaseDataTree::EffectivePaintOptions(TPaintTreeOptions options) const {
  const TDTPaintOptions paint = options_->PaintOptions();
  const bool focused = Focused();
  // toAlwaysHideSelection hides it with or without the focus, toHideSelection only while the tree
  // is not focused.
  if (paint.Contains(toAlwaysHideSelection) || (!focused && paint.Contains(toHideSelection)))
    options.Exclude(ptoSelection);
  // Hidden, the focused node's rectangle leaves the selection bar to show
  // it; the rectangle that shows the keys without a focused node stays.
  if (paint.Contains(toHideFocusRect) && focusedNode_) options.Exclude(ptoFocusRect);
  return options;
}

// Paints the part of the tree given by window, in tree coordinates, with its top left corner at
// target on the canvas. The events before and after see the target canvas itself, while the row
// events get the row bitmap.
void TBaseDataTree::PaintTreeTo(TCanvas& targetCanvas, const TRect& window, TPoint target,
                                TPaintTreeOptions paintOptions) {
  // A handler that causes another paint of the tree gets nothing drawn, instead of a nested pass
  // over the same state.
  if (states_.Contains(tsPainting)) return;
  ChangeTreeStates({tsPainting}, {});
  try {
    if (OnBeforePaint) OnBeforePaint(this, targetCanvas);
    PaintRows(targetCanvas, window, target, EffectivePaintOptions(paintOptions));
    if (OnAfterPaint) OnAfterPaint(this, targetCanvas);
  } catch (...) {
    // Left set after an exception, the flag would make each later paint return at once.
    ChangeTreeStates({}, {tsPainting});
    throw;
  }
  ChangeTreeStates({}, {tsPainting});
}

void TBaseDataTree::PaintRows(TCanvas& targetCanvas, const TRect& window, TPoint target,
                              TPaintTreeOptions paintOptions) {
  TBitmap row(std::max(window.Width(), 1), 1, pf32bit);
  TCanvas& rowCanvas = row.Canvas();
  rowCanvas.Lock();
  int baseOffset = 0;
  // baseOffset becomes the top of the row that window.Top cuts through, so the first row may start
  // above the target. With rows of 18 and window.Top 50 the row starts at 36, and rowTop is 36 -
  // 50 = -14 from target.Y.
  PDataNode node = NodeAtPosition(0, window.Top, false, baseOffset);
  if (!node) baseOffset = window.Top;
  const int maximumBottom = target.Y + window.Height();
  int rowTop = target.Y - (window.Top - baseOffset);
  TLineImage lineImage;
  // Counts the selected nodes on the path from the top to the present row, the row's own node
  // included. With ptoSelectedOnly a row is painted while this is above 0, so the children of a
  // selected node come along.
  int selectLevel = 0;
  if (node) selectLevel = ComputeLineImage(node, lineImage);
  // The button stands centred in the deepest level's box: indent 18 and 2 levels give 36 + 4 - 18
  // = 22. Without any level the result is negative, and PaintCell then draws no button.
  const int buttonX = static_cast<int>(indent_) * static_cast<int>(lineImage.size()) +
                      HalfToEven(static_cast<int>(indent_) - ButtonSize) - static_cast<int>(indent_);
  int indentSize = static_cast<int>(lineImage.size());
  int currentButtonX = buttonX;
  while (node && rowTop < maximumBottom) {
    // Must come before height and flags are read, since initialising may change the node.
    // Measuring comes next, so that the bitmap gets the final height.
    Initialized(node);
    if (node->Has(nsSelected)) ++selectLevel;
    if (options_->MiscOptions().Contains(toVariableNodeHeight)) MeasureNodeHeight(rowCanvas, node);
    const int height = node->NodeHeight;
    // Ties the line pattern to the position in the tree, not to the bitmap, so it continues from
    // row to row: after a row 19 high the next one starts with origin 1.
    const TPoint patternOrigin{window.Left & 1, baseOffset & 1};
    baseOffset += height;
    if (selectLevel > 0 || !paintOptions.Contains(ptoSelectedOnly)) {
      if (row.Height() != height) row.SetSize(row.Width(), height);
      PaintRow(rowCanvas, node, window, paintOptions, lineImage, currentButtonX, patternOrigin,
               Point(target.X - window.Left, rowTop));
      PaintRubberBand(rowCanvas, Point(window.Left, baseOffset - height), Rect(0, 0, row.Width(), height));
      // Only the part of the row inside the window reaches the target.
      const int skip = std::max(target.Y - rowTop, 0);
      const int bottom = std::min(rowTop + height, maximumBottom);
      targetCanvas.CopyRect(Rect(target.X, rowTop + skip, target.X + row.Width(), bottom), rowCanvas,
                            Rect(0, skip, row.Width(), bottom - rowTop));
    }
    // Rows left out by ptoSelectedOnly still take up their height, so the painted rows stay at
    // their places and gaps remain between them.
    rowTop += height;
    const PDataNode next = NextVisibleNode(node);
    if (next) AdvanceLineImage(node, next, lineImage, indentSize, currentButtonX, selectLevel);
    node = next;
  }
  rowCanvas.Unlock();
  if (rowTop < maximumBottom) {
    const TRect below = Rect(target.X, rowTop, target.X + window.Width(), maximumBottom);
    PaintBelowRows(targetCanvas, window, target, below, paintOptions);
    // Holds only when there is no visible row at all; the focus rectangle then goes where the
    // first row would be.
    if (MarksKeysOnRowOf(nullptr)) MarkKeysOnFirstRowPlace(targetCanvas, window, target, below, paintOptions);
    PaintRubberBand(targetCanvas, Point(window.Left - target.X, window.Top - target.Y), below);
  }
}

// Brings the line types, button position and selected count from one row to the next without
// walking up the whole path again. Next must be the row that directly follows: a child, a sibling,
// or a later sibling of an ancestor.
void TBaseDataTree::AdvanceLineImage(PDataNode node, PDataNode next, TLineImage& lineImage, int& indentSize,
                                     int& buttonX, int& selectLevel) const {
  const bool lines = options_->PaintOptions().Contains(toShowTreeLines);
  // One level deeper: the parent's connector turns into a line passing by, or into nothing if the
  // parent was the last sibling. Its share of selectLevel stays, as it is now an ancestor.
  if (next->Parent == node) {
    if (indentSize > 0)
      lineImage[static_cast<size_t>(indentSize - 1)] = lines && HasShownLaterSibling(node) ? ltTopDown : ltNone;
    lineImage.push_back(ltNone);
    ++indentSize;
    buttonX += static_cast<int>(indent_);
  } else {
    if (node->Has(nsSelected)) --selectLevel;
    // Going from a third-level node to a top node removes two levels. Each level left also takes
    // back the count of its parent if that was selected.
    for (PDataNode run = node; run->Parent != next->Parent; run = run->Parent) {
      --indentSize;
      lineImage.pop_back();
      buttonX -= static_cast<int>(indent_);
      if (run->Parent->Has(nsSelected)) --selectLevel;
    }
  }
  // The last entry is the connector of next itself. It never needs the form for the first row, as
  // a row came before it.
  if (indentSize > 0)
    lineImage[static_cast<size_t>(indentSize - 1)] =
        !lines ? ltNone : HasShownLaterSibling(next) ? ltTopDownRight : ltTopRight;
}

void TBaseDataTree::PaintRow(TCanvas& canvas, PDataNode node, const TRect& window, TPaintTreeOptions options,
                             const TLineImage& lineImage, int buttonX, TPoint patternOrigin, TPoint pictureOffset) {
  const int height = node->NodeHeight;
  paintWindowLeft_ = window.Left;
  // From here on drawing uses tree positions, and the part from window.Left lands at the bitmap's
  // left edge. The origin goes back to 0 at the end, because the rubber band and the copy to the
  // target use bitmap positions.
  SetWindowOrgEx(canvas.Handle(), window.Left, 0, nullptr);
  const TRect rowRect = Rect(0, 0, std::max(ClientWidth(), RangeX()), height);
  int vAlign = 0;
  int buttonY = 0;
  ComputeVerticalAlignment(node, vAlign, buttonY);
  bool customDraw = false;
  // A handler that sets customDraw takes over background, cells and keyboard mark; the event after
  // the row and the drop mark still follow.
  if (OnBeforeItemPaint) OnBeforeItemPaint(this, canvas, node, rowRect, customDraw);
  if (!customDraw) {
    TDTPaintInfo paintInfo;
    paintInfo.Canvas = &canvas;
    paintInfo.Node = node;
    paintInfo.PaintOptions = options;
    paintInfo.PatternOrigin = patternOrigin;
    EraseNodeBackground(paintInfo, rowRect, pictureOffset);
    const TDataTreeColumns& columns = header_->Columns();
    const bool usesColumns = header_->HasColumns();
    // Without columns the loop runs once, with ColumnNone and the full row as the cell.
    TColumnIndex column = usesColumns ? columns.FirstVisibleColumn() : ColumnNone;
    while (column != ColumnNotFound) {
      TRect cell = rowRect;
      if (usesColumns) {
        const TDataTreeColumn& item = columns.ColumnAt(column);
        item.AbsoluteExtent(cell.Left, cell.Right);
      }
      if (cell.Left >= window.Right) break;
      TColumnIndex next = ColumnNotFound;
      if (!options.Contains(ptoMainColumnOnly) || column == header_->MainColumn()) {
        paintInfo.Column = column;
        paintInfo.CellRect = cell;
        // May widen the cell and names the column to go on with, so columns the cell has spread
        // over are not painted again.
        AdjustCellRect(paintInfo, next);
        cell = paintInfo.CellRect;
        // Cells to the left of the window are not painted but are still walked, because one of
        // them may reach into the window.
        if (cell.Right > window.Left && cell.Right > cell.Left)
          PaintCell(paintInfo, column, cell, options, lineImage, vAlign, buttonX, buttonY);
      } else {
        next = columns.NextVisibleColumn(column);
      }
      if (!usesColumns) break;
      column = next;
    }
    if (MarksKeysOnRowOf(node)) MarkKeysOnRow(canvas, rowRect, options);
  }
  if (OnAfterItemPaint) OnAfterItemPaint(this, canvas, node, rowRect);
  if (options.Contains(ptoDropIndicator)) PaintDropMark(canvas, node, rowRect);
  SetWindowOrgEx(canvas.Handle(), 0, 0, nullptr);
}

// Here the cell keeps its size and the next visible column simply follows.
void TBaseDataTree::AdjustCellRect(TDTPaintInfo& paintInfo, TColumnIndex& nextNonEmpty) {
  nextNonEmpty = header_->Columns().NextVisibleColumn(paintInfo.Column);
}

// Lets a cell spread over the empty ones after it. If the next two columns, 50 and 60 wide, are
// empty, right grows by 110 and the column after them is returned. A right-to-left column or a
// filled cell ends the run.
TColumnIndex TBaseDataTree::SpanFollowingEmptyCells(PDataNode node, TColumnIndex column, int& right) {
  const TDataTreeColumns& columns = header_->Columns();
  TColumnIndex next = columns.NextVisibleColumn(column);
  while (next != ColumnNotFound && !ReadsRightToLeft(next) && FireGetCellIsEmpty(node, next)) {
    right += columns.ColumnAt(next).Width();
    next = columns.NextVisibleColumn(next);
  }
  return next;
}

// Paints one cell in layers: it measures and places the content first, then draws grid lines,
// selection, tree lines, button, check, state and normal image, and the content last. Each step
// takes its space from ContentRect, so their order decides the layout.
void TBaseDataTree::PaintCell(TDTPaintInfo& paintInfo, TColumnIndex column, const TRect& cell,
                              TPaintTreeOptions options, const TLineImage& lineImage, int vAlign, int buttonX,
                              int buttonY) {
  const PDataNode node = paintInfo.Node;
  const TDataTreeColumns& columns = header_->Columns();
  const bool mainColumn = column == header_->MainColumn();
  paintInfo.Column = column;
  paintInfo.CellRect = cell;
  paintInfo.PaintOptions = options;
  paintInfo.Alignment = columns.ColumnExists(column) ? columns.ColumnAt(column).Alignment() : alignment_;
  paintInfo.RightToLeft = ReadsRightToLeft(column);
  if (paintInfo.RightToLeft) paintInfo.Alignment = Mirrored(paintInfo.Alignment);
  // The cell under the editor shows no selection.
  if (states_.Contains(tsEditing) && node == focusedNode_ && (column == editColumn_ || column == ColumnNone))
    paintInfo.PaintOptions.Exclude(ptoSelection);
  // A full-row selection covers the column colour anyway.
  const bool selectedRow = node->Has(nsSelected) && options_->SelectionOptions().Contains(toFullRowSelect) &&
                           paintInfo.PaintOptions.Contains(ptoSelection);
  if (!columns.ColumnExists(column) || columns.ColumnAt(column).Options().Contains(coParentColor) || selectedRow)
    paintInfo.PaintOptions.Exclude(ptoColumnColor);
  paintInfo.ContentWidth = NodeContentWidth(node, column, *paintInfo.Canvas);
  paintInfo.ContentRect = cell;
  if (paintInfo.RightToLeft)
    paintInfo.ContentRect.Right -= margin_;
  else
    paintInfo.ContentRect.Left += margin_;
  const bool rightToLeft = paintInfo.RightToLeft;
  // The same paint info serves all cells of the row, so images of the previous cell must be
  // cleared.
  for (TPaintImageEntry& entry : paintInfo.ImageSlots) entry = TPaintImageEntry{};
  if (CheckImageWidth(node, column) > 0) {
    TPaintImageEntry& check = paintInfo.ImageSlots[pisCheck];
    check.Images = ActiveCheckImages();
    check.Index = CheckImageIndexOf(node);
    PlaceImage(*check.Images, vAlign, paintInfo.ContentRect, check, rightToLeft);
  }
  if (StateImages()) {
    ResolveImage(paintInfo, ikState, pisState, StateImages());
    if (paintInfo.ImageSlots[pisState].Index >= 0)
      PlaceImage(*paintInfo.ImageSlots[pisState].Images, vAlign, paintInfo.ContentRect, paintInfo.ImageSlots[pisState],
                 rightToLeft);
  }
  if (Images()) {
    ResolveImage(paintInfo, node->Has(nsSelected) ? ikSelected : ikNormal, pisNormal, Images());
    if (paintInfo.ImageSlots[pisNormal].Index >= 0)
      PlaceImage(*paintInfo.ImageSlots[pisNormal].Images, vAlign, paintInfo.ContentRect,
                 paintInfo.ImageSlots[pisNormal], rightToLeft);
  }
  // Only the main column is indented. This comes after the images were placed, so they move
  // together with the content.
  if (mainColumn) IndentPaintPositions(paintInfo, static_cast<int>(lineImage.size()));
  TCanvas& canvas = *paintInfo.Canvas;
  // Keeps this cell's clipping from cutting off the next one; it is undone at the end.
  const int saved = SaveDC(canvas.Handle());
  if (header_->HasColumns()) IntersectClipRect(canvas.Handle(), cell.Left, cell.Top, cell.Right, cell.Bottom);
  const TDTPaintOptions paint = options_->PaintOptions();
  if (paintInfo.PaintOptions.Contains(ptoGridLines) && paint.Contains(toShowHorzGridLines)) {
    // In band mode the line leaves the indentation to the bands.
    const bool bands = mainColumn && lineMode_ == lmBands;
    const int left = bands && !rightToLeft ? paintInfo.ContentRect.Left : cell.Left;
    const int right = bands && rightToLeft ? paintInfo.ContentRect.Right - 1 : cell.Right - 1;
    DrawDottedHorzLine(paintInfo, colors_->Color(GridLineColor), left, right, cell.Bottom - 1);
    // The grid line is drawn first and then taken out of both rectangles, so the selection cannot
    // cover it. The vertical line below is handled the same way.
    --paintInfo.CellRect.Bottom;
    --paintInfo.ContentRect.Bottom;
  }
  if (DrawsVertGridLine(column, paintInfo.PaintOptions)) {
    // Right to left an empty cell leaves its neighbour's text room up to the edge.
    if (!rightToLeft || !FireGetCellIsEmpty(node, column))
      DrawDottedVertLine(paintInfo, colors_->Color(GridLineColor), cell.Top, cell.Bottom - 1, cell.Right - 1);
    --paintInfo.CellRect.Right;
    --paintInfo.ContentRect.Right;
  }
  PaintCellSelection(paintInfo);
  if (mainColumn) {
    if (paint.Contains(toShowTreeLines) || lineMode_ == lmBands) PaintLineImage(paintInfo, lineImage, vAlign);
    // With toAutoHideButtons a node whose children are all hidden has no button, as expanding it
    // would show nothing.
    const bool hideButton = node->Has(nsAllChildrenHidden) && options_->AutoOptions().Contains(toAutoHideButtons);
    if (paint.Contains(toShowButtons) && node->Has(nsHasChildren) && !hideButton && buttonX >= 0)
      canvas.Draw(rightToLeft ? cell.Right - buttonX - ButtonSize : cell.Left + buttonX, cell.Top + buttonY,
                  ButtonBitmap(node->Has(nsExpanded)));
    DrawCheckImage(paintInfo);
  }
  PaintNodeImage(paintInfo, pisState, false);
  PaintNodeImage(paintInfo, pisNormal, true);
  if (!(states_.Contains(tsEditing) && node == focusedNode_ && (column == editColumn_ || column == ColumnNone)))
    PaintNodeContent(paintInfo);
  if (OnAfterCellPaint) OnAfterCellPaint(this, canvas, node, column, paintInfo.CellRect);
  RestoreDC(canvas.Handle(), saved);
}

bool TBaseDataTree::DrawsVertGridLine(TColumnIndex column, TPaintTreeOptions paintOptions) const {
  if (!header_->HasColumns() || !paintOptions.Contains(ptoGridLines) ||
      !options_->PaintOptions().Contains(toShowVertGridLines))
    return false;
  // An auto-sized last column reaches the window's edge: no line there.
  const TDataTreeColumns& columns = header_->Columns();
  return !header_->Options().Contains(hoAutoResize) || columns.ColumnAt(column).Position() != columns.Count() - 1;
}

// Fills what lies under the last row: the handler first, then the background picture, then each
// column's colour and the rest in the tree's own.
void TBaseDataTree::PaintBelowRows(TCanvas& targetCanvas, const TRect& window, TPoint target, const TRect& area,
                                   TPaintTreeOptions paintOptions) {
  bool handled = false;
  if (OnPaintBackground) OnPaintBackground(this, targetCanvas, area, handled);
  if (handled) return;
  if (ShowsBackground(paintOptions)) {
    DrawBackground(targetCanvas, area, Point(0, 0));
    return;
  }
  targetCanvas.Brush().SetColor(Color());
  if (!header_->HasColumns()) {
    targetCanvas.FillRect(area);
    return;
  }
  const TDataTreeColumns& columns = header_->Columns();
  const bool fullLines = options_->PaintOptions().Contains(toFullVertGridLines);
  // The end of the columns painted so far. If they end at 210 in an area up to 300, the last fill
  // covers 210 to 300.
  int right = area.Left;
  for (const TDataTreeColumn* column : columns.VisibleColumnsArray()) {
    TRect cell = Rect(target.X + column->Left() - window.Left, area.Top, 0, area.Bottom);
    cell.Right = cell.Left + column->Width();
    // Only the window's own part of the target: a second pass paints beside the first.
    if (cell.Right <= area.Left) continue;
    if (cell.Left >= area.Right) break;
    TRect inside = cell;
    inside.Left = std::max(cell.Left, area.Left);
    inside.Right = std::min(cell.Right, area.Right);
    targetCanvas.Brush().SetColor(column->Options().Contains(coParentColor) ? Color() : column->Color());
    targetCanvas.FillRect(inside);
    // The line lies on the column's last pixel, so a column cut off by the area's right edge gets
    // none.
    if (fullLines && DrawsVertGridLine(column->Index(), paintOptions) && cell.Right <= area.Right) {
      TDTPaintInfo paintInfo;
      paintInfo.Canvas = &targetCanvas;
      paintInfo.PatternOrigin = {window.Left & 1, area.Top & 1};
      DrawDottedVertLine(paintInfo, colors_->Color(GridLineColor), cell.Top, cell.Bottom - 1, cell.Right - 1);
    }
    right = cell.Right;
  }
  targetCanvas.Brush().SetColor(Color());
  if (right < area.Right) targetCanvas.FillRect(Rect(right, area.Top, area.Right, area.Bottom));
}

// Tells whether the keyboard mark belongs on this row: the tree has the focus, but no node does.
// With nullptr it asks for the case of no visible node.
bool TBaseDataTree::MarksKeysOnRowOf(PDataNode node) {
  return !focusedNode_ && HandleAllocated() && Focused() && node == FirstVisibleNode();
}

// The row is a copy, so taking off the grid line's pixel does not change the caller's rectangle.
void TBaseDataTree::MarkKeysOnRow(TCanvas& canvas, TRect row, TPaintTreeOptions paintOptions) {
  if (!paintOptions.Contains(ptoFocusRect)) return;
  if (paintOptions.Contains(ptoGridLines) && options_->PaintOptions().Contains(toShowHorzGridLines)) --row.Bottom;
  DrawSystemFocusRect(canvas, row);
}

// The frame's part outside Below belongs to the rest of the target, which
// this pass does not paint: inverting it there would spoil it.
void TBaseDataTree::MarkKeysOnFirstRowPlace(TCanvas& targetCanvas, const TRect& window, TPoint target,
                                            const TRect& below, TPaintTreeOptions paintOptions) {
  // Where the tree's own top left corner falls on the target; it can lie outside when the window
  // is scrolled.
  const TPoint origin{target.X - window.Left, target.Y - window.Top};
  const TRect place = Rect(origin.X, origin.Y, origin.X + std::max(ClientWidth(), RangeX()),
                           origin.Y + static_cast<int>(defaultNodeHeight_));
  const int saved = SaveDC(targetCanvas.Handle());
  IntersectClipRect(targetCanvas.Handle(), below.Left, below.Top, below.Right, below.Bottom);
  MarkKeysOnRow(targetCanvas, place, paintOptions);
  RestoreDC(targetCanvas.Handle(), saved);
}

// Draws the first row again, or the whole window if there is no row to carry the mark.
void TBaseDataTree::RepaintKeysMark() {
  if (!HandleAllocated() || !Focused()) return;
  if (const PDataNode first = FirstVisibleNode())
    RepaintNode(first);
  else
    Invalidate();
}

// ---- Painting properties ------------------------------------------------------------------

void TBaseDataTree::LinkImageLists() {
  for (TChangeLink* link : {&imagesLink_, &stateImagesLink_, &customCheckImagesLink_})
    link->OnChange = [this] { ImageListChanged(); };
  imagesLink_.OnFree = [this] { ImageListChanged(); };
  stateImagesLink_.OnFree = [this] { ImageListChanged(); };
  // A custom check list that goes away cannot be drawn from any more, so the tree falls back to a
  // built-in kind.
  customCheckImagesLink_.OnFree = [this] { SetCheckImageKind(ckLightCheck); };
}

void TBaseDataTree::ImageListChanged() {
  // Lists may report changes while the tree is being destroyed, when it must not ask for a
  // repaint.
  if (!destroying_ && HandleAllocated()) Invalidate();
}

void TBaseDataTree::SetImages(TImageList* images) {
  if (images == Images()) return;
  imagesLink_.Attach(images);
  if (HandleAllocated() && !IsLoading()) Invalidate();
}

void TBaseDataTree::SetStateImages(TImageList* images) {
  if (images == StateImages()) return;
  stateImagesLink_.Attach(images);
  if (HandleAllocated() && !IsLoading()) Invalidate();
}

void TBaseDataTree::InvalidateUnlessLoading() {
  if (HandleAllocated() && !IsLoading()) Invalidate();
}

void TBaseDataTree::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  InvalidateUnlessLoading();
}

void TBaseDataTree::SetTextMargin(int margin) {
  if (margin == textMargin_) return;
  textMargin_ = margin;
  InvalidateUnlessLoading();
}

void TBaseDataTree::SetLineMode(TDTLineMode mode) {
  if (mode == lineMode_) return;
  lineMode_ = mode;
  InvalidateUnlessLoading();
}

void TBaseDataTree::SetSelectionCurveRadius(int radius) {
  if (radius == selectionCurveRadius_) return;
  selectionCurveRadius_ = radius;
  InvalidateUnlessLoading();
}

void TBaseDataTree::SetNodeAlignment(TDTNodeAlignment alignment) {
  if (alignment == nodeAlignment_) return;
  nodeAlignment_ = alignment;
  InvalidateUnlessLoading();
}

void TBaseDataTree::SetLineStyle(TDTLineStyle style) {
  if (style == lineStyle_) return;
  lineStyle_ = style;
  // While loading only the value is stored; no brush is dropped and no repaint asked for.
  if (IsLoading()) return;
  ForgetLineBrushes();
  if (HandleAllocated()) Invalidate();
}

void TBaseDataTree::SetButtonStyle(TDTButtonStyle style) {
  if (style == buttonStyle_) return;
  buttonStyle_ = style;
  ButtonLookChanged();
}

void TBaseDataTree::SetButtonFillMode(TDTButtonFillMode mode) {
  if (mode == buttonFillMode_) return;
  buttonFillMode_ = mode;
  ButtonLookChanged();
}

void TBaseDataTree::ButtonLookChanged() {
  // While loading nothing is built, as more properties may follow; ButtonBitmap builds the pair on
  // first use.
  if (IsLoading()) return;
  BuildButtonBitmaps();
  if (HandleAllocated()) Invalidate();
}

void TBaseDataTree::SetBackground(const TBitmap& picture) {
  background_->Assign(picture);
  if (HandleAllocated()) Invalidate();
}

void TBaseDataTree::SetBackgroundOffsetX(int x) {
  if (x == backgroundOffset_.X) return;
  backgroundOffset_.X = x;
  if (HandleAllocated()) Invalidate();
}

void TBaseDataTree::SetBackgroundOffsetY(int y) {
  if (y == backgroundOffset_.Y) return;
  backgroundOffset_.Y = y;
  if (HandleAllocated()) Invalidate();
}

// ---- The frame ------------------------------------------------------------------------------

int TBaseDataTree::BevelEdgeSize() const {
  if (bevelKind_ == bkNone) return 0;
  return (bevelInner_ != bvNone ? bevelWidth_ : 0) + (bevelOuter_ != bvNone ? bevelWidth_ : 0);
}

// The values are negative because PaintFrame passes them to InflateRect, which then shrinks the
// rectangle past the border the system draws.
TSize TBaseDataTree::BorderInsets() {
  if (!HandleAllocated()) return {0, 0};
  const LONG_PTR style = GetWindowLongPtr(Handle(), GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtr(Handle(), GWL_EXSTYLE);
  if (exStyle & WS_EX_CLIENTEDGE) return {-GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE)};
  if (style & WS_BORDER) return {-1, -1};
  return {0, 0};
}

// Draws bevel and border on a context that covers the whole window, with 0, 0 at its outer corner.
void TBaseDataTree::PaintFrame(HDC dc) {
  if (bevelKind_ == bkNone && borderWidth_ == 0) return;
  const TSize insets = BorderInsets();
  TRect r = Rect(0, 0, Width(), Height());
  InflateRect(r, insets.cx, insets.cy);
  const TRect outer = r;
  const int saved = SaveDC(dc);
  if (bevelKind_ != bkNone) {
    UINT edge = 0;
    if (bevelInner_ == bvLowered) edge |= BDR_SUNKENINNER;
    if (bevelInner_ == bvRaised) edge |= BDR_RAISEDINNER;
    if (bevelOuter_ == bvLowered) edge |= BDR_SUNKENOUTER;
    if (bevelOuter_ == bvRaised) edge |= BDR_RAISEDOUTER;
    UINT flags = (bevelEdges_.Contains(beLeft) ? BF_LEFT : 0) | (bevelEdges_.Contains(beTop) ? BF_TOP : 0) |
                 (bevelEdges_.Contains(beRight) ? BF_RIGHT : 0) | (bevelEdges_.Contains(beBottom) ? BF_BOTTOM : 0);
    if (bevelKind_ == bkSoft) flags |= BF_SOFT;
    if (bevelKind_ == bkFlat) flags |= BF_FLAT;
    if (!ctl3D_) flags |= BF_MONO;
    TRect bevel = r;
    DrawEdge(dc, bevel, edge, flags);
    const int size = BevelEdgeSize();
    // Only the sides that have a bevel move inwards; the border starts at the window's edge on the
    // others.
    if (bevelEdges_.Contains(beLeft)) r.Left += size;
    if (bevelEdges_.Contains(beTop)) r.Top += size;
    if (bevelEdges_.Contains(beRight)) r.Right -= size;
    if (bevelEdges_.Contains(beBottom)) r.Bottom -= size;
  }
  // Clips to a ring, so the single fill below colours just the border. In a 200 wide window with a
  // bevel of 2 and a border of 3, drawing is held within 2 to 198 and kept out of 5 to 195.
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  InflateRect(r, -borderWidth_, -borderWidth_);
  ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  const HBRUSH brush = CreateSolidBrush(ColorToRGB(colors_->Color(BorderColor)));
  FillRect(dc, outer, brush);
  DeleteObject(brush);
  RestoreDC(dc, saved);
}

// The empty space to the left of the columns when they are narrower than the header: header 500,
// scroll bar 17 and range 400 give 83. Otherwise, and when reading left to right, it is 0.
int TBaseDataTree::RightToLeftOffset() const {
  if (biDiMode_ != bdRightToLeft) return 0;
  const bool verticalBar = ClientHeight() < RangeY() && scrollBarOptions_->HasVertical();
  const int barWidth = verticalBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int headerWidth = header_->HeaderRect().Width();
  return headerWidth >= barWidth + RangeX() ? headerWidth - barWidth - RangeX() : 0;
}

void TBaseDataTree::FrameChanged() {
  if (HandleAllocated()) header_->RecalcHeaderFrame();
}

void TBaseDataTree::SetBevelKind(TBevelKind kind) {
  if (kind == bevelKind_) return;
  bevelKind_ = kind;
  FrameChanged();
}

void TBaseDataTree::SetBevelInner(TPanelBevel bevel) {
  if (bevel == bevelInner_) return;
  bevelInner_ = bevel;
  FrameChanged();
}

void TBaseDataTree::SetBevelOuter(TPanelBevel bevel) {
  if (bevel == bevelOuter_) return;
  bevelOuter_ = bevel;
  FrameChanged();
}

void TBaseDataTree::SetBevelEdges(TBevelEdges edges) {
  if (edges == bevelEdges_) return;
  bevelEdges_ = edges;
  FrameChanged();
}

void TBaseDataTree::SetBevelWidth(int width) {
  // Clamped before the comparison, so setting 0 when the width is already 1 changes nothing.
  width = std::max(width, 1);
  if (width == bevelWidth_) return;
  bevelWidth_ = width;
  FrameChanged();
}

void TBaseDataTree::SetBorderWidth(int width) {
  width = std::max(width, 0);
  if (width == borderWidth_) return;
  borderWidth_ = width;
  FrameChanged();
}

// ---- The window -------------------------------------------------------------------------------

void TBaseDataTree::Paint() {
  const TRect update = Canvas().ClipRect();
  if (update.Right <= update.Left || update.Bottom <= update.Top) return;
  const TPaintTreeOptions options{ptoBackground, ptoColumnColor, ptoFocusRect, ptoSelection, ptoDropIndicator,
                                  ptoGridLines};
  const bool columns = header_->HasColumns();
  const int rightToLeftOffset = columns ? RightToLeftOffset() : 0;
  const int fixedWidth = columns ? header_->Columns().FixedColumnsWidth() : 0;
  // Fixed columns stay where they are; the rest scrolls beside them.
  if (fixedWidth > 0) {
    TRect fixed = Rect(0, 0, fixedWidth, ClientHeight());
    // The vertical offset is negative when scrolled down, so subtracting it gives the tree
    // position: -50 makes the window start at 50. The horizontal scroll offset is left out here,
    // which keeps these columns in place.
    OffsetRect(fixed, -rightToLeftOffset, -offsetY_);
    PaintTreeTo(Canvas(), fixed, Point(0, 0), options);
    if (ClientWidth() <= fixedWidth) return;
    TRect scrolled = Rect(fixedWidth, 0, ClientWidth(), ClientHeight());
    // With 80 fixed, scrolled by 40 and 300 wide, tree positions 120 to 340 are painted from 80
    // on.
    OffsetRect(scrolled, effectiveOffsetX_ - rightToLeftOffset, -offsetY_);
    PaintTreeTo(Canvas(), scrolled, Point(fixedWidth, 0), options);
    return;
  }
  TRect window = update;
  OffsetRect(window, effectiveOffsetX_ - rightToLeftOffset, -offsetY_);
  PaintTreeTo(Canvas(), window, update.TopLeft(), options);
}

void TBaseDataTree::Resize() {
  TCustomControl::Resize();
  // A window without height has no rows to show, so its scroll bars are left as they are.
  if (ClientHeight() <= 0) return;
  // Marks the time in which the scroll bars are refreshed, and is cleared on both ways out so that
  // an exception does not leave it set.
  ChangeTreeStates({tsSizing}, {});
  try {
    RefreshScrollBars(true);
  } catch (...) {
    ChangeTreeStates({}, {tsSizing});
    throw;
  }
  ChangeTreeStates({}, {tsSizing});
}
