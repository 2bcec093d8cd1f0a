// Golden pictures of scatter plots: 10^4 points of every marker kind, in
// 2D (series of each plot style, error plot, mesh markers in height
// colours, a dotted outline and a hatched fill) and in 3D (series of each
// style and mesh markers), each kept as a hash of its pixels. A picture
// that differs is saved beside the test's temporary files, so that it can
// be looked at; a change that is meant to alter the pictures brings the
// new hashes the failures print.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/PlotStyles.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "tests/graphics/Graph3DFixture.h"
#include "tests/graphics/GraphFixture.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/qt/Screenshot.h"

namespace {

constexpr int GoldenPoints = 10000;

// The same points on every machine: a linear congruential sequence on -1 .. 1.
class TPointSource {
public:
  long double Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (long double)(state_ >> 11) / (long double)(1ULL << 53) * 2 - 1;
  }

private:
  std::uint64_t state_ = 20240901;
};

// FNV-1a over every pixel word, alpha included.
std::uint64_t PixelHash(const TBitmap& bitmap) {
  std::uint64_t hash = 14695981039346656037ULL;
  std::vector<std::uint32_t> row(std::size_t(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    bitmap.Handle()->FetchRow(y, 0, bitmap.Width(), row.data());
    for (const std::uint32_t pixel : row)
      for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ (pixel >> shift & 0xFF)) * 1099511628211ULL;
  }
  return hash;
}

void ExpectGolden(const TBitmap& bitmap, const std::string& name, std::uint64_t golden) {
  const std::uint64_t hash = PixelHash(bitmap);
  if (hash == golden) return;
  const char* base = std::getenv("QUANTREL_TEST_TMP");
  const std::filesystem::path folder = base && *base ? base : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(folder);
  const std::string file = (folder / ("marker-golden-" + name + ".png")).string();
  SaveBitmapAsPng(bitmap, file);
  ADD_FAILURE() << name << ": the picture's hash is 0x" << std::hex << hash << ", not 0x" << golden
                << "; the picture is " << file;
}

struct TGolden2D {
  const char* Name;
  std::function<void(TXGraph&, TPointSource&)> Fill;
  std::uint64_t Hash;
};
void PrintTo(const TGolden2D& golden, std::ostream* stream) { *stream << golden.Name; }

// Dense around y = 0, sparse towards the top and bottom: overlapping and
// lone markers both.
TXSeries& ScatterSeries(TXGraph& graph, TPointSource& points, std::uint8_t style) {
  auto& series = static_cast<TXSeries&>(*graph.AddData("scatter", SeriesKind));
  ApplySeriesStyle(series, style);
  for (int k = 0; k < GoldenPoints; ++k) {
    const long double x = points.Next(), y = points.Next();
    series.AddPoint(x, y * y * y);
  }
  return series;
}

// Ordered along x, ten to a pixel column, swinging above and below the
// base line: runs of stems in one column, up and down.
void FillStemColumns(TXGraph& graph, TPointSource&) {
  auto& series = static_cast<TXSeries&>(*graph.AddData("stems", SeriesKind));
  ApplySeriesStyle(series, 7);
  for (int k = 0; k < GoldenPoints; ++k) series.AddPoint(2.0L * k / GoldenPoints - 1, 0.9L * sinl(k / 40.0L));
}

void FillErrors(TXGraph& graph, TPointSource& points) {
  auto& series = static_cast<TXSeries3D&>(*graph.AddData("errors", Series3DKind));
  ApplySeries3DStyle(series, 4);
  series.Opts.DrawKind = dkErrors;
  series.Pen.Width = 1;
  for (int k = 0; k < GoldenPoints; ++k) {
    const long double x = points.Next(), y = points.Next();
    series.AddPoint(x, y * y * y, points.Next() / 20);
  }
}

void FillMeshMarkers(TXGraph& graph, TPointSource& points) {
  auto& mesh = static_cast<TXMesh&>(*graph.AddData("mesh", MeshKind));
  mesh.Opts.DrawKind = dkScatter;
  mesh.Opts.Shader = shColourHeight;
  mesh.Pen.Width = 3;
  mesh.SetYCount(100);
  mesh.SetXCount(100);
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      const long double x = points.Next(), y = points.Next();
      mesh.SetPoint(i, j, MakePoint3D(x, y * y * y, x * y));
    }
}

const TGolden2D Goldens2D[] = {
    {"cross", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 3); }, 0x9150ae15573c0997},
    {"circle", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 4); }, 0xd5ace6b71a427349},
    {"square", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 5); }, 0xf3a210c0a3465db3},
    {"diamond", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 6); }, 0x893e982d09744425},
    {"stem", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 7); }, 0xb4a77be7f1ce3cf7},
    {"stem-columns", FillStemColumns, 0x18e134da8f864110},
    {"errors", FillErrors, 0x8bb94e5130454c7e},
    {"mesh-markers", FillMeshMarkers, 0x278c29c8f5c1369d},
    {"dotted-clear-circle",
     [](TXGraph& g, TPointSource& p) {
       TXSeries& series = ScatterSeries(g, p, 4);
       series.Pen.Style = psDot;
       series.Brush.Style = bsClear;
     },
     0xd9d7ebafada20dd7},
    // Its gaps take the brush's colour (the background colour) too.
    {"hatched-square", [](TXGraph& g, TPointSource& p) { ScatterSeries(g, p, 5).Brush.Style = bsDiagCross; },
     0xf3a210c0a3465db3},
};

class MarkerGolden2DTest : public GraphTest, public testing::WithParamInterface<TGolden2D> {};

// Drawn straight into the plot rectangle, with a clip a little inside it
// that cuts the markers along the edges, as the frame's clip does.
TEST_P(MarkerGolden2DTest, TenThousandPointsDrawAsBefore) {
  TPointSource points;
  GetParam().Fill(graph, points);
  SetBox(-1, 1, 0.5, -1, 1, 0.5);
  graph.DataMin.Z = -1;
  graph.DataMax.Z = 1;
  const TRect plot = Rect(20, 20, 620, 460);
  IntersectClipRect(Canvas().Handle(), 30, 30, 610, 450);
  const TXData& data = *graph.GetItem(0);
  if (data.Kind == MeshKind)
    graph.DrawHeightsMap(Canvas(), 0, plot);
  else if (data.Opts.DrawKind == dkErrors)
    graph.DrawErrorPlot(Canvas(), 0, plot);
  else if (data.Opts.DrawKind == dkStems)
    graph.DrawStems(Canvas(), 0, plot);
  else
    graph.DrawMarkers(Canvas(), 0, plot);
  ExpectGolden(bitmap, std::string("2d-") + GetParam().Name, GetParam().Hash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkerGolden2DTest, testing::ValuesIn(Goldens2D),
                         [](const testing::TestParamInfo<TGolden2D>& info) {
                           std::string name = info.param.Name;
                           std::erase(name, '-');
                           return name;
                         });

struct TGolden3D {
  const char* Name;
  std::function<void(TXGraph3D&, TPointSource&)> Fill;
  std::uint64_t Hash;
};
void PrintTo(const TGolden3D& golden, std::ostream* stream) { *stream << golden.Name; }

void ScatterSeries3D(TXGraph3D& graph, TPointSource& points, std::uint8_t style) {
  auto& series = static_cast<TXSeries3D&>(*graph.AddData("scatter", Series3DKind));
  ApplySeries3DStyle(series, style);
  series.Opts.Shader = shColourHeight;
  for (int k = 0; k < GoldenPoints; ++k) {
    const long double x = points.Next(), y = points.Next();
    series.AddPoint(x, y, points.Next());
  }
}

void FillMeshMarkers3D(TXGraph3D& graph, TPointSource& points) {
  auto& mesh = static_cast<TXMesh&>(*graph.AddData("mesh", MeshKind));
  ApplyMeshStyle(mesh, 1);
  mesh.SetYCount(100);
  mesh.SetXCount(100);
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) {
      const long double x = points.Next(), y = points.Next();
      mesh.SetPoint(i, j, MakePoint3D(x, y, x * y));
    }
}

const TGolden3D Goldens3D[] = {
    {"cross", [](TXGraph3D& g, TPointSource& p) { ScatterSeries3D(g, p, 3); }, 0x4ac5f2c4644b4c11},
    {"circle", [](TXGraph3D& g, TPointSource& p) { ScatterSeries3D(g, p, 4); }, 0x24d27939d979fd61},
    {"square", [](TXGraph3D& g, TPointSource& p) { ScatterSeries3D(g, p, 5); }, 0xc46301cd45b6679f},
    {"diamond", [](TXGraph3D& g, TPointSource& p) { ScatterSeries3D(g, p, 6); }, 0x298bc0cdf089ba45},
    {"stem", [](TXGraph3D& g, TPointSource& p) { ScatterSeries3D(g, p, 7); }, 0xe9e01f572a3dd0ad},
    {"mesh-markers", FillMeshMarkers3D, 0x8e6b43d98c49a3da},
};

class MarkerGolden3DTest : public Graph3DTest, public testing::WithParamInterface<TGolden3D> {};

// The whole scene, far to near, on a box fixed to -1 .. 1 without labels,
// painted through the back buffer as the window paints it.
TEST_P(MarkerGolden3DTest, TenThousandPointsDrawAsBefore) {
  TPointSource points;
  GetParam().Fill(graph, points);
  ManualBox(-1, 1);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  graph.PaintTo(canvas, Rect(0, 0, 639, 479));
  ExpectGolden(bitmap, std::string("3d-") + GetParam().Name, GetParam().Hash);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkerGolden3DTest, testing::ValuesIn(Goldens3D),
                         [](const testing::TestParamInfo<TGolden3D>& info) {
                           std::string name = info.param.Name;
                           std::erase(name, '-');
                           return name;
                         });

}  // namespace
