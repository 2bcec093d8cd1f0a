#pragma once
// Skinning windows the application did not make skinnable: the default
// manager's creation hook looks at every window as it is activated. A
// toolkit form without a provider of its own gets a form provider made at
// run time; a plain dialog window ("#32770") gets the dialog adapter and a
// window adapter on each of its child windows, chosen by the child's window
// class. Every new pop-up menu window gets a menu window adapter. Each
// window so taken over has one TSkProvider in DialogProviders, which owns
// what was made for it (a form's provider belongs to the form).

#include <memory>
#include <string>
#include <vector>

#include "skin/adapters/SkMainWnd.h"
#include "toolkit/base/Handles.h"
#include "toolkit/controls/Component.h"

class TForm;
class TSkDialogWnd;
class TSkinProvider;
class TSkMnuWnd;

class TSkProvider : public TComponent {
public:
  // Owner: the form for a toolkit form, null for a dialog.
  explicit TSkProvider(TComponent* owner);
  // Empties its slot in DialogProviders; a dialog's provider also frees the
  // adapters it made.
  ~TSkProvider() override;

  // Gives the form a provider of its own, owned by the form, without a
  // skinned menu.
  void CreateFormProvider(TForm& form);
  // Puts the dialog adapter on the window and adapters on its children;
  // false (the slot emptied) when a child refuses the skin.
  bool AdaptDialog(HWND wnd);
  // Depth first over the window's children in Z order: each child's own
  // children first, then the child itself when it is a child window. The
  // first child that refuses stops the walk with false.
  bool AdaptChildren(HWND wnd);
  // The adapter of the window's class, in dialog mode; false when the
  // window refuses the skin (and with it its dialog).
  bool AdaptChildWindow(HWND wnd);

  // The window this provider skins (a dialog's; none for a form).
  HWND DialogWnd = nullptr;
  // For a toolkit form: the provider made for it, owned by the form.
  TSkinProvider* FormProvider = nullptr;
  // For a dialog: its adapter; owned.
  TSkAdapterPtr<TSkDialogWnd> DialogAdapter;
  // The adapters of the dialog's child windows; owned.
  std::vector<TSkAdapterPtr<>> ChildAdapters;
};

// Every provider the dialog hook has made; a slot may be empty.
extern std::vector<TSkProvider*> DialogProviders;
// The adapters made for pop-up menu windows. Each frees itself when its
// window goes, so the list is only emptied, never freed through.
extern std::vector<TSkMnuWnd*> MenuWndAdapters;

// What the default manager's creation hook does after passing the call on:
// menu windows get their adapter as they are made, dialogs' providers go
// as windows are destroyed, and windows are skinned as they are activated.
void CBTHookProc(int code, WPARAM wParam, LPARAM lParam);
// Skins the window being activated, when it is one to skin.
void TryAdaptWindow(HWND wnd);
// With the default manager active: the window's standard scroll bars go
// flat and it gets a dialog adapter (section "DIALOG") unless it has a
// living one; a detached one is freed first. Without: the adapter goes.
void AttachDialogAdapter(HWND wnd, TSkAdapterPtr<TSkDialogWnd>& adapter);

// The window's class name as registered, case kept.
std::string WndClassName(HWND wnd);
TSkProvider* FindDialogProvider(HWND wnd);
// The application's form whose window it is (an MDI frame's children
// included); null when none.
TForm* FindFormOfWindow(HWND wnd);
// How many dialogs skinned by the hook are visible.
int VisibleDialogCount();
// Whether a window below wnd has that class (compared in lower case).
bool HasChildOfClass(HWND wnd, const std::string& lowerName);

// Frees the providers of dialogs that are gone (adapter detached), except
// those of fixed modal frames.
void FreeClosedDialogs();
// Forgets the menu window adapters (they free themselves).
void ClearMenuWndAdapters();
// Frees every provider and empties the list.
void FreeDialogProviders();
