/*
 * Gives a standard dialog a skinned frame, caption and client background from inside its window
 * procedure. Messages enter at AdapterWndProc, which answers them, passes them to the base through
 * Inherited, or goes straight to the previous procedure through PassOn. Frame and client are both
 * copied from one cache picture of the whole window, which PaintCache redraws only while
 * CacheStale is set. Painting the title buttons also sets their rectangles, and the hit tests read
 * those, so the mouse finds no button before the first paint. Create must run before InitFrame,
 * which uses the system menu made there.
 */
#include "skin/menus/SkDialogWnd.h"

#include <algorithm>

#include "skin/ControlRoutines.h"
#include "skin/GeneralRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/forms/FrameShape.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/paint/SectionPainting.h"
#include "skin/paint/TextLayout.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Font.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

// Set by SetPressedButton and cleared when SetHotButton changes the hot code, so a release acts
// only if the press is still in force. It is one flag for all dialogs.
bool DialogButtonPressed = false;
// Set while ApplyRegion changes the window's shape. Setting a region can send WM_NCPAINT again,
// and the nested PaintNonClient must not start shaping once more.
bool DialogRegionBusy = false;

void ResetDialogWndGlobals() {
  DialogButtonPressed = false;
  DialogRegionBusy = false;
}

namespace {

// Asks the dialog to adapt the children that appeared since.
constexpr WORD scAdaptChildren = 28;
// Sent by the dialog manager once a dialog's controls are made.
constexpr UINT DialogControlsMade = 0x052E;
constexpr int DefaultGlyphSize = 21;
// DT_SINGLELINE and DT_VCENTER.
constexpr unsigned CaptionTextFlags = 0x24;
// The band a frameless sizing popup shows of its cache on each edge.
constexpr int EdgeBand = 3;

// The macros keep the sign, which matters on screens left of or above the main one, where
// coordinates are negative.
TPoint PointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Rectangles of the title buttons count both edges as theirs.
bool OnButton(const TCaptionButtonData& button, TPoint p) {
  // A button that was never placed has an empty rectangle; the width test keeps it from matching
  // the point 0, 0.
  const TRect& r = button.Rect;
  return r.Right > r.Left && r.Left <= p.X && p.X <= r.Right && r.Top <= p.Y && p.Y <= r.Bottom;
}

// Guards the calls of ButtonOfCode: other hit codes, such as HTSYSMENU, and 0 for no hot button
// have no button data to change.
bool IsTitleButtonCode(WPARAM code) {
  return code == HTMINBUTTON || code == HTMAXBUTTON || code == HTCLOSE || code == HTHELP;
}

}  // namespace

TSkDialogWnd::TSkDialogWnd(TSkProvider* provider) : Provider(provider) {}

TSkDialogWnd::~TSkDialogWnd() {
  // The system doesn't delete a brush returned for WM_CTLCOLORDLG, so it is released here.
  if (brush_) DeleteObject(brush_);
}

void TSkDialogWnd::Create(HWND handle, TSkinCommonData* skinData, TSkinManager* manager, const std::string& section,
                          bool repaint) {
  TSkScrollWnd::Create(handle, skinData, manager, section, repaint);
  Dialog.Handle = Handle;
  ButtonsBackdrop = NewBitmap24(0, 0);
  SystemMenu = std::make_unique<TSkSystemMenu>();
  // The menu keeps a pointer into this object, so the object must stay at its address as long as
  // the menu is used.
  SystemMenu->DialogAdapter = &Dialog;
  SystemMenu->UpdateItems();
  // Painting counts as suspended until the first frame or client paint lifts it; children that ask
  // with scIsPaintingSuspended get 1 until then.
  SkinData->PaintSuspended = true;
  if (TSkinManager* popups = DefaultManager(); popups && popups->SkinnedPopups())
    popups->SkinableMenus().HookPopupMenu(SystemMenu.get(), true);
}

// ---------------------------------------------------------------- frame and styles

void TSkDialogWnd::InitFrame() {
  // The style is saved before WS_SYSMENU is taken off below. From then on Dialog.Style, not the
  // window, tells whether there is a system menu.
  const auto style = static_cast<DWORD>(GetWindowLongPtr(Handle, GWL_STYLE));
  Dialog.Style = style;
  Dialog.ExStyle = static_cast<DWORD>(GetWindowLongPtr(Handle, GWL_EXSTYLE));
  // A captioned dialog with neither a sizing nor a modal frame keeps the
  // fixed frame it was made with.
  Dialog.FrameKind = FrameKindFixed;
  // WS_CAPTION consists of two bits, so both are compared: a popup with WS_BORDER alone has no
  // caption. This test comes first, so such a popup is FrameKindNone even with WS_THICKFRAME;
  // PaintNonClient looks for that bit itself.
  if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
    Dialog.FrameKind = FrameKindNone;
  else if (style & WS_THICKFRAME)
    Dialog.FrameKind = FrameKindSizing;
  else if (style & DS_MODALFRAME)
    Dialog.FrameKind = FrameKindModal;
  Icon = reinterpret_cast<HICON>(SendMessage(Handle, WM_GETICON, ICON_SMALL, 0));
  // If the dialog has no big icon either, Icon stays null and PaintIcon draws nothing.
  if (!Icon) Icon = reinterpret_cast<HICON>(SendMessage(Handle, WM_GETICON, ICON_BIG, 0));
  TitleFont = std::make_unique<TFont>();
  NONCLIENTMETRICS metrics;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    const HFONT font = CreateFontIndirect(metrics.lfCaptionFont);
    TitleFont->SetHandle(font);  // the font holds its own reference
    DeleteObject(font);
  }
  // Without this bit the system draws no caption buttons of its own.
  SetWindowLongPtr(Handle, GWL_STYLE, LONG_PTR(style & ~WS_SYSMENU));
  // Only a frame switched on here is remembered, so RestoreStdLook doesn't switch off one that the
  // window already had.
  if (!HasOwnFrame(Handle)) {
    SetOwnFrame(Handle, true);
    tookOwnFrame_ = HasOwnFrame(Handle);
  }
  // The update in Create ran before the styles were read; only now can the items follow the
  // dialog's real buttons.
  SystemMenu->UpdateItems();
  ReadGeometry();
}

// A window on its way out is left as it is.
void TSkDialogWnd::RestoreStdLook() {
  if (windowGoing_ || !IsWindow(Handle)) return;
  // The bit is given back only if the saved style had it, and only if it is still missing from the
  // window.
  if (Dialog.Style & WS_SYSMENU) {
    const LONG_PTR style = GetWindowLongPtr(Handle, GWL_STYLE);
    if (!(style & WS_SYSMENU)) SetWindowLongPtr(Handle, GWL_STYLE, style | WS_SYSMENU);
  }
  if (tookOwnFrame_) SetOwnFrame(Handle, false);
  tookOwnFrame_ = false;
  // A null region gives the window its full rectangle back, and a hidden window isn't redrawn for
  // it.
  SetWindowRgn(Handle, nullptr, IsWindowVisible(Handle));
}

void TSkDialogWnd::LoadTitleButtons() {
  const TSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return;
  // Fixed and sizing frames take the big glyphs; modal frames and popups without a caption take
  // the small ones.
  const bool big = Dialog.FrameKind == FrameKindFixed || Dialog.FrameKind == FrameKindSizing;
  PickCaptionGlyphs(Buttons, *manager, big, false);
}

// The shared reader fills ScreenRect and WndSize, and the copies made here are what the painting
// and the hit tests use.
void TSkDialogWnd::ReadGeometry() {
  ReadWindowGeometry(*this);
  WindowRect = ScreenRect;
  WindowSize = WndSize;
}

// ---------------------------------------------------------------- metrics

int TSkDialogWnd::FrameHeight() const {
  switch (Dialog.FrameKind) {
    case FrameKindNone: return 0;
    case FrameKindModal:
    case FrameKindFixed:
    case FrameKindTool: return GetSystemMetrics(SM_CYDLGFRAME);
    default: return GetSystemMetrics(SM_CYFRAME);
  }
}

int TSkDialogWnd::FrameWidth() const {
  switch (Dialog.FrameKind) {
    case FrameKindNone: return 0;
    case FrameKindModal:
    case FrameKindFixed:
    case FrameKindTool: return GetSystemMetrics(SM_CXDLGFRAME);
    default: return GetSystemMetrics(SM_CXFRAME);
  }
}

int TSkDialogWnd::TitleHeight() const {
  // Zero here switches off the title painting as well as the caption band of the hit test.
  if (Dialog.FrameKind == FrameKindNone || (Dialog.Style & WS_CAPTION) != WS_CAPTION) return 0;
  const bool tool = Dialog.FrameKind == FrameKindTool || Dialog.FrameKind == FrameKindSizingTool;
  return GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TSkDialogWnd::ClientTop() const {
  TRect client;
  GetClientRect(Handle, client);
  const bool captioned = (GetWindowLongPtr(Handle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  // What is left of the height after the client area and the bottom frame lies above the client:
  // 300 - 266 - 3 gives 31. A shown horizontal scroll bar is part of that rest and is taken off at
  // the end. Never below zero before the last two steps.
  int top = std::max(WindowSize.cy - client.Height() - (captioned ? FrameHeight() : 0), 0);
  if (Dialog.Iconic()) top += FrameHeight();
  return top - ShownThickness(HorzBar);
}

int TSkDialogWnd::OffsetX() const {
  TRect client;
  GetClientRect(Handle, client);
  // The side frames are taken as equally wide: a window of 206 with a client of 200 and no scroll
  // bar gives 3.
  return (WindowSize.cx - client.Width() - ShownThickness(VertBar)) / 2;
}

int TSkDialogWnd::OffsetY() const {
  TRect client;
  GetClientRect(Handle, client);
  // Computed like ClientTop, but with no lower limit and no addition for a minimized window. The
  // backdrop and offset answers to child windows use this value.
  return WindowSize.cy - client.Height() - (TitleHeight() > 0 ? FrameHeight() : 0) - ShownThickness(HorzBar);
}

int TSkDialogWnd::ButtonWidth(const TCaptionButtonData& button) const {
  return CaptionGlyphSize(SkinData->GetSkinManager(), button.ImageIndex, DefaultGlyphSize).cx;
}

int TSkDialogWnd::ButtonHeight(int mask) const {
  return CaptionGlyphSize(SkinData->GetSkinManager(), mask, DefaultGlyphSize).cy;
}

int TSkDialogWnd::ButtonsAreaWidth() const {
  // Without a system menu no button is painted, so the caption text may run to the right edge.
  if (!Dialog.HasSystemMenu()) return 0;
  int width = ButtonWidth(Buttons.CloseButton);
  if (Dialog.HasMaximizeBox()) width += ButtonWidth(Buttons.MaxButton);
  if (Dialog.HasMinimizeBox()) width += ButtonWidth(Buttons.MinButton);
  if (Dialog.ExStyle & WS_EX_CONTEXTHELP) width += ButtonWidth(Buttons.HelpButton);
  return width;
}

bool TSkDialogWnd::CloseEnabled() const {
  // The close button also fades when the window class forbids closing, even though the dialog has
  // a system menu.
  return Dialog.HasSystemMenu() && !(GetClassLongPtr(Handle, GCL_STYLE) & CS_NOCLOSE);
}

// ---------------------------------------------------------------- painting

void TSkDialogWnd::PaintCache() {
  // Callers may ask at every paint; the work is done only after something has marked the cache
  // stale.
  if (!SkinData->CacheStale) return;
  // A new picture may come with a new size or skin, so the next PaintNonClient also works out the
  // window's shape again.
  RegionChanged = true;
  SkinData->PrepareCacheBitmap();
  TBitmap* cache = SkinData->CacheBitmap();
  cache->SetSize(WindowSize.cx, WindowSize.cy);
  TSkinManager* manager = SkinData->GetSkinManager();
  if (manager && manager->IsSectionIndex(SkinData->SectionIndex))
    PaintControl(*SkinData, EmptyBackdrop, false, Active ? 1 : 0, {0, 0, WindowSize.cx, WindowSize.cy}, {}, cache,
                 true);
  if (TitleHeight() > 0 && manager) PaintTitle();
  SkinData->CacheStale = false;
}

void TSkDialogWnd::PaintTitle() {
  TSkinManager* manager = SkinData->GetSkinManager();
  TBitmap* cache = SkinData->CacheBitmap();
  const int title = manager->SectionIndexOf("FORMTITLE");
  if (title >= 0) {
    // A minimized dialog is all title. Otherwise the section covers the top frame and the caption:
    // 3 + 22 gives 25 rows.
    const int bottom = Dialog.Iconic() ? WindowSize.cy : FrameHeight() + TitleHeight();
    PaintSection(title, "FORMTITLE", MakeBackdropRef(cache, OffsetX(), OffsetY()), true, Active ? 1 : 0,
                 {0, 0, WindowSize.cx, bottom}, {}, cache, manager);
  }
  PaintIcon();
  PaintTitleBar();
  // The strip is copied after the title bar and before the buttons, so it holds the bare
  // background. RepaintButton uses it to wipe a button's old state; taken later, it would contain
  // the buttons themselves.
  ButtonsBackdrop->SetSize(ButtonsAreaWidth() + FrameWidth(), ClientTop());
  BitBlt(ButtonsBackdrop->Canvas().Handle(), 0, 0, ButtonsBackdrop->Width(), ButtonsBackdrop->Height(),
         cache->Canvas().Handle(), WindowSize.cx - ButtonsBackdrop->Width() - 1, 0, SRCCOPY);
  PaintTitleButtons();
  PaintCaptionText();
}

void TSkDialogWnd::PaintIcon() {
  if (!Icon) return;
  const HDC dc = SkinData->CacheBitmap()->Canvas().Handle();
  const TSkinManager* manager = SkinData->GetSkinManager();
  const int size = GetSystemMetrics(SM_CXSMICON);
  const int x = FrameWidth() + manager->GlobalInfo.CaptionButtonsLeft;
  // Centers the icon in frame and caption together: (22 + 4 - 16) / 2 gives row 5.
  const int y = (TitleHeight() + FrameHeight() - GetSystemMetrics(SM_CYSMICON)) / 2;
  // The handle belongs to the dialog and may no longer be valid; the system's application icon is
  // drawn if it fails.
  if (!DrawIconEx(dc, x, y, Icon, size, GetSystemMetrics(SM_CYSMICON), 0, nullptr, DI_NORMAL))
    DrawIconEx(dc, x, y, LoadIcon(nullptr, IDI_APPLICATION), size, GetSystemMetrics(SM_CYSMICON), 0, nullptr,
               DI_NORMAL);
}

void TSkDialogWnd::PaintTitleBar() {
  TSkinManager* manager = SkinData->GetSkinManager();
  if (!Dialog.HasSystemMenu()) return;
  const int mask = manager->MaskIndexOf(SkinData->SectionIndex, SkinData->SkinSection(), "TITLEBAR");
  if (!manager->IsMaskIndex(mask)) return;
  TBitmap* cache = SkinData->CacheBitmap();
  // The bar reaches left far enough for both of its corners and all buttons: corners of 10 and
  // buttons of 63 take the right 83 pixels.
  const int strip = 2 * TitleBarCornerWidth(*manager, mask) + ButtonsAreaWidth();
  DrawMaskRect(cache, {WindowSize.cx - strip, 0, cache->Width(), FrameHeight() + TitleHeight()}, true, EmptyBackdrop,
               manager->Masks[mask], Active ? 1 : 0, true);
}

void TSkDialogWnd::PaintCaptionText() {
  TSkinManager* manager = SkinData->GetSkinManager();
  const int icon = GetSystemMetrics(SM_CXSMICON);
  const int left = (Icon ? icon : 0) + FrameWidth() + manager->GlobalInfo.CaptionButtonsLeft + 4;
  TRect text{left, FrameHeight(), WindowSize.cx - ButtonsAreaWidth() - 6, TitleHeight()};
  // In a very narrow dialog the icon and the buttons leave no room, and the caption is left out.
  if (text.Width() <= 0 || text.Height() <= 0) return;
  TCanvas& canvas = SkinData->CacheBitmap()->Canvas();
  if (TitleFont) canvas.Font().Assign(*TitleFont);
  const std::string caption =
      FitText(canvas, WndText, WindowSize.cx - icon - FrameWidth() - ButtonsAreaWidth() - 6);
  WriteCaptionText(canvas, caption, true, text, CaptionTextFlags, manager->SectionIndexOf("FORMTITLE"), Active,
                   manager);
}

int TSkDialogWnd::GlobalOrDialogMask(const char* name) const {
  const TSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return -1;
  // A mask from the skin's global section wins over the one in the dialog's own section. Without a
  // manager the result is -1, so callers must check the index before using it.
  const int global = manager->MaskIndexOfNames("GLOBALINFO", name);
  return global >= 0 ? global : manager->MaskIndexOf(SkinData->SectionIndex, SkinData->SkinSection(), name);
}

void TSkDialogWnd::PaintTitleButtons() {
  if (!Dialog.HasSystemMenu()) return;
  const TSkinManager* manager = SkinData->GetSkinManager();
  // The buttons are laid out from right to left, each starting where the last one ended. In a
  // window of 400 with a frame of 3 and a margin of 5 the first right edge is 392; a button 21
  // wide that isn't Aligned takes 2 more, so its left edge and the next right edge are 369.
  int x = WindowSize.cx - FrameWidth() - manager->GlobalInfo.CaptionButtonsRight;
  const auto place = [&](TCaptionButtonData& button, int mask, bool enabled) {
    button.Rect.Right = x;
    PlaceButton(button, mask, enabled);
    x = button.Rect.Left;
  };
  // Without a glyph the close button isn't placed, and its neighbours move up to the right edge.
  if (manager->IsMaskIndex(Buttons.CloseButton.ImageIndex))
    place(Buttons.CloseButton, Buttons.CloseButton.ImageIndex, CloseEnabled());
  if (Dialog.HasMaximizeBox()) {
    if (Dialog.Zoomed())
      place(Buttons.MaxButton, GlobalOrDialogMask("BICONNORM"), Dialog.RestoreEnabled());
    else
      place(Buttons.MaxButton, Buttons.MaxButton.ImageIndex, Dialog.MaximizeEnabled());
  }
  if (Dialog.HasMinimizeBox()) {
    if (Dialog.Iconic())
      place(Buttons.MinButton, GlobalOrDialogMask("BICONNORM"), Dialog.RestoreEnabled());
    else
      place(Buttons.MinButton, Buttons.MinButton.ImageIndex, Dialog.MinimizeEnabled());
  }
  if (Dialog.ExStyle & WS_EX_CONTEXTHELP) place(Buttons.HelpButton, Buttons.HelpButton.ImageIndex, true);
}

// The size is always the button's own glyph's, also when it shows another one.
void TSkDialogWnd::PlaceButton(TCaptionButtonData& button, int mask, bool enabled) {
  const TSkinManager* manager = SkinData->GetSkinManager();
  const int width = ButtonWidth(button);
  const int height = ButtonHeight(button.ImageIndex);
  button.Rect.Left = button.Rect.Right - width - (button.Aligned ? 0 : 2);
  PlaceButtonVertically(button, manager->GlobalInfo.CaptionButtonVAlign, TitleHeight() + FrameHeight(), height,
                        Dialog.Zoomed(), FrameHeight(), false);
  // The rectangle is already set, so a button without a usable mask takes up its space but isn't
  // drawn.
  if (!manager->IsMaskIndex(mask)) return;
  TBitmap* cache = SkinData->CacheBitmap();
  // The mode is 1 for a usable button of an active dialog and 2 in every other case.
  DrawMaskImage(cache, button.Rect.TopLeft(), button.State, Active && enabled ? 1 : 2, manager->Masks[mask],
                MakeBackdropRef(cache, 0, 0));
}

// Gives the glyph a button shows in the window's present state, as PlaceButton's size rule needs
// the button's own glyph to stay unchanged. The code must be one of the four title buttons, since
// the result of ButtonOfCode is used without a test.
int TSkDialogWnd::CurrentMask(int code) const {
  if (code == HTMAXBUTTON && Dialog.Zoomed()) return GlobalOrDialogMask("BICONNORM");
  if (Dialog.Iconic()) {
    if (code == HTMINBUTTON) return GlobalOrDialogMask("BICONNORM");
    if (code == HTMAXBUTTON) return GlobalOrDialogMask("BICONMAX");
  }
  return const_cast<TCaptionButtons&>(Buttons).ButtonOfCode(code)->ImageIndex;
}

void TSkDialogWnd::RepaintButton(int code) {
  TCaptionButtonData* button = IsTitleButtonCode(code) ? Buttons.ButtonOfCode(code) : nullptr;
  TBitmap* cache = SkinData->CacheBitmap();
  const TSkinManager* manager = SkinData->GetSkinManager();
  // A button pushed as far left as the icon isn't redrawn. The same test stops buttons that have
  // not been placed, whose left edge is still 0.
  if (!button || !cache || !manager || button->Rect.Left <= GetSystemMetrics(SM_CXSMICON) + FrameHeight()) return;
  const TRect& r = button->Rect;
  // The strip was taken from the cache's top right, one pixel in from its right edge.
  const int stripLeft = cache->Width() - ButtonsBackdrop->Width() - 1;
  BitBlt(cache->Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), ButtonsBackdrop->Canvas().Handle(),
         r.Left - stripLeft, r.Top, SRCCOPY);
  const int mask = CurrentMask(code);
  const bool faded = code == HTMAXBUTTON && Dialog.Iconic() && !Dialog.MaximizeEnabled();
  if (manager->IsMaskIndex(mask)) {
    const int mode = faded || (button->State == 0 && !Active) ? 2 : 1;
    DrawMaskImage(cache, r.TopLeft(), button->State, mode, manager->Masks[mask], MakeBackdropRef(cache, 0, 0));
  }
  // The button appears at once, without waiting for a paint message. A window DC starts at the
  // window's corner, as the cache does, so the same coordinates serve both.
  if (const HDC dc = GetWindowDC(Handle)) {
    BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), cache->Canvas().Handle(), r.Left, r.Top, SRCCOPY);
    ReleaseDC(Handle, dc);
  }
}

// ---------------------------------------------------------------- buttons and hit tests

void TSkDialogWnd::SetHotButton(int code, bool repaint) {
  // An unchanged code leaves the pressed flag and the button's state alone, so repeated hit tests
  // over a pressed button don't undo the press.
  if (code == HotCode) return;
  if (TCaptionButtonData* old = IsTitleButtonCode(HotCode) ? Buttons.ButtonOfCode(HotCode) : nullptr) {
    old->State = 0;
    if (repaint) RepaintButton(HotCode);
  }
  HotCode = code;
  if (TCaptionButtonData* button = IsTitleButtonCode(code) ? Buttons.ButtonOfCode(code) : nullptr) button->State = 1;
  // Moving to another button gives up the press: ReleaseButton then finds no press and sends no
  // command.
  DialogButtonPressed = false;
  if (repaint) RepaintButton(code);
}

void TSkDialogWnd::SetPressedButton(int code) {
  if (code != HotCode && IsTitleButtonCode(HotCode)) {
    Buttons.ButtonOfCode(HotCode)->State = 0;
    RepaintButton(HotCode);
  }
  HotCode = code;
  // A maximize button that can't act is not shown pushed in, though it still becomes the hot one.
  const bool maximizeActs = Dialog.MaximizeEnabled() || (Dialog.Zoomed() && Dialog.RestoreEnabled());
  if (IsTitleButtonCode(code) && (code != HTMAXBUTTON || maximizeActs)) Buttons.ButtonOfCode(code)->State = 2;
  DialogButtonPressed = true;
  RepaintButton(code);
}

// Only a captioned dialog has the band: a popup without a caption would
// otherwise answer the caption codes over its client area.
LRESULT TSkDialogWnd::CodeAt(TPoint p) const {
  // The band is as high as the close glyph and centered in frame and caption: a glyph of 21 in 22
  // + 4 gives rows 2 to 23.
  const int height = ButtonHeight(Buttons.CloseButton.ImageIndex);
  const int top = (TitleHeight() + FrameHeight() - height) / 2;
  if (TitleHeight() > 0 && top <= p.Y && p.Y <= top + height) {
    if (FrameWidth() <= p.X && p.X <= FrameWidth() + GetSystemMetrics(SM_CXSMICON)) return HTSYSMENU;
    return CaptionBandCode(p);
  }
  // A maximized dialog lets its outer pixels through to what lies beside it.
  if (Dialog.Zoomed() && !PtInRect(TRect{2, 2, WindowSize.cx - 4, WindowSize.cy - 4}, p)) return HTTRANSPARENT;
  // Zero means that nothing of the skinned caption was hit; the WM_NCHITTEST case then lets the
  // inherited procedure decide.
  return 0;
}

LRESULT TSkDialogWnd::CaptionBandCode(TPoint p) const {
  if (!Dialog.HasSystemMenu()) return HTCAPTION;
  // Only the horizontal position is compared here, because CodeAt has already checked the height
  // of the band.
  const auto under = [p](const TCaptionButtonData& button) {
    const TRect& r = button.Rect;
    return r.Right > r.Left && r.Left <= p.X && p.X <= r.Right;
  };
  if (under(Buttons.CloseButton)) return HTCLOSE;
  // A button that can't act counts as caption, so it neither lights up nor takes a press.
  if (Dialog.HasMaximizeBox() && under(Buttons.MaxButton))
    return Dialog.MaximizeEnabled() || Dialog.RestoreEnabled() ? HTMAXBUTTON : HTCAPTION;
  const bool iconic = Dialog.Iconic();
  if ((Dialog.HasMinimizeBox() || iconic) && under(Buttons.MinButton))
    return iconic || Dialog.MinimizeEnabled() ? HTMINBUTTON : HTCAPTION;
  if ((Dialog.ExStyle & WS_EX_CONTEXTHELP) && under(Buttons.HelpButton)) return HTHELP;
  return HTCAPTION;
}

TPoint TSkDialogWnd::ToWindowPoint(TPoint screenPoint) {
  // The rectangle is read anew each time, since the window may have moved since the last paint.
  GetWindowRect(Handle, WindowRect);
  WindowSize = {WindowRect.Width(), WindowRect.Height()};
  return {screenPoint.X - WindowRect.Left, screenPoint.Y - WindowRect.Top};
}

LRESULT TSkDialogWnd::HitTest(TPoint screenPoint) {
  const LRESULT code = CodeAt(ToWindowPoint(screenPoint));
  // A button or the icon becomes hot and a transparent edge clears it. For HTCAPTION and 0 the
  // WM_NCHITTEST case clears it, after the inherited procedure has answered.
  if (code == HTSYSMENU || IsTitleButtonCode(code))
    SetHotButton(int(code), true);
  else if (code == HTTRANSPARENT)
    SetHotButton(0, true);
  return code;
}

// ---------------------------------------------------------------- the mouse

void TSkDialogWnd::ShowSysMenu(int x, int y) {
  // The items are brought up to date at each showing, because the window may have been maximized,
  // minimized or restored since.
  SystemMenu->UpdateItems();
  SystemMenu->SetWindowHandle(Handle);
  SystemMenu->Popup(x, y);
}

void TSkDialogWnd::PressNonClient(TMessage& message) {
  const auto code = WPARAM(message.WParam);
  if (code == HTSYSMENU) {
    SetHotButton(0, true);
    GetWindowRect(Handle, WindowRect);
    ShowSysMenu(WindowRect.Left + FrameWidth(), WindowRect.Top + FrameHeight() + GetSystemMetrics(SM_CYSMICON));
    return;
  }
  // A press only marks the button. The command is sent on release, by ReleaseButton.
  if (IsTitleButtonCode(code)) {
    SetPressedButton(int(code));
    return;
  }
  if (Dialog.Iconic()) {
    // SC_MOVE with HTCAPTION in its low bits starts dragging with the mouse, where plain SC_MOVE
    // would start a move by keyboard.
    SendMessage(Handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    return;
  }
  SetHotButton(0, true);
  // A maximized dialog stays where it is; an inactive one is only activated.
  if (Dialog.Zoomed() && ToWindowPoint(PointOf(message.LParam)).Y < TitleHeight() + FrameHeight()) {
    if (GetActiveWindow() != Handle) SetFocus(Handle);
    return;
  }
  Inherited(message);
}

// The code is where the button was released: a hit code of the frame, or
// for a release over the client area the code of its point.
void TSkDialogWnd::ReleaseButton(TMessage& message, WPARAM code, TPoint windowPoint) {
  // Read before anything else, because SetHotButton below clears the flag.
  const bool pressed = DialogButtonPressed;
  switch (code) {
    case HTMINBUTTON:
      if (pressed && !OnButton(Buttons.MinButton, windowPoint)) return Inherited(message);
      SetHotButton(0, true);
      if (pressed) SendMessage(Handle, WM_SYSCOMMAND, Dialog.Iconic() ? SC_RESTORE : SC_MINIMIZE, 0);
      return;
    case HTMAXBUTTON:
      if (Dialog.Iconic() && !Dialog.MaximizeEnabled()) return;
      SetHotButton(0, true);
      if (!pressed) return;
      SendMessage(Handle, WM_SYSCOMMAND, Dialog.Zoomed() ? SC_RESTORE : SC_MAXIMIZE, 0);
      // Messages that the change of size has posted are handled first, so the menu is updated for
      // the state the window ends up in.
      Application().ProcessMessages();
      SystemMenu->UpdateItems();
      return;
    case HTCLOSE:
      if (!pressed) return;
      Buttons.CloseButton.State = 0;
      SendMessage(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    case HTHELP:
      if (pressed) SendMessage(Handle, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
      SetHotButton(0, true);
      if (!pressed) return;
      SystemMenu->UpdateItems();
      // A WParam of 1 stands for the whole frame, which paints every button again.
      SendMessage(Handle, WM_NCPAINT, 1, 0);
      return;
    default:
      Inherited(message);
  }
}

void TSkDialogWnd::DoubleClick(TMessage& message) {
  if (message.WParam == HTCAPTION) {
    // A dialog that can neither be maximized nor restored ignores a double click on its caption.
    if (!Dialog.MaximizeEnabled() && !Dialog.RestoreEnabled()) return;
    const bool restore = Dialog.Zoomed() || Dialog.Iconic();
    SendMessage(Handle, WM_SYSCOMMAND, restore ? SC_RESTORE : SC_MAXIMIZE, 0);
    SystemMenu->UpdateItems();
  } else if (message.WParam == HTSYSMENU) {
    // A double click on the caption icon closes the dialog, as it does in ordinary windows.
    SendMessage(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else {
    Inherited(message);
  }
}

// ---------------------------------------------------------------- region and frame

void TSkDialogWnd::BuildRegion() {
  const TSkinManager* manager = SkinData->GetSkinManager();
  CornerRects = FrameCutRects(manager, SkinData->BorderMaskIndex, manager ? manager->SectionIndexOf("FORMTITLE") : -1,
                              WindowSize.cx, WindowSize.cy);
}

void TSkDialogWnd::ApplyRegion() {
  if (Dialog.FrameKind == FrameKindNone || KeepsOwnRegion(Handle)) return;
  // Raised before the region is set, since the redraw it asks for can enter PaintNonClient again.
  // The end of PaintNonClient lowers it.
  DialogRegionBusy = true;
  SetWindowRgn(Handle, MakeCutRegion(CornerRects, 0, 0, WindowSize.cx, WindowSize.cy), true);
}

void TSkDialogWnd::PaintNonClient() {
  ReadGeometry();
  WndText = GetWindowText(Handle);
  if (AdaptChildren) AdaptChildren();
  // The callback may have changed the window, so sizes read before it can't be relied on.
  ReadGeometry();
  // A popup without a caption takes part only if it has WS_THICKFRAME; otherwise nothing of its
  // frame is painted.
  const bool shaped = Dialog.FrameKind != FrameKindNone || (Dialog.Style & WS_THICKFRAME);
  if (!DialogRegionBusy && RegionChanged && shaped) {
    BuildRegion();
    RegionChanged = false;
    ApplyRegion();
  }
  if (const HDC dc = GetWindowDC(Handle)) {
    const int saved = SaveDC(dc);
    if (Dialog.FrameKind == FrameKindNone) {
      if (Dialog.Style & WS_THICKFRAME) {
        PaintCache();
        SkinData->PaintSuspended = false;
        CopyEdgeBands(dc, *SkinData->CacheBitmap(), WindowSize.cx, WindowSize.cy, EdgeBand);
      }
    } else {
      PaintFrame(dc);
    }
    RestoreDC(dc, saved);
    ReleaseDC(Handle, dc);
  }
  // Lifted here as well for the case in which nothing was painted, so that children don't stay
  // suspended.
  SkinData->PaintSuspended = false;
  DialogRegionBusy = false;
}

void TSkDialogWnd::PaintFrame(HDC dc) {
  PaintCache();
  SkinData->PaintSuspended = false;
  const int bandsTop = FrameHeight() + TitleHeight() + (Dialog.Iconic() ? 1 : 0);
  CopyFrameBands(dc, *SkinData->CacheBitmap(),
                 {WindowSize.cx, WindowSize.cy, ClientTop(), bandsTop, FrameWidth(), FrameHeight(), FrameHeight()});
}

void TSkDialogWnd::PaintClient(HDC given) {
  const HDC dc = given ? given : GetDC(Handle);
  if (!dc) return;
  const int saved = SaveDC(dc);
  SkinData->PaintSuspended = false;
  // The suspension is lifted first, then the cache is brought up to date, so the copy below shows
  // the current size and state.
  PaintCache();
  BitBlt(dc, 0, 0, WindowSize.cx, WindowSize.cy, SkinData->CacheBitmap()->Canvas().Handle(), FrameHeight(),
         ClientTop(), SRCCOPY);
  RestoreDC(dc, saved);
  // Only a DC fetched here is released; one that came with the message belongs to its sender.
  if (!given) ReleaseDC(Handle, dc);
  // The direct children are told to paint only now, when the cache they may take their background
  // from is complete.
  for (HWND child = GetWindow(Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (GetWindowLongPtr(child, GWL_STYLE) & WS_CHILD) SendSkinCommand(child, scResumePainting, 0);
}

// ---------------------------------------------------------------- the window procedure

void TSkDialogWnd::Inherited(TMessage& message) {
  TSkScrollWnd::AdapterWndProc(message);
  if (message.Msg == WM_SYSCOMMAND) {
    // The system uses the low four bits of a command itself: a restore that arrives as 0xF122 is
    // still SC_RESTORE, 0xF120.
    const WPARAM command = message.WParam & 0xFFF0;
    if ((command == SC_MAXIMIZE || command == SC_RESTORE) && !Detached) {
      // The maximize button shows its new glyph.
      if (Dialog.HasMaximizeBox()) HotCode = HTMAXBUTTON;
      SetHotButton(0, true);
    }
  }
}

// Skips the scroll bar handling of the base class, where Inherited would go through it.
void TSkDialogWnd::PassOn(TMessage& message) {
  message.Result = CallPrevWndProc(message.Msg, message.WParam, message.LParam);
}

TGdiBrush* TSkDialogWnd::DialogBrush() {
  const TSkinManager* manager = DefaultManager();
  const TColor color = manager ? manager->GlobalColor() : ColorToRGB(clBtnFace);
  // The brush is kept while the color stays the same, so a message doesn't cost a new GDI object
  // each time. A new color deletes the old brush before another is made.
  if (brush_ && brushColor_ == color) return brush_;
  if (brush_) DeleteObject(brush_);
  brush_ = CreateSolidBrush(color);
  brushColor_ = color;
  return brush_;
}

// True means the command is fully answered. False lets the caller pass it on to Inherited, even if
// something was done here.
bool TSkDialogWnd::HandleSkinCommand(TMessage& message) {
  switch (SubCommandOf(message.WParam)) {
    case scSkinApplied:
      // News from another manager's skin is left to the inherited procedure.
      if (reinterpret_cast<TSkinManager*>(message.LParam) != SkinData->GetSkinManager()) return false;
      // The section and mask indexes belong to the former skin and must be found again before
      // glyphs are loaded or children are told.
      SkinData->ResolveIndexes();
      if (SkinData->GetSkinManager()) LoadTitleButtons();
      for (HWND child = GetWindow(Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessage(child, message.Msg, message.WParam, message.LParam);
      return true;
    case scSkinChanged:
      SkinData->ResolveIndexes();
      SkinData->Invalidate();
      SkinData->CacheStale = true;
      return true;
    case scSetPaintSuspended:
      // A low word of 1 suspends painting and any other value resumes it. The result is false, so
      // the base class sees the command too.
      SkinData->PaintSuspended = LoOf(message.WParam) == 1;
      if (SkinData->PaintingSuspended()) SkinData->CacheStale = true;
      return false;
    case scIsPaintingSuspended:
      message.Result = SkinData->PaintSuspended ? 1 : 0;
      return true;
    case scHasComplexBackground: {
      const TSkinManager* manager = SkinData->GetSkinManager();
      // Any share of gradient or image counts: 0 and 30 percent give 1, while a plain color gives
      // 0.
      const bool complex = manager && manager->IsSectionIndex(SkinData->SectionIndex) &&
                           manager->SectionData[SkinData->SectionIndex].GradientPercent +
                                   manager->SectionData[SkinData->SectionIndex].ImagePercent > 0;
      message.Result = complex ? 1 : 0;
      return true;
    }
    case scGetColor:
      message.Result = LRESULT(SkinData->ControlColor(0, Handle));
      return true;
    case scAdaptChildren:
      if (AdaptChildren) AdaptChildren();
      return false;
    case scGetBackdrop: {
      auto& query = *reinterpret_cast<TBackdropQuery*>(message.LParam);
      SkinData->AnswerBackgroundRequest(query, 0, Handle);
      // The cache covers the whole window, but the offset counts from the client area. With
      // offsets 3 and 26 a point 10, 10 becomes 13, 36.
      if (query.Kind == bkImage && !query.DrawNow) query.Offset = {query.Offset.X + OffsetX(), query.Offset.Y + OffsetY()};
      return true;
    }
    case scGetClientOffset:
      // X goes into the low word and Y into the high word: 3 and 26 give 0x001A0003.
      message.Result = LRESULT(MAKELONG(WORD(OffsetX()), WORD(OffsetY())));
      return true;
    default:
      return false;
  }
}

void TSkDialogWnd::AdapterWndProc(TMessage& message) {
  // Noted before the test for a detached adapter, so RestoreStdLook leaves a dying window alone in
  // that case too.
  if (message.Msg == WM_DESTROY || message.Msg == WM_NCDESTROY) windowGoing_ = true;
  if (Detached || !SkinData) return Inherited(message);
  switch (message.Msg) {
    case SM_SKINCMD:
      if (!HandleSkinCommand(message)) Inherited(message);
      return;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      // Both marks are set before the message goes on, because handling it can already lead to
      // painting at the new size.
      SkinData->CacheStale = true;
      RegionChanged = true;
      PassOn(message);
      if (message.Msg == WM_SIZE) RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
      // A hidden dialog needs no repaint, so the message takes the ordinary way.
      if (!IsWindowVisible(Handle)) return Inherited(message);
      PassOn(message);
      if (message.Msg == WM_SETTEXT) WndText = GetWindowText(Handle);
      SkinData->CacheStale = true;
      SendMessage(Handle, WM_NCPAINT, 1, 0);
      return;
    case WM_PAINT:
      // The desktop here has no composition frame to set up.
      DwmFrameSet = true;
      PassOn(message);
      return;
    case WM_ERASEBKGND:
      ReadGeometry();
      // The children are adapted once, at the first erase; children that appear later come in
      // through scAdaptChildren or the frame paint.
      if (!ChildrenAdapted) {
        ChildrenAdapted = true;
        if (AdaptChildren) AdaptChildren();
      }
      PaintClient(reinterpret_cast<HDC>(message.WParam));
      // A nonzero answer says that the background is done, so the system doesn't erase over it.
      message.Result = 1;
      return;
    case WM_DRAWITEM:
      // Text in owner-drawn statics gets no background box, so what lies behind it shows through.
      if (const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam); item && item->CtlType == ODT_STATIC)
        SetBkMode(item->hDC, TRANSPARENT);
      return Inherited(message);
    case WM_GETDLGCODE:
      message.Result = 0;
      return;
    case WM_NCHITTEST:
      message.Result = HitTest(PointOf(message.LParam));
      // For the caption and for unclaimed points the inherited answer replaces this one. The hot
      // button is cleared afterwards, as the mouse is on none.
      if (message.Result == 0 || message.Result == HTCAPTION) {
        Inherited(message);
        SetHotButton(0, true);
      }
      return;
    case WM_NCPAINT:
      if (!IsWindowVisible(Handle)) return Inherited(message);
      PaintNonClient();
      message.Result = 1;
      return;
    case WM_NCACTIVATE:
      if (!IsWindowVisible(Handle)) return Inherited(message);
      // With redrawing off, the standard procedure can't draw its own caption while it handles the
      // change. It must be switched on again before RedrawWindow below.
      SendMessage(Handle, WM_SETREDRAW, 0, 0);
      PassOn(message);
      Active = LOWORD(message.WParam) != 0;
      SendMessage(Handle, WM_SETREDRAW, 1, 0);
      SkinData->CacheStale = true;
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
      return;
    case WM_NCLBUTTONDOWN:
      return PressNonClient(message);
    case WM_NCLBUTTONUP:
      return ReleaseButton(message, message.WParam, ToWindowPoint(PointOf(message.LParam)));
    case WM_LBUTTONUP: {
      // A press on a title button can end over the client area. This message carries client
      // coordinates, so they go through the screen to window coordinates before the button is
      // looked for.
      if (!DialogButtonPressed) return Inherited(message);
      TPoint screen = PointOf(message.LParam);
      ClientToScreen(Handle, screen);
      const TPoint p = ToWindowPoint(screen);
      return ReleaseButton(message, WPARAM(CodeAt(p)), p);
    }
    case WM_NCLBUTTONDBLCLK:
      return DoubleClick(message);
    case WM_NCRBUTTONDOWN:
      // The press is swallowed on the caption and the icon; the system menu opens when the button
      // is released.
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) return;
      return Inherited(message);
    case WM_NCRBUTTONUP:
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) {
        SetHotButton(0, true);
        const TPoint at = PointOf(message.LParam);
        ShowSysMenu(at.X, at.Y);
      }
      return;
    case WM_CTLCOLORDLG:
      message.Result = reinterpret_cast<LRESULT>(DialogBrush());
      return;
    case WM_MOUSEMOVE:
      // The mouse is over the dialog itself, so no control should stay highlighted.
      if (TSkinManager* manager = DefaultManager(); manager && IsWindowEnabled(Handle)) manager->ChangeHotWindow(nullptr);
      return Inherited(message);
    case WM_MOUSELEAVE:
      SetHotButton(0, true);
      return Inherited(message);
    case DialogControlsMade:
      // The controls are adapted after the dialog's own handling of this message, and then
      // everything is redrawn with the frame.
      PassOn(message);
      if (AdaptChildren) AdaptChildren();
      RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
      return;
    default:
      Inherited(message);
  }
}
