/*
 * Works out, paints and hit-tests the part of a window around its client area. FrameLayout is the
 * centre: it peels border, caption, edges, menu bar and scroll bars off the window's rectangle in
 * that order, and painting, hit testing and the menu bar's place are read from its result, so they
 * agree as long as PaintFrame consumes its rectangle in the same order. WindowRectAround goes the
 * other way, from a wanted client area to the window's rectangle, by asking the window through
 * WM_NCCALCSIZE. SetOwnFrame uses it to switch between the desktop's frame and one drawn here
 * while the client area stays in place.
 */
#include "toolkit/win/NonClient.h"

#include <algorithm>
#include <limits>

#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Edges.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/MenuRecord.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"

namespace {

bool IsMdiChild(const TWindowRecord& record) { return record.IsChild() && (record.ExStyle & WS_EX_MDICHILD); }

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
// window with just one of them has a border but no caption. Ordinary child windows count as having
// none, whatever their style says.
bool HasCaptionStyle(const TWindowRecord& record) {
  return (!record.IsChild() || IsMdiChild(record)) && (record.Style & WS_CAPTION) == WS_CAPTION;
}

bool DesktopFramed(const TWindowRecord& record) { return HasCaptionStyle(record) && !FramesItself(record); }

bool IsToolWindow(const TWindowRecord& record) { return (record.ExStyle & WS_EX_TOOLWINDOW) != 0; }

// Zero also for a window whose caption the desktop draws, so LayCaption then leaves the layout as
// it is.
int CaptionHeight(const TWindowRecord& record) {
  if (!FramesItself(record) || !HasCaptionStyle(record)) return 0;
  return GetSystemMetrics(IsToolWindow(record) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// The caption takes the top of the area inside the borders; its buttons
// are squares at its right end, close apart from the other two.
void LayCaption(const TWindowRecord& record, TFrameLayout& layout) {
  // The borders may already have used up a small window and turned Inner's height negative; the
  // caption then gets height 0, and otherwise no more than is left.
  const int height = std::min(CaptionHeight(record), std::max(layout.Inner.Height(), 0));
  if (height == 0) return;
  TRect& inner = layout.Inner;
  layout.Caption = {inner.Left, inner.Top, inner.Right, inner.Top + height};
  inner.Top = layout.Caption.Bottom;
  if (!(record.Style & WS_SYSMENU)) return;
  constexpr int Margin = 2;
  // With a caption 22 high and ending at X = 200, the buttons are 18 wide: close at 180 to 198,
  // maximize at 160 to 178, minimize at 142 to 160.
  const int size = height - 2 * Margin;
  TRect button{layout.Caption.Right - Margin - size, layout.Caption.Top + Margin, layout.Caption.Right - Margin,
               layout.Caption.Top + Margin + size};
  layout.CloseButton = button;
  // Either box style brings both buttons, so MinButton is set exactly when MaxButton is;
  // PaintCaption relies on that.
  if (IsToolWindow(record) || !(record.Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) return;
  OffsetRect(button, -size - Margin, 0);
  layout.MaxButton = button;
  OffsetRect(button, -size, 0);
  layout.MinButton = button;
}

// Width of the border drawn from the frame styles (not the edges).
int BorderWidth(const TWindowRecord& record) {
  // The first matching style decides. WS_DLGFRAME has to be tested before WS_BORDER, since a
  // caption style sets both bits and would otherwise get the thin border.
  if (DesktopFramed(record)) return 0;
  if (record.Style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((record.Style & WS_DLGFRAME) || (record.ExStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (record.Style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// The two edges add up when both styles are set, just as PaintFrame draws one inside the other.
int EdgeWidth(const TWindowRecord& record) {
  int width = 0;
  if (record.ExStyle & WS_EX_CLIENTEDGE) width += GetSystemMetrics(SM_CXEDGE);
  if (record.ExStyle & WS_EX_STATICEDGE) width += GetSystemMetrics(SM_CXBORDER);
  return width;
}

void FillSys(HDC dc, const TRect& rect, int color) { FillRect(dc, rect, GetSysColorBrush(color)); }

// Draws the border and shrinks rect by it, so that the caller goes on inside. The shrinking has to
// match BorderWidth, by which FrameLayout insets Inner.
void PaintBorder(const TWindowRecord& record, HDC dc, TRect& rect) {
  const int width = BorderWidth(record);
  if (width == 0) return;
  // The width alone does not tell a plain line from a frame, as a dialog frame's metric may be
  // equally small; the styles settle it.
  if (width == GetSystemMetrics(SM_CXBORDER) && !(record.Style & (WS_THICKFRAME | WS_DLGFRAME))) {
    FrameRect(dc, rect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(rect, -1, -1);
    return;
  }
  TRect inner = rect;
  DrawEdge(dc, inner, EDGE_RAISED, BF_RECT | BF_ADJUST);
  // The raised edge has taken two pixels, so the rings start at 2: a frame 4 wide gets two more in
  // the button face colour.
  for (int i = 2; i < width; ++i) {
    FrameRect(dc, inner, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(inner, -1, -1);
  }
  rect = inner;
}

// Each of the two fonts is created at its first use and kept for later calls, so callers select it
// but must not delete it.
HFONT CaptionFont(bool small) {
  static HFONT fonts[2] = {nullptr, nullptr};
  HFONT& font = fonts[small ? 1 : 0];
  if (!font) {
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font = CreateFontIndirect(small ? metrics.lfSmCaptionFont : metrics.lfCaptionFont);
  }
  return font;
}

// The bar's rows, each SM_CYMENU - 1 high, and the bar's line below them:
// one row takes SM_CYMENU.
int MenuBarHeight(const TWindowRecord& record) {
  const int row = GetSystemMetrics(SM_CYMENU);
  // Without a frame of its own the window has its items on a single row, see MenuBarRowWidth, so
  // nothing needs laying out.
  if (!record.OwnFrame) return row;
  // Starting from one row gives an empty menu a bar too. With SM_CYMENU at 20, one row ends at 19
  // and makes 20; two rows end at 38 and make 39.
  int bottom = row - 1;
  for (const TRect& item : LayoutMenuBar(record.Menu, record.Handle, MenuBarRowWidth(record)))
    bottom = std::max(bottom, item.Bottom);
  return bottom + 1;
}

enum class TCaptionGlyph { Close, Maximize, Minimize };

void PaintCaptionButton(HDC dc, TRect rect, TCaptionGlyph glyph) {
  FillSys(dc, rect, COLOR_BTNFACE);
  DrawEdge(dc, rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
  // A quarter of what the edge left free: a button 18 wide has 14 inside its edge, an inset of 3
  // and a glyph 8 wide. The minimum of 1 keeps the glyph off the edge on tiny buttons.
  const int inset = std::max(rect.Width() / 4, 1);
  InflateRect(rect, -inset, -inset);
  const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
  switch (glyph) {
    case TCaptionGlyph::Close: {
      const HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNTEXT));
      const HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, rect.Left, rect.Top, nullptr);
      LineTo(dc, rect.Right, rect.Bottom);
      MoveToEx(dc, rect.Right, rect.Top, nullptr);
      LineTo(dc, rect.Left, rect.Bottom);
      // The old pen goes back in first, because GDI does not delete a pen that is still selected
      // into a device context.
      SelectObject(dc, old);
      DeleteObject(pen);
      return;
    }
    case TCaptionGlyph::Maximize:
      FrameRect(dc, rect, ink);
      FillRect(dc, {rect.Left, rect.Top, rect.Right, rect.Top + 2}, ink);
      return;
    case TCaptionGlyph::Minimize: FillRect(dc, {rect.Left, rect.Bottom - 2, rect.Right, rect.Bottom}, ink); return;
  }
}

// A plain caption: its colour, the window's text and the buttons the styles allow.
void PaintCaption(const TWindowRecord& record, HDC dc, const TFrameLayout& layout) {
  const bool active = record.CaptionActive;
  FillSys(dc, layout.Caption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  if (!IsRectEmpty(layout.CloseButton)) PaintCaptionButton(dc, layout.CloseButton, TCaptionGlyph::Close);
  if (!IsRectEmpty(layout.MaxButton)) PaintCaptionButton(dc, layout.MaxButton, TCaptionGlyph::Maximize);
  if (!IsRectEmpty(layout.MinButton)) PaintCaptionButton(dc, layout.MinButton, TCaptionGlyph::Minimize);
  // The text ends before the leftmost button. MaxButton needs no test of its own, as it comes
  // together with MinButton.
  const int textRight = !IsRectEmpty(layout.MinButton)     ? layout.MinButton.Left
                        : !IsRectEmpty(layout.CloseButton) ? layout.CloseButton.Left
                                                           : layout.Caption.Right;
  TRect text{layout.Caption.Left + 4, layout.Caption.Top, textRight - 2, layout.Caption.Bottom};
  // Saving and restoring undoes the font, background mode and text colour in one step, so what is
  // painted afterwards does not inherit them.
  const int level = SaveDC(dc);
  SelectObject(dc, CaptionFont(IsToolWindow(record)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  DrawText(dc, record.Text, text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  RestoreDC(dc, level);
}

}  // namespace

bool FramesItself(const TWindowRecord& record) { return record.OwnFrame || IsMdiChild(record); }

// Each step takes its strip from Inner and the next works on the rest, so the order of the calls
// decides what lies outside what. Inner ends up as the area of client and scroll bars together,
// without caption and menu bar.
TFrameLayout FrameLayout(const TWindowRecord& record) {
  TFrameLayout layout;
  layout.Inner = {0, 0, record.Width(), record.Height()};
  InflateRect(layout.Inner, -BorderWidth(record), -BorderWidth(record));
  LayCaption(record, layout);
  InflateRect(layout.Inner, -EdgeWidth(record), -EdgeWidth(record));
  if (record.Menu && !record.IsChild() && IsMenu(record.Menu)) {
    const int barHeight = std::min(MenuBarHeight(record), std::max(layout.Inner.Height(), 0));
    layout.MenuBar = {layout.Inner.Left, layout.Inner.Top, layout.Inner.Right, layout.Inner.Top + barHeight};
    layout.Inner.Top = layout.MenuBar.Bottom;
  }
  const int vertWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int horzHeight = GetSystemMetrics(SM_CYHSCROLL);
  // A bar that does not fit is left out although its style is set, so callers must look at the
  // Shown flags and not at the styles.
  layout.VertShown = (record.Style & WS_VSCROLL) && layout.Inner.Width() >= vertWidth;
  layout.HorzShown = (record.Style & WS_HSCROLL) && layout.Inner.Height() >= horzHeight;
  const TRect& inner = layout.Inner;
  const bool left = (record.ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
  // With Inner 200 x 100 at (0, 0) and both bars 17 thick, barsBottom is 83: the client gets 183 x
  // 83, the vertical bar X 183 to 200 above 83, the horizontal bar X 0 to 183 below it, and the
  // size box the 17 x 17 corner left over.
  const int barsBottom = inner.Bottom - (layout.HorzShown ? horzHeight : 0);
  layout.Client = {inner.Left, inner.Top, inner.Right, barsBottom};
  if (layout.VertShown) {
    // The bar lies beside the client area the window's own WM_NCCALCSIZE
    // gave: a strip the window keeps above its client area spans the width.
    const int barTop = IsRectEmpty(record.Client) ? inner.Top : std::clamp(record.Client.Top, inner.Top, barsBottom);
    layout.VertBar = left ? TRect{inner.Left, barTop, inner.Left + vertWidth, barsBottom}
                          : TRect{inner.Right - vertWidth, barTop, inner.Right, barsBottom};
    if (left)
      layout.Client.Left = layout.VertBar.Right;
    else
      layout.Client.Right = layout.VertBar.Left;
  }
  if (layout.HorzShown) layout.HorzBar = {layout.Client.Left, barsBottom, layout.Client.Right, inner.Bottom};
  if (layout.VertShown && layout.HorzShown)
    layout.SizeBox = {layout.VertBar.Left, barsBottom, layout.VertBar.Right, inner.Bottom};
  return layout;
}

// Works from the outside in: rect shrinks with the border, the caption and then the edges,
// following FrameLayout's order. A change to one of the two needs the same change in the other, or
// painting and hit testing drift apart.
void PaintFrame(const TWindowRecord& record, HDC dc) {
  TRect rect{0, 0, record.Width(), record.Height()};
  PaintBorder(record, dc, rect);
  if (const TFrameLayout layout = FrameLayout(record); !IsRectEmpty(layout.Caption)) {
    PaintCaption(record, dc, layout);
    rect.Top = layout.Caption.Bottom;
  }
  if (record.ExStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (record.ExStyle & WS_EX_STATICEDGE) DrawEdge(dc, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  PaintScrollBars(record, dc);
  const TFrameLayout layout = FrameLayout(record);
  if (!IsRectEmpty(layout.MenuBar)) PaintMenuBar(dc, record.Menu, layout.MenuBar, MenuBarHotItem(record.Handle), record.Handle,
                 MenuBarRowWidth(record));
  if (!IsRectEmpty(layout.SizeBox)) FillSys(dc, layout.SizeBox, COLOR_BTNFACE);
}

LRESULT HitTestFrame(const TWindowRecord& record, TPoint screenPoint) {
  const TRect screen = ScreenBounds(record);
  const TPoint p{screenPoint.X - screen.Left, screenPoint.Y - screen.Top};
  if (!PtInRect({0, 0, record.Width(), record.Height()}, p)) return HTNOWHERE;
  // The record's client rectangle is the one in force, which may differ from the Client that
  // FrameLayout proposes. It is tested first and so wins where the two disagree.
  if (PtInRect(record.Client, p)) return HTCLIENT;
  const TFrameLayout layout = FrameLayout(record);
  if (PtInRect(layout.MenuBar, p)) return HTMENU;
  if (layout.VertShown && PtInRect(layout.VertBar, p)) return HTVSCROLL;
  if (layout.HorzShown && PtInRect(layout.HorzBar, p)) return HTHSCROLL;
  if (PtInRect(layout.SizeBox, p)) return (record.Style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTBORDER;
  // The buttons lie within the caption, so they have to be tested before it.
  if (PtInRect(layout.CloseButton, p)) return HTCLOSE;
  if (PtInRect(layout.MaxButton, p)) return HTMAXBUTTON;
  if (PtInRect(layout.MinButton, p)) return HTMINBUTTON;
  if (PtInRect(layout.Caption, p)) return HTCAPTION;
  if (!PtInRect(layout.Inner, p) && (record.Style & WS_THICKFRAME)) {
    // Corners are where two sides meet: at 200 wide with a frame of 4, X 0 to 3 counts as left and
    // 196 to 199 as right, and together with the same strip at the top or bottom they give a
    // diagonal hit code.
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const bool left = p.X < frame, right = p.X >= record.Width() - frame;
    const bool top = p.Y < frame, bottom = p.Y >= record.Height() - frame;
    if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
  }
  return HTBORDER;
}

TRect MenuBarRect(const TWindowRecord& record) { return FrameLayout(record).MenuBar; }

// The width at which the menu bar's items wrap. MenuBarHeight and PaintFrame both take it from
// here, so that the height reserved matches the rows painted. A window 300 wide with a border of 4
// and an edge of 2 gets 300 - 8 - 6 = 286.
int MenuBarRowWidth(const TWindowRecord& record) {
  if (!record.OwnFrame) return std::numeric_limits<int>::max();
  const int frame = BorderWidth(record);
  return record.Width() - 2 * frame - (frame + EdgeWidth(record));
}

namespace {

// The non-client margins the window's WM_NCCALCSIZE gives at these bounds:
// left, top, right and bottom as a rectangle's sides.
TRect MarginsAt(HWND window, const TRect& bounds) {
  NCCALCSIZE_PARAMS params;
  // The message goes out with a false wParam, for which handlers expect a plain rectangle; rgrc[0]
  // is the first member, so they find it at the same address either way. The handler replaces the
  // window's bounds there with the client rectangle.
  params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = bounds;
  SendMessage(window, WM_NCCALCSIZE, false, reinterpret_cast<LPARAM>(&params));
  const TRect& client = params.rgrc[0];
  return {client.Left - bounds.Left, client.Top - bounds.Top, bounds.Right - client.Right, bounds.Bottom - client.Bottom};
}

TRect Around(const TRect& client, const TRect& margins) {
  return {client.Left - margins.Left, client.Top - margins.Top, client.Right + margins.Right,
          client.Bottom + margins.Bottom};
}

}  // namespace

// The first pass measures at the guessed size, the second at the size the first one found. With no
// guess, borders of 4 and a client 300 wide, it asks at 300 and then at 308, where the menu may
// need fewer rows.
TRect WindowRectAround(HWND window, const TRect& client, TRect margins) {
  // The menu bar's rows depend on the width: measure again at the new one.
  for (int pass = 0; pass < 2; ++pass) margins = MarginsAt(window, Around(client, margins));
  return Around(client, margins);
}

// The client area keeps its place and size on the screen while the window's outer bounds grow or
// shrink around it. Nothing happens for children or when the setting is already right.
void SetOwnFrame(HWND window, bool own) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record || record->IsChild() || record->OwnFrame == own) return;
  const TPoint origin = ClientOrigin(*record);
  const TRect client = Bounds(origin.X, origin.Y, record->Client.Width(), record->Client.Height());
  // The margins of the old frame serve as the first guess for the new one.
  const TRect margins{record->Client.Left, record->Client.Top, record->Width() - record->Client.Right,
                      record->Height() - record->Client.Bottom};
  // This must precede the measuring, since the standard frame layout depends on the flag. The
  // client rectangle and margins above had to be read before it changed.
  record->OwnFrame = own;
  const TRect bounds = WindowRectAround(window, client, margins);
  SetWindowPos(window, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The record is looked up again because the messages sent meanwhile may have destroyed the
  // window.
  if ((record = FindWindowRecord(window)) && record->Host) record->Host->FrameOwnerChanged();
}

bool HasOwnFrame(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  return record && record->OwnFrame;
}
