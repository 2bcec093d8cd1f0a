/*
 * Runs a graph window from construction to teardown for both renderers. The constructor makes the
 * renderer, then the actions, then the controls that use them, and then hands the plotting
 * routines a target whose callback is ShowGraph. Painting ends in PaintBoxPaint, which draws the
 * whole graph at the box's present size; Clear and the settings dialog change the renderer and
 * then ask for such a paint. Copy and Save pass the renderer the same rectangle.
 */
#include "shell/GraphWindow.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "graphics/GraphPlotTarget.h"
#include "graphics/PlotStyles.h"
#include "graphics/XGraph.h"
#include "graphics/XGraph3D.h"
#include "runtime/Help.h"
#include "shell/ActionBars.h"
#include "shell/GSettsForm.h"
#include "shell/Images.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Dialogs.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/win/MessageBox.h"
#include "toolkit/win/Paint.h"

std::string WithExtension(const std::string& fileName, const std::string& extension) {
  // Only the last suffix of the last path part goes, and a missing dot is supplied: "run.1.bmp"
  // with "wmf" or ".wmf" becomes "run.1.wmf".
  return std::filesystem::path(fileName).replace_extension(extension).string();
}

template <class TGraph>
TGraphWindow<TGraph>::TGraphWindow(TComponent* owner, const TGraphWindowDesign& design, TAction* toggle)
    : TToolForm(owner, design.Section, toggle, design.Bounds, {design.MinWidth, design.MinHeight}), design_(design) {
  SetCaption(design.Caption);
  ShowHint = true;
  // The renderer comes first because the enabling tests and the paint handler set up by the next
  // two calls dereference it. CreateActions has to precede CreateComponents, which takes the
  // menu's pictures from ActionList.
  Graph = std::make_unique<TGraph>();
  CreateActions();
  CreateComponents();
  Graph->SetFont(PaintBox->Font());
  SetPlotTarget(design.PlotWindow, MakeCounted<TGraphPlotTarget<TGraph>>(*Graph, [this] { ShowGraph(); }));
  OnCanResize = [this](TObject*, int& width, int& height, bool&) { FormCanResize(width, height); };
}

template <class TGraph>
TGraphWindow<TGraph>::~TGraphWindow() {
  // The target refers to the renderer and its callback captures this window, so it is withdrawn
  // before either goes.
  SetPlotTarget(design_.PlotWindow, nullptr);
  WriteSettings();
  // These handlers capture this window, and its controls are still there when Graph has been
  // freed. Without the resets, a late focus, paint or resize event would run on a half-destroyed
  // window.
  OnCanResize = nullptr;
  ScrPanel->OnEnter = nullptr;
  ScrPanel->OnExit = nullptr;
  PaintBox->OnPaint = nullptr;
  ScrPanel->OnResize = nullptr;
}

template <class TGraph>
void TGraphWindow<TGraph>::EnableWithData(TAction* action) {
  EnableWhen(action, [this] { return Graph->Count() > 0; });
}

template <class TGraph>
void TGraphWindow<TGraph>::CreateActions() {
  ActionList = new TActionList(this);
  ActionList->Images = Images ? &Images->SNorm : nullptr;
  actSettings = MakeAction(this, ActionList, {"Se&ttings ...", design_.SettingsHint, "", giSettings});
  actCopy = MakeAction(this, ActionList, {"&Copy", design_.CopyHint, "Ctrl+C", giCopy});
  actSave = MakeAction(this, ActionList, {"&Save ...", design_.SaveHint, "Ctrl+S", giSave});
  actClear = MakeAction(this, ActionList, {"C&lear", design_.ClearHint, "", giClear});
  actHelp = MakeAction(this, ActionList, {"&Help", "", "F1", -1});
  for (TAction* action : {actCopy, actSave, actClear}) EnableWithData(action);
  actSettings->OnExecute = [this](TObject*) { actSettingsExecute(); };
  actCopy->OnExecute = [this](TObject*) { actCopyExecute(); };
  actSave->OnExecute = [this](TObject*) { actSaveExecute(); };
  actClear->OnExecute = [this](TObject*) { actClearExecute(); };
  actHelp->OnExecute = [this](TObject*) { ShowHelp(design_.HelpTopic); };
}

template <class TGraph>
void TGraphWindow<TGraph>::CreateComponents() {
  CoolBar = new TCoolBar(this);
  CoolBar->SetAlign(alTop);
  CoolBar->SetAutoSize(true);
  CoolBar->SetParent(this);
  ToolBar = MakeFlatToolBar(this, *CoolBar);
  PopupMenu = new TPopupMenu(this);
  PopupMenu->SetImages(ActionList->Images);
  ScrPanel = new TPanel(this);
  ScrPanel->SetBevelOuter(bvNone);
  ScrPanel->SetBorderStyle(bsSingle);
  ScrPanel->SetAlign(alClient);
  ScrPanel->DoubleBuffered = true;
  // The plot area is the window's stop for the keys (its menu's shortcuts
  // act on it), so it shows when it holds them.
  ScrPanel->TabStop = true;
  ScrPanel->OnEnter = [this](TObject*) { PaintBox->Invalidate(); };
  ScrPanel->OnExit = [this](TObject*) { PaintBox->Invalidate(); };
  ScrPanel->SetParent(this);
  PaintBox = new TPaintBox(this);
  // Cut loose from the parent's font before joining ScrPanel, so that the name and height set here
  // stay; the constructor passes this font on to the renderer.
  PaintBox->SetParentFont(false);
  PaintBox->Font().SetName("Courier New");
  PaintBox->Font().SetHeight(-13);
  PaintBox->SetPopupMenu(PopupMenu);
  // The window's own menu too: the Menu key and Shift+F10 reach it from
  // whatever holds the keys, as the paint box never does.
  TControl::SetPopupMenu(PopupMenu);
  PaintBox->SetParent(ScrPanel);
  PaintBox->OnPaint = [this](TObject*) { PaintBoxPaint(); };
  ScrPanel->OnResize = [this](TObject*) { ScrPanelResize(); };
  // The panel got its parent before its resize handler was set, so the first fit is made by hand.
  ScrPanelResize();
  SaveDialog = new TSaveDialog(this);
  SaveDialog->Filter = PictureFilter;
  SaveDialog->Options = ofOverwritePrompt | ofHideReadOnly;
}

// Painted through the paint message, so that the paint box's canvas is
// set up as for any other paint.
template <class TGraph>
void TGraphWindow<TGraph>::ShowGraph() {
  // Showing comes first, as RepaintGraph returns at once for a hidden window.
  if (!Visible()) Show();
  RepaintGraph();
}

template <class TGraph>
void TGraphWindow<TGraph>::RepaintGraph() {
  if (!Visible()) return;
  PaintBox->Invalidate();
  UpdateWindowTree(Handle());
  PresentNow(Handle());
}

template <class TGraph>
void TGraphWindow<TGraph>::PaintBoxPaint() {
  const TRect area = PaintBox->ClientRect();
  Graph->PaintTo(PaintBox->Canvas(), area);
  // Drawn after the graph, which fills the same area and would cover the frame.
  if (ScrPanel->Focused()) PaintBox->Canvas().DrawFocusRect(FocusFrame(area));
}

template <class TGraph>
void TGraphWindow<TGraph>::ScrPanelResize() {
  // With the box at 0, 0 in a client area of 300 x 200 this gives 301 x 201, and FocusFrame then
  // runs from 1, 1 to 299, 199, inside the part that shows.
  PaintBox->SetBounds(PaintBox->Left(), PaintBox->Top(), ScrPanel->ClientWidth() - 2 * PaintBox->Left() + 1,
                      ScrPanel->ClientHeight() - 2 * PaintBox->Top() + 1);
}

template <class TGraph>
void TGraphWindow<TGraph>::FormCanResize(int& newWidth, int& newHeight) {
  // A request that is too small is raised, not refused: with a minimum of 200 x 150, a request for
  // 120 x 300 becomes 200 x 300.
  newWidth = std::max(newWidth, design_.MinWidth);
  newHeight = std::max(newHeight, design_.MinHeight);
}

template <class TGraph>
void TGraphWindow<TGraph>::actCopyExecute() {
  Graph->CopyToClipboard(PaintBox->ClientRect());
}

// The chosen filter becomes the graph's export format, also for Copy. A
// file error reaches the application's error box with the format as it was.
template <class TGraph>
void TGraphWindow<TGraph>::actSaveExecute() {
  std::uint8_t& format = Graph->Options.ExportFormat;
  // The dialog counts filters from 1, the export format from 0: format 1 is filter 2, the plain
  // metafile. The order of PictureFilter must therefore stay in step with the format numbers.
  SaveDialog->FilterIndex = format + 1;
  SaveDialog->DefaultExt = PictureExtension(format);
  if (!SaveDialog->Execute(Handle())) return;
  const auto chosen = static_cast<std::uint8_t>(SaveDialog->FilterIndex - 1);
  const std::string fileName = WithExtension(SaveDialog->FileName, PictureExtension(chosen));
  // The dialog asked only about the name it returned. If "plot.bmp" was typed with the metafile
  // filter, the file written is "plot.wmf", which needs a question of its own.
  if (fileName != SaveDialog->FileName && !MayReplace(fileName)) return;
  // SaveToFile is given no format, so the option has to be changed before the call and put back
  // when it throws.
  const std::uint8_t previous = std::exchange(format, chosen);
  try {
    Graph->SaveToFile(fileName, PaintBox->ClientRect());
  } catch (...) {
    format = previous;
    throw;
  }
}

template <class TGraph>
bool TGraphWindow<TGraph>::MayReplace(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) return true;
  return MessageBox(Handle(), "File \"" + fileName + "\" already exists. Replace it?", Application().Title(),
                    MB_YESNO | MB_ICONQUESTION) == IDYES;
}

template <class TGraph>
void TGraphWindow<TGraph>::actClearExecute() {
  Graph->Clear();
  PaintBox->Refresh();
}

template <class TGraph>
void TGraphWindow<TGraph>::actSettingsExecute() {
  if (!GSettsForm) return;
  constexpr bool is2D = std::is_same_v<TGraph, TXGraph>;
  // The branch not taken is discarded for each renderer, so neither dialog method has to accept
  // the other graph type. The graph changes only after OK, through the matching Apply call.
  if constexpr (is2D)
    GSettsForm->LoadFrom2D(*Graph);
  else
    GSettsForm->LoadFrom3D(*Graph);
  if (GSettsForm->ShowModal() != mrOk) return;
  if constexpr (is2D)
    GSettsForm->ApplyTo2D(*Graph);
  else
    GSettsForm->ApplyTo3D(*Graph);
  PaintBox->Repaint();
}

// The member bodies are in this unit, so a window on another renderer needs its own line here;
// actSettingsExecute would treat such a renderer as the 3D one.
template class TGraphWindow<TXGraph>;
template class TGraphWindow<TXGraph3D>;
