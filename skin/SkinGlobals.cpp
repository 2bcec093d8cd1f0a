/*
 * Resets the skin layer's shared state in one call: the plain flags are assigned here, and
 * everything else goes through the reset or free function of the unit concerned.
 */
#include "skin/SkinGlobals.h"

#include "skin/adapters/ScrollTracking.h"
#include "skin/adapters/SkCtrlAdapter.h"
#include "skin/adapters/SkMainWnd.h"
#include "skin/adapters/SkPageControlWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkDialogWnd.h"
#include "skin/menus/SkProvider.h"
#include "skin/menus/SkinableMenus.h"

void ResetSkinLayerGlobals() {
  DialogModeActive = false;
  DetachAllRunning = false;
  AttachAllRunning = false;
  AdapterDisabledKind = 0;
  FreePageAdapters();
  ResetScrollTracking();
  ResetMenuGlobals();
  ResetProviderGlobals();
  ResetDialogWndGlobals();
  FreeDialogProviders();
  ClearMenuWndAdapters();
}
