// Measuring and painting menus in the classic look: the system menu
// colours, the menu font, a check column at the left of pop-up items, the
// shortcut (the text after a tab) in a column at the right, and an arrow
// for submenus. The bar's open item looks pressed.

#include <algorithm>

#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/win/Edges.h"
#include "toolkit/win/MenuRecord.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"

namespace {

constexpr int CheckColumn = 22;   // check mark or picture
constexpr int ArrowColumn = 18;   // submenu arrow
constexpr int ShortcutGap = 24;   // between the text and the shortcut columns
constexpr int SeparatorHeight = 9;
constexpr int BarItemPadding = 7;
constexpr int BarBitmapPadding = 2;

// An item shown as its picture alone (an MDI child's icon on its frame's bar).
bool IsBarBitmap(const TMenuItemRecord& item) { return (item.Type & MFT_BITMAP) && item.Bitmap; }

// Both fonts are created on first use and then kept and shared, so callers must not delete them.
// Index 1 is the bold one, used for default items.
HFONT MenuFont(bool bold) {
  static HFONT fonts[2] = {nullptr, nullptr};
  HFONT& font = fonts[bold ? 1 : 0];
  if (!font) {
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (bold) metrics.lfMenuFont.lfWeight = FW_BOLD;
    font = CreateFontIndirect(metrics.lfMenuFont);
  }
  return font;
}

// A device context for measuring text in the menu font.
class TMeasuringDC {
public:
  TMeasuringDC() : dc_(CreateCompatibleDC(nullptr)) { SelectObject(dc_, MenuFont(false)); }
  ~TMeasuringDC() { DeleteDC(dc_); }
  // A copy would delete the same device context twice.
  TMeasuringDC(const TMeasuringDC&) = delete;
  TMeasuringDC& operator=(const TMeasuringDC&) = delete;
  HDC Handle() const { return dc_; }

private:
  HDC dc_;
};

struct TItemTexts {
  std::string Label;
  std::string Shortcut;
};

// Splits at the first tab: "Open\tCtrl+O" gives the label "Open" and the shortcut "Ctrl+O".
// Without a tab the whole text is the label.
TItemTexts SplitText(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

int TextWidth(HDC dc, const std::string& text) {
  TRect rect{0, 0, 0, 0};
  // DT_CALCRECT only sizes the rectangle and draws nothing. Prefix handling stays on, so the
  // ampersand that marks a label's mnemonic adds no width.
  DrawText(dc, text, rect, DT_SINGLELINE | DT_CALCRECT);
  return rect.Width();
}

int TextHeight(HDC dc) {
  TTextMetric metric;
  GetTextMetrics(dc, &metric);
  return metric.tmHeight;
}

// A font 13 pixels high gives 19, raised to 20; one of 16 gives 22.
int PopupItemHeight(HDC dc) { return std::max(TextHeight(dc) + 6, 20); }

TSize MeasureOwnerDrawn(const TMenuItemRecord& item, HWND owner, int defaultHeight) {
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_MENU;
  measure.itemID = item.Id;
  // Filled in beforehand, so an owner that leaves the height alone gets the standard one.
  measure.itemHeight = static_cast<UINT>(defaultHeight);
  measure.itemData = item.Data;
  SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  return {static_cast<int>(measure.itemWidth), static_cast<int>(measure.itemHeight)};
}

void FillSys(HDC dc, const TRect& rect, int color) { FillRect(dc, rect, GetSysColorBrush(color)); }

// Ink of text: an embossed look for disabled items outside a highlight.
void DrawItemText(HDC dc, const std::string& text, TRect rect, unsigned format, bool enabled, bool selected,
                  int textColor) {
  SetBkMode(dc, TRANSPARENT);
  // The light copy goes one pixel down and right and is drawn first, so the grey text lies on top
  // of it.
  if (!enabled && !selected) {
    TRect shadow = rect;
    OffsetRect(shadow, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawText(dc, text, shadow, format);
  }
  SetTextColor(dc, GetSysColor(enabled ? textColor : selected ? COLOR_BTNSHADOW : COLOR_GRAYTEXT));
  if (!enabled && selected) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text, rect, format);
}

void DrawCheckMark(HDC dc, const TRect& column, bool radio, TColor color) {
  const int cx = column.Left + column.Width() / 2;
  const int cy = column.Top + column.Height() / 2;
  const HBRUSH brush = CreateSolidBrush(color);
  if (radio) {
    const HPEN pen = CreatePen(0, 1, color);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    // The old pen and brush go back first, because a GDI object must not be deleted while it is
    // selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
  } else {
    // A tick three pixels thick: down-right then up-right.
    for (int i = 0; i < 3; ++i) {
      // Seven columns from cx - 3 to cx + 3, each three pixels high. Their tops, relative to cy,
      // run -1, 0, 1 on the short arm and 1, 0, -1, -2 on the long one; the last column is drawn
      // after the loop.
      FillRect(dc, {cx - 3 + i, cy - 1 + i, cx - 2 + i, cy + 2 + i}, brush);
      FillRect(dc, {cx + i, cy + 1 - i, cx + 1 + i, cy + 4 - i}, brush);
    }
    FillRect(dc, {cx + 3, cy - 2, cx + 4, cy + 1}, brush);
  }
  DeleteObject(brush);
}

// Check marks and submenu arrows take the colour of the item's text.
TColor MarkColor(UINT state) {
  // Tested before the selection, so a disabled item's marks stay grey under the highlight.
  if (state & (ODS_GRAYED | ODS_DISABLED)) return GetSysColor(COLOR_GRAYTEXT);
  return GetSysColor(state & ODS_SELECTED ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

void DrawSubmenuArrow(HDC dc, const TRect& rect, TColor color) {
  const int x = rect.Right - ArrowColumn / 2 - 2;
  const int cy = rect.Top + rect.Height() / 2;
  const HBRUSH brush = CreateSolidBrush(color);
  // Four columns, 7, 5, 3 and 1 pixels high and centred on cy, make a triangle pointing right.
  for (int i = 0; i < 4; ++i) FillRect(dc, {x + i, cy - 3 + i, x + i + 1, cy + 4 - i}, brush);
  DeleteObject(brush);
}

void DrawItemBitmap(HDC dc, HBITMAP bitmap, const TRect& column) {
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, bitmap);
  const TSize size{bitmap->Width(), bitmap->Height()};
  // Centred at its own size, without scaling: a picture 16 wide in the 22-pixel check column
  // starts 3 pixels in.
  BitBlt(dc, column.Left + (column.Width() - size.cx) / 2, column.Top + (column.Height() - size.cy) / 2, size.cx,
         size.cy, source, 0, 0, SRCCOPY);
  // The bitmap is deselected before its context goes, so that it can be selected into another one
  // later.
  SelectObject(source, old);
  DeleteDC(source);
}

void DrawSeparator(HDC dc, const TRect& rect) {
  // With the usual height of 9 the dark line lies 3 pixels below the top and the light one right
  // under it, which makes an etched groove.
  const int y = rect.Top + rect.Height() / 2 - 1;
  FillSys(dc, {rect.Left + 1, y, rect.Right - 1, y + 1}, COLOR_BTNSHADOW);
  FillSys(dc, {rect.Left + 1, y + 1, rect.Right - 1, y + 2}, COLOR_BTNHIGHLIGHT);
}

void SendDrawItem(HDC dc, HMENU menu, const TMenuItemRecord& item, const TRect& rect, UINT state, HWND owner) {
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_MENU;
  draw.itemID = item.Id;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  // For menus this field carries the menu handle, not a window.
  draw.hwndItem = reinterpret_cast<HWND>(menu);
  draw.hDC = dc;
  draw.rcItem = rect;
  draw.itemData = item.Data;
  // Whatever font, colour or clipping the owner's handler leaves behind is undone, so the next
  // items are not affected.
  const int level = SaveDC(dc);
  SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
  RestoreDC(dc, level);
}

// Turns the item's stored state into ODS flags. Standard drawing uses them as well, through
// PaintPopupItem.
UINT OwnerDrawState(const TMenuItemRecord& item, bool selected) {
  UINT state = selected ? ODS_SELECTED : 0;
  if (!item.IsEnabled()) state |= ODS_GRAYED | ODS_DISABLED;
  if (item.State & MFS_CHECKED) state |= ODS_CHECKED;
  if (item.State & MFS_DEFAULT) state |= ODS_DEFAULT;
  return state;
}

}  // namespace

TPopupLayout LayoutPopupMenu(HMENU menu, HWND owner) {
  TPopupLayout layout;
  const TMenuRecord* record = FindMenuRecord(menu);
  if (!record) return layout;
  const TMeasuringDC measuring;
  const HDC dc = measuring.Handle();
  const int itemHeight = PopupItemHeight(dc);
  // Columns start at a break; each is as wide as its widest item.
  int columnLeft = 0, y = 0, labelWidth = 0, shortcutWidth = 0, ownerWidth = 0;
  size_t columnStart = 0;
  // An item's left and right edges are known only when its column is complete, so items are added
  // with zeros and filled in here. Everything but the running left edge is then reset for the next
  // column.
  const auto closeColumn = [&](size_t end) {
    // A label of 60 and a shortcut of 40 give 22 + 60 + 24 + 40 + 18 = 164; without any shortcut
    // in the column it is 22 + 60 + 18 = 100.
    int width = CheckColumn + labelWidth + (shortcutWidth ? ShortcutGap + shortcutWidth : 0) + ArrowColumn;
    width = std::max(width, ownerWidth);
    for (size_t i = columnStart; i < end; ++i) {
      layout.Items[i].Left = columnLeft;
      layout.Items[i].Right = columnLeft + width;
    }
    columnLeft += width;
    layout.Size.cy = std::max(layout.Size.cy, y);
    y = labelWidth = shortcutWidth = ownerWidth = 0;
    columnStart = end;
  };
  for (size_t i = 0; i < record->Items.size(); ++i) {
    const TMenuItemRecord& item = record->Items[i];
    // A break on the first item is ignored, as it would close an empty column and shift the menu
    // right.
    if (i > 0 && (item.Type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) closeColumn(i);
    int height = itemHeight;
    if (item.Type & MFT_OWNERDRAW) {
      const TSize size = MeasureOwnerDrawn(item, owner, itemHeight);
      height = size.cy;
      ownerWidth = std::max(ownerWidth, size.cx);
    } else if (item.IsSeparator()) {
      height = SeparatorHeight;
    } else {
      const TItemTexts texts = SplitText(item.Text);
      // Default items are drawn in bold, so they are measured in bold; otherwise their text could
      // outgrow the column.
      SelectObject(dc, MenuFont((item.State & MFS_DEFAULT) != 0));
      labelWidth = std::max(labelWidth, TextWidth(dc, texts.Label));
      if (!texts.Shortcut.empty()) shortcutWidth = std::max(shortcutWidth, TextWidth(dc, texts.Shortcut));
      SelectObject(dc, MenuFont(false));
    }
    layout.Items.push_back({0, y, 0, y + height});
    y += height;
  }
  // Closes the last column, which no break follows. A menu without items still comes out 40 wide,
  // the check and arrow columns, and 0 high.
  closeColumn(record->Items.size());
  layout.Size.cx = columnLeft;
  return layout;
}

// Rectangles are relative to the bar's top left. Painting and hit testing both call this, so they
// agree as long as they pass the same row width. Nothing is cached: each call sends WM_MEASUREITEM
// for owner-drawn items.
std::vector<TRect> LayoutMenuBar(HMENU menu, HWND window, int rowWidth) {
  std::vector<TRect> items;
  const TMenuRecord* record = FindMenuRecord(menu);
  if (!record) return items;
  const TMeasuringDC measuring;
  // A row is one pixel less than SM_CYMENU: the bar's line lies below its rows.
  const int height = GetSystemMetrics(SM_CYMENU) - 1;
  TMenuRowWrap wrap{.RowWidth = rowWidth};
  for (const auto& item : record->Items) {
    // Owner-drawn items are padded like text items, or they run together.
    const int width = IsBarBitmap(item) ? item.Bitmap->Width() + 2 * BarBitmapPadding
                      : (item.Type & MFT_OWNERDRAW)
                          ? MeasureOwnerDrawn(item, window, height).cx + 2 * BarItemPadding
                          : TextWidth(measuring.Handle(), SplitText(item.Text).Label) + 2 * BarItemPadding;
    // Must come before Rows is read, since placing the item may start a new row.
    const int left = wrap.Place(width);
    const int top = (wrap.Rows - 1) * height;
    items.push_back({left, top, left + width, top + height});
  }
  return items;
}

int TMenuRowWrap::Place(int width) {
  // The test on X keeps an item wider than the row from leaving an empty row before it. In a row
  // of 100, widths 60 and 50 make 110, so the second item starts a new row at 0; an exact fit
  // stays.
  if (X > 0 && X + width > RowWidth) {
    X = 0;
    ++Rows;
  }
  const int left = X;
  X += width;
  return left;
}

// Draws from the state passed in, not from the item's stored flags; only the text, type, picture
// and submenu come from the menu.
void DrawMenuItemStandard(HDC dc, HMENU menu, UINT position, const TRect& rect, UINT state) {
  const TMenuItemRecord* item = FindMenuItem(menu, position, MF_BYPOSITION);
  if (!item) return;
  const bool selected = (state & ODS_SELECTED) != 0;
  const bool enabled = !(state & (ODS_GRAYED | ODS_DISABLED));
  FillSys(dc, rect, selected ? COLOR_HIGHLIGHT : COLOR_MENU);
  if (item->IsSeparator()) {
    DrawSeparator(dc, rect);
    return;
  }
  const int textColor = selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
  const TRect column{rect.Left, rect.Top, rect.Left + CheckColumn, rect.Bottom};
  // A picture takes the place of the check mark; a checked item with a picture gets a sunken frame
  // around it instead.
  if (item->Bitmap)
    DrawItemBitmap(dc, item->Bitmap, column);
  else if (state & ODS_CHECKED)
    DrawCheckMark(dc, column, (item->Type & MFT_RADIOCHECK) != 0, MarkColor(state));
  if (item->Bitmap && (state & ODS_CHECKED)) {
    TRect frame = column;
    DrawEdge(dc, frame, BDR_SUNKENOUTER, BF_RECT);
  }
  // Undoes the font, text colour and background mode set for the text.
  const int level = SaveDC(dc);
  SelectObject(dc, MenuFont((state & ODS_DEFAULT) != 0));
  const TItemTexts texts = SplitText(item->Text);
  // Label and shortcut share one rectangle, aligned left and right; the gap added by
  // LayoutPopupMenu keeps them apart.
  const TRect textRect{rect.Left + CheckColumn, rect.Top, rect.Right - ArrowColumn, rect.Bottom};
  const unsigned format = DT_SINGLELINE | DT_VCENTER;
  DrawItemText(dc, texts.Label, textRect, format | DT_LEFT, enabled, selected, textColor);
  if (!texts.Shortcut.empty())
    DrawItemText(dc, texts.Shortcut, textRect, format | DT_RIGHT | DT_NOPREFIX, enabled, selected, textColor);
  RestoreDC(dc, level);
  if (item->SubMenu) DrawSubmenuArrow(dc, rect, MarkColor(state));
}

void PaintPopupItem(HDC dc, HMENU menu, int position, const TRect& rect, bool selected, HWND owner) {
  const TMenuItemRecord* item = FindMenuItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!item) return;
  const UINT state = OwnerDrawState(*item, selected);
  if (!(item->Type & MFT_OWNERDRAW)) return DrawMenuItemStandard(dc, menu, static_cast<UINT>(position), rect, state);
  SendDrawItem(dc, menu, *item, rect, state, owner);
  // The menu draws a submenu's arrow over what the owner drew, as the desktop's menus do.
  if (item->SubMenu) DrawSubmenuArrow(dc, rect, MarkColor(state));
}

void PaintMenuBar(HDC dc, HMENU menu, const TRect& bar, int hot, HWND window, int rowWidth) {
  FillSys(dc, bar, COLOR_MENU);
  const TMenuRecord* record = FindMenuRecord(menu);
  if (!record) return;
  const int level = SaveDC(dc);
  // Keeps items that are wider than the bar from painting beyond it. The clipping is set after
  // SaveDC, so RestoreDC lifts it again.
  IntersectClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
  SelectObject(dc, MenuFont(false));
  const std::vector<TRect> items = LayoutMenuBar(menu, window, rowWidth);
  for (size_t i = 0; i < items.size(); ++i) {
    TRect rect = items[i];
    OffsetRect(rect, bar.Left, bar.Top);
    const TMenuItemRecord& item = record->Items[i];
    // A hot value of -1 matches no item, so nothing looks pressed.
    const bool pressed = static_cast<int>(i) == hot;
    if (item.Type & MFT_OWNERDRAW) {
      SendDrawItem(dc, menu, item, rect, OwnerDrawState(item, pressed) | (pressed ? ODS_HOTLIGHT : 0), window);
      continue;
    }
    if (IsBarBitmap(item)) {
      DrawItemBitmap(dc, item.Bitmap, rect);
      continue;
    }
    if (pressed) {
      TRect frame = rect;
      DrawEdge(dc, frame, BDR_SUNKENOUTER, BF_RECT);
      // The text moves one pixel with the sunken frame, which gives the pressed look.
      OffsetRect(rect, 1, 1);
    }
    DrawItemText(dc, SplitText(item.Text).Label, rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER, item.IsEnabled(), false,
                 COLOR_MENUTEXT);
  }
  RestoreDC(dc, level);
}
