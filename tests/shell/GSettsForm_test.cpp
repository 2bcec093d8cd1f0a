// The graph settings dialog, opened by the graph windows' Settings buttons
// and driven by real clicks and keys while it shows modally: its modes,
// style lists and Data page rules, conversion warnings, what OK and Cancel
// leave in the renderer, and its place in the start-up.

#include "shell/GSettsForm.h"

#include <cstdio>
#include <sstream>

#include "engine/Variant.h"
#include "runtime/Params.h"
#include "tests/shell/DialogInput.h"
#include "tests/shell/GraphWindowsFixture.h"
#include "tests/shell/PageKeys.h"
#include "tests/toolkit/DialogScript.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/RadioGroup.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/win/Styles.h"

namespace {

// Hexadecimal floating-point output writes the value without decimal rounding, so equal texts mean
// equal values and a difference in the last bit shows.
std::string Exact(long double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", x);
  return text;
}

// Every option, the reals to the last bit.
std::string Dump(const TXGOptions& o) {
  // Turning the options into one text lets a single comparison cover them and prints both sides
  // when it fails. The on/off flags run together without separators since each takes one
  // character.
  std::ostringstream out;
  out << o.Title << '|' << o.TitleX << '|' << o.TitleY << '|' << o.TitleZ << '|' << o.GridX << o.GridY << o.GridZ
      << o.LabelsX << o.LabelsY << o.LabelsZ << o.MinorGridX << o.MinorGridY << o.MinorGridZ << '|'
      << int(o.ExportFormat) << int(o.AxesKind) << '|' << o.Mantissa << ',' << o.Exponent << '|' << o.AutoX << o.AutoY
      << o.AutoZ << o.AxesInFront << o.Legend << o.HeightsBar << int(o.CoordSys) << o.FastDraw << o.BlackWhite;
  for (const TPoint3D* p : {&o.Min, &o.Max, &o.Inc}) out << '|' << Exact(p->X) << ',' << Exact(p->Y) << ',' << Exact(p->Z);
  return out.str();
}

// A data set's style.
std::string Dump(const TXData& d) {
  // Covers the name, drawing options, pen, brush and visibility, but not the points, which the
  // dialog does not edit.
  std::ostringstream out;
  out << d.Name << '|' << int(d.Opts.DrawKind) << int(d.Opts.Renderer) << int(d.Opts.BarKind) << int(d.Opts.Symbol)
      << int(d.Opts.Shader) << '|' << int(d.Pen.Style) << ',' << d.Pen.Width << ',' << d.Pen.Color << '|'
      << int(d.Brush.Style) << ',' << d.Brush.Color << '|' << d.Visible;
  return out.str();
}

// A template because the 2D and 3D graphs are different classes. The list follows the graph's
// order, so added, removed or swapped sets show up too.
template <class TGraph>
std::vector<std::string> Styles(const TGraph& graph) {
  std::vector<std::string> styles;
  for (int i = 0; i < graph.Count(); ++i) styles.push_back(Dump(*graph.GetItem(i)));
  return styles;
}

// Opens the dialog through a graph window's toolbar and runs a test's steps while it is modal. The
// clipboard, the common dialogs and the message boxes are replaced for the length of a test, so
// nothing reaches the desktop or waits for a person.
class GSettsFormTest : public GraphWindowsTest, protected DialogInput {
protected:
  GSettsFormTest() : desktopClipboard(SetClipboardStore(&clipboard)) {}
  // The former store is put back before the members go, so the toolkit is not left pointing at a
  // destroyed one.
  ~GSettsFormTest() override { SetClipboardStore(desktopClipboard); }

  void SetUp() override { StartGraphs(); }

  // The window shown and active, its Settings button clicked, the steps run in the dialog.
  template <class TWindow>
  void InSettings(TWindow& window, std::function<void()> steps) {
    // The steps must end with Ok or Cancel: the click at the end returns only when the modal
    // dialog has closed, so steps that leave it open would hang the test.
    if (!window.Visible()) window.Toggle();
    window.SetFocus();
    // Idle processing refreshes the enabled state of the Settings action; a button still disabled
    // would swallow the click.
    Idle();
    // Registered before the click, because nothing after the click runs until the dialog is gone.
    WhenShown(*dialog(), std::move(steps));
    const TControl& button = *window.ToolBar->Buttons(0);
    // Guards the assumption that Settings is the first toolbar button; otherwise the click would
    // press another one and the steps would never run.
    ASSERT_EQ(button.Action(), window.actSettings);
    SynthesizeClick(window.ToolBar->Handle(), {button.Left() + button.Width() / 2, button.Top() + button.Height() / 2});
    ProcessEverything();
  }
  // The dialog object outlives each opening, so tests can still read it after it has closed.
  static TGSettsForm* dialog() { return GSettsForm; }
  static void Ok() { ClickButton(*GSettsForm->OKButton); }
  static void Cancel() { ClickButton(*GSettsForm->CancelButton); }
  static void ShowPage(TTabSheet* page) {
    // Switches the page directly instead of clicking its tab; a control must be on the active page
    // before a click can reach it.
    GSettsForm->PageControl->SetActivePage(page);
    ProcessEverything();
  }
  // A line of the Data List, on its page.
  static void ClickData(int line) {
    ShowPage(GSettsForm->DataPage);
    ClickItem(*GSettsForm->lstDatas, line);
  }
  // The entries of a drop-down list.
  static std::vector<std::string> Entries(TComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Items().Count(); ++i) entries.push_back(list.Items().Strings(i));
    return entries;
  }
  // The 2D graph with data sets of these class codes, named after their places.
  static void Fill2D(std::initializer_list<std::uint8_t> kinds) {
    // The count is read before the set is added, so the names start at D0 and each number equals
    // the set's index.
    GraphForm->Graph->Clear();
    for (std::uint8_t kind : kinds) GraphForm->Graph->AddData("D" + std::to_string(GraphForm->Graph->Count()), kind);
  }
  static void Fill3D(std::initializer_list<std::uint8_t> kinds) {
    // The 3D sets are named E0, E1 and so on, so a name in the dialog also tells which graph it
    // came from.
    Graph3DForm->Graph->Clear();
    for (std::uint8_t kind : kinds) Graph3DForm->Graph->AddData("E" + std::to_string(Graph3DForm->Graph->Count()), kind);
  }

  // Declared before desktopClipboard because members are built in this order, and that one's
  // initializer already hands out the address of this store.
  TMemoryClipboardStore clipboard;
  IClipboardStore* desktopClipboard;
  TScriptedDialogs dialogs;
  TRecordingMessageBoxes boxes;
};

// Mode 0 is the 2D graph and 1 the 3D graph. The same dialog object serves both, so opening it for
// 3D must undo what the 2D opening enabled.
TEST_F(GSettsFormTest, EachModeEnablesItsControls) {
  const auto enabled = [] {
    TGSettsForm& d = *GSettsForm;
    std::vector<bool> states;
    // The expected lists below follow this order. The eighth control, the minor grid of Z, is off
    // in both modes.
    for (TControl* control : std::initializer_list<TControl*>{d.rgAxes, d.cmbCoords, d.edtZCaption, d.chkZLabels,
                                                              d.chkZGrid, d.chkXMinor, d.chkYMinor, d.chkZMinor,
                                                              d.chkAxesInFront, d.chkFastDraw})
      states.push_back(control->Enabled());
    return states;
  };
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(dialog()->Caption(), " Graph Settings");
    EXPECT_EQ(dialog()->Mode, 0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false, false, true, true, false, true, false}));
    std::vector<std::string> pages;
    for (int i = 0; i < dialog()->PageControl->PageCount(); ++i) pages.push_back(dialog()->PageControl->Pages(i)->Caption());
    EXPECT_EQ(pages, (std::vector<std::string>{" General ", " Data ", " Scales ", " Background ", " Options "}));
    Cancel();
  });
  InSettings(*Graph3DForm, [&] {
    EXPECT_EQ(dialog()->Mode, 1);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true, true, false, false, false, false, true}));
    Cancel();
  });
}

TEST_F(GSettsFormTest, CtrlTabWalksThePages) {
  InSettings(*GraphForm, [] {
    // Checks the walk through the pages first, then the same keys with the focus on a button
    // outside the pages.
    ExpectCtrlTabWalksThePages(*GSettsForm->PageControl, "Graph Settings");
    for (TButton* button : {GSettsForm->OKButton, GSettsForm->CancelButton, GSettsForm->HelpButton})
      ExpectCtrlTabFromSwitchesThePage(*GSettsForm->PageControl, *button, "Graph Settings, " + button->Caption());
    Cancel();
  });
}

// The styles depend on both class and mode: a mesh offers Scatter, Surface and Contour Lines in
// 2D, but in 3D just the first two.
TEST_F(GSettsFormTest, EachClassIsOfferedTheStylesOfItsModeAndScatterTakesASymbolSize) {
  using TNames = std::vector<std::string>;
  const TNames series{" Line", " Scatter", " Wall", " Bars", " Stem"};
  const TNames vectors{" Vector Field"};
  Fill2D({SeriesKind, Series3DKind, MeshKind, FieldKind});
  InSettings(*GraphForm, [&] {
    const TNames expected[] = {series, {" Error plot"}, {" Scatter", " Surface", " Contour Lines"}, vectors};
    for (int i = 0; i < 4; ++i) {
      ClickData(i);
      EXPECT_EQ(Entries(*dialog()->cmbDStyles), expected[i]) << i;
      // The dialog must note the class of the chosen set, since the same list index stands for
      // different styles in different classes.
      EXPECT_EQ(dialog()->DataKind, GraphForm->Graph->GetItem(i)->Kind);
    }
    ClickData(0);
    EXPECT_EQ(dialog()->cmbDStyles->Text(), " Line");
    EXPECT_EQ(dialog()->lblPWidth->Caption(), "Line Width");
    EXPECT_FALSE(dialog()->cmbBStyle->Enabled()) << "a line has no fill";
    EXPECT_FALSE(dialog()->colBrush->Enabled());
    // Entry 1 is Scatter. The width box now sets the symbol size, so its label changes and the
    // symbol list comes on.
    Choose(*dialog()->cmbDStyles, 1);
    EXPECT_EQ(dialog()->Datas[0]->Opts.DrawKind, dkScatter);
    EXPECT_EQ(dialog()->lblPWidth->Caption(), "Symbol Size");
    EXPECT_TRUE(dialog()->cmbScatSym->Enabled());
    EXPECT_FALSE(dialog()->cmbShader->Enabled()) << "a series has no shader";
    EXPECT_FALSE(dialog()->cmbBarKind->Enabled());
    // Entry 3 is Bars, which swaps the two lists: bar kind on, symbol off.
    Choose(*dialog()->cmbDStyles, 3);
    EXPECT_TRUE(dialog()->cmbBarKind->Enabled());
    EXPECT_FALSE(dialog()->cmbScatSym->Enabled());
    Cancel();
  });
  Fill3D({SeriesKind, Series3DKind, MeshKind, ShapeKind, FieldKind});
  InSettings(*Graph3DForm, [&] {
    const TNames expected[] = {series, {" Line", " Scatter", " Stem"}, {" Scatter", " Surface"}, {" Shape"}, vectors};
    for (int i = 0; i < 5; ++i) {
      ClickData(i);
      EXPECT_EQ(Entries(*dialog()->cmbDStyles), expected[i]) << i;
    }
    ClickData(2);
    EXPECT_EQ(dialog()->cmbDStyles->Text(), " Surface");
    EXPECT_TRUE(dialog()->cmbRender->Enabled()) << "a solid surface";
    EXPECT_TRUE(dialog()->cmbShader->Enabled());
    // Entry 1 of the fill list is None. Renderer and shader work on a filled surface, so both go
    // off with the fill.
    Choose(*dialog()->cmbBStyle, 1);
    EXPECT_FALSE(dialog()->cmbRender->Enabled()) << "no fill, no renderer";
    EXPECT_FALSE(dialog()->cmbShader->Enabled());
    Cancel();
  });
}

// A draw kind a class has no entry for (here a series drawn as contours)
// shows no entry and stays as it is.
TEST_F(GSettsFormTest, ADrawKindWithoutAnEntryShowsNoneAndIsKept) {
  Fill2D({SeriesKind});
  // Set directly on the graph, because the dialog's own list could not produce this pairing.
  GraphForm->Graph->GetItem(0)->Opts.DrawKind = dkContour;
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(dialog()->cmbDStyles->ItemIndex(), -1);
    EXPECT_EQ(dialog()->Datas[0]->Opts.DrawKind, dkContour);
    // Index 9 lies past the five entries of a series and comes back as 10, while a draw kind
    // without an entry comes back as -1.
    EXPECT_EQ(dialog()->IndexToStyle(9), 10);
    EXPECT_EQ(dialog()->StyleToIndex(dkContour), -1);
    // OK with no entry selected must not write the -1 back as a draw kind.
    Ok();
  });
  EXPECT_EQ(GraphForm->Graph->GetItem(0)->Opts.DrawKind, dkContour);
}

// With three sets the first opening chooses index 2, the last. The click on 0 survives even a
// Cancel, but going to the 3D graph and back starts again at the last set.
TEST_F(GSettsFormTest, TheLastDataSetIsChosenFirstAndTheUsersChoiceStaysWhileTheModeDoes) {
  Fill2D({SeriesKind, SeriesKind, SeriesKind});
  Fill3D({MeshKind, MeshKind});
  const auto chosen = [] { return std::make_pair(dialog()->lstDatas->ItemIndex(), dialog()->edtSName->Text()); };
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(chosen(), std::make_pair(2, std::string("D2")));
    // The choice belongs to the dialog and not to the edits, so the Cancel that follows does not
    // drop it.
    ClickData(0);
    Cancel();
  });
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(chosen(), std::make_pair(0, std::string("D0")));
    Ok();
  });
  InSettings(*Graph3DForm, [&] {
    EXPECT_EQ(chosen(), std::make_pair(1, std::string("E1")));
    ClickData(0);
    Cancel();
  });
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(chosen(), std::make_pair(2, std::string("D2"))) << "the mode changed";
    Cancel();
  });
}

TEST_F(GSettsFormTest, BrokenLinesAreOnePixelWideAndContourLinesHaveNoFill) {
  Fill2D({SeriesKind, MeshKind});
  // Starts wider than one pixel, so the drop to 1 below can be seen.
  GraphForm->Graph->GetItem(0)->Pen.Width = 4;
  InSettings(*GraphForm, [&] {
    ClickData(0);
    EXPECT_EQ(dialog()->cmbPWidth->Text(), " 4");
    // Entry 1 is the dashed style. Choosing it sets both the set's width and the width box to 1.
    Choose(*dialog()->cmbPStyle, 1);
    EXPECT_EQ(dialog()->Datas[0]->Pen.Style, psDash);
    EXPECT_EQ(dialog()->Datas[0]->Pen.Width, 1);
    EXPECT_EQ(dialog()->cmbPWidth->Text(), " 1");
    // Going back to a solid line does not bring back the 4; the width has to be chosen again.
    Choose(*dialog()->cmbPStyle, 0);
    EXPECT_EQ(dialog()->Datas[0]->Pen.Width, 1) << "kept until changed";
    // The list starts at width 1, so index 2 means three pixels.
    Choose(*dialog()->cmbPWidth, 2);
    EXPECT_EQ(dialog()->Datas[0]->Pen.Width, 3);

    ClickData(1);
    EXPECT_EQ(dialog()->Datas[1]->Brush.Style, bsSolid);
    // Entry 2 of a mesh is Contour Lines. It clears the fill and locks the fill list at None, but
    // the shader stays available, unlike a surface that has lost its fill.
    Choose(*dialog()->cmbDStyles, 2);
    EXPECT_EQ(dialog()->Datas[1]->Opts.DrawKind, dkContour);
    EXPECT_EQ(dialog()->Datas[1]->Brush.Style, bsClear);
    EXPECT_EQ(dialog()->cmbBStyle->Text(), " None");
    EXPECT_TRUE(dialog()->cmbShader->Enabled());
    EXPECT_FALSE(dialog()->cmbBStyle->Enabled());
    Ok();
  });
  EXPECT_EQ(GraphForm->Graph->GetItem(0)->Pen.Width, 3);
  EXPECT_EQ(GraphForm->Graph->GetItem(1)->Opts.DrawKind, dkContour);
  EXPECT_EQ(GraphForm->Graph->GetItem(1)->Brush.Style, bsClear);
}

// Of the fields typed into, two are bad and the rest good. Each bad one gives its own warning and
// keeps the old value, and neither stops the others from being applied or the dialog from closing.
TEST_F(GSettsFormTest, AFieldThatDoesNotConvertIsWarnedAboutAndKeptTheOthersAreApplied) {
  TXGOptions& options = GraphForm->Graph->Options;
  // The limits of an automatic axis are disabled, so X is made manual before its fields can be
  // typed into.
  options.AutoX = false;
  options.Min.X = -2;
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->ScalesPage);
    EXPECT_TRUE(dialog()->edtMin[0]->Enabled());
    EXPECT_FALSE(dialog()->edtMin[1]->Enabled()) << "Y is automatic";
    // An exponent without digits is an unfinished number, so the whole text fails instead of being
    // read as 1.
    TypeInto(*dialog()->edtMin[0], " 1e");
    TypeInto(*dialog()->edtMax[0], "7.5");
    TypeInto(*dialog()->edtMantissa, "abc");
    TypeInto(*dialog()->edtExponent, "2");
    ShowPage(dialog()->GeneralPage);
    TypeInto(*dialog()->edtTitle, "Waves");
    Ok();
  });
  // The warnings come in a fixed order, the X minimum before the mantissa, and the checks by index
  // below rely on it.
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(boxes.Shown[0].Text, "X min: failed to convert to real");
  EXPECT_EQ(boxes.Shown[0].Type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(boxes.Shown[1].Text, "Mantissa: failed to convert to integer");
  EXPECT_EQ(options.Min.X, -2);
  EXPECT_EQ(options.Max.X, 7.5L);
  EXPECT_EQ(options.Mantissa, 4);
  EXPECT_EQ(options.Exponent, 2);
  EXPECT_EQ(options.Title, "Waves");
  EXPECT_FALSE(dialog()->Showing()) << "the dialog closes anyway";
}

// The edits show 4 digits; what the user leaves as shown keeps its value.
TEST_F(GSettsFormTest, UntouchedScalesKeepEveryBitATypedOneIsStoredAsTyped) {
  TXGOptions& options = GraphForm->Graph->Options;
  // Both axes are made manual so that their fields are live and OK really has values to read back.
  options.AutoX = options.AutoY = false;
  // Most of these values have more digits than the edits show, so reading the shown text back
  // would change them.
  options.Min = {0.1L, -3.14159L, 0};
  options.Max = {1234567, 3.14159L, 1};
  options.Inc = {0.3333333L, 1e-7L, 1};
  GraphForm->ShowGraph();
  // Taken after the graph is shown, so anything that drawing settles in the options is already
  // part of the comparison.
  const std::string before = Dump(options);
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->ScalesPage);
    // 3.14159 appears as 3.142. Storing that text would lose the rest, which is what the
    // comparison after OK would catch.
    EXPECT_EQ(dialog()->edtMax[1]->Text(), "3.142");
    EXPECT_EQ(dialog()->edtMax[1]->Text(), TGSettsForm::FormatReal(3.14159L));
    Ok();
  });
  EXPECT_EQ(Dump(options), before);
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->ScalesPage);
    // Types exactly the text that was already there. Having been typed, it now counts as the
    // user's value, so 3.14159 becomes 3.142.
    TypeInto(*dialog()->edtMax[1], "3.142");
    Ok();
  });
  EXPECT_EQ(options.Max.Y, 3.142L);
  // Y's minimum was not typed into and keeps its bits, although its neighbour in the same axis
  // changed.
  EXPECT_EQ(Exact(options.Min.Y), Exact(-3.14159L));
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(GSettsFormTest, CancelAndAnUnchangedOkLoseNothing) {
  ASSERT_EQ(Graph3DForm->Graph->Count(), 1);
  Fill2D({SeriesKind, MeshKind, FieldKind});
  GraphForm->Graph->GetItem(1)->Visible = false;
  GraphForm->Graph->Options.AutoY = false;
  // Has more digits than the field shows, so an OK that read the shown text back would fail the
  // comparison.
  GraphForm->Graph->Options.Max.Y = 2.718281828L;
  GraphForm->ShowGraph();
  Graph3DForm->ShowGraph();
  ProcessEverything();
  const std::string options2D = Dump(GraphForm->Graph->Options);
  const std::string options3D = Dump(Graph3DForm->Graph->Options);
  const std::vector<std::string> styles2D = Styles(*GraphForm->Graph);
  const std::vector<std::string> styles3D = Styles(*Graph3DForm->Graph);
  // Pixels are compared as well, so a change in the drawing is caught even where the options and
  // styles agree.
  const std::vector<TColor> pixels2D = ShownPixels(*GraphForm);
  const std::vector<TColor> pixels3D = ShownPixels(*Graph3DForm);
  // Checks both graphs after each step, so an edit that ends up in the other graph is noticed too.
  // The text names the step in a failure.
  const auto unchanged = [&](const char* after) {
    EXPECT_EQ(Dump(GraphForm->Graph->Options), options2D) << after;
    EXPECT_EQ(Dump(Graph3DForm->Graph->Options), options3D) << after;
    EXPECT_EQ(Styles(*GraphForm->Graph), styles2D) << after;
    EXPECT_EQ(Styles(*Graph3DForm->Graph), styles3D) << after;
    EXPECT_EQ(ShownPixels(*GraphForm), pixels2D) << after;
    EXPECT_EQ(ShownPixels(*Graph3DForm), pixels3D) << after;
  };
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->DataPage);
    ClickData(0);
    TypeInto(*dialog()->edtSName, "Renamed");
    // The list follows the typing at once, so the dialog has an edit to discard when Cancel comes.
    EXPECT_EQ(dialog()->lstDatas->Items().Strings(0), "Renamed");
    Choose(*dialog()->cmbPStyle, 2);
    Cancel();
  });
  unchanged("Cancel");
  // Nothing is touched before this OK, so whatever it writes back must equal what was there.
  InSettings(*GraphForm, [&] { Ok(); });
  unchanged("OK in 2D");
  InSettings(*Graph3DForm, [&] { Ok(); });
  unchanged("OK in 3D");
  for (TToolForm* window : std::initializer_list<TToolForm*>{GraphForm, Graph3DForm}) {
    window->Toggle();
    window->Toggle();
  }
  ProcessEverything();
  unchanged("hidden and shown");
}

TEST_F(GSettsFormTest, ARenamedHiddenDataSetAndTheBackgroundReachTheRendererOnOk) {
  Fill2D({SeriesKind, SeriesKind});
  TFontChoice font{"DejaVu Serif", -17, fsBold, clMaroon};
  // The font dialog's answer is queued beforehand, because the click on the font button asks for
  // it at once.
  dialogs.Script({true, "", 1, "", 0, font});
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->DataPage);
    ClickData(0);
    TypeInto(*dialog()->edtSName, "Renamed");
    ChooseColour(*dialog()->colPen, clRed);
    const TRect box = dialog()->lstDatas->ItemRect(1);
    // Eight pixels from the left is the line's check box, so the click changes the set's
    // visibility.
    SynthesizeClick(dialog()->lstDatas->Handle(), {box.Left + 8, box.Top + box.Height() / 2});
    ProcessEverything();
    EXPECT_FALSE(dialog()->lstDatas->Checked(1));
    EXPECT_TRUE(dialog()->lstDatas->Checked(0)) << "renaming keeps the check";
    ShowPage(dialog()->BackgroundPage);
    // The indexes chosen here pick a dotted frame three pixels wide, a crossed background and a
    // dashed grid two pixels wide; the checks after OK read them back in that form.
    Choose(*dialog()->cmbBPS, 2);
    ChooseColour(*dialog()->colBP, clNavy);
    Choose(*dialog()->cmbBPW, 2);
    ChooseColour(*dialog()->ColBB, clYellow);
    Choose(*dialog()->cmbBBS, 6);
    ChooseColour(*dialog()->colGrid, clGreen);
    Choose(*dialog()->cmbGrid, 1);
    Choose(*dialog()->cmbGW, 1);
    ClickButton(*dialog()->FontButton);
    // The background controls leave the graph alone until OK, so Cancel has nothing to restore
    // there.
    EXPECT_NE(GraphForm->Graph->FramePen.Color, clNavy) << "read only on OK";
    Ok();
  });
  const TXGraph& graph = *GraphForm->Graph;
  EXPECT_EQ(graph.GetItem(0)->Name, "Renamed");
  EXPECT_EQ(graph.GetItem(0)->Pen.Color, clRed);
  EXPECT_FALSE(graph.GetItem(1)->Visible);
  EXPECT_EQ(graph.FramePen.Style, psDot);
  EXPECT_EQ(graph.FramePen.Color, clNavy);
  EXPECT_EQ(graph.FramePen.Width, 3);
  EXPECT_EQ(graph.BackBrush.Color, clYellow);
  EXPECT_EQ(graph.BackBrush.Style, bsCross);
  EXPECT_EQ(graph.GridPen.Color, clGreen);
  EXPECT_EQ(graph.GridPen.Style, psDash);
  EXPECT_EQ(graph.GridPen.Width, 2);
  EXPECT_EQ(graph.Font.Name(), "DejaVu Serif");
  EXPECT_EQ(graph.Font.Height(), -17);
  // Exactly one request means that the colours were picked without opening a system dialog.
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Kind, TDialogKind::Font);
  // Compares what the window shows with a fresh painting; no differing pixel means that OK redrew
  // it with the new settings.
  EXPECT_EQ(PixelsUnlikePaintTo(*GraphForm), 0) << "repainted";
}

TEST_F(GSettsFormTest, TheExportFormatAndGrayscaleReachTheOptionsAndTheNextCopy) {
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(dialog()->cmbExport->Text(), " Enhanced Metafile");
    ShowPage(dialog()->OptionsPage);
    // Entry 0 is the bitmap format, which replaces the default metafile.
    Choose(*dialog()->cmbExport, 0);
    Toggle(*dialog()->chkGrayscale);
    Ok();
  });
  EXPECT_EQ(GraphForm->Graph->Options.ExportFormat, 0);
  EXPECT_TRUE(GraphForm->Graph->Options.BlackWhite);
  // Emptied first so that the formats found below can come from this copy alone.
  clipboard.Clear();
  PressIn(*GraphForm, 'C', Ctrl);
  // Either bitmap format will do, but a metafile must be absent, since the choice replaces it and
  // does not add to it.
  EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP) || clipboard.HasFormat(CF_DIB));
  EXPECT_FALSE(clipboard.HasFormat(CF_ENHMETAFILE));
}

// A script run while the dialog shows (scripts pump the window messages)
// adds a data set, or clears the graph: the edits go to the data sets
// they were made on, wherever those are; a set added meanwhile is left as
// it is and listed at the next opening, a set removed takes its edits with it.
TEST_F(GSettsFormTest, EditsGoBackToTheDataSetsTheyWereMadeOn) {
  Fill2D({SeriesKind, SeriesKind});
  // Runs the line straight through the engine while the dialog is open, as a running script would.
  const auto run = [this](const std::string& line) {
    TVariant value;
    form->Engine->Evaluate(line, false, false, -1, value);
  };
  std::string late;
  InSettings(*GraphForm, [&] {
    ShowPage(dialog()->DataPage);
    const TRect box = dialog()->lstDatas->ItemRect(1);
    SynthesizeClick(dialog()->lstDatas->Handle(), {box.Left + 8, box.Top + box.Height() / 2});
    ProcessEverything();
    ClickData(0);
    TypeInto(*dialog()->edtSName, "Renamed");
    ShowPage(dialog()->GeneralPage);
    TypeInto(*dialog()->edtTitle, "Kept");
    // With TRUE the plot is added to the graph, so the two edited sets stay and a third appears
    // behind them.
    run("PlotData({1, 2}, {3, 4}, TRUE)");
    ASSERT_EQ(GraphForm->Graph->Count(), 3);
    // Recorded while the dialog is still open, so any change OK makes to the new set shows as a
    // difference.
    late = Dump(*GraphForm->Graph->GetItem(2));
    Ok();
  });
  ASSERT_EQ(GraphForm->Graph->Count(), 3);
  EXPECT_EQ(GraphForm->Graph->GetItem(0)->Name, "Renamed");
  EXPECT_FALSE(GraphForm->Graph->GetItem(1)->Visible);
  EXPECT_EQ(Dump(*GraphForm->Graph->GetItem(2)), late) << "added meanwhile: left alone";
  EXPECT_EQ(GraphForm->Graph->Options.Title, "Kept");
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(dialog()->lstDatas->Items().Count(), 3) << "listed at the next opening";
    ClickData(0);
    TypeInto(*dialog()->edtSName, "Lost");
    // Without TRUE the plot replaces what the graph held: the three sets go and one new set takes
    // index 0, the place of the set just renamed.
    run("PlotData({1, 2}, {3, 4})");
    Ok();
  });
  ASSERT_EQ(GraphForm->Graph->Count(), 1);
  // Writing back by position would have put the name Lost on the new set, since it now has the
  // same index.
  EXPECT_NE(GraphForm->Graph->GetItem(0)->Name, "Lost") << "a removed set took its edits with it";
}

TEST_F(GSettsFormTest, HelpOpensTheDialogsPage) {
  InSettings(*GraphForm, [&] {
    ClickButton(*dialog()->HelpButton);
    Cancel();
  });
  EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + "a1_02_07.htm"});
}

// The two windows differ: an empty 2D graph still has settings to change, while the 3D window
// switches the action off.
TEST_F(GSettsFormTest, SettingsOfAnEmpty2DGraphAreOpenTheEmpty3DGraphsAreNot) {
  GraphForm->Graph->Clear();
  Graph3DForm->Graph->Clear();
  GraphForm->Toggle();
  Graph3DForm->Toggle();
  // The enabled states are worked out in idle processing, so they are read after it.
  Idle();
  EXPECT_TRUE(GraphForm->actSettings->Enabled());
  EXPECT_FALSE(Graph3DForm->actSettings->Enabled());
  InSettings(*GraphForm, [&] {
    EXPECT_EQ(dialog()->lstDatas->Items().Count(), 0);
    ShowPage(dialog()->GeneralPage);
    // OK has to store the general options even with no data set to write back to.
    Toggle(*dialog()->chkLegend);
    Ok();
  });
  EXPECT_TRUE(GraphForm->Graph->Options.Legend);
}

class GSettsFormInTaskTest : public GSettsFormTest {
protected:
  void SetUp() override {
    // Set before the base SetUp, which creates the windows; a window already created would not
    // take it into account.
    Params.WinsInTask = true;
    GSettsFormTest::SetUp();
  }
};

TEST_F(GSettsFormInTaskTest, TheDialogIsAToolWindow) {
  InSettings(*GraphForm, [&] {
    // The tool window style keeps a window off the taskbar.
    EXPECT_TRUE(GetWindowLongPtr(dialog()->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    Cancel();
  });
}

}  // namespace
