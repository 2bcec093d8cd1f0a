/*
 * Stands in for a tab control's own drawing and keeps the skin of its up-down current. The drawing
 * hangs on WM_ERASEBKGND and WM_PRINT, while WM_PAINT merely validates. Paint composes the strip,
 * the unselected tabs and the page frame in the SkinData cache bitmap, copies that to the DC with
 * the selected tab's place left out, then builds the selected tab in a bitmap of its own. Geometry
 * comes from the control's messages and from WndSize, so ReadWindowGeometry has to run before the
 * rectangles are asked for. Skin commands go through AnswerSkinCommand, which also passes removals
 * and changes on to the child windows.
 */
#include "skin/adapters/SkTabControlWnd.h"

#include <array>

#include "skin/ControlRoutines.h"
#include "skin/GeneralRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/AdapterPainting.h"
#include "skin/paint/SectionPainting.h"
#include "skin/paint/TextLayout.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

// Indexed by the TTabOrientation value in FrameSectionIndex, so the order here must stay that of
// the enum.
constexpr std::array<const char*, 4> FrameSections{"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT",
                                                  "PAGECONTROLRIGHT"};
constexpr unsigned TabTextFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

struct TTabItem {
  std::string Text;
  int Image = -1;
};

// Gives an empty text and image -1 when the control refuses the index, which PaintTabContent then
// draws as a tab without an image.
TTabItem ReadTab(HWND window, int index) {
  std::string buffer(4096, '\0');
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
  item.dwStateMask = 0x10;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!SendMessage(window, TCM_GETITEM, WPARAM(index), reinterpret_cast<LPARAM>(&item))) return {};
  // Going through c_str() ends the text at its terminator; the buffer itself would carry all 4096
  // characters along.
  return {buffer.c_str(), item.iImage};
}

}  // namespace

// ---------------------------------------------------------------- geometry

int TSkTabControlWnd::TabCount() { return int(SendMessage(Handle, TCM_GETITEMCOUNT, 0, 0)); }
// The control answers -1 when no tab is selected, and TabRect and Paint rely on that.
int TSkTabControlWnd::Selected() { return int(SendMessage(Handle, TCM_GETCURSEL, 0, 0)); }

TTabOrientation TSkTabControlWnd::Orientation() {
  return TabOrientationOf(DWORD(GetWindowLongPtr(Handle, GWL_STYLE)));
}

// TCM_ADJUSTRECT with a zero WPARAM turns a window rectangle into the display area. The rectangle
// starts from WndSize, so a stale size gives a stale page and strip.
TRect TSkTabControlWnd::GetDisplayRect() {
  TRect r{0, 0, WndSize.cx, WndSize.cy};
  SendMessage(Handle, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&r));
  return DisplayRectFromAdjusted(r);
}

TRect TSkTabControlWnd::GetPageRect() { return PageRectOf(WndSize, GetDisplayRect(), Orientation(), TabCount() > 0); }

TRect TSkTabControlWnd::StripRect() { return StripRectOf(WndSize, GetDisplayRect(), Orientation(), TabCount() > 0); }

TRect TSkTabControlWnd::TabRect(int index, bool active) {
  // Paint counts on the empty result: with no selection it skips both the clip exclusion and the
  // separate painting of the selected tab.
  if (index < 0 || index >= TabCount() || Selected() < 0) return {};
  TRect item{};
  SendMessage(Handle, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  const DWORD style = DWORD(GetWindowLongPtr(Handle, GWL_STYLE));
  return AdjustTabRect(item, TabOrientationOf(style), TabStyleOf(style), active);
}

int TSkTabControlWnd::TabRow(int index) {
  TRect item{};
  SendMessage(Handle, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  return TabRowOf(item, StripRect(), Orientation(), int(SendMessage(Handle, TCM_GETROWCOUNT, 0, 0)));
}

// ---------------------------------------------------------------- the window procedure

void TSkTabControlWnd::AdapterWndProc(TMessage& message) {
  // Comes first, so that none of the cases below runs for a message that was already dealt with as
  // unskinned.
  if (HandledUnskinned(*this, message)) return;
  switch (message.Msg) {
    case SM_SKINCMD:
      if (AnswerSkinCommand(message)) return;
      break;
    // BeginPaint sends WM_ERASEBKGND when the update region is marked for erasing, and that is
    // where the drawing happens. The pair is still needed to validate the region; otherwise
    // Windows would go on sending WM_PAINT.
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(Handle, paint);
      EndPaint(Handle, paint);
      return;
    }
    // During an animation the painting is left out but the arrows are still refreshed. The zero
    // result leaves the window marked for erasing. A hidden window falls through to the base.
    case WM_ERASEBKGND:
      if (IsWindowVisible(Handle)) {
        if (!AnimationRunning) Paint(0);
        RefreshArrows();
        message.Result = 0;
        return;
      }
      break;
    // Swallowed, so the control gets no chance to draw a border of its own around the skinned
    // picture.
    case WM_NCPAINT:
      return;
    case WM_PRINT:
      RefreshArrows();
      Paint(message.WParam);
      return;
  }
  // The cases after this call need the control to have acted already: its layout, selection or
  // child list must be the new one when they read it.
  TSkMainWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_SIZE: Resized(); break;
    case TCM_SETCURSEL: RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME); break;
    case CM_CONTROLLISTCHANGE: RefreshArrows(); break;
  }
}

bool TSkTabControlWnd::AnswerSkinCommand(TMessage& message) {
  // LParam carries the manager the command is about. Commands of another manager leave this
  // control's own skin state alone on removal, yet are still broadcast to its children.
  const bool fromOwn = reinterpret_cast<TSkinManager*>(message.LParam) == AdapterManager(*this);
  switch (SubCommandOf(message.WParam)) {
    case scSkinApplied:
      TellNewSkin(*this, message, fromOwn);
      return true;
    case scSkinRemoved:
      // The common handling goes before RefreshArrows because the latter reads the skin state to
      // decide whether the up-down keeps an adapter.
      if (fromOwn) {
        HandleCommonMessage(message, SkinData);
        RefreshArrows();
      }
      BroadcastToChildWindows(Handle, message);
      // The erase flags matter here, as the window's background is drawn on WM_ERASEBKGND;
      // RDW_UPDATENOW and RDW_ERASENOW have it done before the call returns.
      if (fromOwn)
        RedrawWindow(Handle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
      return true;
    case scSkinChanged:
      TakeSkinChange(*this, message, fromOwn);
      if (fromOwn) RefreshArrows();
      BroadcastToChildWindows(Handle, message);
      return true;
    case scResumePainting:
      SkinData->PaintSuspended = false;
      // The true argument marks the window for erasing, which is what leads BeginPaint to the
      // WM_ERASEBKGND that paints.
      InvalidateRect(Handle, nullptr, true);
      return true;
    case scIsSkinnable: message.Result = 1; return true;
    case scIsPaintingSuspended: message.Result = SkinData->PaintSuspended ? 1 : 0; return true;
    case scGetTabManager: message.Result = reinterpret_cast<LRESULT>(AdapterManager(*this)); return true;
    case scGetBackdrop: HandleCommonMessage(message, SkinData); return true;
    // False sends the command on to the base window procedure.
    default: return false;
  }
}

// Redraws just when a side got shorter, since shrinking uncovers no new area that Windows would
// invalidate by itself. From 300x200 to 250x220 it redraws because of the width; from 300x200 to
// 320x220 it does not.
void TSkTabControlWnd::Resized() {
  RefreshArrows();
  const TSize before = storedSize_;
  ReadWindowGeometry(*this);
  storedSize_ = WndSize;
  if (WndSize.cx < before.cx || WndSize.cy < before.cy)
    RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
}

void TSkTabControlWnd::RefreshArrows() {
  // Let go before the window is asked below: an adapter of ours still in place could answer
  // scIsSkinnable itself and be mistaken for a foreign one. This is also how the arrows are
  // released when the skin is gone or the up-down no longer exists.
  ArrowAdapter.reset();
  if (!SkinData->Skinned(false)) return;
  const HWND arrows = FindWindowEx(Handle, nullptr, "msctls_updown32");
  // Arrows another adapter already skins (a skinned dialog adapts every
  // child before its parent) are left to it: two adapters on one window
  // would both paint it and unhook each other out of order.
  if (arrows && !WindowAnswersOne(arrows, scIsSkinnable))
    ArrowAdapter = TSkMainWnd::Make<TSkSpinWnd>(arrows, nullptr, AdapterManager(*this), "UPDOWNBTN", false);
}

// ---------------------------------------------------------------- painting

int TSkTabControlWnd::FrameSectionIndex() {
  const TSkinManager* manager = AdapterManager(*this);
  if (!manager) return -1;
  if (TabCount() == 0) return manager->SectionIndexOf("CHECKBOX");
  if (SkinData->SkinSection() != "PAGECONTROL") return manager->SectionIndexOf(SkinData->SkinSection());
  return manager->SectionIndexOf(FrameSections[Orientation()]);
}

void TSkTabControlWnd::TabSection(int& section, int& borderMask) {
  section = borderMask = -1;
  const TSkinManager* manager = AdapterManager(*this);
  // The section for top tabs decides for all styles: a skin without it gives no faces to
  // button-style tabs either.
  if (!manager || manager->CachedIndexes.TabSections[toTop] < 0) return;
  switch (TabStyleOf(DWORD(GetWindowLongPtr(Handle, GWL_STYLE)))) {
    case tsButtons:
      section = manager->SectionIndexOf("BUTTON");
      borderMask = manager->MaskIndexOfNames("BUTTON", "BORDERSMASK");
      break;
    case tsFlatButtons:
      section = manager->SectionIndexOf("TOOLBUTTON");
      borderMask = manager->MaskIndexOfNames("TOOLBUTTON", "BORDERSMASK");
      break;
    case tsTabs:
      section = manager->CachedIndexes.TabSections[Orientation()];
      borderMask = manager->CachedIndexes.TabBorders[Orientation()];
      break;
  }
  // Section and mask are valid together or both -1, so callers need to test just the section.
  if (!manager->IsMaskIndex(borderMask)) section = borderMask = -1;
}

void TSkTabControlWnd::Paint(WPARAM wParam) {
  ReadWindowGeometry(*this);
  SkinData->PaintSuspended = SkinData->PaintingSuspended();
  if (SkinData->PaintSuspended) return;
  const TAdapterDC dc(Handle, wParam);
  const int saved = SaveDC(dc.Handle());
  // The cache counts as stale until strip, tabs and frame are all in it; the flag is cleared after
  // PaintSection.
  SkinData->CacheStale = true;
  const int frame = FrameSectionIndex();
  SkinData->SectionIndex = frame;
  TBackdropRef backdrop;
  if (SkinData->HostControl())
    SkinData->ParentBackdrop(backdrop);
  else
    SkinData->WindowParentBackdrop(Handle, backdrop);
  SkinData->PrepareCacheBitmap();
  TBitmap* cache = SkinData->CacheBitmap();
  cache->SetSize(WndSize.cx, WndSize.cy);
  const bool hasTabs = TabCount() > 0;
  // Goes before the page frame, so that the frame is painted over whatever the tabs leave along
  // its edge.
  if (hasTabs) PaintStripAndTabs(backdrop);
  const TRect page = GetPageRect();
  TSkinManager* manager = AdapterManager(*this);
  const std::string frameName = manager && manager->IsSectionIndex(frame) ? manager->Section(frame).SectionName : "";
  // The last point is the page's place in the parent, for taking the right piece of the backdrop.
  // A control at 10,10 whose page starts at 0,24 gives 10,34.
  PaintSection(frame, frameName, backdrop, true, 0, page, {PosInParent.X + page.Left, PosInParent.Y + page.Top}, cache,
               manager);
  SkinData->CacheStale = false;
  const int selected = Selected();
  const TRect active = hasTabs ? TabRect(selected, true) : TRect{};
  // The cache holds no selected tab, so copying it there would make the tab vanish for a moment
  // before it is drawn again.
  if (!IsRectEmpty(active)) ExcludeClipRect(dc.Handle(), active.Left, active.Top, active.Right, active.Bottom);
  BitBlt(dc.Handle(), 0, 0, WndSize.cx, WndSize.cy, cache->Canvas().Handle(), 0, 0, SRCCOPY);
  // Also lifts the exclusion; the final BitBlt of the selected tab would otherwise be clipped
  // away.
  RestoreDC(dc.Handle(), saved);
  if (IsRectEmpty(active)) return;
  // What lies under it first: a tab without a face shows its text over the strip and frame.
  TBitmap tab(active.Width(), active.Height(), pf24bit);
  BitBlt(tab.Canvas().Handle(), 0, 0, active.Width(), active.Height(), cache->Canvas().Handle(), active.Left,
         active.Top, SRCCOPY);
  // The offset moves the tab's corner to 0,0 of its own bitmap: a tab at 50,2 is painted with
  // -50,-2.
  PaintTab(selected, 2, {-active.Left, -active.Top}, tab);
  BitBlt(dc.Handle(), active.Left, active.Top, active.Width(), active.Height(), tab.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TSkTabControlWnd::PaintStripAndTabs(const TBackdropRef& backdrop) {
  TBitmap* cache = SkinData->CacheBitmap();
  FillFromBackdrop(cache, backdrop, StripRect(), PosInParent);
  // At least one pass, even if the control reports no rows. Rows are painted from the top or left
  // edge onwards, so where tabs overlap, the farther row lies on top.
  const int rows = std::max(int(SendMessage(Handle, TCM_GETROWCOUNT, 0, 0)), 1);
  const int count = TabCount(), selected = Selected();
  for (int row = 1; row <= rows; ++row)
    for (int i = 0; i < count; ++i)
      if (i != selected && TabRow(i) == row) PaintTab(i, 0, {0, 0}, *cache);
}

// The face gets the rectangle in the control's coordinates, because it reads the cache there, and
// applies the offset itself. The content gets it already shifted into the target. The canvas font
// is put back at the end, which undoes the changes PaintTabContent makes for vertical tabs.
void TSkTabControlWnd::PaintTab(int index, int state, TPoint offset, TBitmap& target) {
  TCanvas& canvas = target.Canvas();
  TFont saved;
  saved.Assign(canvas.Font());
  canvas.Font().SetHandle(reinterpret_cast<HFONT>(SendMessage(Handle, WM_GETFONT, 0, 0)));
  const bool active = state == 2 && index == Selected();
  TRect r = TabRect(index, active);
  PaintTabFace(index, r, state, offset, target);
  OffsetRect(r, offset.X, offset.Y);
  PaintTabContent(index, r, active, target);
  canvas.Font().Assign(saved);
}

void TSkTabControlWnd::PaintTabFace(int index, const TRect& r, int state, TPoint offset, TBitmap& target) {
  int section = -1, borderMask = -1;
  TabSection(section, borderMask);
  if (section < 0 || IsRectEmpty(r)) return;
  TSkinManager* manager = AdapterManager(*this);
  const std::string& name = manager->Section(section).SectionName;
  TBitmap* cache = SkinData->CacheBitmap();
  TBitmap face(r.Width(), r.Height(), pf24bit);
  const TRect whole{0, 0, r.Width(), r.Height()};
  // The selected tab is painted straight onto the target, with a copy of the cache below it as the
  // backdrop, so transparent parts show the strip and frame.
  if (state == 2 && index == Selected()) {
    BitBlt(face.Canvas().Handle(), 0, 0, r.Width(), r.Height(), cache->Canvas().Handle(), r.Left, r.Top, SRCCOPY);
    BitBlt(target.Canvas().Handle(), r.Left + offset.X, r.Top + offset.Y, r.Width(), r.Height(),
           face.Canvas().Handle(), 0, 0, SRCCOPY);
    PaintSectionQuick(section, borderMask, -1, -1, name, MakeBackdropRef(&face, 0, 0), true, state,
                      {r.Left + offset.X, r.Top + offset.Y, r.Right + offset.X, r.Bottom + offset.Y}, {0, 0}, &target,
                      manager);
    return;
  }
  PaintSectionQuick(section, borderMask, -1, -1, name, MakeBackdropRef(cache, 0, 0), true, state, whole, r.TopLeft(),
                    &face, manager);
  const HDC dc = target.Canvas().Handle();
  const int saved = SaveDC(dc);
  const TTabOrientation orientation = Orientation();
  // Page and target share coordinates here, as unselected tabs are painted into the cache with a
  // zero offset. The exclusion keeps a tab at the top or left from reaching into the page.
  if (orientation == toTop || orientation == toLeft) {
    const TRect page = GetPageRect();
    ExcludeClipRect(dc, page.Left, page.Top, page.Right, page.Bottom);
  }
  BitBlt(dc, r.Left + offset.X, r.Top + offset.Y, r.Width(), r.Height(), face.Canvas().Handle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
}

void TSkTabControlWnd::PaintTabContent(int index, TRect r, bool selected, TBitmap& target) {
  const TTabItem item = ReadTab(Handle, index);
  TCanvas& canvas = target.Canvas();
  TSkinManager* manager = AdapterManager(*this);
  int section = -1, borderMask = -1;
  TabSection(section, borderMask);
  const auto images = reinterpret_cast<HIMAGELIST>(SendMessage(Handle, TCM_GETIMAGELIST, 0, 0));
  int cx = 0, cy = 0;
  // The size query comes last and fills cx and cy, which stay 0 when there is no image list or the
  // tab has no image.
  const bool withImage = images && item.Image >= 0 && ImageList_GetIconSize(images, &cx, &cy);
  // ImageList_GetIcon makes a new icon at each call, and the caller has to destroy it.
  const auto drawImage = [&](int x, int y) {
    const HICON icon = ImageList_GetIcon(images, item.Image, ILD_NORMAL);
    DrawIconEx(canvas.Handle(), x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
  };
  canvas.Brush().SetStyle(bsClear);
  const TTabOrientation orientation = Orientation();
  if (orientation == toTop || orientation == toBottom) {
    if (withImage) {
      // Image and text are centred as one block. In a tab 100 wide with a 16 pixel image and a 40
      // pixel text, the image starts at (100 - 64) / 2 = 18 and ends at 34; the text, centred in
      // the remaining 84, starts at 38, a gap of 4.
      drawImage(r.Left + (r.Width() - (canvas.TextWidth(item.Text) + cx + 8)) / 2, r.Top + (r.Height() - cx) / 2);
      r.Left += cx;
    }
    if (manager && manager->IsSectionIndex(section))
      WriteSectionText(canvas, item.Text.c_str(), true, r, TabTextFormat, section, selected, manager);
    else
      canvas.TextRect(r, item.Text, TabTextFormat);
    return;
  }
  // Vertical tabs: their text turned along them, in the tab section's colours.
  TFont& font = canvas.Font();
  // GDI turns outline fonts but not raster ones, hence a fixed face in place of the control's
  // font. Orientation is in tenths of a degree: -2700 reads upwards, -900 downwards.
  font.SetName("Arial");
  font.SetStyle(font.Style() & ~fsBold);
  font.SetOrientation(orientation == toLeft ? -2700 : -900);
  if (manager && manager->IsSectionIndex(section))
    font.SetColor(selected ? manager->Section(section).HotFontColor[0] : manager->Section(section).FontColor[0]);
  if (orientation == toRight) OffsetRect(r, -2, -1);
  const TSize text = canvas.TextExtent(item.Text);
  // The text's line height, cy, lies across the tab and its length, cx, along it.
  const int textX = r.Left + (r.Width() - text.cy) / 2;
  if (withImage) {
    // textX is already computed, so this shifts the image and the clipping rectangle but not the
    // text.
    if (selected) OffsetRect(r, 2, 0);
    const int imageX = r.Left + (r.Width() - cx) / 2;
    if (orientation == toLeft) {
      // Left tabs are laid out from the bottom up. With a height of 100, a 16 pixel image and a 40
      // pixel text the margin is 20: the image's top is 36 above the bottom, and the text starts
      // at 40 and ends at 80 above it.
      const int y = r.Bottom - (r.Height() - (cy + text.cx + 4)) / 2 - cy;
      drawImage(imageX, y);
      canvas.TextRect(r, textX, y - 4, item.Text);
    } else {
      const int y = r.Top + (r.Height() - (cy + text.cx + 4)) / 2;
      drawImage(imageX, y);
      // Text turned downwards has its top on the right, so the starting point is moved by the line
      // height.
      canvas.TextRect(r, textX + text.cy, y + cy + 4, item.Text);
    }
    return;
  }
  if (orientation == toLeft)
    canvas.TextRect(r, textX, r.Bottom - (r.Height() - text.cx) / 2, item.Text);
  else
    canvas.TextRect(r, textX + text.cy, r.Top + (r.Height() - text.cx) / 2, item.Text);
}
