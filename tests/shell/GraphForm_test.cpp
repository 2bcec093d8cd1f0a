// The 2D and 3D graph windows as the user meets them: F3 and F6, their
// actions, tool bars and menus, ShowGraph, Save, sizes, and their places
// and reopening across starts. The 3D window's mouse is in
// Graph3DForm_test.cpp, plots typed in the main window in GraphPlots_test.cpp.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "graphics/PlotStyles.h"
#include "runtime/Params.h"
#include "tests/graphics/SamplePlots.h"
#include "tests/shell/GraphWindowsFixture.h"
#include "tests/toolkit/DialogScript.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Dialogs.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/WindowBackend.h"

namespace {

namespace fs = std::filesystem;


// What a picture file holds, by its first bytes.
std::string PictureKind(const fs::path& file) {
  if (!fs::exists(file)) return "none";
  const std::string bytes = ReadFileText(file.string());
  // Reads four bytes in the machine's own order. A file too short for them yields 0, which matches
  // none of the signatures below.
  const auto word32 = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
    return value;
  };
  // Byte 28 is the low byte of the bits per pixel: 14 bytes of file header, then offset 14 in the
  // info header. The cast keeps a value above 127 from printing as negative.
  if (bytes.starts_with("BM") && bytes.size() > 30) return "BMP, " + std::to_string(std::uint8_t(bytes[28])) + " bits";
  if (word32(0) == 0x9AC6CDD7u) return "WMF";
  // A first word of 1 is weak evidence by itself, so the word at byte 40 must match as well; a
  // file under 44 bytes cannot pass.
  if (word32(0) == 1 && word32(40) == 0x464D4520u) return "EMF";
  // The leading bytes are shown so that a text file reading "kept" comes out as "other: kept",
  // which proves a save did not touch it.
  return "other: " + bytes.substr(0, 16);
}

using TFiles = std::map<std::string, std::string>;

// The files below the folder, by their relative names, and their kinds.
TFiles FilesIn(const fs::path& folder) {
  TFiles files;
  // Folders are walked but not listed, so an empty one leaves no trace. The map sorts by name,
  // which makes comparisons independent of the directory's order.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = PictureKind(entry.path());
  return files;
}

// Each window's own part of the tests.
struct TWindowCase {
  const char* Name;
  // A function and not a pointer, because the table is built before any window exists and a
  // restart replaces the windows.
  TToolForm* (*Window)();
  // A pointer to member, applied to the current main form as form->*c.Toggle.
  TAction* TMainForm::*Toggle;
  WORD Key;
  // The bounds expected on a first start, with nothing stored.
  TRect Design;
  const char* Caption;
  // Name of the one item the graph holds before anything is plotted.
  const char* Content;
  const char* HelpPage;
};

// The order matters: tests take index 0 as the 2D window and index 1 as the 3D window.
const TWindowCase Windows[] = {
    {"2D", []() -> TToolForm* { return GraphForm; }, &TMainForm::actGraphs, VK_F3, Bounds(248, 165, 544, 363),
     " 2D Graph", "Sin(x*y)", "a1_02_06.htm"},
    {"3D", []() -> TToolForm* { return Graph3DForm; }, &TMainForm::actGraphs3D, VK_F6, Bounds(192, 114, 544, 364),
     " 3D Graph", "Sinc function", "a1_02_08.htm"},
};

// Replaces the clipboard, the file dialogs and the message boxes with scripted or recording ones,
// so that tests can drive a copy or a save and then inspect what happened. No test needs a person
// to answer a dialog.
class GraphFormTest : public GraphWindowsTest {
protected:
  GraphFormTest() : desktopClipboard(SetClipboardStore(&clipboard)) {}
  // The previous store goes back while the memory one still exists, since members are destroyed
  // after this body.
  ~GraphFormTest() override { SetClipboardStore(desktopClipboard); }

  void ShowBoth() {
    GraphForm->Toggle();
    Graph3DForm->Toggle();
    ProcessEverything();
  }
  // Calls check with each window as its own type.
  template <class TCheck>
  void ForBoth(TCheck check) {
    // Each call instantiates check for that window's class, so a generic lambda can use members
    // such as Graph and actClear that a TToolForm pointer is not used for here.
    check(*GraphForm);
    check(*Graph3DForm);
  }

  // Must stay declared before desktopClipboard: members are initialised in declaration order, and
  // that one's initialiser installs this store.
  TMemoryClipboardStore clipboard;
  // The store that was in place before the test, as returned by SetClipboardStore.
  IClipboardStore* desktopClipboard;
  TScriptedDialogs dialogs;
  TRecordingMessageBoxes boxes;
};

TEST_F(GraphFormTest, OnAFirstStartF3AndF6ShowTheWindowsAtTheirDesignPlacesWithTheirDefaultContents) {
  StartGraphs();
  for (const TWindowCase& c : Windows) {
    TToolForm& window = *c.Window();
    TAction& toggle = *(form->*c.Toggle);
    EXPECT_FALSE(window.Visible()) << c.Name;
    // Refreshes the action's state before Enabled is read, as no idle pass has been asked for
    // here.
    toggle.Update();
    EXPECT_TRUE(toggle.Enabled()) << c.Name;
    PressInMain(c.Key);
    EXPECT_TRUE(window.Visible()) << c.Name;
    EXPECT_TRUE(toggle.Checked()) << c.Name;
    // Compared on the first showing, before anything could have moved the window.
    EXPECT_EQ(window.BoundsRect(), c.Design) << c.Name;
    EXPECT_EQ(window.Caption(), c.Caption);
    PressInMain(c.Key);
    EXPECT_FALSE(window.Visible()) << c.Name << ": the key again hides it";
    EXPECT_FALSE(toggle.Checked()) << c.Name;
  }
  ASSERT_EQ(GraphForm->Graph->Count(), 1);
  EXPECT_EQ(GraphForm->Graph->GetItem(0)->Name, Windows[0].Content);
  ASSERT_EQ(Graph3DForm->Graph->Count(), 1);
  EXPECT_EQ(Graph3DForm->Graph->GetItem(0)->Name, Windows[1].Content);
}

// The 2D window's settings hold options worth setting before any plot.
TEST_F(GraphFormTest, CopySaveAndClearNeedDataAnd2DSettingsDoesNot) {
  StartGraphs();
  ShowBoth();
  const auto enabled = [](std::initializer_list<TAction*> actions) {
    std::vector<bool> states;
    for (TAction* action : actions) states.push_back(action->Enabled());
    return states;
  };
  const auto actions2D = {GraphForm->actSettings, GraphForm->actCopy, GraphForm->actSave, GraphForm->actClear};
  const auto actions3D = {Graph3DForm->actSettings, Graph3DForm->actCopy, Graph3DForm->actSave,
                          Graph3DForm->actClear, Graph3DForm->actReset};
  // Action states are compared after an idle pass; without the same call after the clearing below,
  // they could still be those of the full graphs.
  Idle();
  EXPECT_EQ(enabled(actions2D), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(enabled(actions3D), (std::vector<bool>{true, true, true, true, true}));
  ForBoth([](auto& window) {
    window.actClear->Execute();
    EXPECT_EQ(window.Graph->Count(), 0);
  });
  Idle();
  // Only the 2D settings action stays enabled without data; in the 3D window all five go.
  EXPECT_EQ(enabled(actions2D), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(enabled(actions3D), (std::vector<bool>(5, false)));
  EXPECT_EQ(PixelsUnlikePaintTo(*GraphForm), 0) << "the cleared graph is shown";
}

TEST_F(GraphFormTest, CtrlCCopiesTheGraphNotTheConsolesLinesAndF1OpensTheWindowsPage) {
  StartGraphs();
  Enter("1+1");
  // With the console's lines selected, a Ctrl+C that went to the console would have text to copy,
  // so the CF_TEXT check below can really fail.
  form->Console->Tree->SelectAllNodes(false);
  ShowBoth();
  Idle();
  ForBoth([this](auto& window) {
    // Emptied for each window, so the second cannot pass on what the first one copied.
    clipboard.Clear();
    // Format 2 is the enhanced metafile, the same number that the save test pairs with ".emf".
    window.Graph->Options.ExportFormat = 2;
    PressIn(window, 'C', Ctrl);
    EXPECT_TRUE(clipboard.HasFormat(CF_ENHMETAFILE)) << window.Caption();
    EXPECT_FALSE(clipboard.HasFormat(CF_TEXT)) << window.Caption() << ": not the console's lines";
  });
  clipboard.Clear();
  clipboard.Busy = true;
  PressIn(*GraphForm, 'C', Ctrl);
  EXPECT_TRUE(boxes.Shown.empty()) << "a busy clipboard is left alone, without a word";
  for (const TWindowCase& c : Windows) {
    // Forgets the page opened for the previous window, so exactly one is expected.
    help.Pages.clear();
    PressIn(*c.Window(), VK_F1);
    EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + c.HelpPage}) << c.Name;
  }
}

// The Menu key and Shift+F10 open the window's menu, the one its graph
// shows on a right click, at the control that holds the keys.
TEST_F(GraphFormTest, TheMenuKeyAndShiftF10OpenTheWindowsMenu) {
  StartGraphs();
  ShowBoth();
  ForBoth([&](auto& window) {
    int opened = 0;
    window.PopupMenu->OnPopup = [&opened](TObject*) { ++opened; };
    for (const TMenuKey& key : ContextMenuKeys) {
      const TRect menu = MenuOpenedBy([&] { PressIn(window, key.Key, key.Modifiers); });
      EXPECT_EQ(opened, 1) << window.Caption() << ", " << key.Name;
      const HWND holder = GetFocus();
      EXPECT_TRUE(holder == window.Handle() || IsChild(window.Handle(), holder)) << window.Caption();
      // The client origin of the control with the focus, turned into screen coordinates; the
      // menu's top left corner must land there.
      TPoint place{};
      ClientToScreen(holder, place);
      EXPECT_EQ(menu.TopLeft(), place) << window.Caption() << ", " << key.Name;
      // Each key has to open the menu once by itself, so the count starts again for the next.
      opened = 0;
    }
  });
}

TEST_F(GraphFormTest, ActionsToolBarsAndMenusHoldTheirItemsInOrder) {
  StartGraphs();
  struct TActionCase {
    TAction* Action;
    const char* Caption;
    const char* ShortCut;
    int Image;
    const char* Hint;
  };
  TGraphForm& g2 = *GraphForm;
  TGraph3DForm& g3 = *Graph3DForm;
  // An image of -1 and an empty shortcut or hint stand for an action that has none.
  const TActionCase actions[] = {
      {g2.actSettings, "Se&ttings ...", "", 8, " Graph settings "},
      {g2.actCopy, "&Copy", "Ctrl+C", 4, " Copy graph to clipboard "},
      {g2.actSave, "&Save ...", "Ctrl+S", 2, " Save graph as image "},
      {g2.actClear, "C&lear", "", 15, " Clear graph "},
      {g2.actHelp, "&Help", "F1", -1, ""},
      {g3.actSettings, "Se&ttings ...", "", 8, " 3D graph settings "},
      {g3.actCopy, "&Copy", "Ctrl+C", 4, " Copy graph to the clipboard "},
      {g3.actSave, "&Save ...", "Ctrl+S", 2, " Save graph to a file "},
      {g3.actClear, "C&lear", "", 15, " Clear the graph "},
      {g3.actReset, "&Reset", "", 18, " Reset graph orientation "},
      {g3.actHelp, "&Help", "F1", -1, ""},
  };
  for (const TActionCase& c : actions) {
    EXPECT_EQ(c.Action->Caption(), c.Caption);
    EXPECT_EQ(c.Action->ShortCut(), TextToShortCut(c.ShortCut)) << c.Caption;
    EXPECT_EQ(c.Action->ImageIndex(), c.Image) << c.Caption;
    EXPECT_EQ(c.Action->Hint(), c.Hint) << c.Caption;
  }
  // A separator button has no action, so it appears as nullptr and its position is checked too.
  const auto buttons = [](TToolBar& bar) {
    std::vector<TAction*> items;
    for (int i = 0; i < bar.ButtonCount(); ++i) items.push_back(bar.Buttons(i)->Action());
    return items;
  };
  // Separators appear as "-", which lets one list check both the items and their grouping.
  const auto menu = [](TPopupMenu& popup) {
    std::vector<std::string> items;
    for (int i = 0; i < popup.Items().Count(); ++i) items.push_back(popup.Items().Items(i)->Caption());
    return items;
  };
  using TActions = std::vector<TAction*>;
  using TCaptions = std::vector<std::string>;
  EXPECT_EQ(buttons(*g2.ToolBar), (TActions{g2.actSettings, nullptr, g2.actCopy, g2.actSave, nullptr, g2.actClear,
                                            nullptr}));
  EXPECT_EQ(buttons(*g3.ToolBar), (TActions{g3.actSettings, nullptr, g3.actCopy, g3.actSave, nullptr, g3.actReset,
                                            nullptr, g3.actClear, nullptr}));
  // The menus leave out Clear, which the tool bars do offer.
  EXPECT_EQ(menu(*g2.PopupMenu), (TCaptions{"Se&ttings ...", "-", "&Copy", "&Save ..."}));
  EXPECT_EQ(menu(*g3.PopupMenu), (TCaptions{"Se&ttings ...", "-", "&Reset", "&Copy", "&Save ..."}));
  EXPECT_EQ(g2.PaintBox->PopupMenu(), g2.PopupMenu);
  EXPECT_EQ(g3.PaintBox->Cursor(), crHandPoint);
  EXPECT_EQ(g2.PaintBox->Cursor(), crDefault);
  EXPECT_EQ(g2.PaintBox->Font().Name(), "Courier New");
  EXPECT_EQ(g2.PaintBox->Font().Height(), -13);
}

TEST_F(GraphFormTest, ShowGraphPaintsAtOnceAndShowsAHiddenWindow) {
  StartGraphs();
  TGraphForm& graph = *GraphForm;
  // Plotted while the window is still hidden, so ShowGraph has to both show it and draw the new
  // data.
  SamplePlots::CanonicalSine(*graph.Graph);
  ASSERT_FALSE(graph.Visible());
  graph.ShowGraph();
  EXPECT_TRUE(graph.Visible());
  EXPECT_TRUE(form->actGraphs->Checked());
  EXPECT_TRUE(graph.ReopenFlag());
  EXPECT_EQ(PixelsUnlikePaintTo(graph), 0);

  const std::vector<TColor> sine = ShownPixels(graph);
  SamplePlots::PolarTwin(*graph.Graph);
  graph.ShowGraph();
  // No messages are processed between ShowGraph and this read. Doing so would let a merely queued
  // repaint pass as an immediate one.
  EXPECT_NE(ShownPixels(graph), sine) << "painted before any message was handled";
  EXPECT_EQ(PixelsUnlikePaintTo(graph), 0);

  Graph3DForm->ShowGraph();
  EXPECT_TRUE(Graph3DForm->Visible());
  EXPECT_TRUE(form->actGraphs3D->Checked());
  EXPECT_EQ(PixelsUnlikePaintTo(*Graph3DForm), 0);
}

TEST_F(GraphFormTest, ThePlotFramesItselfWhileItHoldsTheKeys) {
  StartGraphs();
  SamplePlots::CanonicalSine(*GraphForm->Graph);
  ForBoth([&](auto& graph) {
    graph.ShowGraph();
    ProcessEverything();
    EXPECT_TRUE(graph.ScrPanel->Focused()) << "the window's only stop takes its keys";
    // With Only, the comparison looks at the focus frame's pixels; the default call after it
    // leaves them out, so the plot itself must match even while the frame is drawn.
    EXPECT_GT(PixelsUnlikePaintTo(graph, TFramePixels::Only), 0);
    EXPECT_EQ(PixelsUnlikePaintTo(graph), 0);
    // Moving the focus to the main window takes the keys from the plot, whose frame must then
    // vanish.
    form->CommandLine->SetFocus();
    ProcessEverything();
    EXPECT_EQ(PixelsUnlikePaintTo(graph, TFramePixels::Only), 0) << "the frame goes with the keys";
  });
}

TEST_F(GraphFormTest, NothingPlottedIsLostWhenAWindowIsClosedOrResized) {
  StartGraphs();
  SamplePlots::CanonicalSine(*GraphForm->Graph);
  for (const TWindowCase& c : Windows) {
    TToolForm& window = *c.Window();
    PressInMain(c.Key);
    // Kept so the window can be put back to its exact size for the last comparison.
    const TRect place = window.BoundsRect();
    ForBoth([&](auto& graph) {
      // ForBoth visits both windows, but one table row concerns just one of them; this skips the
      // other while still giving access to the window's own type.
      if (&graph != &window) return;
      const std::vector<TColor> shown = ShownPixels(graph);
      const int count = graph.Graph->Count();
      DesktopCloseRequest(graph.Handle());
      ProcessEverything();
      EXPECT_FALSE(graph.Visible()) << c.Name;
      // Closing by the user also clears the flag that would reopen the window at the next start.
      EXPECT_FALSE(graph.ReopenFlag()) << c.Name;
      PressInMain(c.Key);
      EXPECT_TRUE(graph.Visible()) << c.Name;
      // The close box hides the window without destroying it, so the form, its handle and its plot
      // are still there for the key to show again.
      EXPECT_EQ(graph.Graph->Count(), count) << c.Name;
      EXPECT_EQ(ShownPixels(graph), shown) << c.Name << " after the close box and " << c.Name;
      graph.SetBounds(0, 0, 1024, 768);
      ProcessEverything();
      EXPECT_EQ(PixelsUnlikePaintTo(graph), 0) << c.Name << " at 1024 x 768";
      graph.SetBounds(place.Left, place.Top, place.Width(), place.Height());
      ProcessEverything();
      // Returning to the old size must give the old pixels, so drawing at 1024 x 768 may not leave
      // a lasting change.
      EXPECT_EQ(ShownPixels(graph), shown) << c.Name << " after a resize and back";
    });
  }
}

TEST_F(GraphFormTest, SaveWritesTheChosenFormatAndNeverReplacesAFileUnasked) {
  StartGraphs();
  ShowBoth();
  TGraphForm& graph = *GraphForm;
  struct TCase {
    const char* What;
    // Formats count from 0 (bitmap, WMF, EMF), while dialog filters count from 1, so format 1
    // belongs to filter 2.
    std::uint8_t FormatBefore;
    int Filter;  // 0: cancelled
    const char* Name;
    const char* Present;  // made before the save
    int BoxAnswer;        // 0: no box
    TFiles After;         // every file of the folder and what it holds
    std::uint8_t FormatAfter;
  };
  // For instance, "x.bmp" saved under filter 2 is written as "x.wmf" and leaves format 1. If
  // "x.wmf" exists and the answer is No, the file keeps its text and the format stays 0.
  const TCase cases[] = {
      {"a bitmap, the extension added", 2, 1, "pic", nullptr, 0, {{"pic.bmp", "BMP, 24 bits"}}, 0},
      {"the typed extension swapped", 0, 2, "x.bmp", nullptr, 0, {{"x.wmf", "WMF"}}, 1},
      {"a dot in a folder's name", 1, 3, "a.b/pic", nullptr, 0, {{"a.b/pic.emf", "EMF"}}, 2},
      {"No keeps the file the swap would replace", 0, 2, "x.bmp", "x.wmf", IDNO, {{"x.wmf", "other: kept"}}, 0},
      {"Yes replaces it", 0, 2, "x.bmp", "x.wmf", IDYES, {{"x.wmf", "WMF"}}, 1},
      {"cancelled", 1, 0, "", nullptr, 0, {}, 1},
  };
  for (const TCase& c : cases) {
    // A new folder for each case, so the complete listing below can be compared with After.
    TempFolder folder;
    // The folder with a dot is needed by the "a.b/pic" case; in the others it stays empty and is
    // not listed.
    fs::create_directories(folder.Path() / "a.b");
    // Plain text that no picture signature matches, so an overwrite shows up as a changed kind.
    if (c.Present) std::ofstream(folder.Path() / c.Present) << "kept";
    graph.Graph->Options.ExportFormat = c.FormatBefore;
    dialogs.Requests.clear();
    boxes.Shown.clear();
    boxes.Answer = c.BoxAnswer;
    if (c.Filter)
      dialogs.Script({true, (folder.Path() / c.Name).string(), c.Filter});
    else
      dialogs.ScriptCancel();
    PressIn(graph, 'S', Ctrl);
    // Stops the test unless exactly one dialog was asked for, since the next line takes the first
    // request.
    ASSERT_EQ(dialogs.Requests.size(), 1u) << c.What;
    const TDialogRequest& request = dialogs.Requests[0];
    EXPECT_EQ(request.Kind, TDialogKind::Save);
    EXPECT_EQ(request.Filters, ParseFileFilter(PictureFilter));
    // The dialog opens on the filter of the format in force: format 2 gives index 3.
    EXPECT_EQ(request.FilterIndex, c.FormatBefore + 1) << c.What;
    EXPECT_EQ("." + request.DefaultExt, PictureExtension(c.FormatBefore)) << c.What;
    EXPECT_EQ(request.Options, ofOverwritePrompt | ofHideReadOnly);
    EXPECT_EQ(request.Owner, graph.Handle());
    EXPECT_EQ(FilesIn(folder.Path()), c.After) << c.What;
    EXPECT_EQ(int(graph.Graph->Options.ExportFormat), int(c.FormatAfter)) << c.What;
    // The dialog's own overwrite prompt concerns the typed name. When the extension is swapped
    // afterwards, "x.bmp" may turn into an existing "x.wmf" that the dialog never asked about, so
    // a separate box is expected.
    if (c.BoxAnswer) {
      ASSERT_EQ(boxes.Shown.size(), 1u) << c.What;
      EXPECT_EQ(boxes.Shown[0].Text,
                "File \"" + (folder.Path() / c.Present).string() + "\" already exists. Replace it?");
      // The mask keeps just the button bits, so the icon chosen for the box is left open.
      EXPECT_EQ(boxes.Shown[0].Type & MB_TYPEMASK, MB_YESNO);
    } else {
      EXPECT_TRUE(boxes.Shown.empty()) << c.What;
    }
  }
  // The last case was cancelled with format 1 in force, so the copy must give the older metafile
  // format and not the enhanced one.
  clipboard.Clear();
  PressIn(graph, 'C', Ctrl);
  EXPECT_TRUE(clipboard.HasFormat(CF_METAFILEPICT)) << "the last format saved is the next copy's";
  EXPECT_FALSE(clipboard.HasFormat(CF_ENHMETAFILE));
}

TEST_F(GraphFormTest, AFileErrorOfSaveShowsTheApplicationsErrorBoxAndChangesNothing) {
  StartGraphs();
  ShowBoth();
  TempFolder folder;
  // The "missing" folder is never created, so creating a file in it has to fail.
  const std::string name = (folder.Path() / "missing" / "pic").string();
  ForBoth([&](auto& graph) {
    boxes.Shown.clear();
    // Starts at 1 while the dialog answers with filter 1, which means format 0. If the format were
    // stored before the write succeeded, it would come out as 0.
    graph.Graph->Options.ExportFormat = 1;
    const int count = graph.Graph->Count();
    dialogs.Script({true, name, 1});
    PressIn(graph, 'S', Ctrl);
    ASSERT_EQ(boxes.Shown.size(), 1u) << graph.Caption();
    // The message names the file with its extension, so that was added before the attempt to
    // create it.
    EXPECT_TRUE(boxes.Shown[0].Text.starts_with("Cannot create file \"" + name + ".bmp\"")) << boxes.Shown[0].Text;
    EXPECT_EQ(boxes.Shown[0].Caption, Application().Title());
    EXPECT_EQ(int(graph.Graph->Options.ExportFormat), 1) << "the format as it was";
    EXPECT_EQ(graph.Graph->Count(), count);
    EXPECT_TRUE(graph.Visible());
  });
}

TEST_F(GraphFormTest, SizesKeepTheirMinimumsAndThePaintBoxOverhangsThePanelByAPixel) {
  StartGraphs();
  ShowBoth();
  // Both sides are too small here, and both are raised: 300 to 320 and 150 to 200.
  Graph3DForm->SetBounds(20, 30, 300, 150);
  EXPECT_EQ(Graph3DForm->BoundsRect(), Bounds(20, 30, 320, 200));
  // Width and height are limited separately: 199 becomes 200, while 151 is already large enough
  // and stays.
  GraphForm->SetBounds(20, 30, 199, 151);
  EXPECT_EQ(GraphForm->BoundsRect(), Bounds(20, 30, 200, 151));
  ProcessEverything();
  ForBoth([](auto& window) {
    // The box is one pixel larger than the panel's client area each way, so 400 x 300 inside gives
    // a box of 401 x 301.
    EXPECT_EQ(window.PaintBox->BoundsRect(),
              Bounds(0, 0, window.ScrPanel->ClientWidth() + 1, window.ScrPanel->ClientHeight() + 1))
        << window.Caption();
    EXPECT_EQ(window.ScrPanel->BoundsRect().Bottom, window.ClientHeight()) << "the panel fills what the bar leaves";
    EXPECT_EQ(window.ScrPanel->Top(), window.CoolBar->Height());
  });
}

// Each window's own smallest size bounds what its section holds.
TEST_F(GraphFormTest, StoredSizesBelowAWindowsSmallestOpenAtIt) {
  // Stored before the windows start, because they take their sizes from there; both negative and
  // merely small values must be raised to the minimum.
  Store("GRAPHFORM", "Width", "-5");
  Store("GRAPHFORM", "Height", "1");
  Store("GRAPH3DFORM", "Width", "100");
  Store("GRAPH3DFORM", "Height", "-400");
  StartGraphs();
  EXPECT_EQ(GraphForm->Width(), 200);
  EXPECT_EQ(GraphForm->Height(), 150);
  EXPECT_EQ(Graph3DForm->Width(), 320);
  EXPECT_EQ(Graph3DForm->Height(), 200);
}

TEST_F(GraphFormTest, PlacesAndVisibilityRoundTripThroughARestart) {
  StartGraphs();
  ShowBoth();
  GraphForm->SetBounds(10, 20, 600, 400);
  Graph3DForm->SetBounds(30, 40, 640, 480);
  RestartGraphs();
  // Read from storage after the restart, which shows that the old windows wrote their places
  // before they went.
  EXPECT_EQ(Stored("GRAPHFORM", "Left"), "10");
  EXPECT_EQ(Stored("GRAPHFORM", "Top"), "20");
  EXPECT_EQ(Stored("GRAPHFORM", "Width"), "600");
  EXPECT_EQ(Stored("GRAPHFORM", "Height"), "400");
  EXPECT_EQ(Stored("GRAPHFORM", "Visible"), "1");
  EXPECT_EQ(Stored("GRAPH3DFORM", "Visible"), "1");
  EXPECT_TRUE(GraphForm->Visible()) << "reopened at the first activation";
  EXPECT_TRUE(Graph3DForm->Visible());
  EXPECT_EQ(GraphForm->BoundsRect(), Bounds(10, 20, 600, 400));
  EXPECT_EQ(Graph3DForm->BoundsRect(), Bounds(30, 40, 640, 480));

  // Only the 2D window is closed, so the next start must treat the two flags independently.
  DesktopCloseRequest(GraphForm->Handle());
  ProcessEverything();
  RestartGraphs();
  EXPECT_EQ(Stored("GRAPHFORM", "Visible"), "0") << "closed by the user";
  EXPECT_FALSE(GraphForm->Visible());
  EXPECT_TRUE(Graph3DForm->Visible());

  // Set before the restart, as the arguments decide at startup whether the windows reopen.
  ProgramArguments = {WriteProgramFile("a.tarn", "program A;\nbegin\nend.\n")};
  RestartGraphs();
  EXPECT_FALSE(Graph3DForm->Visible()) << "a file given on the command line";
  FreeGraphs();
  Free();
  // Everything is freed first, then a new storage object is opened on the ini file, so the value
  // comes from what was saved and not from memory.
  Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
  EXPECT_EQ(Stored("GRAPH3DFORM", "Visible"), "0");
}

TEST_F(GraphFormTest, WithWinsInTaskEachWindowHasATaskBarEntryOfItsOwn) {
  // Set before the windows are started, so it is already in force when their handles are created.
  Params.WinsInTask = true;
  StartGraphs();
  ShowBoth();
  for (const TWindowCase& c : Windows) {
    HWND window = c.Window()->Handle();
    EXPECT_TRUE(GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) << c.Name;
    // With no owner the window stands by itself and is not kept with the main window.
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr) << c.Name;
  }
}

TEST(GraphPictureNames, TheFileNamesExtensionIsReplacedNotAFoldersDot) {
  // Only a dot in the last path part counts, and only the last one: "a.b/p.q.r" loses just ".r". A
  // leading dot belongs to the name, so ".hidden" gets an extension added, and a bare dot at the
  // end is replaced.
  const std::pair<const char*, const char*> cases[] = {
      {"pic", "pic.emf"},       {"x.bmp", "x.emf"},   {"a.b/pic", "a.b/pic.emf"},
      {"a.b/p.q.r", "a.b/p.q.emf"}, {".hidden", ".hidden.emf"}, {"dir/pic.", "dir/pic.emf"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(WithExtension(name, ".emf"), expected) << name;
}

}  // namespace
