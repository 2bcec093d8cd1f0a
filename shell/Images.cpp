/*
 * Decodes two built-in picture strips and derives the brighter and greyed lists from them, so a
 * change to a normal picture carries over to its variants. Recolor works on 32-bit pixels with
 * alpha in the top byte, then red, green and blue.
 */
#include "shell/Images.h"

#include <cstdint>
#include <unordered_map>

#include "graphics/RGBColor.h"
#include "shell/XpmPicture.h"
#include "toolkit/gdi/Bitmap.h"

// The pictures, drawn by tools/draw-images.py.
#include "resources/images/Norm.xpm"
#include "resources/images/Small.xpm"

TImages* Images = nullptr;

namespace {

constexpr std::uint32_t Transparent = 0;
constexpr std::uint32_t Opaque = 0xFF000000;

TColor PixelColor(std::uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

std::uint32_t ColorPixel(TColor color, std::uint32_t alpha) {
  return alpha | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// The same pictures with each opaque pixel's colour changed. The pictures
// have few colours: each is changed once.
template <class TChange>
void Recolor(const TBitmap& source, TBitmap& target, TChange change) {
  target.SetPixelFormat(pf32bit);
  target.SetSize(source.Width(), source.Height());
  std::unordered_map<std::uint32_t, std::uint32_t> changed;
  const auto changedPixel = [&](std::uint32_t pixel) {
    const auto [known, added] = changed.try_emplace(pixel);
    if (added) known->second = ColorPixel(change(PixelColor(pixel)), pixel & Opaque);
    return known->second;
  };
  for (int y = 0; y < source.Height(); ++y) {
    const auto* from = static_cast<const std::uint32_t*>(source.ScanLine(y));
    auto* to = static_cast<std::uint32_t*>(target.ScanLine(y));
    // Only a pixel that is 0 throughout is passed over; opaque black is 0xFF000000 and is
    // recoloured like other colours.
    for (int x = 0; x < source.Width(); ++x) to[x] = from[x] == Transparent ? Transparent : changedPixel(from[x]);
  }
}

TColor Brighter(TColor color) { return AdjustColor(color, 1.2f, 1.1f); }

// A light grey of the colour's luminance.
TColor Greyed(TColor color) {
  const int grey = GetRValue(ColorToGray(color));
  // Halving and lifting keeps the result within a byte: black (0) becomes 128 and white (255)
  // becomes 128 + 127 = 255.
  return RGB(128 + grey / 2, 128 + grey / 2, 128 + grey / 2);
}

void Fill(TImageList& list, const TBitmap& strip) { list.Add(strip, nullptr); }

}  // namespace

TImages::TImages(TComponent* owner) : TComponent(owner) {
  TBitmap norm, small, variant;
  DecodeXpm(NormPictures, norm);
  DecodeXpm(SmallPictures, small);
  Fill(Norm, norm);
  // Each Recolor draws over variant, so its Fill has to come before the next Recolor.
  Recolor(norm, variant, Brighter);
  Fill(Hot, variant);
  Fill(SNorm, small);
  Recolor(small, variant, Greyed);
  Fill(SDis, variant);
  Recolor(small, variant, Brighter);
  Fill(SHot, variant);
  if (!Images) Images = this;
}

TImages::~TImages() {
  // A further instance never became the global one, so its end leaves the pointer alone.
  if (Images == this) Images = nullptr;
}
