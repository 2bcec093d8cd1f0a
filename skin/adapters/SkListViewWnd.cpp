/*
 * Skins a list view window and its column header, which is a separate child window with a
 * procedure of its own. List messages come through AdapterWndProc: thumb scrolling and some skin
 * commands are handled there, and the rest go to the edit adapter and then to AfterMessage. Header
 * messages come through HeaderStub to HeaderProcedure, which in report view paints the columns
 * itself and otherwise passes them on. Both sides share HeaderHandle, HeaderPrevProc and
 * PressedColumn. A header must be given back before another is taken over, and before the stub is
 * freed.
 */
#include "skin/adapters/SkListViewWnd.h"

#include <vector>

#include "runtime/AsciiCase.h"
#include "skin/ControlRoutines.h"
#include "skin/GeneralRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/ScrollTracking.h"
#include "skin/paint/MaskDrawing.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/paint/SectionPainting.h"
#include "skin/paint/TextLayout.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

constexpr unsigned TitleFormat = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS;
// Characters kept of a column title; the buffer in PaintHeaderItem is one longer for the closing
// zero, and longer titles arrive cut.
constexpr int TitleLength = 128;
// Used twice, for the room reserved beside the title and for the glyph's place, so that the two
// agree: a glyph 8 pixels wide reserves 14.
constexpr int GlyphGap = 6;
constexpr int ColumnImageLeft = 4;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtr(window, GWL_STYLE)); }

bool IsHeaderClass(HWND window) { return SameAsciiText(GetClassName(window), "SysHeader32"); }

// The item's rectangle as LVM_GETITEMRECT answers it for LVIR_BOUNDS.
TRect ItemBounds(HWND list, int item) {
  // The message reads the wanted part from the Left field and then overwrites all four fields with
  // the answer.
  TRect bounds{LVIR_BOUNDS, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&bounds));
  return bounds;
}

// The sort glyph of the format: the down or up arrow's glyph of the default
// manager; -1 for none.
int SortGlyphMask(const TSkinManager* manager, int format) {
  if (!manager || !(format & (HDF_SORTUP | HDF_SORTDOWN))) return -1;
  // The name serves both as the section and as the place its glyph mask is looked up. If a format
  // carries both sort flags, the down arrow wins.
  const char* section = (format & HDF_SORTDOWN) ? "SCROLLBTNBOTTOM" : "SCROLLBTNTOP";
  const int sectionIndex = manager->SectionIndexOf(section);
  return sectionIndex < 0 ? -1 : manager->MaskIndexOf(sectionIndex, section, "GLYPHMASK");
}

}  // namespace

// With a text rectangle from 4 to 92, a title 45 wide and glyph room 14, a right-aligned title
// runs from 33 to 78; a glyph 8 wide then fills 84 to 92 and ends flush with the rectangle.
// Centred, title and glyph are placed as one block: 4 + (88 - 45 - 14) / 2 = 18, so the title ends
// at 63.
TRect PlaceColumnTitle(const TRect& textRect, int textWidth, int glyphRoom, int format) {
  TRect title = textRect;
  switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: title.Left = textRect.Right - glyphRoom - textWidth; break;
    case HDF_CENTER: title.Left = textRect.Left + (textRect.Width() - textWidth - glyphRoom) / 2; break;
    default: break;
  }
  title.Right = title.Left + textWidth;
  return title;
}

// ---------------------------------------------------------------- creation and look

void TSkListViewWnd::Create(HWND handle, TSkinCommonData* skinData, TSkinManager* manager, const std::string& section,
                            bool repaint) {
  TSkEditWnd::Create(handle, skinData, manager, section, repaint);
  if (!handle) return;
  // The stub has to exist before TakeHeaderOver, which installs it as the header's procedure.
  HeaderStub = MakeObjectInstance([this](TMessage& message) { HeaderProcedure(message); });
  PressedColumn = -1;
  // A list already in report view has its header by now; one created later is caught through
  // WM_PARENTNOTIFY in AfterMessage.
  if (const HWND header = FindWindowEx(handle, nullptr, "SysHeader32")) TakeHeaderOver(header);
}

TSkListViewWnd::~TSkListViewWnd() {
  // The header must stop calling the stub before the stub's memory is freed.
  GiveHeaderBack();
  if (HeaderStub) FreeObjectInstance(HeaderStub);
}

void TSkListViewWnd::TakeHeaderOver(HWND header) {
  HeaderHandle = header;
  // Read before the stub is installed. Taking over a header that already runs the stub would save
  // the stub as its own predecessor, and PassToHeader would then call itself without end.
  HeaderPrevProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(header, GWL_WNDPROC));
  SetWindowLongPtr(header, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HeaderStub));
}

void TSkListViewWnd::GiveHeaderBack() {
  // The header may have been destroyed in the meantime, so the handle is checked. Clearing both
  // fields afterwards makes a second call harmless, as when the destructor follows RestoreStdLook.
  if (HeaderHandle && HeaderPrevProc && IsWindow(HeaderHandle))
    SetWindowLongPtr(HeaderHandle, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(HeaderPrevProc));
  HeaderHandle = nullptr;
  HeaderPrevProc = nullptr;
}

void TSkListViewWnd::StoreStdLook() {
  TSkEditWnd::StoreStdLook();
  StdColor = static_cast<TColor>(SendMessage(Handle, LVM_GETBKCOLOR, 0, 0));
  StdFontColor = static_cast<TColor>(SendMessage(Handle, LVM_GETTEXTCOLOR, 0, 0));
}

void TSkListViewWnd::RestoreStdLook() {
  SendMessage(Handle, LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(clWindowText)));
  GiveHeaderBack();
  TSkEditWnd::RestoreStdLook();
}

void TSkListViewWnd::ApplySkinLook() {
  TSkEditWnd::ApplySkinLook();
  if (!Handle) return;
  const TSkinManager* manager = SkinData->GetSkinManager();
  // Dialog mode, a missing manager or an unresolved section gives the system's window colours
  // instead of the section's.
  const bool plain = DialogMode || !manager || !manager->IsSectionIndex(SkinData->SectionIndex);
  const TColor back = plain ? ColorToRGB(clWindow) : SectionValues().Color;
  const TColor text = plain ? ColorToRGB(clWindowText) : SectionValues().FontColor[0];
  SendMessage(Handle, LVM_SETBKCOLOR, 0, LPARAM(back));
  // The text background follows the list's background, so that item texts don't stand in boxes of
  // another colour.
  SendMessage(Handle, LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(back)));
  SendMessage(Handle, LVM_SETTEXTCOLOR, 0, LPARAM(text));
}

TSkListViewWnd::TViewStyle TSkListViewWnd::ViewStyle() const {
  // Asked from the control each time, since the view can change at run time. Views without a case
  // of their own, such as tiles, count as vsList.
  switch (SendMessage(Handle, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON: return vsIcon;
    case LV_VIEW_DETAILS: return vsReport;
    case LV_VIEW_SMALLICON: return vsSmallIcon;
    default: return vsList;
  }
}

// ---------------------------------------------------------------- the list's procedure

// Scrolls the list to the position of the dragged emulated thumb: by
// columns in list view, by rows in report view, by pixels otherwise.
bool TSkListViewWnd::ScrollByThumb(TMessage& message) {
  // Arrow, page and end codes are left to the list's own procedure. In Win32 a zero LParam says
  // that the message comes from the window's own bar and not from a scroll bar control.
  if (LOWORD(message.WParam) != SB_THUMBTRACK) {
    if (message.Msg == WM_VSCROLL) message.LParam = 0;
    message.Result = CallPrevWndProc(message.Msg, message.WParam, message.LParam);
    return true;
  }
  // A full position in LParam is preferred because the high word of WParam holds only 16 bits:
  // 70000 would arrive there as 4464.
  const int position = message.LParam ? int(message.LParam) : int(HIWORD(message.WParam));
  if (message.Msg == WM_VSCROLL && position == ScrollTracking.LastTrackPos) return true;
  // LVM_SCROLL takes a distance, so the last tracked position is subtracted. It is only read here,
  // not updated.
  int delta = position - ScrollTracking.LastTrackPos;
  if (message.Msg == WM_HSCROLL) {
    // One position is one column here: going from 1 to 3 with items 120 pixels wide scrolls by 240
    // pixels.
    if (ViewStyle() == vsList) delta *= ItemBounds(Handle, 0).Width();
    SendMessage(Handle, LVM_SCROLL, WPARAM(delta), 0);
  } else {
    // One position is one row in report view, and the first item's height stands for every row:
    // from 10 to 13 with rows 17 pixels high scrolls by 51 pixels.
    if (ViewStyle() == vsReport) delta *= ItemBounds(Handle, 0).Height();
    SendMessage(Handle, LVM_SCROLL, 0, LPARAM(delta));
  }
  return true;
}

void TSkListViewWnd::AdapterWndProc(TMessage& message) {
  if (Detached || !SkinData || !SkinData->Skinned(false)) return TSkEditWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SubCommandOf(message.WParam)) {
        case scSkinChanged:
          // A change of another manager's skin takes the ordinary way through the base.
          if (reinterpret_cast<TSkinManager*>(message.LParam) != SkinData->GetSkinManager()) break;
          TSkEditWnd::AdapterWndProc(message);
          // The header is a window of its own, so it is redrawn separately, once the base has
          // taken in the new skin.
          if (HeaderHandle) RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
          return;
        // Shifted by one, so that an index of -1 answers 0.
        case scGetSection: message.Result = SkinData->SectionIndex + 1; return;
        case scBeforeScroll: message.Result = 1; return;
        default: break;
      }
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: ScrollByThumb(message); return;
    // The colours are sent to the list before it paints, so that its own drawing already uses
    // them.
    case WM_PAINT: ApplySkinLook(); break;
    default: break;
  }
  // Only messages that leave the switch by a break get here; AfterMessage relies on the base
  // having handled them first.
  TSkEditWnd::AdapterWndProc(message);
  AfterMessage(message);
}

void TSkListViewWnd::AfterMessage(const TMessage& message) {
  switch (message.Msg) {
    case WM_STYLECHANGED:
    case LVM_ARRANGE:
    case LVM_INSERTITEM:
      // These changes can alter the scroll range, so the emulated bars are measured again, except
      // while painting is suspended.
      if (!SkinData->PaintingSuspended()) SyncScrollInfo(*this, true);
      break;
    case WM_LBUTTONUP: ReleaseCapture(); break;
    case WM_PARENTNOTIFY: {
      const WORD event = LOWORD(message.WParam);
      const HWND child = ParamToHandle<HWND>(message.LParam);
      if ((event == WM_CREATE || event == WM_DESTROY) && IsHeaderClass(child)) {
        // Giving back comes first: if the notice concerns the header already held, its real
        // procedure is in place again when TakeHeaderOver saves it.
        GiveHeaderBack();
        TakeHeaderOver(child);
      }
      break;
    }
    case WM_PRINT:
      if (ViewStyle() == vsReport) PrintHeader(reinterpret_cast<HDC>(message.WParam));
      break;
    default: break;
  }
}

void TSkListViewWnd::PrintHeader(HDC dc) {
  // The origin and clipping set below last only until RestoreDC, so the caller gets its device
  // context back as it was.
  if (!HeaderHandle || !dc) return;
  const int saved = SaveDC(dc);
  OffsetWindowOrgEx(dc, -EdgeLeft, -EdgeLeft, nullptr);
  const TRect client = ClientInPrint();
  IntersectClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  PaintHeader(dc);
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------- the header's procedure

void TSkListViewWnd::PassToHeader(TMessage& message) {
  message.Result = HeaderPrevProc && HeaderHandle
                       ? CallWindowProc(HeaderPrevProc, HeaderHandle, message.Msg, message.WParam, message.LParam)
                       : 0;
}

void TSkListViewWnd::HeaderProcedure(TMessage& message) {
  // In the other views the header keeps its own behaviour.
  if (ViewStyle() != vsReport) return PassToHeader(message);
  // Only a header whose columns act as buttons shows a pressed column.
  const bool buttons = HeaderHandle && (StyleOf(HeaderHandle) & HDS_BUTTONS);
  switch (message.Msg) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(HeaderHandle, paint);
      // A device context passed in WParam is painted instead of the window's. BeginPaint and
      // EndPaint are still needed, since without them the update region stays and WM_PAINT keeps
      // coming.
      PaintHeader(reinterpret_cast<HDC>(message.WParam) ? reinterpret_cast<HDC>(message.WParam) : dc);
      EndPaint(HeaderHandle, paint);
      return;
    }
    // PaintHeader covers the columns and the strip right of them, so erasing first would only
    // flicker.
    case WM_ERASEBKGND: return;
    case WM_WINDOWPOSCHANGING:
      if (IsWindowVisible(Handle)) SendMessage(Handle, WM_NCPAINT, 0, 0);
      return PassToHeader(message);
    case WM_NCDESTROY:
      // Passed on first, while the previous procedure is still known; the cleared fields then keep
      // GiveHeaderBack from touching a dead window.
      PassToHeader(message);
      HeaderHandle = nullptr;
      HeaderPrevProc = nullptr;
      return;
    case WM_LBUTTONUP:
      if (buttons) PressedColumn = -1;
      return PassToHeader(message);
    default: break;
  }
  PassToHeader(message);
  // The header has handled the press by now, which could have ended it, so the handle is tested
  // again.
  if (message.Msg == WM_LBUTTONDOWN && buttons && HeaderHandle) {
    HDHITTESTINFO hit{.pt = {GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)}};
    SendMessage(HeaderHandle, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // A press on a divider resizes a column and shows none as pressed. A press beside the columns
    // yields item -1, which matches no column either.
    PressedColumn = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) ? -1 : hit.iItem;
    RedrawWindow(HeaderHandle, nullptr, nullptr, RDW_INVALIDATE);
  }
}

void TSkListViewWnd::PaintHeader(HDC dc) {
  if (!HeaderHandle || !dc || ViewStyle() != vsReport) return;
  const int count = static_cast<int>(SendMessage(HeaderHandle, HDM_GETITEMCOUNT, 0, 0));
  // A failed count is -1, which must not become a huge vector size; the loops then run over
  // nothing.
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) order[size_t(i)] = i;
  // With full dragging the user can rearrange columns, so the header is asked for the order shown,
  // such as 2, 0, 1. Otherwise the index order filled in above stands.
  if (StyleOf(HeaderHandle) & HDS_FULLDRAG)
    SendMessage(HeaderHandle, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data()));
  TRect header;
  GetClientRect(HeaderHandle, header);
  int rightmost = 0;
  for (const int item : order) {
    TRect rect;
    SendMessage(HeaderHandle, HDM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&rect));
    // A column dragged to zero width has nothing to paint.
    if (IsRectEmpty(rect)) continue;
    PaintHeaderItem(dc, item, rect);
    rightmost = std::max(rightmost, rect.Right);
  }
  // The strip right of the last column is painted as an item without title: with columns ending at
  // 240 in a header 300 wide, it runs from 240 to 300.
  if (rightmost < header.Right) PaintHeaderItem(dc, -1, {rightmost, 0, header.Right, header.Bottom});
}

void TSkListViewWnd::PaintSortGlyph(TBitmap& bmp, int format, int state, const TRect& title) {
  const TSkinManager* manager = DefaultManager();
  const int mask = SortGlyphMask(manager, format);
  if (mask < 0) return;
  const TSize frame = manager->MaskFrameSize(mask);
  // The glyph is centred in height (8 pixels in an item of 20 start at 6) and drawn over what the
  // bitmap already holds.
  DrawMaskImage(&bmp, {title.Right + GlyphGap, (bmp.Height() - frame.cy) / 2}, state, 1, manager->Masks[mask],
                MakeBackdropRef(&bmp, 0, 0));
}

// The small images of the list's toolkit control; null for a list without
// one or without images.
TImageList* TSkListViewWnd::ColumnImages() const {
  // The cast also gives null when the window doesn't belong to a toolkit control.
  const auto* view = dynamic_cast<const TListView*>(TWinControl::FindControl(Handle));
  return view ? view->SmallImages() : nullptr;
}

// The column's image at the item's left, centred in its height (both a pixel
// lower and to the right while pressed); the title then starts after it.
void TSkListViewWnd::PaintColumnImage(TBitmap& bmp, const HDITEM& info, int state, TRect& textRect) const {
  const bool named = info.fmt & (HDF_IMAGE | HDF_OWNERDRAW);
  TImageList* images = named && info.iImage >= 0 ? ColumnImages() : nullptr;
  if (!images) return;
  const int shift = state == 2 ? 1 : 0;
  // An image 16 high in an item of 20 starts at 2, or at 3 while pressed.
  images->Draw(bmp.Canvas(), ColumnImageLeft + shift, (bmp.Height() - images->Height()) / 2 + shift, info.iImage);
  textRect.Left += images->Width();
}

void TSkListViewWnd::PaintHeaderItem(HDC dc, int item, const TRect& rect) {
  TSkinManager* manager = SkinData->GetSkinManager();
  if (!manager) return;
  // The test for item >= 0 matters: the strip is item -1, and PressedColumn is -1 when nothing is
  // pressed, so the strip would otherwise look pressed.
  const int state = item >= 0 && PressedColumn == item ? 2 : 0;
  // The item is composed in a bitmap and copied in one step at the end, so no half-painted state
  // shows.
  const auto bmp = NewBitmap24(rect.Width(), rect.Height());
  int section = manager->SectionIndexOf("COLHEADER");
  // A skin without a column header section lends its button look.
  const std::string name = section >= 0 ? "COLHEADER" : "BUTTON";
  if (section < 0) section = manager->SectionIndexOf(name);
  const TControl* host = SkinData->HostControl();
  TBackdropRef listColor;
  listColor.FillColor = host ? ColorToRGB(host->Color()) : ColorToRGB(clWhite);
  PaintSection(section, name, listColor, true, state, {0, 0, rect.Width(), rect.Height()}, {0, 0}, bmp.get(), manager);
  if (item >= 0) {
    TCanvas& canvas = bmp->Canvas();
    // Set before the title is measured below, so that the measured width fits the font it is drawn
    // in.
    if (const auto font = reinterpret_cast<HFONT>(SendMessage(Handle, WM_GETFONT, 0, 0))) canvas.Font().SetHandle(font);
    TRect textRect{4, 1, rect.Width() - 8, rect.Height() - 1};
    if (state == 2) OffsetRect(textRect, 1, 1);
    char text[TitleLength + 1] = {};
    HDITEM info{.mask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE, .pszText = text, .cchTextMax = sizeof text};
    SendMessage(HeaderHandle, HDM_GETITEM, WPARAM(item), reinterpret_cast<LPARAM>(&info));
    PaintColumnImage(*bmp, info, state, textRect);
    const int glyph = SortGlyphMask(DefaultManager(), info.fmt);
    // A mask index of 0 or more implies a default manager, because SortGlyphMask answers -1
    // without one.
    const int glyphRoom = glyph < 0 ? 0 : DefaultManager()->MaskFrameSize(glyph).cx + GlyphGap;
    TSize extent;
    GetTextExtentPoint32(canvas.Handle(), text, &extent);
    const TRect title = PlaceColumnTitle(textRect, extent.cx + 5, glyphRoom, info.fmt);
    PaintSortGlyph(*bmp, info.fmt, state, title);
    WriteSectionText(canvas, text, true, title, TitleFormat, section, state == 2, manager);
  }
  BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), bmp->Canvas().Handle(), 0, 0, SRCCOPY);
}
