#pragma once
// The adapter of a skinned MDI frame's client window. The client shows the
// frame's own look: its background and its 2-pixel edge are cut from the
// frame provider's cached picture (or filled with the provider's client
// colour), its scroll bars are emulated, redrawing is frozen while the
// adapter scrolls, and tiling or cascading the children repaints the
// client and the frame. With a maximized active child nothing of the
// client shows, so it paints nothing there.

#include "skin/adapters/SkEditWnd.h"

class TForm;
class TSkinProvider;

// Made by TSkMainWnd::Make<TSkMDIWnd>(...) on the frame's ClientHandle; the
// maker fills the three fields below.
class TSkMDIWnd : public TSkBaseWnd {
public:
  void AdapterWndProc(TMessage& message) override;

  // The client area into dc: the client's part of the frame's cache, at
  // (0, 0) of the client (or, forPrint, where the client lies in the form).
  void PaintMDIArea(HDC dc, bool forPrint);
  // The client's edge into its window dc, from the frame's cache.
  void PaintMDIFrame(HDC dc);
  // The frame's skinnable panels get their background again: with a
  // maximized child they lie over the child's area.
  void RefreshMaximizedChild();

  TForm* Form = nullptr;                      // the MDI frame; not owned
  TSkinCommonData* FormSkinData = nullptr;    // the frame provider's; not owned
  TSkinProvider* Provider = nullptr;          // not owned

private:
  bool FormSkinned() const;
  bool MaximizedChildActive() const;
  // The skin paints the client's area into the frame's cache ("MDIAREA").
  bool SkinHasMdiArea() const;
  // The client and its edge are copied from the frame's cache, not filled.
  bool PaintsFromCache() const;
  // The client window's rectangle in the form's window coordinates.
  TRect ClientRectInForm() const;
  // Sub-command 5 goes on to the frame; true for the messages done before
  // the scroll adapter's procedure.
  bool HandleBeforeBase(TMessage& message);
  void EraseBackground(TMessage& message);
  void PaintNonClient(TMessage& message);
  void Print(TMessage& message);
  void ChildrenArranged(TMessage& message);
  void FrameMoving();
  void HandleAfterBase(const TMessage& message);
  void ScrollFinished(const TMessage& message);
};
