#pragma once
// What the skinned caption and system menu of a standard dialog read of the
// dialog: its window, the kind of its frame and the styles saved when the
// dialog adapter took the window over (the adapter takes WS_SYSMENU off the
// window, so the window's own style no longer tells). The title buttons'
// states follow from these and the window's state.

#include "toolkit/base/Handles.h"

// Kinds of frame.
constexpr int FrameKindModal = 0;        // fixed, DS_MODALFRAME
constexpr int FrameKindFixed = 1;        // fixed (a dialog's kind until its styles are read)
constexpr int FrameKindNone = 2;         // a popup without a caption
constexpr int FrameKindSizing = 3;       // WS_THICKFRAME
constexpr int FrameKindTool = 4;         // a tool window's fixed frame
constexpr int FrameKindSizingTool = 5;   // a tool window's sizing frame

struct TSkDialogFrame {
  HWND Handle = nullptr;
  int FrameKind = FrameKindFixed;
  DWORD Style = 0;
  DWORD ExStyle = 0;

  bool HasSystemMenu() const;
  bool HasMaximizeBox() const;
  bool HasMinimizeBox() const;
  bool Zoomed() const;
  bool Iconic() const;
  // A modal frame, a tool window's fixed frame and a popup without a
  // caption are never maximized.
  bool MaximizeEnabled() const;
  bool MinimizeEnabled() const;
  bool RestoreEnabled() const;
};
