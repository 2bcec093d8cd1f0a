/*
 * Keeps the table of start and stop steps and the loops that run it. Starting goes down the rows
 * and stopping goes up, so a unit can count on the rows above it at both times. The loops do not
 * record which start-ups succeeded, so a shut-down function must also cope with a start-up that
 * failed or never ran.
 */
#include "skin/SkinStartup.h"

#include "runtime/Exceptions.h"
#include "skin/ControlRoutines.h"
#include "skin/ShellFolders.h"
#include "skin/SkinBase.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinnedForms.h"
#include "skin/adapters/SkPageControlWnd.h"
#include "skin/menus/SkProvider.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/png/PngGraphic.h"
#include "skin/png/SkinAlphaImageList.h"
#include "skin/skins/SkinManager.h"

void ReleaseDialogSkinning() {
  ClearMenuWndAdapters();
  FreeDialogProviders();
}

const std::vector<TSkinLayerRow>& SkinLayerRows() {
  // Built at the first call and kept until the process ends, so the spans made from it stay valid.
  static const std::vector<TSkinLayerRow> rows = {
      {"skin base", SetSkinBaseValues, ResetSkinBaseValues},
      {"foreign-control class lists", {}, {}},
      {"packed skins", {}, {}},
      {"gradients", {}, {}},
      {"fast pixel access", {}, {}},
      {"background painter of the skinned frame", {}, {}},
      {"painting routines", {}, {}},
      {"PNG image functions", {}, {}},
      {"PNG image list", {}, {}},
      {"PNG reader", RegisterPngGraphic, UnregisterPngGraphic},
      {"alpha image list", {}, {}},
      {"tool-button glyph copy", {}, {}},
      {"skinnable panel", {}, {}},
      {"stock images", LoadStockAlphaImages, FreeStockAlphaImages},
      {"shell folders", InitShellFolders, FreeShellFolders},
      {"control and form routines", LoadThemeLibrary, {}},
      {"MDI client skinning", {}, {}},
      {"skinnable menus", {}, ResetMenuGlobals},
      {"dialog skinning", {}, ReleaseDialogSkinning},
      {"skinned forms list", LoadApplicationIcons, FreeApplicationIcons},
      {"skin manager", ReadOSVersion, ForgetOSVersion},
      {"window adapters", {}, FreePageAdapters},
      {"frame adapter", {}, {}},
      {"form provider", {}, {}},
      {"message boxes", {}, {}},
      {"general routines", {}, {}},
      {"skin command message", RegisterSkinCommandMessage, {}},
      {"skin data", {}, {}},
      {"skinnable tool bar", {}, {}},
  };
  return rows;
}

void StartSkinLayer(std::span<const TSkinLayerRow> rows) {
  for (const TSkinLayerRow& row : rows) {
    if (!row.StartUp) continue;
    // The assertion clause must stay ahead of the wider one, so that a failed assertion ends the
    // start-up instead of being swallowed. Exceptions that match neither clause leave the loop as
    // well.
    try {
      row.StartUp();
    } catch (const EAssertionFailed&) {
      throw;
    } catch (const EQuantrelError&) {
      // What the row would have made is missing; the layer copes without it.
    }
  }
}

void StopSkinLayer(std::span<const TSkinLayerRow> rows) {
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (row->ShutDown) row->ShutDown();
}

void StartSkinLayer() { StartSkinLayer(SkinLayerRows()); }

void StopSkinLayer() { StopSkinLayer(SkinLayerRows()); }
