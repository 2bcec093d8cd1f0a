#pragma once
// A long series seen in blocks of consecutive points: each block keeps the
// box of its points and where its lowest and highest points are. A line
// through the points of a block that falls in one pixel column sets the
// same pixels as the line through its first, lowest, highest and last
// points, so a repaint of millions of points draws a few per block.

#include <array>
#include <cstdint>
#include <vector>

class IVector;

struct TSeriesBlock {
  long double MinX, MaxX, MinY, MaxY;
  std::int64_t Lowest, Highest;  // indices into the series
  bool Finite;  // every coordinate of the block is finite
};

class TSeriesSummary {
public:
  static constexpr std::int64_t BlockSize = 256;
  // Shorter series are drawn point by point: the summary would save little.
  static constexpr std::int64_t MinimumCount = 1 << 16;

  // X and Y of equal length.
  TSeriesSummary(const IVector& X, const IVector& Y);

  std::int64_t Count() const { return count_; }
  const std::vector<TSeriesBlock>& Blocks() const { return blocks_; }
  // The indices of block K's points.
  std::int64_t First(std::size_t K) const { return std::int64_t(K) * BlockSize; }
  std::int64_t End(std::size_t K) const;
  // Its first, lowest, highest and last points in the order of the series.
  std::array<std::int64_t, 4> Corners(std::size_t K) const;

private:
  std::int64_t count_;
  std::vector<TSeriesBlock> blocks_;
};
