/*
 * Decides which windows get a skin as they are created and activated, and keeps the providers that
 * hold the resulting adapters. The hook procedure drives it: a new menu window gets its adapter at
 * creation, while other windows wait for activation, when their children can be walked. An
 * application form gets a form provider; a plain dialog gets a frame adapter, then one adapter per
 * suitable child chosen from a class table, and a single refused child undoes the whole dialog.
 * Both paths register in one shared provider list, whose slots are set to null rather than erased,
 * so every walk over it must expect nulls.
 */
#include "skin/menus/SkProvider.h"

#include <algorithm>
#include <utility>

#include "runtime/AsciiCase.h"
#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinMessageBoxes.h"
#include "skin/adapters/SkBtnWnd.h"
#include "skin/adapters/SkCheckBoxWnd.h"
#include "skin/adapters/SkComboBoxWnd.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkGroupBoxWnd.h"
#include "skin/adapters/SkListViewWnd.h"
#include "skin/adapters/SkMnuWnd.h"
#include "skin/adapters/SkPanelWnd.h"
#include "skin/adapters/SkSpinWnd.h"
#include "skin/adapters/SkStaticWnd.h"
#include "skin/adapters/SkTabControlWnd.h"
#include "skin/adapters/SkToolBarWnd.h"
#include "skin/adapters/SkTreeViewWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkDialogWnd.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/ScrollBar.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

std::vector<TSkProvider*> DialogProviders;
// The pointers have been released from their owning pointers, so clearing this list forgets the
// adapters without destroying them.
std::vector<TSkMnuWnd*> MenuWndAdapters;

namespace {

// A form with this Tag keeps the desktop's look.
constexpr intptr_t UnskinnedFormTag = -98;
// The tab control of a dialog that must not be skinned is this large.
constexpr TSize RefusedTabControlSize{470, 349};
constexpr DWORD StaticEnhMetafile = 0x0F;
constexpr DWORD TabOwnerDrawn = 0x2000;
// A tool bar that wraps its buttons is a bar of its own.
constexpr DWORD ToolBarWrapable = 0x200;
// The columns a dialog's up-down leaves to its buddy's edge.
constexpr int DialogSpinInset = 2;

// The menu, child and activation paths all skip a window that answers one, so repeated walks over
// the same windows add adapters just to the new ones.
bool AnswersSkinnable(HWND wnd) { return WindowAnswersOne(wnd, scIsSkinnable); }

bool DefaultManagerActive() {
  const TSkinManager* manager = DefaultManager();
  return manager && manager->Active();
}

// ---------------------------------------------------------------- the class table

// What a child window gets: an adapter made by Make over Section (none
// without Make); Refused: the whole dialog stays unskinned.
struct TChildChoice {
  // Null leaves the window as it is and still counts as success, unlike Refused.
  TSkAdapterPtr<> (*Make)(HWND, TSkinManager*, const char* section) = nullptr;
  const char* Section = "";
  // Whether AdaptChildWindow calls ReadWindowGeometry on the new adapter.
  bool ReadsGeometry = true;
  bool Refused = false;
};

// Gives every adapter class the same plain signature, so that its address fits TChildChoice::Make
// and the table needs no knowledge of the concrete type.
template <class Adapter>
TSkAdapterPtr<> MakeAdapter(HWND wnd, TSkinManager* manager, const char* section) {
  return TSkMainWnd::Make<Adapter>(wnd, nullptr, manager, section, true);
}

// Stands apart from MakeAdapter because LeftOffset has to be set while the pointer still has its
// concrete type; the return converts it to the base one.
TSkAdapterPtr<> MakeDialogSpin(HWND wnd, TSkinManager* manager, const char* section) {
  auto spin = TSkMainWnd::Make<TSkSpinWnd>(wnd, nullptr, manager, section, true);
  spin->LeftOffset = DialogSpinInset;
  return spin;
}

// The sections, as names the table's templates can take.
constexpr char Checkbox[] = "CHECKBOX", Panel[] = "PANEL", Combobox[] = "COMBOBOX", Edit[] = "EDIT";

template <class Adapter>
constexpr TChildChoice Use(const char* section) {
  return {&MakeAdapter<Adapter>, section};
}

// An icon or bitmap shows its picture; rectangles, frames and owner-drawn
// statics keep their own painting; every other kind is text.
TChildChoice ChooseStatic(HWND, DWORD style) {
  // The kind is a number in the low bits, not a set of flags, so it must be masked out before
  // comparing. Style 0x50000103 gives 3, SS_ICON, and the notify bit 0x100 plays no part.
  switch (style & SS_TYPEMASK) {
    case SS_ICON:
    case SS_BITMAP: return Use<TSkIconWnd>(Checkbox);
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_SIMPLE:
    case SS_OWNERDRAW:
    case StaticEnhMetafile: return {};
    default: return Use<TSkStaticWnd>(Checkbox);
  }
}

TChildChoice ChooseButton(HWND, DWORD style) {
  // Masked like the statics: 0x50010009 gives 9, BS_AUTORADIOBUTTON, and so the check box adapter.
  // Push buttons and owner-drawn buttons fall through to the default.
  switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX: return Use<TSkGroupBoxWnd>("GROUPBOX");
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON: return Use<TSkCheckBoxWnd>(Checkbox);
    default: return Use<TSkBtnWnd>("BUTTON");
  }
}

TChildChoice ChooseTabControl(HWND wnd, DWORD style) {
  TRect bounds;
  GetWindowRect(wnd, bounds);
  // Both sides of the outer rectangle must match exactly: 470 by 349 refuses the dialog, 470 by
  // 350 does not. The test comes before the style test, so an owner-drawn tab control of this size
  // refuses the dialog too.
  if (bounds.Width() == RefusedTabControlSize.cx && bounds.Height() == RefusedTabControlSize.cy)
    return {.Refused = true};
  if (style & TabOwnerDrawn) return {};
  return Use<TSkTabControlWnd>("PAGECONTROL");
}

TChildChoice ChooseToolBar(HWND, DWORD style) {
  return Use<TSkToolBarWnd>(style & ToolBarWrapable ? "BAR" : Checkbox);
}

// Fits classes whose choice depends on neither the window nor its style into the table's Choose
// signature.
template <class Adapter, const char* Section>
TChildChoice Always(HWND, DWORD) {
  return Use<Adapter>(Section);
}

TChildChoice ChooseDialogPanel(HWND, DWORD) {
  TChildChoice choice = Use<TSkDlgPanelWnd>(Panel);
  choice.ReadsGeometry = false;
  return choice;
}

TChildChoice ChooseSpin(HWND, DWORD) { return {&MakeDialogSpin, "SPEEDBUTTON_SMALL"}; }

// LowerClass must be written in lower case, since it is compared exactly with a lowered class
// name; a row with a capital letter would not match.
struct TClassRow {
  const char* LowerClass;
  TChildChoice (*Choose)(HWND, DWORD style);
};

// The row of the window's lower-cased class decides.
constexpr TClassRow ClassRows[] = {
    {"static", &ChooseStatic},
    {"#32770", &Always<TSkTransPanelWnd, Checkbox>},
    {"tpanel", &ChooseDialogPanel},
    {"tsilentpaintpanel", &ChooseDialogPanel},
    {"button", &ChooseButton},
    {"combobox", &Always<TSkComboBoxWnd, Combobox>},
    {"comboboxex32", &Always<TSkComboBoxWnd, Combobox>},
    {"combolbox", &Always<TSkEditWnd, Combobox>},
    {"scrollbar", &Always<TSkSizerWnd, Checkbox>},
    {"systabcontrol32", &ChooseTabControl},
    {"syslistview32", &Always<TSkListViewWnd, Edit>},
    {"msctls_updown32", &ChooseSpin},
    {"listbox", &Always<TSkEditWnd, Edit>},
    {"edit", &Always<TSkEditWnd, Edit>},
    {"link window", &Always<TSkLinkWnd, Checkbox>},
    {"syslink", &Always<TSkLinkWnd, Checkbox>},
    {"toolbarwindow32", &ChooseToolBar},
    {"systreeview32", &Always<TSkTreeViewWnd, Edit>},
};

// Exact rows are tried first, and the substring search runs when none fits. An unknown class ends
// with an empty choice and keeps its own look.
TChildChoice ChooseChildAdapter(HWND wnd, const std::string& lowerClass, DWORD style) {
  for (const TClassRow& row : ClassRows)
    if (lowerClass == row.LowerClass) return row.Choose(wnd, style);
  // The folder browser's inner dialog shows the dialog's background.
  if (lowerClass.find("shbrowseforfolder") != std::string::npos) return Use<TSkTransPanelWnd>(Checkbox);
  return {};
}

// Sets a flag for as long as it lives.
class TDialogMode {
public:
  // The destructor clears the flag instead of restoring an earlier value, so these scopes must not
  // be nested: the inner one would end the mode for the outer.
  TDialogMode() { DialogModeActive = true; }
  ~TDialogMode() { DialogModeActive = false; }
  TDialogMode(const TDialogMode&) = delete;
  TDialogMode& operator=(const TDialogMode&) = delete;
};

// ---------------------------------------------------------------- the hook's decisions

void ForgetProvider(const TSkProvider* provider) {
  // Overwriting the slot keeps the vector's size and the other positions, which lets
  // FreeClosedDialogs delete providers while it walks the list by index.
  std::replace(DialogProviders.begin(), DialogProviders.end(), const_cast<TSkProvider*>(provider),
               static_cast<TSkProvider*>(nullptr));
}

bool IsMessageForm(const TForm& form) { return form.ClassName() == "TMessageForm"; }

// A form of the application gets a provider of its own unless the rules or
// its Tag keep it as it is.
void AdaptForm(TForm& form, TSkSkinningRules rules) {
  // A message form depends on srStdDialogs alone, and its Tag is not looked at. Any other form
  // needs srStdForms and a Tag other than -98.
  const bool wanted =
      IsMessageForm(form) ? (rules & srStdDialogs) != 0 : (rules & srStdForms) && form.Tag != UnskinnedFormTag;
  if (!wanted) return;
  auto* provider = new TSkProvider(&form);
  DialogProviders.push_back(provider);
  provider->CreateFormProvider(form);
}

// One skinned dialog at a time, unless the new one carries a tool bar.
void AdaptPlainWindow(HWND wnd, TSkSkinningRules rules) {
  if (!(rules & srStdDialogs)) return;
  // The count covers visible dialogs that have a dialog adapter, so form providers do not hold a
  // new dialog back.
  if (VisibleDialogCount() > 0 && !HasChildOfClass(wnd, "toolbarwindow32")) return;
  auto* provider = new TSkProvider(nullptr);
  DialogProviders.push_back(provider);
  // Failure means that a child refused the skin. Deleting the provider takes the adapters made so
  // far with it, and as no provider is then found for the window, its next activation tries again.
  // A window of a class AdaptDialog does not handle returns true and keeps a provider without an
  // adapter, which stops further attempts.
  if (!provider->AdaptDialog(wnd)) delete provider;
}

void AdaptMenuWindow(HWND wnd) {
  if (WndClassName(wnd) != MenuWindowClass || AnswersSkinnable(wnd)) return;
  MenuWndAdapters.push_back(TSkMainWnd::Make<TSkMnuWnd>(wnd, nullptr, DefaultManager(), "MAINMENU", false).release());
}

}  // namespace

// ---------------------------------------------------------------- TSkProvider

TSkProvider::TSkProvider(TComponent* owner) : TComponent(owner) {}

TSkProvider::~TSkProvider() {
  // The slot is cleared first, so a lookup made while the adapters are going cannot find this
  // provider. The children's adapters go before the dialog's.
  ForgetProvider(this);
  ChildAdapters.clear();
  DialogAdapter.reset();
}

// The form provider is constructed on the form, and this class's destructor does not delete it.
void TSkProvider::CreateFormProvider(TForm& form) {
  FormProvider = new TSkinProvider(&form);
  FormProvider->MakeSkinMenu = false;
}

// Returns false just when a child refuses the skin; having nothing to adapt counts as success.
// DialogWnd is set before the early returns, so FindDialogProvider recognises the window even when
// no adapter was made.
bool TSkProvider::AdaptDialog(HWND wnd) {
  DialogWnd = wnd;
  ChildAdapters.clear();
  if (DialogAdapter || !DefaultManagerActive()) return true;
  const std::string className = WndClassName(wnd);
  if (className != "#32770" && className != "TMessageForm") return true;
  AttachDialogAdapter(wnd, DialogAdapter);
  DialogAdapter->Provider = this;
  // The later calls drop the result, so a refusing child that appears after the start does not
  // take the skin off the dialog.
  DialogAdapter->AdaptChildren = [this] { AdaptChildren(DialogWnd); };
  const TPoint requested = RequestedBoxPosition();
  // Only (-1, -1) means that no position was requested; (-1, 40) still moves the dialog to those
  // coordinates.
  if (requested.X != -1 || requested.Y != -1)
    SetWindowPos(wnd, nullptr, requested.X, requested.Y, 0, 0, SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  // The children come before InitFrame, so a refusal is known while the window still has its own
  // system menu style.
  if (!AdaptChildren(wnd)) {
    ForgetProvider(this);
    return false;
  }
  DialogAdapter->InitFrame();
  SendMessage(wnd, SM_SKINCMD, SkinCommand(scSkinApplied), reinterpret_cast<LPARAM>(DefaultManager()));
  return true;
}

// Works from the innermost windows outwards and stops at the first refusal. It may be called again
// at any time: adapted children are skipped, but the walk still descends into them to find new
// ones.
bool TSkProvider::AdaptChildren(HWND wnd) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!AdaptChildren(child)) return false;
    if ((GetWindowLongPtr(child, GWL_STYLE) & WS_CHILD) && !AdaptChildWindow(child)) return false;
  }
  return true;
}

bool TSkProvider::AdaptChildWindow(HWND wnd) {
  if (!wnd || AnswersSkinnable(wnd)) return true;
  const TDialogMode dialogMode;
  const DWORD style = DWORD(GetWindowLongPtr(wnd, GWL_STYLE));
  const TChildChoice choice = ChooseChildAdapter(wnd, AsciiLowered(WndClassName(wnd)), style);
  // Must come before the Make test: a refused choice has no Make either, and would otherwise pass
  // as a window to leave alone.
  if (choice.Refused) return false;
  if (!choice.Make) return true;
  // A child takes its dialog's manager, so both draw from the same skin; the default one serves
  // when there is no dialog adapter.
  TSkinManager* manager = DialogAdapter ? DialogAdapter->SkinData->GetSkinManager() : DefaultManager();
  TSkAdapterPtr<> adapter = choice.Make(wnd, manager, choice.Section);
  // Has to precede the move below, which leaves the local pointer empty.
  if (choice.ReadsGeometry) ReadWindowGeometry(*adapter);
  ChildAdapters.push_back(std::move(adapter));
  return true;
}

// ---------------------------------------------------------------- the hook

void CBTHookProc(int code, WPARAM wParam, LPARAM) {
  const HWND wnd = reinterpret_cast<HWND>(wParam);
  switch (code) {
    case HCBT_CREATEWND: AdaptMenuWindow(wnd); break;
    // The window being destroyed is not passed on: the sweep frees dialogs whose adapters have
    // already detached.
    case HCBT_DESTROYWND: FreeClosedDialogs(); break;
    case HCBT_ACTIVATE: TryAdaptWindow(wnd); break;
    default: break;
  }
}

void TryAdaptWindow(HWND wnd) {
  const TSkinManager* manager = DefaultManager();
  if (!manager || AnswersSkinnable(wnd) || FindDialogProvider(wnd)) return;
  TForm* form = FindFormOfWindow(wnd);
  const std::string className = WndClassName(wnd);
  if (className == "TApplication" || className == "TQRStandardPreview") return;
  if (form)
    AdaptForm(*form, manager->SkinningRules);
  else
    AdaptPlainWindow(wnd, manager->SkinningRules);
}

// Safe to repeat on the same dialog: a live adapter is kept and a detached one is replaced. The
// flat scroll bars are taken off while an adapter emulates the bars, and put back when the manager
// is missing or inactive.
void AttachDialogAdapter(HWND wnd, TSkAdapterPtr<TSkDialogWnd>& adapter) {
  if (!DefaultManagerActive()) {
    adapter.reset();
    InitializeFlatSB(wnd);
    return;
  }
  UninitializeFlatSB(wnd);
  if (adapter && adapter->Detached) adapter.reset();
  if (!adapter) adapter = TSkMainWnd::Make<TSkDialogWnd>(wnd, nullptr, DefaultManager(), "DIALOG", true);
}

// ---------------------------------------------------------------- small operations

std::string WndClassName(HWND wnd) { return GetClassName(wnd); }

TSkProvider* FindDialogProvider(HWND wnd) {
  for (TSkProvider* provider : DialogProviders)
    if (provider && provider->DialogWnd == wnd) return provider;
  return nullptr;
}

TForm* FindFormOfWindow(HWND wnd) {
  TScreen& screen = Screen();
  for (int i = 0; i < screen.CustomFormCount(); ++i) {
    TForm* form = screen.CustomForms(i);
    // HandleAllocated is asked first, so Handle is read just from forms that already have a
    // window.
    if (form->HandleAllocated() && form->Handle() == wnd) return form;
    if (form->FormStyle() != fsMDIForm) continue;
    for (int j = 0; j < form->MDIChildCount(); ++j) {
      TForm* child = form->MDIChildren(j);
      if (child->HandleAllocated() && child->Handle() == wnd) return child;
    }
  }
  return nullptr;
}

int VisibleDialogCount() {
  return int(std::count_if(DialogProviders.begin(), DialogProviders.end(), [](const TSkProvider* provider) {
    return provider && provider->DialogAdapter && IsWindowVisible(provider->DialogWnd);
  }));
}

// Searches the whole tree below the window, depth first; lowerName must already be in lower case.
bool HasChildOfClass(HWND wnd, const std::string& lowerName) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (AsciiLowered(WndClassName(child)) == lowerName || HasChildOfClass(child, lowerName)) return true;
  return false;
}

// A fixed modal frame's adapter detaches while its dialog closes; the
// provider stays until the hook goes.
void FreeClosedDialogs() {
  for (size_t i = 0; i < DialogProviders.size(); ++i) {
    const TSkProvider* provider = DialogProviders[i];
    if (provider && provider->DialogAdapter && provider->DialogAdapter->Detached &&
        provider->DialogAdapter->Dialog.FrameKind != FrameKindModal)
      delete std::exchange(DialogProviders[i], nullptr);
  }
}

void ClearMenuWndAdapters() { MenuWndAdapters.clear(); }

void FreeDialogProviders() {
  // The list is emptied before the first deletion, so each destructor's ForgetProvider works on
  // the empty list and not on the one being walked.
  for (TSkProvider* provider : std::exchange(DialogProviders, {})) delete provider;
}
