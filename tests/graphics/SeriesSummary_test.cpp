// The blocks of a long series: their boxes and extreme points.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/SeriesSummary.h"
#include "runtime/Vector.h"

namespace {

CountedPtr<IVector> VectorOf(const std::vector<long double>& values) {
  auto v = MakeCounted<TVector>(std::int64_t(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) v->SetItem(std::int64_t(i), values[i]);
  return v;
}

TEST(SeriesSummary, EachBlockKnowsItsBoxAndWhereItsLowestAndHighestPointsAre) {
  struct TCase {
    std::vector<long double> y;
    long double min, max;
    std::int64_t lowest, highest;
  };
  const long double tiny = std::numeric_limits<long double>::denorm_min();
  // The values need full long double precision and range: as doubles, 1e4000 would overflow, tiny
  // would become zero and the last row would collapse to 1. In the second row -1e-300 occurs at 0
  // and 3, and the first index is the one reported.
  const TCase cases[] = {
      {{3, -2, -7.5L, 0, 7.25L}, -7.5L, 7.25L, 2, 4},
      {{-1e-300L, -1e300L, -3, -1e-300L}, -1e300L, -1e-300L, 1, 0},
      {{0.5L, 0.25L, 1e4000L, -tiny, tiny}, -tiny, 1e4000L, 3, 2},
      {{1.0000000000000000001L, 1, 1.0000000000000000002L}, 1, 1.0000000000000000002L, 1, 2},
  };
  for (const TCase& c : cases) {
    std::vector<long double> x(c.y.size());
    // x falls from 10 in steps of 0.5, so the smallest x is at the end.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = 10 - 0.5L * static_cast<long double>(i);
    // The counted pointers are temporaries that end with this statement, so the checks below rely
    // only on what the summary holds itself.
    const TSeriesSummary summary(*VectorOf(x), *VectorOf(c.y));
    ASSERT_EQ(1u, summary.Blocks().size());
    const TSeriesBlock& block = summary.Blocks()[0];
    EXPECT_TRUE(block.Finite);
    EXPECT_EQ(x.back(), block.MinX);
    EXPECT_EQ(10, block.MaxX);
    EXPECT_EQ(c.min, block.MinY);
    EXPECT_EQ(c.max, block.MaxY);
    EXPECT_EQ(c.lowest, block.Lowest);
    EXPECT_EQ(c.highest, block.Highest);
  }
}

TEST(SeriesSummary, ABlockWithAValueThatIsNotFiniteSaysSo) {
  // Three full blocks and one point give a fourth block of length one. The bad values sit at the
  // start of block 1, inside block 2 and alone in block 3.
  const std::int64_t n = 3 * TSeriesSummary::BlockSize + 1;
  std::vector<long double> x(std::size_t(n), 1), y(std::size_t(n), 2);
  x[std::size_t(TSeriesSummary::BlockSize)] = INFINITY;
  y[std::size_t(2 * TSeriesSummary::BlockSize + 5)] = NAN;
  y[std::size_t(n - 1)] = -INFINITY;
  const TSeriesSummary summary(*VectorOf(x), *VectorOf(y));
  ASSERT_EQ(4u, summary.Blocks().size());
  EXPECT_TRUE(summary.Blocks()[0].Finite);
  for (std::size_t b = 1; b < 4; ++b) EXPECT_FALSE(summary.Blocks()[b].Finite) << b;
  EXPECT_EQ(n, summary.End(3));
  // All points of block 0 are equal, so ties stay at index 0 while the fourth entry is the block's
  // last index.
  EXPECT_EQ((std::array<std::int64_t, 4>{0, 0, 0, TSeriesSummary::BlockSize - 1}), summary.Corners(0));
}

}  // namespace
