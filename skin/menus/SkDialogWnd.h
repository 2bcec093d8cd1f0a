#pragma once
// The adapter of a standard dialog window (class "#32770") or a message
// form that has no toolkit form behind it. It paints the whole window from
// the skin's "DIALOG" section: the frame, the caption ("FORMTITLE") with
// the icon, the title text and the title buttons, and the client
// background; it cuts the window's shape to the frame masks' transparent
// corners, answers hit tests for its title buttons, presses and releases
// them, and shows a skinned system menu in place of the desktop's. It is a
// scroll-bar adapter, so the dialog's bars are emulated too.
//
// Made by TSkMainWnd::Make<TSkDialogWnd>(window, data, manager, "DIALOG",
// repaint, provider); InitFrame once the children are adapted.

#include <functional>
#include <memory>

#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/CaptionButtons.h"
#include "skin/menus/SkDialogFrame.h"
#include "skin/paint/MaskDrawing.h"

class TBitmap;
class TFont;
class TGdiBrush;
class TGdiIcon;
using HICON = TGdiIcon*;
class TSkProvider;
class TSkSystemMenu;

// A title button has been pressed with the mouse and not yet released or left.
extern bool DialogButtonPressed;
// A region change is under way: no region is rebuilt while it is set.
extern bool DialogRegionBusy;
// Puts both back as at start.
void ResetDialogWndGlobals();

class TSkDialogWnd : public TSkScrollWnd {
public:
  explicit TSkDialogWnd(TSkProvider* provider = nullptr);

  void Create(HWND handle, TSkinCommonData* skinData, TSkinManager* manager, const std::string& section,
              bool repaint) override;
  void AdapterWndProc(TMessage& message) override;
  // Puts WS_SYSMENU and the desktop's frame back on a living window.
  void RestoreStdLook() override;

  // Reads and saves the styles, finds the kind of frame, the icon and the
  // caption font, takes WS_SYSMENU off (the skinned caption shows its own
  // buttons) and gives the window a frame of its own.
  void InitFrame();
  // The title buttons' glyph masks from the manager's "GLOBALINFO": the big
  // set for the fixed and sizing frames, the small one otherwise (the big
  // one when the skin has no small close glyph).
  void LoadTitleButtons();
  // The skinned system menu at (X, Y) on the screen.
  void ShowSysMenu(int x, int y);

  // Metrics in pixels, read from the saved styles and the frame kind.
  int FrameHeight() const;
  int FrameWidth() const;
  int TitleHeight() const;
  int ClientTop() const;
  int OffsetX() const;
  int OffsetY() const;
  int ButtonsAreaWidth() const;
  // A button's glyph size (21 without a valid mask).
  int ButtonWidth(const TCaptionButtonData& button) const;
  int ButtonHeight(int mask) const;
  bool CloseEnabled() const;

  // The hit code of the screen point: a title button, the icon (HTSYSMENU),
  // the caption band (HTCAPTION), a maximized window's outer two pixels
  // (HTTRANSPARENT); 0 elsewhere. Makes the button under it hot.
  LRESULT HitTest(TPoint screenPoint);
  void SetHotButton(int code, bool repaint);
  void SetPressedButton(int code);
  // Paints the whole window into the skin data's cache when it is stale.
  void PaintCache();

  // The window, its frame kind and its saved styles, as the system menu reads them.
  TSkDialogFrame Dialog;
  TAOR CornerRects;
  int HotCode = 0;  // 0, HTMINBUTTON, HTMAXBUTTON, HTCLOSE or HTHELP
  bool Active = true;
  bool ChildrenAdapted = false;
  bool DwmFrameSet = false;
  TCaptionButtons Buttons;  // the four title buttons' records
  HICON Icon = nullptr;
  std::unique_ptr<TFont> TitleFont;
  bool RegionChanged = true;
  TRect WindowRect;
  TSize WindowSize;
  std::unique_ptr<TBitmap> ButtonsBackdrop;
  std::unique_ptr<TSkSystemMenu> SystemMenu;
  // The provider that made this adapter; not owned.
  TSkProvider* Provider = nullptr;
  // The provider's adaptation of the children that appeared since it last
  // looked, called at the first erasing, at each frame paint, at
  // sub-command 28 and once the dialog's controls are made; set by the
  // provider that attaches the adapter (empty: none).
  std::function<void()> AdaptChildren;

protected:
  ~TSkDialogWnd() override;

private:
  void PaintTitle();
  void PaintIcon();
  void PaintTitleBar();
  void PaintCaptionText();
  void PaintTitleButtons();
  void PlaceButton(TCaptionButtonData& button, int mask, bool enabled);
  void RepaintButton(int code);
  int CurrentMask(int code) const;
  int GlobalOrDialogMask(const char* name) const;
  void BuildRegion();
  void ApplyRegion();
  void PaintNonClient();
  void PaintFrame(HDC dc);
  void PaintClient(HDC dc);
  void ReadGeometry();
  bool HandleSkinCommand(TMessage& message);
  void PressNonClient(TMessage& message);
  void ReleaseButton(TMessage& message, WPARAM code, TPoint windowPoint);
  // The hit code of a point in window coordinates, without side effects.
  LRESULT CodeAt(TPoint p) const;
  LRESULT CaptionBandCode(TPoint p) const;
  // Reads the window rectangle again; the point relative to it.
  TPoint ToWindowPoint(TPoint screenPoint);
  void DoubleClick(TMessage& message);
  TGdiBrush* DialogBrush();
  void Inherited(TMessage& message);
  void PassOn(TMessage& message);

  TGdiBrush* brush_ = nullptr;  // answered to WM_CTLCOLORDLG, of brushColor_
  TColor brushColor_ = 0;
  bool tookOwnFrame_ = false;
  bool windowGoing_ = false;  // WM_DESTROY has come
};
