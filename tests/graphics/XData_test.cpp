/*
 * Checks the data sets of a plot through their public members: how bounds grow as points arrive,
 * how counts resize storage, what copying takes over, and which fields the style presets write.
 * Each test builds its own objects, so none depends on another having run. A recurring pattern is
 * to feed NaN or an infinity beside finite values and then read Min and Max, which must look as if
 * that point had not been added. The failure checks tell apart calls that throw from calls that
 * answer with a null pointer or an empty string.
 */
#include "graphics/XData.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "graphics/PlotStyles.h"
#include "graphics/SeriesSummary.h"
#include "graphics/XGOptions.h"
#include "runtime/Exceptions.h"
#include "toolkit/gdi/Brush.h"
#include "toolkit/gdi/Pen.h"

namespace {

// Sums the three coordinate errors, because turning by sine and cosine leaves tiny residues where
// the exact answer is 0. The bound needs long double arithmetic: the cosine of 90 degrees in
// 64-bit double is already about 6e-17 off. A NaN coordinate fails too, since it makes the
// comparison false.
void ExpectNear(const TPoint3D& expected, const TPoint3D& actual) {
  EXPECT_LE(fabsl(expected.X - actual.X) + fabsl(expected.Y - actual.Y) + fabsl(expected.Z - actual.Z), 1e-18L)
      << double(actual.X) << "," << double(actual.Y) << "," << double(actual.Z);
}

TEST(XData, NewDataSetsHaveEmptyBoundsAndTheirDefaults) {
  const TXData data("d", 3);
  EXPECT_EQ(3, data.Kind);
  EXPECT_EQ(clBlack, data.Pen.Color);
  EXPECT_EQ(1, data.Pen.Width);
  EXPECT_EQ(psSolid, data.Pen.Style);
  EXPECT_EQ(clWhite, data.Brush.Color);
  EXPECT_EQ(bsSolid, data.Brush.Style);
  EXPECT_EQ(dkLine, data.Opts.DrawKind);
  EXPECT_EQ(bkRight, data.Opts.BarKind);
  EXPECT_EQ(smCircle, data.Opts.Symbol);
  EXPECT_EQ(rdFlat, data.Opts.Renderer);
  EXPECT_EQ(shColour, data.Opts.Shader);
  EXPECT_TRUE(data.Visible);

  const TXSeries series("s");
  const TXSeries3D series3D("s3");
  const TXMesh mesh("m");
  const TXShape shape("sh");
  const TXField field("f");
  // Going through base pointers lets one loop ask each type for its bounds before any point has
  // been added.
  for (const TXData* d : std::initializer_list<const TXData*>{&data, &series, &series3D, &mesh, &shape, &field})
    EXPECT_TRUE(d->BoundsEmpty()) << d->Name;
  EXPECT_EQ(SeriesKind, series.Kind);
  EXPECT_EQ(Series3DKind, series3D.Kind);
  EXPECT_EQ(MeshKind, mesh.Kind);
  EXPECT_EQ(ShapeKind, shape.Kind);
  EXPECT_EQ(FieldKind, field.Kind);
  EXPECT_EQ(dkSurface, mesh.Opts.DrawKind);
  EXPECT_EQ(psClear, mesh.Pen.Style);
  EXPECT_EQ(shSimpleLighting, mesh.Opts.Shader);
  EXPECT_EQ(dkShape, shape.Opts.DrawKind);
  EXPECT_EQ(dkArrows, field.Opts.DrawKind);
  EXPECT_EQ(MakePoint3D(1, 1, 1), shape.Size);
  EXPECT_EQ(IdentityMatrix4(), shape.Matrix);
}

TEST(XData, SeriesBoundsGrowByFinitePointsOnly) {
  TXSeries series("s");
  series.AddPoint(1, 5);
  series.AddPoint(-2, 7);
  // AddPoint(x, y) carries no Z, so that axis keeps its empty state, Min 1 above Max -1, while X
  // and Y already hold real ranges.
  EXPECT_EQ(MakePoint3D(-2, 5, 1), series.Min);
  EXPECT_EQ(MakePoint3D(1, 7, -1), series.Max);

  // Clear has to reset the bounds as well as the points; otherwise Min.X would still be -2 below.
  series.Clear();
  series.AddPoint(NAN, 1);
  series.AddPoint(2, 3);
  series.AddPoint(INFINITY, 9);
  // All three points are stored, yet only (2, 3) counts for the bounds. One bad coordinate drops
  // the whole point: the 1 beside NaN does not lower Min.Y, and the 9 beside the infinity does not
  // raise Max.Y.
  EXPECT_EQ(3, series.Count());
  EXPECT_EQ(2, series.Min.X);
  EXPECT_EQ(2, series.Max.X);
  EXPECT_EQ(3, series.Min.Y);
  EXPECT_EQ(3, series.Max.Y);
  EXPECT_TRUE(std::isnan(series.X->GetItem(0)));
}

// A long series takes its bounds from its summary: the same as point by point.
TEST(XData, ALongSeriesGetsTheBoundsOfItsFinitePoints) {
  // Half as much again as the minimum makes the series long enough for a summary. The fixed
  // indices below also need n above 90001, so MinimumCount must not fall under 60002.
  const std::int64_t n = 3 * TSeriesSummary::MinimumCount / 2;
  auto x = MakeCounted<TVector>(n), y = MakeCounted<TVector>(n);
  TXSeries oneByOne("s");
  for (std::int64_t i = 0; i < n; ++i) {
    // A repeating ramp from -3, reached at i = 0, up to 0.001 * 7918 - 3 = 4.918. The outliers set
    // below therefore stand clear of every ordinary x.
    x->SetItem(i, 0.001L * static_cast<long double>(i % 7919) - 3);
    y->SetItem(i, i == 5000 ? INFINITY : i == 90001 ? NAN : sinl(0.01L * static_cast<long double>(i)) * 1e3L);
  }
  // Extremes beside a y that is not finite are left out.
  x->SetItem(5000, -100);
  x->SetItem(90001, 1e9L);
  // The true maximum sits in the very last point, where its y is finite, so a summary that lost
  // its tail would show up in Max.X.
  x->SetItem(n - 1, 1e5L);
  for (std::int64_t i = 0; i < n; ++i) oneByOne.AddPoint(x->GetItem(i), y->GetItem(i));
  TXSeries series("s");
  series.SetPoints(x, y);
  // Without a summary the comparison would say nothing about the summarised path, so the test
  // stops here.
  ASSERT_NE(nullptr, series.Summary());
  EXPECT_EQ(oneByOne.Min, series.Min);
  EXPECT_EQ(oneByOne.Max, series.Max);
  EXPECT_EQ(1e5L, series.Max.X);
  EXPECT_EQ(-3, series.Min.X);
}

TEST(XData, SeriesCountsAndSlots) {
  TXSeries series("s");
  series.AddPoint(1, 2);
  EXPECT_THROW(series.SetCount(-1), EAssertionFailed);
  const CountedPtr<IVector> x = series.X;
  series.SetCount(1);
  EXPECT_EQ(1, series.Count());
  // Growing from 1 to 3 fills the new slots with zeros. Were they counted as points, Min would
  // drop from (1, 2) to (0, 0).
  series.SetCount(3);
  EXPECT_EQ(3, series.Y->GetSize());
  EXPECT_EQ(0, series.Y->GetItem(2));
  EXPECT_EQ(MakePoint3D(1, 2, 1), series.Min);  // SetCount leaves the bounds

  TXSeries3D series3D("s3");
  series3D.AddPoint(1, 2, 3);
  // Skipped as a whole: its Y of 0 would otherwise pull Min.Y below the expected 2.
  series3D.AddPoint(NAN, 0, 0);
  series3D.AddPoint(-1, 5, 0);
  EXPECT_EQ(MakePoint3D(-1, 2, 0), series3D.Min);
  EXPECT_EQ(MakePoint3D(1, 5, 3), series3D.Max);
  series3D.SetCount(5);
  // The element slots follow the count, and new ones start as null.
  EXPECT_EQ(5u, series3D.Elems.size());
  EXPECT_EQ(nullptr, series3D.GetElem(4));
  // Reading outside the slots gives null, whereas writing there with SetElem throws.
  EXPECT_EQ(nullptr, series3D.GetElem(5));
  EXPECT_EQ(nullptr, series3D.GetElem(-1));
  // Only the identity of this pointer matters: the test compares the address and does not use it
  // as an element.
  auto* elem = reinterpret_cast<TXElem*>(&series3D);
  series3D.SetElem(4, elem);
  EXPECT_EQ(elem, series3D.GetElem(4));
  EXPECT_THROW(series3D.SetElem(5, elem), EAssertionFailed);
  EXPECT_THROW(series3D.SetCount(-1), EAssertionFailed);
}

TEST(XData, MeshGridAndBounds) {
  TXMesh mesh("m");
  mesh.SetYCount(2);
  mesh.SetXCount(2);
  mesh.SetPoint(1, 1, MakePoint3D(3, 4, 5));
  // Changing a count rebuilds the grid and zeroes it, so the 5 stored at row 1, column 1 is gone.
  // The bounds are not recomputed: Min is still (3, 4, 5) further down.
  mesh.SetXCount(3);
  ASSERT_EQ(2, mesh.Z->GetRows());
  ASSERT_EQ(3, mesh.Z->GetCols());
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(0, mesh.Z->GetItem(r, c));

  // The arguments are row, then column. X is held per column and Y per row, so this call moves the
  // x of all of column 2 and the y of all of row 1; only Z belongs to the single cell.
  mesh.SetPoint(1, 2, MakePoint3D(7, 8, 9));
  EXPECT_EQ(7, mesh.X->GetItem(2));
  EXPECT_EQ(8, mesh.Y->GetItem(1));
  EXPECT_EQ(9, mesh.Z->GetItem(1, 2));
  EXPECT_EQ(MakePoint3D(7, 8, 9), mesh.GetPoint(1, 2));
  EXPECT_EQ(MakePoint3D(3, 4, 5), mesh.Min);
  EXPECT_EQ(MakePoint3D(7, 8, 9), mesh.Max);
  mesh.SetPoint(0, 0, MakePoint3D(NAN, 0, 0));
  EXPECT_EQ(MakePoint3D(3, 4, 5), mesh.Min);
  // The grid is 2 rows by 3 columns, so row 2, column 3 and row -1 each lie just outside.
  EXPECT_THROW(mesh.SetPoint(2, 0, MakePoint3D(0, 0, 0)), EAssertionFailed);
  EXPECT_THROW(mesh.SetPoint(0, 3, MakePoint3D(0, 0, 0)), EAssertionFailed);
  EXPECT_THROW(mesh.SetPoint(-1, 0, MakePoint3D(0, 0, 0)), EAssertionFailed);
}

// A matrix whose storage can never be had, as when memory runs out.
class TRefusingMatrix final : public IMatrix {
public:
  // Refusal is reported by the return value alone, so the mesh has to check it and turn it into an
  // exception itself.
  bool SetSize(std::int32_t, std::int32_t) override { return false; }
  bool Resize(std::int32_t, std::int32_t) override { return false; }
  std::int32_t GetRows() const override { return 0; }
  std::int32_t GetCols() const override { return 0; }
  void Fill(long double) override {}
  void SetIdentity() override {}
  bool Assign(const IMatrix&) override { return false; }
  long double GetItem(std::int32_t, std::int32_t) const override { throw ERangeError(); }
  void SetItem(std::int32_t, std::int32_t, long double) override { throw ERangeError(); }
  long double Trace() const override { return 0; }
  bool Equals(const IMatrix&) const override { return false; }
  bool IsSymmetric() const override { return true; }
};

TEST(XData, AMeshWithoutStorageFailsInsteadOfDisagreeingWithItsMatrix) {
  TXMesh mesh("m");
  // Swapped in before any sizing, so the first count change already meets the refusal.
  mesh.Z = MakeCounted<TRefusingMatrix>();
  try {
    mesh.SetXCount(3);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& failure) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(0u, std::string(failure.what()).rfind("Not enough memory", 0)) << failure.what();
  }
  EXPECT_THROW(mesh.SetYCount(2), EAssertionFailed);
  // A failed resize must leave the old counts. A mesh claiming 3 columns over a 0 by 0 matrix
  // would index cells that do not exist.
  EXPECT_EQ(0, mesh.XCount());
  EXPECT_EQ(0, mesh.YCount());
}

TEST(XData, FieldBoundsHoldTheArrowTips) {
  TXField field("f");
  field.SetCount(1);
  field.SetPoint(0, MakePoint3D(0, 0, 0));
  // The tip is point plus vector, (0, 0, 0) + (1, 0, 0), so Max.X must reach 1 although the point
  // itself lies at 0.
  field.SetVector(0, MakePoint3D(1, 0, 0));
  EXPECT_GE(field.Max.X, 1);
  EXPECT_EQ(MakePoint3D(1, 0, 0), field.GetVector(0));
  // A vector that is not finite neither shrinks nor spoils the bounds gathered so far.
  field.SetVector(0, MakePoint3D(NAN, 0, 0));
  EXPECT_EQ(1, field.Max.X);
  EXPECT_EQ(0, field.Min.X);
}

TEST(XData, ShapeVerticesFacesAndRotation) {
  TXShape shape("sh");
  EXPECT_EQ(0, shape.AddVertex(1, 2, 3));
  EXPECT_EQ(1, shape.AddVertex(-1, 0, 0));
  EXPECT_EQ(2, shape.AddVertex(0, 5, -3));
  EXPECT_EQ(MakePoint3D(1, 2, 3), shape.GetVertex(0));
  // Each corner mixes vertices: -1 comes from the second, 0 from the second's Y, and -3 from the
  // third.
  EXPECT_EQ(MakePoint3D(-1, 0, -3), shape.Min);
  EXPECT_EQ(MakePoint3D(1, 5, 3), shape.Max);
  EXPECT_EQ(0, shape.AddFace(0, 1, 2, -1));
  EXPECT_EQ((TXFace{0, 1, 2, -1}), shape.GetFace(0));
  EXPECT_THROW(shape.GetVertex(3), ERangeError);
  EXPECT_THROW(shape.GetFace(1), ERangeError);
  // GetVertexObj answers null for a bad index, where GetVertex and GetFace throw.
  EXPECT_EQ(nullptr, shape.GetVertexObj(7));

  TXShape turned("t");
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0).
  turned.SetRotation(MakePoint3D(0, 0, 90));
  turned.AddVertex(1, 0, 0);
  ExpectNear(MakePoint3D(0, 1, 0), turned.GetVertex(0));

  TXShape xFirst("x");
  // The order of the turns shows here. About x first, (0, 1, 0) becomes (0, 0, 1), which the z
  // turn leaves alone; about z first, it would end at (-1, 0, 0).
  xFirst.SetRotation(MakePoint3D(90, 0, 90));
  xFirst.AddVertex(0, 1, 0);
  ExpectNear(MakePoint3D(0, 0, 1), xFirst.GetVertex(0));

  // Angles are wrapped into 0 up to but not including 360: 450 - 360 = 90 and -90 + 360 = 270.
  turned.SetRotation(MakePoint3D(450, -90, 0));
  EXPECT_EQ(MakePoint3D(90, 270, 0), turned.Rotation);
  // Angles that are not finite become 0. For 1e30 only the range is checked, not the exact
  // remainder.
  turned.SetRotation(MakePoint3D(1e30L, NAN, -INFINITY));
  EXPECT_EQ(0, turned.Rotation.Y);
  EXPECT_EQ(0, turned.Rotation.Z);
  EXPECT_GE(turned.Rotation.X, 0);
  EXPECT_LT(turned.Rotation.X, 360);
}

TEST(XData, CopyingBetweenDataSets) {
  TXSeries source("src");
  source.AddPoint(1, 2);
  source.Pen.Color = clRed;
  TXSeries copy("copy");
  copy.Assign(source);
  EXPECT_EQ("src", copy.Name);
  EXPECT_EQ(clRed, copy.Pen.Color);
  EXPECT_EQ(source.Min, copy.Min);
  // The copy owns its own vectors, so a later change in the source must not reach it.
  source.X->SetItem(0, 42);
  EXPECT_EQ(1, copy.X->GetItem(0));

  TXMesh mesh("mesh");
  mesh.SetXCount(2);
  mesh.SetYCount(1);
  mesh.SetPoint(0, 1, MakePoint3D(1, 2, 3));
  TXSeries fromMesh("s");
  fromMesh.AddPoint(5, 5);
  // From another type, Assign takes the name, style, Kind and bounds but no points. Afterwards
  // Kind says mesh on a TXSeries, so Kind does not prove an object's type.
  fromMesh.Assign(mesh);
  EXPECT_EQ("mesh", fromMesh.Name);
  EXPECT_EQ(MeshKind, fromMesh.Kind);
  EXPECT_EQ(mesh.Min, fromMesh.Min);
  EXPECT_EQ(1, fromMesh.Count());  // no data

  TXMesh meshCopy("mc");
  meshCopy.Assign(mesh);
  EXPECT_EQ(MakePoint3D(1, 2, 3), meshCopy.GetPoint(0, 1));
  EXPECT_EQ(2, meshCopy.XCount());

  // A style copy that carries a series' code holds no series data.
  TXData styleCopy("style", SeriesKind);
  TXSeries fromStyle("s");
  fromStyle.AddPoint(1, 1);
  // Kind matches, but the object is a plain TXData. Assign must go by the real type, since a cast
  // chosen by Kind would read vectors that are not there.
  fromStyle.Assign(styleCopy);
  EXPECT_EQ(1, fromStyle.Count());

  TXShape shape("shape");
  shape.Size = MakePoint3D(2, 2, 2);
  shape.Position = MakePoint3D(1, 0, 0);
  shape.AddVertex(1, 0, 0);
  shape.AddFace(0, 0, 0, -1);
  // The rotation makes Matrix differ from the identity a new shape starts with, so comparing the
  // matrices below proves a copy.
  shape.SetRotation(MakePoint3D(0, 0, 90));
  TXShape shapeCopy("c");
  shapeCopy.Assign(shape);
  EXPECT_EQ(shape.Size, shapeCopy.Size);
  EXPECT_EQ(shape.Position, shapeCopy.Position);
  EXPECT_EQ(shape.Vertices, shapeCopy.Vertices);
  EXPECT_EQ(shape.Faces, shapeCopy.Faces);
  EXPECT_EQ(shape.Rotation, shapeCopy.Rotation);
  EXPECT_EQ(shape.Matrix, shapeCopy.Matrix);
  EXPECT_EQ(1u, shapeCopy.VertexObjs.size());

  TXField field("field");
  field.SetCount(2);
  field.SetPoint(0, MakePoint3D(1, 1, 1));
  TXField fieldCopy("fc");
  fieldCopy.Assign(field);
  EXPECT_EQ("field", fieldCopy.Name);
  EXPECT_EQ(field.Min, fieldCopy.Min);
  // Unlike a series or mesh, a field copied from its own type takes over the bounds but not the
  // points.
  EXPECT_EQ(0, fieldCopy.Count());

  TXData style("st", 7);
  style.Visible = false;
  style.Opts.Symbol = smDiamond;
  style.Brush.Style = bsCross;
  TXSeries restyled("r");
  restyled.AddPoint(3, 3);
  restyled.AssignStyle(style);
  EXPECT_EQ("st", restyled.Name);
  EXPECT_FALSE(restyled.Visible);
  EXPECT_EQ(smDiamond, restyled.Opts.Symbol);
  EXPECT_EQ(bsCross, restyled.Brush.Style);
  // AssignStyle leaves Kind and the bounds alone, where Assign replaces both.
  EXPECT_EQ(SeriesKind, restyled.Kind);
  EXPECT_EQ(3, restyled.Min.X);
}

TEST(XData, PensAndBrushesRoundTripThroughTheToolkit) {
  // The three colour bytes all differ, so swapped channels would show, and the receiving pen
  // starts with other values in every field.
  const TXPen pen(0x123456, 4, psDashDot);
  TPen canvasPen;
  pen.AssignTo(canvasPen);
  TXPen back(clBlack, 1, psSolid);
  back.AssignFrom(canvasPen);
  EXPECT_EQ(0x123456u, back.Color);
  EXPECT_EQ(4, back.Width);
  EXPECT_EQ(psDashDot, back.Style);

  const TXBrush brush(clBtnFace, bsDiagCross);
  TBrush canvasBrush;
  brush.AssignTo(canvasBrush);
  TXBrush brushBack(clBlack, bsSolid);
  brushBack.AssignFrom(canvasBrush);
  EXPECT_EQ(clBtnFace, brushBack.Color);
  EXPECT_EQ(bsDiagCross, brushBack.Style);
}

TEST(XData, OptionsDefaults) {
  const TXGOptions o;
  EXPECT_EQ("", o.Title);
  // The joined text is empty only if all three titles are.
  EXPECT_EQ("", o.TitleX + o.TitleY + o.TitleZ);
  EXPECT_TRUE(o.GridX && o.GridY && o.GridZ && o.LabelsX && o.LabelsY && o.LabelsZ);
  EXPECT_FALSE(o.MinorGridX || o.MinorGridY || o.MinorGridZ);
  EXPECT_EQ(2, o.ExportFormat);
  EXPECT_EQ(akFrame, o.AxesKind);
  EXPECT_EQ(4, o.Mantissa);
  EXPECT_EQ(1, o.Exponent);
  EXPECT_TRUE(o.AutoX && o.AutoY && o.AutoZ);
  EXPECT_EQ(MakePoint3D(0, 0, 0), o.Min);
  EXPECT_EQ(MakePoint3D(1, 1, 1), o.Max);
  EXPECT_EQ(MakePoint3D(1, 1, 1), o.Inc);
  EXPECT_FALSE(o.AxesInFront || o.Legend || o.HeightsBar || o.FastDraw || o.BlackWhite);
  EXPECT_EQ(csLinear, o.CoordSys);
}

// Every field a preset may set holds a marker first.
template <class Series>
std::unique_ptr<Series> Marked() {
  auto series = std::make_unique<Series>("m");
  // The casts put 77 into each option, so a field still reading 77 afterwards was left alone by
  // the preset.
  series->Opts = TDataOpts(TDrawKind(77), TBarKind(77), TSymbol(77), TRenderer(77), TShader(77));
  series->Pen = TXPen(0x77, 77, 77);
  series->Brush = TXBrush(0x77, 77);
  return series;
}

TEST(XData, StylePresets) {
  constexpr int Keep = 77;
  struct Row {
    int drawKind, symbol, penStyle, penWidth, brushStyle;
  };
  // Indexed by style; Keep marks a field the preset must not touch. Style 0 sets draw kind 0, pen
  // style 0 and width 1 but leaves symbol and brush, while style 4 sets all five.
  const Row rows[] = {{0, Keep, 0, 1, Keep}, {0, Keep, 1, 1, Keep}, {0, Keep, 2, 1, Keep}, {1, 1, 0, 3, Keep},
                      {1, 0, 0, 3, 0},       {1, 2, 0, 3, 0},       {1, 3, 0, 3, 0},       {8, 0, 0, 1, 0},
                      {2, Keep, 0, 1, 0},    {3, Keep, 0, 1, 0}};
  for (int style = 0; style < 10; ++style) {
    auto series = Marked<TXSeries>();
    ApplySeriesStyle(*series, std::uint8_t(style));
    const Row& row = rows[style];
    EXPECT_EQ(row.drawKind, series->Opts.DrawKind) << style;
    EXPECT_EQ(row.symbol, series->Opts.Symbol) << style;
    EXPECT_EQ(row.penStyle, series->Pen.Style) << style;
    EXPECT_EQ(row.penWidth, series->Pen.Width) << style;
    EXPECT_EQ(row.brushStyle, series->Brush.Style) << style;
    EXPECT_EQ(Keep, series->Opts.BarKind) << style;
    EXPECT_EQ(Keep, series->Opts.Renderer) << style;
    EXPECT_EQ(Keep, series->Opts.Shader) << style;
    EXPECT_EQ(0x77u, series->Pen.Color) << style;
    EXPECT_EQ(0x77u, series->Brush.Color) << style;

    auto series3D = Marked<TXSeries3D>();
    ApplySeries3DStyle(*series3D, std::uint8_t(style));
    // The 3D presets end at style 7. For style 9 the flat series gets draw kind 3, but the 3D one
    // keeps 77.
    EXPECT_EQ(style < 8 ? row.drawKind : Keep, series3D->Opts.DrawKind) << style;
    EXPECT_EQ(style < 8 ? row.penWidth : Keep, series3D->Pen.Width) << style;
  }
  auto untouched = Marked<TXSeries>();
  // The first number past the last preset must change nothing.
  ApplySeriesStyle(*untouched, 10);
  EXPECT_EQ(Keep, untouched->Opts.DrawKind);
  EXPECT_EQ(Keep, untouched->Pen.Width);
}

TEST(XData, PalettesAndPictureExtensions) {
  // Entries are pinned by position, so inserting or reordering colours would show here.
  EXPECT_EQ(0x808000u, PenPalette[4]);
  EXPECT_EQ(0xFFFF00u, BrushPalette[4]);
  EXPECT_EQ(0xC0DCC0u, PenPalette[7]);
  EXPECT_EQ(0x00FF00u, BrushPalette[7]);
  EXPECT_EQ(clBlue, PenPalette[0]);
  EXPECT_EQ(0xF0CAA6u, BrushPalette[0]);
  EXPECT_EQ(".bmp", PictureExtension(0));
  EXPECT_EQ(".wmf", PictureExtension(1));
  EXPECT_EQ(".emf", PictureExtension(2));
  // An unknown format gives an empty extension instead of an exception.
  EXPECT_EQ("", PictureExtension(3));
}

}  // namespace
