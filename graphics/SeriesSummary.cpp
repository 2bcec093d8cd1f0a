#include "graphics/SeriesSummary.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "runtime/Vector.h"

namespace {

// Comparing 80-bit reals costs a slow load each; their bits compare as
// integers in the same order instead, once the negatives are turned
// around. Only for finite values (and -0 sorts below +0).
using TOrderKey = unsigned __int128;

struct TKeyed {
  TOrderKey Key;
  bool Finite;
};

TKeyed Keyed(const long double& v) {
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  std::memcpy(&mantissa, &v, sizeof mantissa);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + sizeof mantissa, sizeof signExponent);
  const TOrderKey key = TOrderKey(signExponent) << 64 | mantissa;
  const bool negative = signExponent & 0x8000;
  return {negative ? ~key & ((TOrderKey(1) << 80) - 1) : key | TOrderKey(0x8000) << 64,
          (signExponent & 0x7fff) != 0x7fff};
}

// The indices of the smallest and the largest of values; Finite tells
// whether all are finite (the indices mean nothing otherwise).
struct TExtremes {
  std::size_t Lowest = 0, Highest = 0;
  bool Finite = true;
};

TExtremes Extremes(std::span<const long double> values) {
  TExtremes extremes;
  TOrderKey low = Keyed(values[0]).Key, high = low;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TKeyed v = Keyed(values[i]);
    extremes.Finite &= v.Finite;
    if (v.Key < low) {
      low = v.Key;
      extremes.Lowest = i;
    }
    if (v.Key > high) {
      high = v.Key;
      extremes.Highest = i;
    }
  }
  return extremes;
}

TSeriesBlock SummarizeBlock(std::span<const long double> x, std::span<const long double> y, std::int64_t first) {
  const TExtremes alongX = Extremes(x), alongY = Extremes(y);
  return {x[alongX.Lowest],
          x[alongX.Highest],
          y[alongY.Lowest],
          y[alongY.Highest],
          first + std::int64_t(alongY.Lowest),
          first + std::int64_t(alongY.Highest),
          alongX.Finite && alongY.Finite};
}

}  // namespace

TSeriesSummary::TSeriesSummary(const IVector& X, const IVector& Y) : count_(X.GetSize()) {
  blocks_.reserve(std::size_t((count_ + BlockSize - 1) / BlockSize));
  const std::span<const long double> x = X.Items(), y = Y.Items();
  for (std::int64_t first = 0; first < count_; first += BlockSize) {
    const auto size = std::size_t(std::min(BlockSize, count_ - first));
    blocks_.push_back(SummarizeBlock(x.subspan(std::size_t(first), size), y.subspan(std::size_t(first), size), first));
  }
}

std::int64_t TSeriesSummary::End(std::size_t K) const { return std::min(First(K) + BlockSize, count_); }

std::array<std::int64_t, 4> TSeriesSummary::Corners(std::size_t K) const {
  const TSeriesBlock& block = blocks_[K];
  std::array<std::int64_t, 4> corners{First(K), block.Lowest, block.Highest, End(K) - 1};
  std::sort(corners.begin() + 1, corners.end() - 1);
  return corners;
}
