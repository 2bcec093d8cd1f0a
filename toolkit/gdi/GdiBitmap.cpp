/*
 * Owns a bitmap's pixel buffer, palette and layout, and converts between stored rows and
 * 0xAARRGGBB words. FetchRow and StoreRow are the meeting point of the formats: Pixel, SetPixel
 * and Convert go through them, and they reach memory through ScanLine. ScanLine first closes an
 * open painting session on a palette bitmap, so that its write-back lands before the pixels are
 * touched. Resize and Convert replace the buffer, so they end any session first, and pointers from
 * ScanLine must not be kept across them.
 */
#include "toolkit/gdi/GdiBitmap.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/Exceptions.h"

namespace {

// Pixels take fewer bytes than this, so that a row's offset fits in an int.
constexpr std::int64_t MaxBitmapBytes = std::int64_t(1) << 31;

int BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: return 32;
  }
}

bool HasPalette(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

// The order matters: a position here is the pixel value in the default 4-bit palette and among the
// first 16 entries of the 8-bit one.
constexpr std::array<TColor, 16> VgaColors = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
    clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

// Squared distance is enough, as results are only compared with each other; the largest, black to
// white, is 3 * 255 * 255 = 195075.
int ColorDistance(TColor a, TColor b) {
  const int dr = GetRValue(a) - GetRValue(b);
  const int dg = GetGValue(a) - GetGValue(b);
  const int db = GetBValue(a) - GetBValue(b);
  return dr * dr + dg * dg + db * db;
}

}  // namespace

std::vector<TColor> DefaultPalette(TPixelFormat format) {
  switch (format) {
    case pf1bit: return {clBlack, clWhite};
    case pf4bit: return {VgaColors.begin(), VgaColors.end()};
    case pf8bit: {
      std::vector<TColor> palette(VgaColors.begin(), VgaColors.end());
      // The cube starts at index 16, so (r, g, b) lies at 16 + 36r + 6g + b. With the 24 greys
      // below (8 to 238) the palette has 16 + 216 + 24 = 256 entries, all that 8 bits can index.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) palette.push_back(RGB(r * 51, g * 51, b * 51));
      for (int i = 0; i < 24; ++i) palette.push_back(RGB(8 + i * 10, 8 + i * 10, 8 + i * 10));
      return palette;
    }
    default: return {};
  }
}

TGdiBitmap::TGdiBitmap(int width, int height, TPixelFormat format) { Allocate(width, height, format); }

// Ends painting first: a palette bitmap's painting is written back into the pixels.
TGdiBitmap::~TGdiBitmap() { EndPainting(); }

// Sets every layout field together and resets the palette to the format's default, so a caller
// that wants to keep its palette must save it first. Negative sizes count as 0.
void TGdiBitmap::Allocate(int width, int height, TPixelFormat format) {
  QASSERT(format != pf15bit && format != pfCustom, "7A3C0004");
  if (format == pfDevice) format = pf32bit;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Rounds the row's bits up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) /
  // 32 = 4 units, 16 bytes.
  const std::int64_t stride = (std::int64_t(width) * BitsOf(format) + 31) / 32 * 4;
  if (stride * height >= MaxBitmapBytes) throw EQuantrelError("Out of system resources");
  width_ = width;
  height_ = height;
  format_ = format;
  stride_ = int(stride);
  bits_ = TPixelBytes(std::size_t(stride * height));
  palette_ = DefaultPalette(format);
}

int TGdiBitmap::BitsPerPixel() const { return BitsOf(format_); }

// Closes only a palette bitmap's session, since its painting sits in a copy until then. For 24 and
// 32 bits the session stays open, as the painter already works on these pixels.
void TGdiBitmap::SettlePainting() const {
  if (session_ && HasPalette(format_)) session_.reset();
}

std::uint8_t* TGdiBitmap::ScanLine(int row) {
  QASSERT(row >= 0 && row < height_, "7A3C0001");
  SettlePainting();
  return bits_.Data() + std::size_t(row) * stride_;
}

const std::uint8_t* TGdiBitmap::ScanLine(int row) const {
  QASSERT(row >= 0 && row < height_, "7A3C0001");
  SettlePainting();
  return bits_.Data() + std::size_t(row) * stride_;
}

// Pixels keep their indices, so they change colour with the new entries. Painting is settled
// before the entries change. Entries beyond 2, 16 or 256 are dropped; a shorter palette stays
// short, and FetchRow reads indices past its end as black.
void TGdiBitmap::SetPalette(std::vector<TColor> palette) {
  if (!HasPalette(format_)) return;
  SettlePainting();
  palette.resize(std::min(palette.size(), std::size_t(1) << BitsOf(format_)));
  for (TColor& c : palette) c &= 0xFFFFFF;
  palette_ = std::move(palette);
}

// Equal distances go to the lowest index, because only a strictly smaller one replaces the best;
// an exact match ends the search. In black and white, RGB(128, 128, 128) gives 49152 to black and
// 48387 to white, so index 1. An empty palette gives 0.
int TGdiBitmap::NearestPaletteIndex(TColor color) const {
  int best = 0;
  int bestDistance = INT32_MAX;
  for (int i = 0; i < int(palette_.size()) && bestDistance > 0; ++i) {
    const int distance = ColorDistance(palette_[i], color);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void TGdiBitmap::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  EndPainting();
  // An empty bitmap takes over the old buffer, keeping it alive until the rows are copied.
  TGdiBitmap old(0, 0, format_);
  std::swap(old.bits_, bits_);
  const int oldWidth = width_;
  const int oldHeight = height_;
  const int oldStride = stride_;
  // Allocate would otherwise leave the default palette in place of a custom one.
  std::vector<TColor> palette = palette_;
  Allocate(width, height, format_);
  palette_ = std::move(palette);
  const std::size_t rowBytes = std::min<std::size_t>(stride_, oldStride);
  // Counted in bits because a kept width can end inside a byte. Shrinking a 1-bit row from 20 to
  // 10 pixels leaves the stride at 4, so bits 10 to 31 are cleared; a later enlargement then finds
  // zeros there.
  const int keepBits = std::min(width_, oldWidth) * BitsPerPixel();
  for (int y = 0; y < std::min(height_, oldHeight); ++y) {
    std::uint8_t* row = bits_.Data() + std::size_t(y) * stride_;
    std::memcpy(row, old.bits_.Data() + std::size_t(y) * oldStride, rowBytes);
    // Bits past the kept width would show old pixels where new ones are 0.
    for (std::size_t bit = keepBits; bit < rowBytes * 8; ++bit) row[bit / 8] &= std::uint8_t(~(0x80 >> bit % 8));
  }
}

void TGdiBitmap::Convert(TPixelFormat format) {
  if (format == pfDevice) format = pf32bit;
  if (format == format_) return;
  EndPainting();
  // The new bitmap has the target format's default palette, so colours are matched against that,
  // and the swap below brings it along with the pixels.
  TGdiBitmap converted(width_, height_, format);
  std::vector<std::uint32_t> row(width_);
  for (int y = 0; y < height_; ++y) {
    FetchRow(y, 0, width_, row.data());
    converted.StoreRow(y, 0, width_, row.data());
  }
  std::swap(bits_, converted.bits_);
  std::swap(palette_, converted.palette_);
  format_ = format;
  stride_ = converted.stride_;
}

std::unique_ptr<TGdiBitmap> TGdiBitmap::Clone() const {
  SettlePainting();
  // Starts at size 0 so that no pixel buffer is cleared just to be replaced. The copy has no
  // painting session of its own.
  auto copy = std::make_unique<TGdiBitmap>(0, 0, format_);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->stride_ = stride_;
  copy->bits_ = bits_;
  copy->palette_ = palette_;
  return copy;
}

// Alpha is dropped. The row is checked by ScanLine, reached through FetchRow.
TColor TGdiBitmap::Pixel(int x, int y) const {
  QASSERT(x >= 0 && x < width_, "7A3C0002");
  std::uint32_t pixel;
  FetchRow(y, x, 1, &pixel);
  return PixelToColor(pixel);
}

void TGdiBitmap::SetPixel(int x, int y, TColor color) {
  QASSERT(x >= 0 && x < width_, "7A3C0002");
  const std::uint32_t pixel = ColorToPixel(ColorToRGB(color));
  StoreRow(y, x, 1, &pixel);
}

void TGdiBitmap::FetchRow(int row, int x, int count, std::uint32_t* pixels) const {
  QASSERT(x >= 0 && count >= 0 && x + count <= width_, "7A3C0003");
  // A row of no pixels may come without a buffer (an empty vector's data()).
  if (count == 0) return;
  const std::uint8_t* line = ScanLine(row);
  switch (format_) {
    case pf32bit: std::memcpy(pixels, line + std::size_t(x) * 4, std::size_t(count) * 4); return;
    case pf24bit: {
      // Four bytes read at once (the fourth is the next pixel's, masked
      // off) while one more byte follows: whole frames copy 24-bit caches.
      const std::uint8_t* p = line + std::size_t(x) * 3;
      int i = 0;
      for (; i < count - 1; ++i, p += 3) {
        std::uint32_t value;
        std::memcpy(&value, p, 4);
        pixels[i] = 0xFF000000u | (value & 0x00FFFFFFu);
      }
      // The last pixel is put together from single bytes: at width 4 the stride is exactly 12, so
      // in the bottom row a four-byte read would run past the buffer.
      pixels[i] = 0xFF000000u | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
      return;
    }
    default: {
      const int bits = BitsPerPixel();
      const int mask = (1 << bits) - 1;
      for (int i = 0; i < count; ++i) {
        // For 4 bits and x + i = 3, bit is 12: byte 1, shift 8 - 4 - 4 = 0, the low half, since
        // the leftmost pixel has the high bits.
        const std::size_t bit = std::size_t(x + i) * bits;
        const int index = line[bit / 8] >> (8 - bits - int(bit % 8)) & mask;
        pixels[i] = index < int(palette_.size()) ? ColorToPixel(palette_[index]) : ColorToPixel(clBlack);
      }
    }
  }
}

void TGdiBitmap::StoreRow(int row, int x, int count, const std::uint32_t* pixels) {
  QASSERT(x >= 0 && count >= 0 && x + count <= width_, "7A3C0003");
  if (count == 0) return;
  std::uint8_t* line = ScanLine(row);
  switch (format_) {
    case pf32bit: std::memcpy(line + std::size_t(x) * 4, pixels, std::size_t(count) * 4); return;
    case pf24bit: {
      // Four bytes written at once: the fourth lands on the next pixel's
      // first byte, which the next step writes again.
      std::uint8_t* p = line + std::size_t(x) * 3;
      int i = 0;
      for (; i < count - 1; ++i, p += 3) std::memcpy(p, &pixels[i], 4);
      // Written bytewise so that the pixel to the right of the run, or the memory after the row,
      // keeps its value.
      p[0] = std::uint8_t(pixels[i]);
      p[1] = std::uint8_t(pixels[i] >> 8);
      p[2] = std::uint8_t(pixels[i] >> 16);
      return;
    }
    default: {
      const int bits = BitsPerPixel();
      const int mask = (1 << bits) - 1;
      // The complement differs from the first pixel, which forces a palette search there; after
      // that, runs of equal pixels reuse the index found.
      std::uint32_t lastPixel = ~pixels[0];
      int lastIndex = 0;
      for (int i = 0; i < count; ++i) {
        if (pixels[i] != lastPixel) {
          lastPixel = pixels[i];
          lastIndex = NearestPaletteIndex(PixelToColor(lastPixel));
        }
        const std::size_t bit = std::size_t(x + i) * bits;
        const int shift = 8 - bits - int(bit % 8);
        // Clears this pixel's bits before setting the index, leaving its neighbours in the byte
        // alone.
        line[bit / 8] = std::uint8_t((line[bit / 8] & ~(mask << shift)) | lastIndex << shift);
      }
    }
  }
}

// The bitmap is returned with one reference, which DeleteObject releases. Any depth (planes *
// bitsPerPixel) other than 1 or 32 gives null.
HBITMAP CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits) {
  const unsigned depth = planes * bitsPerPixel;
  if (depth != 1 && depth != 32) return nullptr;
  auto* bitmap = new TGdiBitmap(width, height, depth == 1 ? pf1bit : pf32bit);
  bitmap->AddRef();
  if (bits) {
    // Source rows are padded to 2 bytes but the bitmap's to 4, so rows are copied singly: 8
    // monochrome pixels advance 2 bytes in the source and copy 1.
    const std::size_t rowBytes = (std::size_t(bitmap->Width()) * depth + 15) / 16 * 2;
    const std::size_t copyBytes = (std::size_t(bitmap->Width()) * depth + 7) / 8;
    for (int y = 0; y < bitmap->Height(); ++y)
      std::memcpy(bitmap->ScanLine(y), static_cast<const std::uint8_t*>(bits) + y * rowBytes, copyBytes);
  }
  return bitmap;
}
