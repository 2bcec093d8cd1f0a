/*
 * Tells which title buttons a dialog has from its saved style, and which of them can act from the
 * window's current state.
 */
#include "skin/menus/SkDialogFrame.h"

#include "toolkit/win/Window.h"

bool TSkDialogFrame::HasSystemMenu() const { return (Style & WS_SYSMENU) != 0; }
bool TSkDialogFrame::HasMaximizeBox() const { return (Style & WS_MAXIMIZEBOX) != 0; }
bool TSkDialogFrame::HasMinimizeBox() const { return (Style & WS_MINIMIZEBOX) != 0; }
bool TSkDialogFrame::Zoomed() const { return IsZoomed(Handle); }
bool TSkDialogFrame::Iconic() const { return IsIconic(Handle); }

bool TSkDialogFrame::MaximizeEnabled() const {
  const bool maximizable = FrameKind == FrameKindFixed || FrameKind == FrameKindSizing || FrameKind == FrameKindSizingTool;
  return HasMaximizeBox() && !Zoomed() && maximizable;
}
bool TSkDialogFrame::MinimizeEnabled() const { return HasMinimizeBox() && !Iconic(); }
// Needs a maximize box even for a minimized dialog: with only a minimize box the answer is false.
bool TSkDialogFrame::RestoreEnabled() const { return HasMaximizeBox() && (Iconic() || Zoomed()); }
