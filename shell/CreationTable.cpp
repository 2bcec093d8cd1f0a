/*
 * Lists the program's windows in creation order, as steps with a text, the step's windows and, for
 * most, a number. An entry pairs a function that creates a window with one that frees it; some add
 * a third that writes the settings and leaves the window in place. Building the table creates no
 * window: the functions read MainForm and the other globals only when they run. The main window
 * has to come first, since the evaluator, workspace, graph and some dialog entries dereference
 * MainForm.
 */
#include "shell/CreationTable.h"

#include "libraries/Prompt.h"
#include "shell/AddVarDlg.h"
#include "shell/ImExDlg.h"
#include "shell/MatSizeDlg.h"
#include "shell/DesktopPrompt.h"
#include "shell/EdSettsForm.h"
#include "shell/EditorForm.h"
#include "shell/EvaluatorForm.h"
#include "shell/GSettsForm.h"
#include "shell/Graph3DForm.h"
#include "shell/GraphForm.h"
#include "shell/InputForm.h"
#include "shell/MainForm.h"
#include "shell/PlotterForm.h"
#include "shell/SettingsForm.h"
#include "shell/TipsForm.h"
#include "shell/ToolWindows.h"
#include "shell/WelcomeForm.h"
#include "shell/WorkForm.h"
#include "toolkit/controls/Application.h"

namespace {

// What a tool window writes as it is freed, for an abrupt end.
std::function<void()> ToolWindowSettings(TToolWindowId id) {
  // Only the id is captured and the window is looked up at each call, so the function can be made
  // before the window exists, and does nothing when the lookup gives null.
  return [id] {
    if (TToolForm* window = ToolWindow(id)) window->SaveEverySetting();
  };
}

const TStartWindow MainWindow{[] { Application().CreateForm<TMainForm>(); }, [] { delete MainForm; },
                               [] {
                                 // An abrupt end may come before the main window is made, hence
                                 // the test.
                                 if (MainForm) MainForm->SaveEverySetting();
                               }};

// InputString, InputInteger, InputReal and ShowMessage reach real dialogs
// while it exists.
const TStartWindow Welcome{[] { WelcomeForm = new TWelcomeForm(&Application()); },
                            [] {
                              // Clearing the pointer makes a second call harmless, as deleting
                              // null does nothing, and lets the saving function below skip a
                              // window already freed.
                              delete WelcomeForm;
                              WelcomeForm = nullptr;
                            },
                            [] {
                              if (WelcomeForm) WelcomeForm->SaveSettings();
                            }};

const TStartWindow Tips{[] { frmTips = new TfrmTips(&Application()); },
                        [] {
                          delete frmTips;
                          frmTips = nullptr;
                        },
                        [] {
                          if (frmTips) frmTips->SaveSettings();
                        }};

const TStartWindow InputDialog{[] {
                                 InputForm = new TInputForm(&Application());
                                 // The prompt is built on a reference to the form, so the form has
                                 // to exist first.
                                 SetPrompt(MakeCounted<TDesktopPrompt>(*InputForm));
                               },
                               [] {
                                 // Creation in reverse: the prompt is taken away before the form
                                 // it refers to is freed, so no request for input can reach a
                                 // deleted dialog.
                                 SetPrompt(nullptr);
                                 delete InputForm;
                                 InputForm = nullptr;
                               },
                               {}};

const TStartWindow Evaluator{[] {
                               // Both the host and the action come from MainForm, so this may run
                               // only while the main window exists.
                               EvaluatorForm = new TEvaluatorForm(&Application(), EvaluatorHost(*MainForm),
                                                                  MainForm->actEvaler);
                             },
                             [] { delete EvaluatorForm; }, ToolWindowSettings(twEvaluator)};

// The pointer from new is not kept here, so freeing relies on SettingsForm having been set by
// then. The editor, editor settings, plotter and graph settings entries depend on their own
// globals in the same way.
const TStartWindow Settings{[] { new TSettingsForm(&Application()); }, [] { delete SettingsForm; }};

const TStartWindow Editor{[] { new TEditorForm(&Application()); }, [] { delete EditorForm; },
                          ToolWindowSettings(twEditor)};

const TStartWindow EditorSettings{[] { new TEdSettsForm(&Application()); }, [] { delete EdSettsForm; }};
const TStartWindow Plotter{[] { new TPlotterForm(&Application()); }, [] { delete PlotterForm; },
                           ToolWindowSettings(twPlotter)};

// The workspace window, then its New Variable, size and import/export dialogs.
const TStartWindow Workspace{[] { WorkForm = new TWorkForm(&Application(), MainForm->Engine, MainForm->actWorksp); },
                             [] {
                               delete WorkForm;
                               WorkForm = nullptr;
                             },
                             ToolWindowSettings(twWork)};
// The dialog gets the same engine as the workspace window, so the names it checks are tested
// against that engine.
const TStartWindow NewVariableDialog{[] { AddVarDlg = new TAddVarDlg(&Application(), MainForm->Engine); },
                                     [] {
                                       delete AddVarDlg;
                                       AddVarDlg = nullptr;
                                     }};
const TStartWindow SizeDialog{[] { MatSizeDlg = new TMatSizeDlg(&Application()); },
                              [] {
                                delete MatSizeDlg;
                                MatSizeDlg = nullptr;
                              }};
const TStartWindow ImportExportDialog{[] { ImExDlg = new TImExDlg(&Application(), MainForm->Engine); },
                                      [] {
                                        delete ImExDlg;
                                        ImExDlg = nullptr;
                                      }};

const TStartWindow Graph3D{[] { Graph3DForm = new TGraph3DForm(&Application(), MainForm->actGraphs3D); },
                           [] { delete Graph3DForm; }, ToolWindowSettings(twGraph3D)};
const TStartWindow Graph2D{[] { GraphForm = new TGraphForm(&Application(), MainForm->actGraphs); },
                           [] { delete GraphForm; }, ToolWindowSettings(twGraph)};
const TStartWindow GraphSettings{[] { new TGSettsForm(&Application()); }, [] { delete GSettsForm; }, {}};

}  // namespace

// The vector is built at the first call and kept, so later calls return a reference to the same
// table. Within a step the order counts too: the workspace window stands before its dialogs, and
// the last step has no windows at all.
const std::vector<TCreationStep>& CreationTable() {
  static const std::vector<TCreationStep> table{
      {"", {MainWindow, Welcome}, 50},
      {"Creating evaluation interfaces", {InputDialog, Evaluator}, 53},
      {"Creating tips", {Tips}, 55},
      {"Creating settings", {Settings}, 60},
      {"Creating editor", {Editor}, 65},
      {"Creating editor settings", {EditorSettings}, 70},
      {"Creating plotter", {Plotter}, 75},
      {"Creating Workspace", {Workspace, NewVariableDialog, SizeDialog, ImportExportDialog}, 80},
      {"Creating 3D graphs", {Graph3D}, 85},
      {"Creating 2D graphs", {Graph2D}, 90},
      {"Creating graphs settings", {GraphSettings}},
      {"Initialization complete", {}, 100},
  };
  return table;
}
