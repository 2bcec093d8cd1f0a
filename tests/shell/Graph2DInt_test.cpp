// The 2D graph window as scripts see it: "Graph2D" typed at in the main
// window, its writes counted as paints of the window's paint box.

#include "engine/Tarnscript.h"
#include "shell/Graph2DInt.h"
#include "tests/shell/GraphWindowsFixture.h"

namespace {

// The fixture wraps the paint box's OnPaint so that a run of the real handler also adds one to
// paints; the tests type script lines and read that counter.
class Graph2DTest : public GraphWindowsTest {
protected:
  void SetUp() override {
    StartGraphs();
    // The handler is copied out before it is replaced. A wrapper that looked OnPaint up when
    // called would find itself there and recurse without end.
    const TNotifyEvent paint = GraphForm->PaintBox->OnPaint;
    GraphForm->PaintBox->OnPaint = [this, paint](TObject* sender) {
      paint(sender);
      ++paints;
    };
  }
  // The line typed in the main window; its error, or "" when there was none.
  std::string Line(const std::string& line) {
    form->CommandLine->SetFocus();
    ProcessEverything();
    // The search for an error starts at this count, taken after pending messages are handled, so
    // an error printed by an earlier line is not taken for this one's.
    const std::size_t before = Lines().size();
    Enter(line);
    for (std::size_t i = before; i < Lines().size(); ++i)
      if (Lines()[i].Kind == lkError) return Lines()[i].Text;
    return "";
  }
  // What the line prints as its result.
  std::string Result(const std::string& line) {
    // The value is read from the console's last line. A line that fails is reported here, and its
    // last text is still returned.
    EXPECT_EQ(Line(line), "") << line;
    return LastLine().Text;
  }
  // Paints that the lines cause.
  int PaintsOf(std::initializer_list<std::string> lines) {
    // The plot's focus frame going with the keys is none of the lines' paints.
    form->CommandLine->SetFocus();
    ProcessEverything();
    // Zeroed only after the waiting messages have run, so that paints left over from showing the
    // window or moving the focus are not counted.
    paints = 0;
    for (const std::string& line : lines) EXPECT_EQ(Line(line), "") << line;
    // Repaints still waiting in the queue have to run before the counter is read.
    ProcessEverything();
    return paints;
  }
  void ShowWithData() {
    ASSERT_EQ(Line("Plot(Sin, {0, 6.3})"), "");
    ASSERT_TRUE(GraphForm->Visible());
  }
  TXGOptions& Options() { return GraphForm->Graph->Options; }

  int paints = 0;
};

TEST_F(Graph2DTest, ATitleOnAGraphWithDataPaintsOnceAndTheSameTitleAgainNothing) {
  ShowWithData();
  EXPECT_EQ(PaintsOf({"Graph2D.Title := 'A'"}), 1);
  EXPECT_EQ(Options().Title, "A");
  EXPECT_EQ(PaintsOf({"Graph2D.Title := 'A'"}), 0);
  EXPECT_EQ(PaintsOf({"Graph2D.Title := 'a'"}), 1) << "compared with case";
  EXPECT_EQ(PixelsUnlikePaintTo(*GraphForm), 0);
}

TEST_F(Graph2DTest, ASwitchOnAnEmptyHiddenGraphIsStoredAndShowsNothing) {
  // Cleared on the graph itself rather than by a script line, so the empty case is in place before
  // anything is typed.
  GraphForm->Graph->Clear();
  ASSERT_FALSE(GraphForm->Visible());
  EXPECT_EQ(PaintsOf({"Graph2D.GridX := FALSE"}), 0);
  EXPECT_FALSE(Options().GridX);
  EXPECT_FALSE(GraphForm->Visible());
}

TEST_F(Graph2DTest, WritesBetweenBeginUpdateAndEndUpdatePaintOnceAtTheEnd) {
  ShowWithData();
  EXPECT_EQ(PaintsOf({"Graph2D.BeginUpdate()", "Graph2D.BeginUpdate()", "Graph2D.Title := 'T'",
                      "Graph2D.TitleX := 'x'", "Graph2D.Legend := TRUE", "Graph2D.GridY := FALSE",
                      "Graph2D.AxesKind := akAxes"}),
            0);
  // The block stays open across separately typed lines, not just within one.
  EXPECT_TRUE(GraphForm->Host->Updating);
  EXPECT_EQ(PaintsOf({"Graph2D.EndUpdate()"}), 1) << "one EndUpdate ends any number of BeginUpdate";
  EXPECT_EQ(PaintsOf({"Graph2D.EndUpdate()"}), 0);
  EXPECT_EQ(Options().AxesKind, akAxes);
  EXPECT_EQ(PixelsUnlikePaintTo(*GraphForm), 0);
}

// Clear takes the old picture off a shown window at once; a hidden window
// stays hidden.
TEST_F(Graph2DTest, ClearPaintsTheEmptyGraphOfAShownWindowOnly) {
  ShowWithData();
  // The plotted pixels are kept because the paint count alone could not tell an empty picture from
  // the old curve drawn again.
  const std::vector<TColor> plotted = ShownPixels(*GraphForm);
  EXPECT_EQ(PaintsOf({"Graph2D.Clear()"}), 1);
  EXPECT_EQ(GraphForm->Graph->Count(), 0);
  EXPECT_NE(ShownPixels(*GraphForm), plotted) << "the old curve stays";
  EXPECT_EQ(PixelsUnlikePaintTo(*GraphForm), 0) << "the empty graph";

  // Plotting again gives the window data to lose, so the zero below comes from its being hidden
  // and not from an empty graph.
  ShowWithData();
  GraphForm->Hide();
  EXPECT_EQ(PaintsOf({"Graph2D.Clear()"}), 0);
  EXPECT_FALSE(GraphForm->Visible());
}

TEST_F(Graph2DTest, EveryPropertyReadsItsOptionAndEnumerationsTakeOnlyTheirOwnMembers) {
  EXPECT_EQ(Line("Graph2D.CoordSys := csLogLog"), "");
  EXPECT_EQ(Options().CoordSys, csLogLog);
  // These are set on the options directly, so the reads below must fetch the graph's current
  // values, whoever wrote them.
  Options().Title = "Sine";
  Options().TitleX = "x";
  Options().TitleY = "y";
  Options().Legend = true;
  Options().LabelsX = false;
  Options().GridY = false;
  Options().MinorGridX = true;
  Options().AxesKind = akAxes;
  // LabelsY, GridX and MinorGridY are not set above, so their rows check the defaults.
  const std::pair<const char*, const char*> reads[] = {
      {"Title", "'Sine'"},     {"TitleX", "'x'"},         {"TitleY", "'y'"},        {"Legend", "True"},
      {"LabelsX", "False"},    {"LabelsY", "True"},       {"GridX", "True"},        {"GridY", "False"},
      {"MinorGridX", "True"},  {"MinorGridY", "False"},   {"AxesKind", "akAxes"},   {"CoordSys", "csLogLog"},
  };
  for (const auto& [property, shown] : reads)
    EXPECT_EQ(Result(std::string("Graph2D.") + property), shown) << property;

  EXPECT_NE(Line("Graph2D.CoordSys := atLogLog"), "") << "a member of another enumeration";
  // A refused write must leave the earlier value in place.
  EXPECT_EQ(Options().CoordSys, csLogLog);
  EXPECT_NE(Line("Graph2D.CoordSys := 2"), "");
  EXPECT_EQ(Options().CoordSys, csLogLog);
}

TEST_F(Graph2DTest, TheRoutinesAreDeclaredInOrderAndGraph2DGoesWithTheWindow) {
  EXPECT_EQ(GraphForm->Host->TarnName(), "Graph2D");
  EXPECT_EQ(GraphForm->Host->TarnExecs(7, {}).AsInt(), 0) << "an unknown index does nothing";
  ASSERT_NE(form->Engine->FindVariable("Graph2D"), nullptr);
  // The engine's variable has to go with the window, or a later line would reach an object that no
  // longer exists.
  delete GraphForm;
  EXPECT_EQ(form->Engine->FindVariable("Graph2D"), nullptr);
  EXPECT_NE(Line("Graph2D.Title := 'A'"), "");
  EXPECT_NE(LastLine().Text.find("Graph2D"), std::string::npos) << LastLine();
}

}  // namespace
