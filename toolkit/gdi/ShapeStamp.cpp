#include "toolkit/gdi/ShapeStamp.h"

#include <algorithm>
#include <array>

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"

namespace {

// Two backgrounds and two brush colours, all four unlike the pen's.
std::array<TColor, 4> ColoursOtherThan(TColor pen) {
  static constexpr TColor candidates[] = {clBlack, clWhite, clRed, clLime, clBlue};
  std::array<TColor, 4> chosen{};
  std::size_t count = 0;
  for (const TColor colour : candidates)
    if (colour != pen && count < chosen.size()) chosen[count++] = colour;
  return chosen;
}

// Pixels left .. right - 1 of a 32- or 24-bit row take the colour of a
// 0xAARRGGBB word, as the painter writes it.
void FillRow(std::uint8_t* row, TPixelFormat format, int left, int right, std::uint32_t pixel) {
  if (format == pf32bit) {
    std::fill(reinterpret_cast<std::uint32_t*>(row) + left, reinterpret_cast<std::uint32_t*>(row) + right, pixel);
    return;
  }
  for (std::uint8_t* p = row + std::size_t(left) * 3; p < row + std::size_t(right) * 3; p += 3) {
    p[0] = std::uint8_t(pixel);
    p[1] = std::uint8_t(pixel >> 8);
    p[2] = std::uint8_t(pixel >> 16);
  }
}

std::vector<std::uint32_t> PixelsOf(const TBitmap& picture) {
  std::vector<std::uint32_t> pixels(std::size_t(picture.Width()) * picture.Height());
  for (int y = 0; y < picture.Height(); ++y)
    picture.Handle()->FetchRow(y, 0, picture.Width(), pixels.data() + std::size_t(y) * picture.Width());
  return pixels;
}

}  // namespace

TShapeStamp::TShapeStamp(const TRect& bounds, const TPen& pen, const TBrush& brush,
                         const std::function<void(TCanvas&)>& draw)
    : bounds_(bounds) {
  const int width = bounds.Width(), height = bounds.Height();
  if (width < 3 || height < 3) return;
  const std::array<TColor, 4> colours = ColoursOtherThan(ColorToRGB(pen.Color()));
  const std::uint32_t background[2] = {ColorToPixel(colours[0]), ColorToPixel(colours[1])};
  const std::uint32_t fill[2] = {ColorToPixel(colours[2]), ColorToPixel(colours[3])};
  // The pen starts at a different place in each pass: where it ends tells
  // whether the drawing moved it.
  const TPoint penStart[2] = {{bounds.Left, bounds.Top}, {bounds.Right, bounds.Bottom}};
  TPoint penEnd[2];
  std::vector<std::uint32_t> taken[2];
  TBitmap picture(width, height, pf32bit);
  TCanvas& canvas = picture.Canvas();
  SetWindowOrgEx(canvas.Handle(), bounds.Left, bounds.Top, nullptr);
  for (int pass = 0; pass < 2; ++pass) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(colours[pass]);
    canvas.FillRect(bounds);
    canvas.Pen().Assign(pen);
    canvas.Brush().Assign(brush);
    canvas.Brush().SetColor(colours[2 + pass]);
    canvas.MoveTo(penStart[pass].X, penStart[pass].Y);
    draw(canvas);
    penEnd[pass] = canvas.PenPos();
    taken[pass] = PixelsOf(picture);
  }
  const TDCState& drawn = canvas.Handle()->State();
  state_ = {drawn.Pen->Style, drawn.Pen->Width, drawn.Pen->Color, drawn.Brush->Style, drawn.BkMode, drawn.PolyFillMode};
  movesPen_ = penEnd[0] != penStart[0] || penEnd[1] != penStart[1];
  penAfter_ = penEnd[0];
  // A brush pattern lies where its origin puts it, a mixing raster mode
  // depends on what is below: neither looks the same elsewhere.
  const bool copies = drawn.Rop2 == R2_COPYPEN && (drawn.Brush->Style == BS_SOLID || drawn.Brush->Style == BS_NULL);
  if (!copies || (movesPen_ && penEnd[0] != penEnd[1])) return;
  Classify(taken[0], taken[1], background, fill);
}

// Each pixel is untouched (the two backgrounds), the brush's (the two brush
// colours) or fixed (the same in both); anything else, or a touched pixel
// on the edge, makes the stamp unusable.
void TShapeStamp::Classify(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& second,
                           const std::uint32_t (&background)[2], const std::uint32_t (&fill)[2]) {
  const int width = bounds_.Width(), height = bounds_.Height();
  for (int y = 0; y < height; ++y) {
    TRun* open = nullptr;
    for (int x = 0; x < width; ++x) {
      const std::size_t i = std::size_t(y) * width + x;
      const std::uint32_t a = first[i], b = second[i];
      if (a == background[0] && b == background[1]) {
        open = nullptr;
        continue;
      }
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const bool isFill = a == fill[0] && b == fill[1];
      if (edge || (!isFill && a != b)) {
        runs_.clear();
        return;
      }
      if (open && open->Fill == isFill && (isFill || open->Pixel == a)) {
        ++open->Right;
        continue;
      }
      runs_.push_back({y, x, x + 1, isFill, isFill ? 0 : a});
      open = &runs_.back();
    }
  }
  usable_ = true;
}

bool TShapeStamp::Put(TCanvas& canvas, int dx, int dy) const {
  if (!usable_) return false;
  HDC dc = canvas.RequireState(true, true, false);
  const TDCState& s = dc->State();
  const TPixelFormat format = dc->Surface().Format();
  const bool drawsAlike = !dc->Recorder() && (format == pf32bit || format == pf24bit) && s.Rop2 == R2_COPYPEN &&
                          s.Pen->Style == state_.PenStyle && s.Pen->Width == state_.PenWidth &&
                          s.Pen->Color == state_.PenColor && s.Brush->Style == state_.BrushStyle &&
                          s.BkMode == state_.BkMode && s.PolyFillMode == state_.PolyFillMode &&
                          (s.BkMode != OPAQUE || s.BkColor == s.Brush->Color);
  if (!drawsAlike) return false;
  TPoint corner = dc->ToDevice(TPoint{bounds_.Left + dx, bounds_.Top + dy});
  corner.X += dc->Origin().X;
  corner.Y += dc->Origin().Y;
  // The painter's cuts need not be those of the whole drawing moved: a cut
  // drawing is drawn.
  const TRect area = Bounds(corner.X, corner.Y, bounds_.Width(), bounds_.Height());
  bool whole = false;
  dc->SurfaceClip().ForEachRectIn(area, [&](const TRect& part) { whole = whole || part == area; });
  if (!whole) return false;
  const std::uint32_t fill = ColorToPixel(s.Brush->Color);
  // Rows lie a stride apart: the surface is asked once, not once a run.
  TGdiBitmap& surface = dc->Surface();
  std::uint8_t* top = surface.ScanLine(corner.Y);
  const std::ptrdiff_t stride = surface.Stride();
  for (const TRun& run : runs_)
    FillRow(top + run.Row * stride, format, corner.X + run.Left, corner.X + run.Right, run.Fill ? fill : run.Pixel);
  if (movesPen_) MoveToEx(dc, penAfter_.X + dx, penAfter_.Y + dy, nullptr);
  return true;
}
