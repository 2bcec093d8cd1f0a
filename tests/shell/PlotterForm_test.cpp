// The plotter window with the real engine, the editor, and the plotting
// routines drawing into real 2D and 3D renderers; keys and clicks as real
// Qt events, on settings of its own.

#include "shell/PlotterForm.h"

#include <string>
#include <vector>

#include "console/XEdit.h"
#include "graphics/GraphPlotTarget.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "runtime/IniFile.h"
#include "tests/shell/EditorFormFixture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/SpeedButton.h"
#include "tests/toolkit/Pixels.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// Checks the plotter from the program text it generates to the plots, history and settings that
// come of it. Two plain tests read PlotterProgramText alone. The others go through the fixture,
// which makes the main window, the editor and the plotter, drives the plotter by keys and clicks,
// and reads the outcome from the graphs, the display counters, the console lines and the stored
// section. Much state carries over from step to step inside a test: a field keeps its text when
// the kind changes, so the order of the steps matters.
const TColor Pink = RGB(255, 192, 192);

class PlotterFormTest : public EditorFormTest {
protected:
  // The plot targets are set before any window exists. Their callbacks hold this fixture, so they
  // must not outlive it.
  PlotterFormTest() {
    SetPlotTarget(pwGraph2D, MakeCounted<TGraphPlotTarget<TXGraph>>(graph, [this] { ++shown2D; }));
    SetPlotTarget(pwGraph3D, MakeCounted<TGraphPlotTarget<TXGraph3D>>(graph3D, [this] { ++shown3D; }));
  }
  // Runs before the base fixture's destructor, so the plotter goes first. The targets are cleared
  // here because they refer to the graphs and counters below, which are destroyed right after this
  // body.
  ~PlotterFormTest() override {
    FreePlotter();
    SetPlotTarget(pwGraph2D, nullptr);
    SetPlotTarget(pwGraph3D, nullptr);
  }

  // A start of the program: the main window, the editor, the plotter.
  TPlotterForm& StartPlotter() {
    Make();
    editor = new TEditorForm(nullptr);
    plotter = new TPlotterForm(nullptr);
    // Clicks go to the window on top at their place: the editor, once
    // shown, stays clear of the plotter.
    editor->SetBounds(0, 0, 290, 190);
    ShowMade();
    return *plotter;
  }
  // F7 in the main window.
  TPlotterForm& ShowPlotter() {
    form->CommandLine->SetFocus();
    Press(VK_F7);
    return *plotter;
  }
  // Settings that the plotter should find at its start must be stored before this call, as the
  // history list test does.
  TPlotterForm& StartShown() {
    StartPlotter();
    return ShowPlotter();
  }
  // May be called again after the plotter has gone: the pointer is null then and the delete does
  // nothing. The destructor relies on this.
  void FreePlotter() {
    delete plotter;
    plotter = nullptr;
  }
  // The windows are freed before Storage is replaced, so what they store as they go does not land
  // in the new one. References to the old plotter or its controls are invalid afterwards; the
  // member points to the new window.
  TPlotterForm& RestartPlotter() {
    FreePlotter();
    FreeEditor();
    Free();
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    return StartPlotter();
  }

  // The field's whole text replaced by typing into it.
  void TypeInto(TWinControl& field, const std::string& text) {
    field.SetFocus();
    ProcessEverything();
    // Ctrl+A selects the old text, so that the first character typed replaces it. The keys are
    // sent to the window and reach the field through the focus, hence the SetFocus before.
    SynthesizeKeyStroke(plotter->Handle(), 'A', "", Ctrl);
    // Typing nothing would leave the selected text standing, so an empty text needs the Delete
    // key.
    if (text.empty())
      SynthesizeKeyStroke(plotter->Handle(), VK_DELETE, "");
    else
      SynthesizeTyping(plotter->Handle(), text);
    ProcessEverything();
  }
  // The key goes to whichever control has the focus, so callers choose that first. Only Enter
  // carries a character, as it does from a keyboard.
  void PlotKey(WORD key) {
    SynthesizeKeyStroke(plotter->Handle(), key, key == VK_RETURN ? "\r" : "");
    ProcessEverything();
  }
  // Moves the focus to the F field, so F9 starts from the same place whichever field was filled
  // last. A test of a key in another field uses PlotKey directly.
  void PressF9() {
    plotter->EditF->SetFocus();
    PlotKey(VK_F9);
  }
  // The tag counts the buttons from 0 while PlotKind counts from 1: tag 5 chooses kind 6, the
  // contour lines. The click lands 5 pixels inside the button, in the bar's own coordinates.
  void ChooseKind(int tag) {
    TToolButton& button = *plotter->KindBar->Buttons(tag);
    SynthesizeClick(plotter->KindBar->Handle(), {button.Left() + 5, button.Top() + 5});
    ProcessEverything();
  }
  // The action's state is read only after Idle, so that it reflects the fields as they are now.
  bool PlotEnabled() {
    Idle();
    return plotter->actExecute->Enabled();
  }
  // Counts over the whole console, earlier runs included, so a test of one run compares the count
  // before and after it.
  int ErrorLines() const {
    int count = 0;
    for (const TShownLine& line : Lines()) count += line.Kind == lkError;
    return count;
  }

  TXGraph graph;
  TXGraph3D graph3D;
  // How often each target was told to show its graph; one successful plot adds one.
  int shown2D = 0;
  int shown3D = 0;
  // Owned by the fixture; null until StartPlotter and again after FreePlotter.
  TPlotterForm* plotter = nullptr;
};

// Gives the last line before the closing "end.", which is the plot call. The functions above it
// close with "end;", so they cannot be mistaken for the end of the program.
std::string CallLine(const TPlotterFields& fields) {
  const std::string text = PlotterProgramText(fields);
  const size_t end = text.rfind("\nend.");
  // The search starts one character before end; from end itself it would find the newline that
  // opens "\nend." again.
  const size_t start = text.rfind('\n', end - 1) + 1;
  return text.substr(start, end - start);
}

// Each case changes a few fields from the defaults, a line from -1 to 1 with linear axes. An empty
// number of points is left out of its range: { -1, 1 } becomes { -1, 1, 500 } only once XPoints is
// given.
TEST(PlotterProgramTest, TheCallLineFollowsTheKindAndTheFields) {
  TPlotterFields logLog;
  logLog.XPoints = "500";
  logLog.Append = true;
  logLog.AxesType = 3;
  TPlotterFields polar;
  polar.Kind = pkParamLine2D;
  polar.F = "cos(x)";
  polar.Y = "sin(x)";
  polar.AxesType = 4;
  TPlotterFields line3D;
  line3D.Kind = pkParamLine3D;
  line3D.Z = "x";
  // Set although PlotParam3D takes no axes type: the expected call shows that it is ignored for
  // this kind.
  line3D.AxesType = 2;
  TPlotterFields surface;
  surface.Kind = pkSurface3D;
  TPlotterFields heights;
  heights.Kind = pkHeightsMap;
  heights.YPoints = "20";
  TPlotterFields contours;
  contours.Kind = pkContourLines;
  contours.XPoints = "30";
  // The calls are compared character by character, so the spacing counts too: the contour call has
  // a space between its two ranges, the surface and heights calls have none.
  const struct {
    TPlotterFields fields;
    const char* call;
  } cases[] = {
      {{}, "     Plot( _plotter_line, { -1, 1 }, off, psLine, atLinear );"},
      {logLog, "     Plot( _plotter_line, { -1, 1, 500 }, on, psLine, atLogLog );"},
      {polar, "     PlotParam( _plotter_X, _plotter_Y, { -1, 1 }, off, psLine, atPolar );"},
      {line3D, "     PlotParam3D( _plotter_X, _plotter_Y, _plotter_Z, { -1, 1 }, off, psLine );"},
      {surface, "     Plot3D( _plotter_mesh, { -1, 1 },{ -1, 1 }, off, msSurface );"},
      {heights, "     Plot3D( _plotter_mesh, { -1, 1 },{ -1, 1, 20 }, off, msHeights );"},
      {contours, "     Plot3D( _plotter_mesh, { -1, 1, 30 }, { -1, 1 }, off, msContour );"},
  };
  for (const auto& c : cases) EXPECT_EQ(CallLine(c.fields), c.call) << "kind " << c.fields.Kind;
}

// A line needs one function of x, a parametric line one for each coordinate, and the mesh kinds
// one of x and y. The expressions are copied as typed.
TEST(PlotterProgramTest, EachExpressionBecomesAFunctionOfItsOwn) {
  TPlotterFields line;
  line.F = "x*sin(x)";
  EXPECT_EQ(PlotterProgramText(line),
            "\nfunction _plotter_line ( x : real ) : real;\nbegin\n     result := x*sin(x);\nend;\n\n"
            "begin\n     Plot( _plotter_line, { -1, 1 }, off, psLine, atLinear );\nend.");
  TPlotterFields helix;
  helix.Kind = pkParamLine3D;
  helix.F = "cos(x)";
  helix.Y = "sin(x)";
  helix.Z = "x";
  EXPECT_EQ(PlotterProgramText(helix),
            "\nfunction _plotter_X ( x : real ) : real;\nbegin\n     result := cos(x);\nend;\n\n"
            "function _plotter_Y ( x : real ) : real;\nbegin\n     result := sin(x);\nend;\n\n"
            "function _plotter_Z ( x : real ) : real;\nbegin\n     result := x;\nend;\n\n"
            "begin\n     PlotParam3D( _plotter_X, _plotter_Y, _plotter_Z, { -1, 1 }, off, psLine );\nend.");
  TPlotterFields mesh;
  mesh.Kind = pkSurface3D;
  mesh.F = "x*y";
  // The 70 characters end with the first x of "x*y", which is enough to show the head with both
  // parameters and the start of the body.
  EXPECT_EQ(PlotterProgramText(mesh).substr(0, 70),
            "\nfunction _plotter_mesh ( x, y : real ) : real;\nbegin\n     result := x");
}

TEST_F(PlotterFormTest, F7ShowsTheWindowF1ItsHelpAndTheCloseBoxHidesItAndClearsItsFlag) {
  StartShown();
  EXPECT_TRUE(plotter->Visible());
  EXPECT_EQ(plotter->Caption(), " Plotter - Line");
  EXPECT_TRUE(form->actPlotter->Checked());
  EXPECT_TRUE(plotter->ReopenFlag());
  plotter->EditF->SetFocus();
  PlotKey(VK_F1);
  EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + "a1_02_10.htm"}) << "the plotter's own page";
  // The close request only hides the window. The object lives on, so its state can still be read
  // below.
  DesktopCloseRequest(plotter->Handle());
  ProcessEverything();
  EXPECT_FALSE(plotter->Visible());
  EXPECT_FALSE(form->actPlotter->Checked());
  EXPECT_FALSE(plotter->ReopenFlag());
}

TEST_F(PlotterFormTest, F9WithSourceOpensTheVeryProgramThatRunsInTheEditor) {
  StartShown();
  TypeInto(*plotter->EditF, "x*sin(x)");
  plotter->chkSource->SetChecked(true);
  PressF9();
  // The first row is empty because the program text begins with a newline.
  ASSERT_EQ(Rows(), (std::vector<std::string>{"", "function _plotter_line ( x : real ) : real;", "begin",
                                               "     result := x*sin(x);", "end;", "", "begin",
                                               "     Plot( _plotter_line, { -1, 1 }, off, psLine, atLinear );",
                                               "end."}));
  EXPECT_TRUE(editor->Visible());
  // The F field keeps "x*sin(x)" and the source box stays checked, so the next F9 opens a second
  // program.
  ChooseKind(5);
  TypeInto(*plotter->edtXPnt, "30");
  PressF9();
  // Row 7 is the call: the empty row, four rows of the function, another empty row and "begin"
  // come before it.
  EXPECT_EQ(Rows()[7], "     Plot3D( _plotter_mesh, { -1, 1, 30 }, { -1, 1 }, off, msContour );");
  EXPECT_EQ(Captions().size(), 2u);
}

// Copy in a field with nothing selected leaves the clipboard as it was,
// though the main window's console has a line picked: that window's Copy
// is its own.
TEST_F(PlotterFormTest, CopyInAFieldWithNothingSelectedLeavesTheClipboardAsItWas) {
  asTheProgramsMainForm = true;
  StartShown();
  form->Console->AddLine("12345", lkResult, 0);
  TDataDrawTree& console = *form->Console->Tree;
  console.SetNodeSelected(console.FirstRootNodeRaw(), true);
  // Without a picked line in the console there would be nothing to copy by mistake, and the test
  // would prove nothing.
  ASSERT_EQ(form->Console->SelectedCount(), 1);
  TypeInto(*plotter->EditF, "sin(x)");
  for (const WORD key : {WORD('C'), WORD(VK_INSERT)}) {
    // Set afresh for each key, so that the second key is judged on its own.
    Clipboard().SetAsText("kept");
    SynthesizeKeyStroke(plotter->Handle(), key, "", Ctrl);
    ProcessEverything();
    EXPECT_EQ(Clipboard().AsText(), "kept") << "key " << key;
  }
  EXPECT_EQ(plotter->EditF->GetSource(), "sin(x)");
}

TEST_F(PlotterFormTest, PlotIsReadyOnlyWithEveryNeededFieldValid) {
  StartShown();
  EXPECT_FALSE(PlotEnabled()) << "F empty";
  TypeInto(*plotter->EditF, "x*sin(x)");
  // The range limits take expressions, not just numbers. An invalid one turns the field's
  // background pink, while the points fields show theirs by the colour of the text.
  TypeInto(*plotter->EditXMin, "2*pi");
  EXPECT_EQ(plotter->EditXMin->Color(), clWindow);
  EXPECT_TRUE(PlotEnabled());
  TypeInto(*plotter->EditXMax, "nosuchname");
  EXPECT_EQ(plotter->EditXMax->Color(), Pink);
  EXPECT_FALSE(PlotEnabled());
  TypeInto(*plotter->EditXMax, "10");
  TypeInto(*plotter->edtXPnt, "abc");
  EXPECT_EQ(plotter->edtXPnt->Font().Color(), clRed);
  EXPECT_FALSE(PlotEnabled());
  // An empty number of points does not hold the plot back, since the range can be written without
  // it.
  TypeInto(*plotter->edtXPnt, "");
  EXPECT_EQ(plotter->edtXPnt->Font().Color(), clRed) << "empty: red, yet not given";
  EXPECT_TRUE(PlotEnabled());
  TypeInto(*plotter->edtXPnt, "40");
  EXPECT_EQ(plotter->edtXPnt->Font().Color(), clWindowText);
  ChooseKind(1);
  EXPECT_FALSE(PlotEnabled()) << "kind 2 with Y empty";
  TypeInto(*plotter->EditY, "cos(x)");
  EXPECT_TRUE(PlotEnabled());
  ChooseKind(2);
  EXPECT_FALSE(PlotEnabled()) << "kind 3 with Z empty";
  // Z is still empty here, but kind 4 does not use it, so it no longer counts.
  ChooseKind(3);
  EXPECT_TRUE(PlotEnabled());
  // An expression broken off in the middle is as invalid as an unknown name.
  TypeInto(*plotter->EditYMax, "1/");
  EXPECT_EQ(plotter->EditYMax->Color(), Pink);
  EXPECT_FALSE(PlotEnabled()) << "kind 4 with YMax 1/";
}

TEST_F(PlotterFormTest, WhileAProgramRunsThePlotterAsksNothingOfTheEngine) {
  StartShown();
  TypeInto(*plotter->EditF, "x");
  // Starts as true, so that the test fails if the callback is never reached.
  bool readyDuringRun = true;
  TColor colourDuringRun = 0;
  size_t linesDuringRun = 0;
  // Takes the place of the fixture's 2D target. Its callback comes from inside the Plot call,
  // while the engine is still running the program, which is the moment this test needs.
  SetPlotTarget(pwGraph2D, MakeCounted<TGraphPlotTarget<TXGraph>>(graph, [&] {
                  const size_t before = Lines().size();
                  // Outside a run this name would turn the field pink and make the plot unready.
                  plotter->EditXMax->SetSource("nosuchname");
                  readyDuringRun = plotter->IsReady();
                  colourDuringRun = plotter->EditXMax->Color();
                  linesDuringRun = Lines().size() - before;
                }));
  form->Engine->CompileText("begin Plot( sin, { 0, 1 }, off, psLine, atLinear ); end.");
  EXPECT_FALSE(readyDuringRun);
  EXPECT_EQ(colourDuringRun, clWindow) << "the colour stays while the run goes on";
  EXPECT_EQ(linesDuringRun, 0u) << "no \"Reentrace attempted\"";
}

TEST_F(PlotterFormTest, EachKindEnablesItsFieldsAndCaptionsTheWindow) {
  StartShown();
  const struct {
    int tag;
    // Which fields the kind enables: Y, Z, the Y range with its points, and the axes type.
    bool y, z, yRange, axes;
    const char* fLabel;
    const char* caption;
  } cases[] = {
      {0, false, false, false, true, "F( x )", " Plotter - Line"},
      {1, true, false, false, true, "X( x )", " Plotter - 2D parametric line"},
      {2, true, true, false, false, "X( x )", " Plotter - 3D parametric line"},
      {3, false, false, true, false, "F( x, y )", " Plotter - 3D surface"},
      {4, false, false, true, false, "F( x, y )", " Plotter - Heights map"},
      {5, false, false, true, false, "F( x, y )", " Plotter - Contour lines"},
  };
  for (const auto& c : cases) {
    // Moved off the first item beforehand, so that finding item 0 below shows that the click reset
    // it. This holds also for the first case, whose kind is already chosen.
    plotter->cmbAxes->SetItemIndex(2);
    ChooseKind(c.tag);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(plotter->PlotKind(), c.tag + 1);
    EXPECT_TRUE(plotter->KindBar->Buttons(c.tag)->Down());
    EXPECT_EQ(plotter->EditY->Enabled(), c.y);
    EXPECT_EQ(plotter->EditY->Color(), c.y ? clWindow : clBtnFace);
    EXPECT_EQ(plotter->HistButtons[1]->Enabled(), c.y);
    EXPECT_EQ(plotter->EditZ->Enabled(), c.z);
    EXPECT_EQ(plotter->EditZ->Color(), c.z ? clWindow : clBtnFace);
    EXPECT_EQ(plotter->EditYMin->Enabled(), c.yRange);
    EXPECT_EQ(plotter->EditYMax->Color(), c.yRange ? clWindow : clBtnFace);
    EXPECT_EQ(plotter->edtYPnt->Enabled(), c.yRange);
    EXPECT_EQ(plotter->cmbAxes->Enabled(), c.axes);
    EXPECT_EQ(plotter->cmbAxes->ItemIndex(), 0) << "the axes type goes back to the first";
    EXPECT_EQ(plotter->txtX->Caption(), c.fLabel);
    EXPECT_EQ(plotter->Caption(), c.caption);
  }
}

TEST_F(PlotterFormTest, AChangeOfTheAxesTypeAndEnterInAPointsFieldPlotAtOnce) {
  StartShown();
  TypeInto(*plotter->EditF, "x*x");
  TypeInto(*plotter->EditXMin, "1");
  TypeInto(*plotter->EditXMax, "10");
  plotter->cmbAxes->SetFocus();
  // Down moves the choice from item 0 to item 1, and that change alone must plot; F9 is not
  // pressed here.
  PlotKey(VK_DOWN);
  EXPECT_EQ(plotter->cmbAxes->ItemIndex(), 1);
  EXPECT_EQ(shown2D, 1);
  EXPECT_EQ(graph.Count(), 1);
  TypeInto(*plotter->edtXPnt, "50");
  PlotKey(VK_RETURN);
  EXPECT_EQ(shown2D, 2);
  EXPECT_EQ(plotter->edtXPnt->Text(), "50") << "Enter types nothing";
}

TEST_F(PlotterFormTest, F9PlotsIntoTheGraphAndOnlyAnErrorFreeRunEntersTheHistory) {
  StartShown();
  TypeInto(*plotter->EditF, "x*sin(x)");
  TypeInto(*plotter->EditXMin, "-10");
  TypeInto(*plotter->EditXMax, "10");
  PressF9();
  EXPECT_EQ(shown2D, 1);
  EXPECT_EQ(graph.Count(), 1);
  EXPECT_EQ(plotter->History, (std::vector<std::string>{"x*sin(x)"}));
  EXPECT_EQ(ErrorLines(), 0);

  ChooseKind(3);
  TypeInto(*plotter->EditF, "x*y");
  PressF9();
  EXPECT_EQ(shown3D, 1) << "the surface goes to the 3D graph";

  ChooseKind(0);
  // Holds what the good runs entered. The faulty runs below must leave exactly this.
  const std::vector<std::string> history = plotter->History;
  // Two kinds of failure: the first names something unknown, while the second is well formed and
  // fails only on the values it meets, as -1 to 1 takes in x at or below 0.
  for (const char* faulty : {"nosuchname*x", "ln(x)"}) {
    SCOPED_TRACE(faulty);
    TypeInto(*plotter->EditF, faulty);
    TypeInto(*plotter->EditXMin, "-1");
    TypeInto(*plotter->EditXMax, "1");
    const int errorsBefore = ErrorLines();
    PressF9();
    EXPECT_GT(ErrorLines(), errorsBefore) << "the engine reports it in the main console";
    EXPECT_EQ(plotter->History, history);
  }

  TypeInto(*plotter->EditF, "x");
  // A single point is a valid number for the field but too few for the plotting routine, so the
  // error comes from the run.
  TypeInto(*plotter->edtXPnt, "1");
  PressF9();
  EXPECT_NE(LastLine().Text.find("Too few plot points"), std::string::npos) << LastLine();
  EXPECT_EQ(plotter->History, history);
}

TEST_F(PlotterFormTest, TheHistoryKeepsTheMostRecentDistinctExpressions) {
  StartShown();
  TypeInto(*plotter->EditF, "x*sin(x)");
  PressF9();
  TypeInto(*plotter->EditF, "X*Sin(x)");
  PressF9();
  EXPECT_EQ(plotter->History, (std::vector<std::string>{"x*sin(x)"})) << "letter case aside, already there";
  // Adds x+1 to x+39 to the one entry there, which makes 40. All stay while the window lives; only
  // the newest 32 are stored, so after the restart the list goes from x+39 down to x+8.
  for (int i = 1; i < 40; ++i) {
    TypeInto(*plotter->EditF, "x+" + std::to_string(i));
    PressF9();
  }
  ASSERT_EQ(plotter->History.size(), 40u);
  RestartPlotter();
  EXPECT_EQ(Stored("PLOTTERFORM", "HistCount"), "32");
  ASSERT_EQ(plotter->History.size(), 32u);
  EXPECT_EQ(plotter->History.front(), "x+39");
  EXPECT_EQ(plotter->History.back(), "x+8");
}

TEST_F(PlotterFormTest, TheHistoryListOpensBelowItsFieldAndFillsIt) {
  Store("PLOTTERFORM", "HistCount", "2");
  Store("PLOTTERFORM", "Hist_0", "x*x");
  Store("PLOTTERFORM", "Hist_1", "sin(x)");
  StartShown();
  TListBox& list = *plotter->HistList;
  TSpeedButton& button = *plotter->HistButtons[0];
  const auto clickButton = [&] {
    // The button's place is given in the plotter's coordinates, so the click goes to the plotter's
    // own handle. The list further down is clicked through its own.
    SynthesizeClick(plotter->Handle(), {button.Left() + 4, button.Top() + 4});
    ProcessEverything();
  };
  clickButton();
  ASSERT_TRUE(list.Visible());
  // The list starts one pixel below the field. Going through screen coordinates gives its place in
  // the plotter whatever the field lies in.
  const TPoint below = plotter->ScreenToClient(plotter->EditF->ClientToScreen({0, plotter->EditF->Height() + 1}));
  EXPECT_EQ(list.BoundsRect(), Bounds(below.X, below.Y, plotter->EditF->Width(), 128));
  EXPECT_EQ(list.Items().Count(), 2);
  clickButton();
  EXPECT_FALSE(list.Visible()) << "the same button again closes it";
  clickButton();
  PlotKey(VK_ESCAPE);
  EXPECT_FALSE(list.Visible());
  EXPECT_EQ(plotter->EditF->GetSource(), "") << "Escape changes nothing";
  clickButton();
  // Item 1 is the second one, stored as Hist_1.
  const TRect item = list.ItemRect(1);
  SynthesizeClick(list.Handle(), {item.Left + 4, item.Top + 2});
  ProcessEverything();
  EXPECT_FALSE(list.Visible());
  EXPECT_EQ(plotter->EditF->GetSource(), "sin(x)");
}

TEST_F(PlotterFormTest, TheSectionKeepsThePlaceTheFlagAndTheHistoryOnly) {
  StartShown();
  // A key the plotter does not keep. It must be gone from the section after the restart and must
  // not change the window's size.
  Store("PLOTTERFORM", "Width", "2000");
  TypeInto(*plotter->EditF, "x*sin(x)");
  PressF9();
  plotter->SetBounds(120, 130, plotter->Width(), plotter->Height());
  const TSize size{plotter->Width(), plotter->Height()};
  RestartPlotter();
  // Read from the file by a separate object, so this is what was really written, in its order.
  EXPECT_EQ(TIniFile(Storage->FileName()).ReadSection("PLOTTERFORM"),
            (std::vector<std::string>{"Left", "Top", "Visible", "HistCount", "Hist_0"}));
  EXPECT_EQ(plotter->BoundsRect(), Bounds(120, 130, size.cx, size.cy));
  EXPECT_TRUE(plotter->ReopenFlag());
  EXPECT_EQ(plotter->History, (std::vector<std::string>{"x*sin(x)"}));
}

TEST_F(PlotterFormTest, ADamagedCountReadsTheEntriesThatAreThere) {
  // A count that is no number, one below zero and one above the three entries stored must all give
  // the same history. The empty Hist_1 is skipped, not kept as an entry.
  for (const char* count : {"many", "-3", "7"}) {
    SCOPED_TRACE(count);
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    Storage->OpenSection("PLOTTERFORM", true);
    Storage->CloseSection();
    Store("PLOTTERFORM", "HistCount", count);
    Store("PLOTTERFORM", "Hist_0", "x");
    Store("PLOTTERFORM", "Hist_1", "");
    Store("PLOTTERFORM", "Hist_2", "cos(x)");
    Store("PLOTTERFORM", "Left", "40");
    StartPlotter();
    EXPECT_EQ(plotter->History, (std::vector<std::string>{"x", "cos(x)"}));
    EXPECT_EQ(plotter->Left(), 40) << "the other keys stay valid";
    // Freed step by step instead of by RestartPlotter, because the next pass must store its keys
    // before its windows are made.
    FreePlotter();
    FreeEditor();
    Free();
  }
}

TEST_F(PlotterFormTest, PixelsShowThePressedKindAPinkRangeAndARedPointsField) {
  StartShown();
  TypeInto(*plotter->EditXMax, "nosuchname");
  TypeInto(*plotter->edtXPnt, "abc");
  const CountedPtr<TGdiBitmap> image = RenderWindow(plotter->Handle());
  // The picture begins at the window's outer corner, so controls are placed in it by their screen
  // position less that corner.
  TRect window;
  GetWindowRect(plotter->Handle(), window);
  // A control's rectangle in the window's picture.
  const auto place = [&](const TControl& control) {
    const TPoint origin = control.ClientToScreen({0, 0});
    return Bounds(origin.X - window.Left, origin.Y - window.Top, control.Width(), control.Height());
  };
  const TRect pressed = place(*plotter->KindBar->Buttons(0));
  const TRect released = place(*plotter->KindBar->Buttons(1));
  const TColor blue = RGB(0x20, 0x60, 0xE0);
  const TColor red = RGB(0xE0, 0x20, 0x20);
  EXPECT_GT(CountPixels(*image, pressed, blue), 20) << "the Line picture";
  EXPECT_GT(CountPixels(*image, released, red), 20) << "the parametric picture";
  // Compares one pixel at the left edge, halfway down each button, where the pictures inside do
  // not matter.
  EXPECT_NE(image->Pixel(pressed.Left, pressed.Top + pressed.Height() / 2),
            image->Pixel(released.Left, released.Top + released.Height() / 2))
      << "the pressed button's edge";
  const TRect range = place(*plotter->EditXMax);
  // A third of the area is enough to tell a pink background while leaving room for the text and
  // the border.
  EXPECT_GT(CountPixels(*image, range, Pink), range.Width() * range.Height() / 3);
  TEdit& points = *plotter->edtXPnt;
  // The field is drawn alone into a bitmap of its client size, so its client rectangle can be
  // searched as it is.
  TBitmap drawn(points.ClientWidth(), points.ClientHeight(), pf32bit);
  points.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(drawn.Canvas().Handle()), PRF_CLIENT);
  EXPECT_GT(CountPixels(*drawn.Handle(), points.ClientRect(), clRed), 5) << "the points field's text is red";
}

}  // namespace
