// The main window's actions, its two menus and its tool bar.

#include <filesystem>
#include <functional>

#include "console/Console.h"
#include "runtime/Help.h"
#include "shell/ActionBars.h"
#include "shell/EditorForm.h"
#include "shell/Images.h"
#include "shell/LibMan.h"
#include "shell/MainForm.h"
#include "shell/SettingsForm.h"
#include "shell/Splash.h"
#include "shell/ToolForm.h"
#include "shell/TipsForm.h"
#include "shell/ToolWindows.h"
#include "shell/WelcomeForm.h"
#include "skin/SkinToolBar.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/win/Keys.h"

namespace {

// Order of the list: the order of the actions.
const TActionSpec<TMainForm> ActionSpecs[] = {
    {&TMainForm::actMainMenu, "Main Menu", " Main menu ", "", 0},
    {&TMainForm::actSwitch, "&Compact View", " Switch to compact view ", "F2", -1},
    {&TMainForm::actSettings, "&Settings ...", " Settings ", "F5", 5},
    {&TMainForm::actEditor, "&Editor", " Tarnscript editor ", "F4", 9},
    {&TMainForm::actGraphs, "2D &Graph", " 2D graphs window ", "F3", 8},
    {&TMainForm::actClear, "&Clear", " Clear console window ", "", 6},
    {&TMainForm::actAbout, "&About ...", "", "", -1},
    {&TMainForm::actHelp, "Quantrel Help", " Quantrel Help ", "F1", 10},
    {&TMainForm::actCopyClip, "&Copy", " Copy selection to the clipboard ", "Ctrl+C", 11},
    {&TMainForm::actTips, "Tip of the &Day ...", "", "", -1},
    {&TMainForm::actGraphs3D, "3&D Graph", " 3D graphs window ", "F6", 12},
    {&TMainForm::actPlotter, "&Plotter", " Plotter ", "F7", 13},
    {&TMainForm::actTutorials, "&Tutorials", " Quantrel programming tutorials ", "", -1},
    {&TMainForm::actEvaler, "E&valuator", " Evaluator", "F8", 14},
    {&TMainForm::actAbort, "&Abort", " Abort execution ", "Ctrl+F9", -1},
    {&TMainForm::actWorksp, "&Workspace", " Workspace ", "F10", 15},
    {&TMainForm::actWelcome, "Welcome ...", "", "", -1},
};

}  // namespace

// Makes the actions and gives them their handlers. It has to run before CreateMenus and
// CreateToolBar, since both read ActionManager->Images and hang the actions on their items and
// buttons. The handlers are set only after MakeActions, because that call is what fills the act...
// members from the table.
void TMainForm::CreateActions() {
  ActionManager = new TActionList(this);
  // The list points into the shared Images object and owns no copy. Without that object the
  // actions simply have no pictures.
  ActionManager->Images = Images ? &Images->Norm : nullptr;
  MakeActions(*this, ActionManager, ActionSpecs);
  actSwitch->OnExecute = [this](TObject*) { SetCompact(!Compact); };
  actClear->OnExecute = [this](TObject*) { Console->Clear(); };
  EnableWhen(actClear, [this] { return Console->LineCount() > 0; });
  actCopyClip->OnExecute = [this](TObject*) { Console->Copier.CopyConsole(); };
  // The lines picked count only while the console shows them: the compact view hides it.
  EnableWhen(actCopyClip, [this] { return !Compact && Console->SelectedCount() > 0; });
  actHelp->OnExecute = [](TObject*) { ShowHelp(""); };
  EnableWhen(actHelp, [this] { return Active(); });
  actTutorials->OnExecute = [](TObject*) { ShowHelp("a1_04_00.htm"); };
  actAbort->OnExecute = [this](TObject*) { Engine->Abort(); };
  const std::pair<TAction*, TToolWindowId> toggles[] = {{actEditor, twEditor},    {actGraphs, twGraph},
                                                        {actGraphs3D, twGraph3D}, {actPlotter, twPlotter},
                                                        {actEvaler, twEvaluator}, {actWorksp, twWork}};
  // One loop serves the six tool windows. Each lambda keeps the id, not the window, and asks
  // ToolWindow again at each call, so it never holds a pointer to a window that is gone.
  for (const auto& [action, window] : toggles) {
    // Clang 14 captures no structured binding: the lambdas take a copy.
    action->OnExecute = [id = window](TObject*) { ToolWindow(id)->Toggle(); };
    // The handler above uses the window without testing it, so it relies on this condition.
    EnableWhen(action, [id = window] { return ToolWindow(id) != nullptr; });
  }
  // The splash window doubles as the About box. Its view is set first because ShowModal returns
  // only once the box is closed.
  actAbout->OnExecute = [](TObject*) {
    frmSplash->SetAboutView(false);
    frmSplash->ShowModal();
  };
  EnableWhen(actAbout, [] { return frmSplash != nullptr; });
  actSettings->OnExecute = [this](TObject*) { ShowSettings(); };
  EnableWhen(actSettings, [] { return SettingsForm != nullptr; });
  // The state is also set at once, from the same test as the condition above.
  actSettings->SetEnabled(SettingsForm != nullptr);
  // The answer of ShowWelcome, whether a task ran, does not matter when the user asks from the
  // menu.
  actWelcome->OnExecute = [this](TObject*) { ShowWelcome(); };
  EnableWhen(actWelcome, [] { return WelcomeForm != nullptr; });
  actTips->OnExecute = [](TObject*) { frmTips->ShowModal(); };
  EnableWhen(actTips, [] { return frmTips != nullptr; });
}

// The window owns the item and the parent item shows it. Items of one action share its state, so a
// command is greyed alike in menus and tool bar.
void TMainForm::AddMenuItem(TMenuItem& parent, TAction* action) {
  auto* item = new TMenuItem(this);
  item->SetAction(action);
  parent.Add(item);
}

// Hands back the item so that the caller can add a handler or children to it. The caption "-"
// makes a separator line.
TMenuItem* TMainForm::AddMenuItem(TMenuItem& parent, const std::string& caption) {
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  parent.Add(item);
  return item;
}

// Needs the actions and must come before CreateToolBar, which hangs MainMenu on its first button.
void TMainForm::CreateMenus() {
  MainMenu = new TPopupMenu(this);
  MainMenu->SetImages(ActionManager->Images);
  MainMenu->MenuAnimation = maBottomToTop;
  TMenuItem& main = MainMenu->Items();
  AddMenuItem(main, actSwitch);
  mnuOutputFormat = AddMenuItem(main, "Output format");
  // Tags count from 1: Decimal is 1, Hexadecimal 2, Binary 3. The three items share one handler,
  // which receives the clicked item as sender.
  int tag = 1;
  for (const char* caption : {"Decimal", "Hexadecimal", "Binary"}) {
    TMenuItem* item = AddMenuItem(*mnuOutputFormat, caption);
    item->SetRadioItem(true);
    item->Tag = tag++;
    item->OnClick = [this](TObject* sender) { FormatClick(sender); };
  }
  // Items count from 0, unlike the tags, so this checks Decimal.
  mnuOutputFormat->Items(0)->SetChecked(true);
  AddMenuItem(main, "-");
  for (TAction* action : {actEditor, actPlotter, actEvaler, actWorksp}) AddMenuItem(main, action);
  AddMenuItem(main, "-");
  for (TAction* action : {actGraphs, actGraphs3D}) AddMenuItem(main, action);
  AddMenuItem(main, "-");
  AddMenuItem(main, actSettings);
  AddMenuItem(main, "-");
  TMenuItem& help = *AddMenuItem(main, "&Help");
  for (TAction* action : {actHelp, actTutorials, actTips, actWelcome}) AddMenuItem(help, action);
  AddMenuItem(help, "-");
  // Stays without children here. BuildLibHelpMenu fills it, and so must run after this method and
  // once LibMan exists.
  mnuLibraries = AddMenuItem(help, "Libraries");
  AddMenuItem(help, "Toolboxes")->OnClick = [](TObject*) { ShowHelp("a4_00_00.htm"); };
  AddMenuItem(help, "-");
  AddMenuItem(help, actAbout);

  PopupMenu = new TPopupMenu(this);
  PopupMenu->SetImages(ActionManager->Images);
  AddMenuItem(PopupMenu->Items(), actCopyClip);
  AddMenuItem(PopupMenu->Items(), actClear);
  AddMenuItem(PopupMenu->Items(), "-");
  AddMenuItem(PopupMenu->Items(), actSettings);
}

// Needs CoolBar as parent, and MainMenu and the actions already made.
void TMainForm::CreateToolBar() {
  ToolBar = new TSkinToolBar(this);
  ToolBar->SetFlat(true);
  ToolBar->SetAutoSize(true);
  ToolBar->SetEdgeBorders(0);
  ToolBar->SetImages(ActionManager->Images);
  ToolBar->SetHotImages(Images ? &Images->Hot : nullptr);
  ToolBar->SetParent(CoolBar);
  // Nil: a separator.
  TAction* const items[] = {actMainMenu, nullptr, actEditor,   actPlotter, actEvaler, actWorksp,   nullptr, actGraphs,
                            actGraphs3D, nullptr, actCopyClip, actClear,   nullptr,   actSettings, actHelp, nullptr};
  for (TAction* action : items) {
    auto* button = new TToolButton(this);
    if (action)
      button->SetAction(action);
    else
      button->SetStyle(tbsSeparator);
    // Buttons join the bar in the order of the table, which the index used after the loop counts
    // on.
    button->SetParent(ToolBar);
  }
  // Button 0 is actMainMenu, which has no handler of its own: the drop-down menu is all it does.
  // An entry put before it in the table would take the menu instead.
  ToolBar->Buttons(0)->DropdownMenu = MainMenu;
}

// Each item keeps its library's file, not the entry: the settings window
// replaces the entries, and the menu is built again when it does.
void TMainForm::BuildLibHelpMenu() {
  // Both are emptied together, because the items' tags are indexes into helpLibraries_.
  mnuLibraries->Clear();
  helpLibraries_.clear();
  for (int i = 0; i < LibMan->Count(); ++i) {
    const TLibData& library = LibMan->GetItem(i);
    // Libraries without help are passed over, so a tag is not a position in LibMan. If only the
    // second and third libraries have help, their tags are 0 and 1, their positions 1 and 2.
    if (!library.HasHelp()) continue;
    const std::string caption =
        library.Name.empty() ? std::filesystem::path(library.FileName).stem().string() : library.Name;
    TMenuItem* item = AddMenuItem(*mnuLibraries, caption);
    // Read before the push below, the size is the index that this library's file is about to get.
    item->Tag = static_cast<intptr_t>(helpLibraries_.size());
    item->OnClick = [this](TObject* sender) { LibHelpClick(sender); };
    helpLibraries_.push_back(library.FileName);
  }
  mnuLibraries->SetEnabled(!helpLibraries_.empty());
}

// Goes from tag to file name and from there to the library's present position, as the entries may
// have changed since the menu was built. A file no longer listed does nothing.
void TMainForm::LibHelpClick(TObject* sender) {
  const auto tag = static_cast<std::size_t>(static_cast<TMenuItem*>(sender)->Tag);
  // A negative tag turns into a huge unsigned number in the cast and is stopped here too.
  if (tag >= helpLibraries_.size()) return;
  const int index = LibMan->IndexOf(helpLibraries_[tag]);
  if (index >= 0) LibMan->GetItem(index).ShowHelp();
}
