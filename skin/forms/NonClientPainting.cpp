// The skinned form's frame: painted once into the skin data's cache (frame,
// caption with icon, text and buttons, menu line, grip) and copied to the
// window in four strips; the window's shape cut from the skin's corners.

#include <algorithm>

#include "skin/ControlRoutines.h"
#include "skin/GeneralRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinnedForms.h"
#include "skin/forms/FrameShape.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/paint/Backdrop.h"
#include "skin/paint/MaskDrawing.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/paint/AlphaImages.h"
#include "skin/paint/SectionPainting.h"
#include "skin/paint/TextLayout.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// DT_END_ELLIPSIS, DT_NOPREFIX, DT_SINGLELINE and DT_VCENTER.
constexpr unsigned CaptionTextFlags = 0x8824;
// Set as the Tag of the form that ShowCover creates.
constexpr int CoverTag = -98;
// The band a frameless sizable window shows of its cache on each edge (the
// toolkit's forms have no inner border to add).

void CopyBitmapRect(TBitmap& dst, int x, int y, int width, int height, TBitmap& src, int srcX, int srcY) {
  BitBlt(dst.Canvas().Handle(), x, y, width, height, src.Canvas().Handle(), srcX, srcY, SRCCOPY);
}

// A form without a window handle counts as not minimized.
bool Iconic(TForm* form) { return form->HandleAllocated() && IsIconic(form->Handle()); }

// Turns a missing manager and an invalid index into one null test for the callers. The pointer
// leads into the manager's own Masks, so it is for use within the current painting only.
const TSkinMaskData* MaskOf(const TSkinManager* manager, int index) {
  return manager && manager->IsMaskIndex(index) ? &manager->Masks[index] : nullptr;
}

// The program's icon loaded at start-up, else the system's.
HICON StartupIconOrStock(const TIcon* app) {
  return app && app->Handle() ? app->Handle() : LoadIcon(nullptr, IDI_APPLICATION);
}

// The icon the caption shows when the provider has no glyph of its own.
HICON CaptionIcon(TForm& form, int height) {
  if (form.Icon().Handle()) return form.Icon().Handle();
  if (Application().Icon().Handle()) return Application().Icon().Handle();
  return StartupIconOrStock(height > 16 ? AppLargeIcon() : AppSmallIcon());
}

// The maximized MDI child's icon on its frame's menu line.
HICON MenuLineIcon(TForm& child) {
  return child.Icon().Handle() ? child.Icon().Handle() : StartupIconOrStock(AppSmallIcon());
}

// An MDI frame whose provider skins its MDI client.
bool SkinsMdiClient(const TSkinProvider& provider) { return MdiMainProvider == &provider; }

// The cover window drops its erasing so the snapshot it shows never flickers.
void CoverWindowProc(TObject* self, TMessage& message) {
  // ShowCover binds this procedure with the provider as self; every message but the erase goes on
  // to the procedure the cover had before.
  auto* provider = static_cast<TSkinProvider*>(self);
  if (message.Msg == WM_ERASEBKGND) return;
  provider->CoverSavedWindowProc(message);
}

}  // namespace

// Makes sure the cache exists and is up to date before anything is copied from it. A form still
// being created is left alone, so callers can find no cache afterwards.
void TSkinProvider::PaintNonClientCache() {
  TForm* form = HostForm();
  if (!form || (form->ControlState & csCreating)) return;
  TSkinCommonData& data = SkinData();
  if (!data.CacheBitmap()) {
    // Done once, on the first use: the bitmap is created, the plain background flag is worked out,
    // and the children are told about the background unless the form is still loading.
    data.PrepareCacheBitmap();
    data.UpdatePlainFlag(false);
    if (!form->IsLoading()) {
      TMessage message{SM_SKINCMD, SkinCommand(scPlainBackground), 1};
      BroadcastToChildren(form, message);
    }
  }
  TForm* child = form->FormStyle() == fsMDIForm ? form->ActiveMDIChild() : nullptr;
  // While a visible maximized child fills the MDI frame, the frame's cache is not repainted unless
  // its title has become stale.
  const bool frameKeepsTitle = child && child->WindowState() == wsMaximized && child->Showing() && !TitleStale;
  if (!frameKeepsTitle && data.CacheStale) PaintWholeCache();
  data.PaintSuspended = false;
}

// Repaints either only the title, from the strip SaveTitleCache kept, or the whole frame. Both
// ways leave the cache marked as fresh.
void TSkinProvider::PaintWholeCache() {
  TForm* form = HostForm();
  TSkinCommonData& data = SkinData();
  TBitmap* cache = data.CacheBitmap();
  // The short way needs a border that looks the same active and inactive, and a strip and cache
  // that still fit the form's size. Otherwise old pixels would stay around the title.
  if (!TitleStale && SingleStateBorder() && TitleCache && TitleCache->Width() == PaintWidth() &&
      cache->Height() == form->Height() && TitleHeight() != 0) {
    CopyBitmapRect(*cache, 0, 0, TitleCache->Width(), TitleCache->Height(), *TitleCache, 0, 0);
    PaintTitleFromCache({0, 0, TitleCache->Width(), TitleCache->Height()});
  } else {
    PaintFrameIntoCache();
  }
  // From now on ApplyWindowRegion no longer asks the window whether it keeps its own shape.
  FirstPaintDone = true;
  data.CacheStale = false;
}

// Builds the window image from back to front: section background, grip, title band, icon, button
// bar, menu line, caption text, MDI area and the form's own OnPaint. Each step draws over or
// copies from the earlier ones, so their order matters.
void TSkinProvider::PaintFrameIntoCache() {
  TForm* form = HostForm();
  TSkinCommonData& data = SkinData();
  TSkinManager* manager = data.GetSkinManager();
  const bool iconic = Iconic(form);
  const int width = PaintWidth();
  // A minimized form needs only its caption and one row more: a title of 22 and a frame of 4 give
  // 27 rows.
  const TRect paint{0, 0, width, iconic ? TitleHeight() + FrameHeight() + 1 : form->Height()};
  // The next PaintNonClient then cuts the window's shape anew for this size and skin.
  RegionStale = true;
  TBitmap* cache = data.CacheBitmap();
  // Also brings back the full height after CutChildCache has shortened the bitmap.
  cache->SetSize(width, form->Height());
  const TBackdropRef keyed{nullptr, 0, 0, clSkinKey, false};
  if (data.SectionIndex >= 0) {
    if (data.StateFlags & sfPlainBackground) {
      // Only the title and menu rows are filled in the cache, since PaintClientArea fills the
      // client part of a plain form itself.
      const int band = TitleHeight() + EdgeHeight() + MenuRows() * MenuBarHeight() + 1;
      FillDeviceRect(cache->Canvas().Handle(), {0, 0, cache->Width(), band}, data.ControlColor(ActiveLook ? 1 : 0));
    }
    if (HasFrame())
      PaintControl(data, keyed, true, ActiveLook ? 1 : 0, paint, {}, cache, true);
    else
      PaintSectionBackground(data.SectionIndex, data.SkinSection(), keyed, 0, paint, {}, cache, manager, -1, -1,
                             clSkinKey);
  }
  // Without the cache in use, EraseClient paints the grip on the window instead.
  if (GripShown() && data.MustUseCache()) PaintGrip(cache->Canvas().Handle());
  // Taken before the title is drawn: saved later, the strip would hold the old caption and icon,
  // and PaintWholeCache would draw the new ones over them.
  if (SingleStateBorder() && (!TitleCache || TitleCache->Width() != width)) SaveTitleCache();
  if (TitleHeight() != 0) {
    PaintTitleBand(width);
    PaintTitleIcon();
    PaintTitleBar(width);
  }
  if (form->Menu() && MenuLineShown() && MenuBarHeight() > 0) PaintMenuLine();
  if (TitleHeight() != 0) {
    // Follows the menu line, so that the full copy includes it, and precedes the caption text,
    // which must not get into the backdrop.
    SaveButtonsBackdrop(true);
    LayoutCaptionButtons();
    DrawCaptionText(FrameHeight(), width);
  }
  if (SkinsMdiClient(*this)) PaintMdiArea();
  TitleStale = false;
  if (form->OnPaint && data.MustUseCache()) PaintFormIntoCache(*cache);
}

// The form's own painting lands in the cache at the client's place, so the
// copies from the cache keep it. The canvas gets its own device context
// back whatever the handler does.
void TSkinProvider::PaintFormIntoCache(TBitmap& cache) {
  TForm& form = *HostForm();
  // The members are set up in the order they are declared: the canvas's own handle is noted and
  // the cache's context saved before the canvas is locked. The destructor undoes it all, also when
  // the handler throws.
  struct TBorrowedCanvas {
    TCanvas& Canvas;
    HDC Dc;
    HDC Own = Canvas.HandleAllocated() ? Canvas.Handle() : nullptr;
    int Saved = SaveDC(Dc);
    bool Locked = (Canvas.Lock(), true);
    ~TBorrowedCanvas() {
      Canvas.Unlock();
      Canvas.SetHandle(Own);
      RestoreDC(Dc, Saved);
    }
  } borrowed{form.Canvas(), cache.Canvas().Handle()};
  // The handler draws in client coordinates: with a client offset of (4, 26), its (0, 0) lands on
  // (4, 26) of the cache. RestoreDC takes the shift back.
  OffsetWindowOrgEx(borrowed.Dc, -ClientOffsetX(), -ClientOffsetY(), nullptr);
  borrowed.Canvas.SetHandle(borrowed.Dc);
  form.OnPaint(&form);
}

// The form's own title skin goes before the common "FORMTITLE". The result is -1 without a
// manager, so a valid index also means that there is a manager.
int TSkinProvider::TitleSectionIndex() const {
  const TSkinManager* manager = SkinData().GetSkinManager();
  return manager ? manager->SectionIndexOf(TitleSkin().empty() ? "FORMTITLE" : TitleSkin()) : -1;
}

void TSkinProvider::PaintTitleBand(int right) {
  const int section = TitleSectionIndex();
  if (section < 0) return;
  TSkinManager* manager = SkinData().GetSkinManager();
  // The extra row of a minimized form matches the one PaintFrameIntoCache and CopyCacheToWindow
  // allow for.
  const int bottom = FrameHeight() + TitleHeight() + (Iconic(HostForm()) ? 1 : 0);
  TBitmap* cache = SkinData().CacheBitmap();
  PaintSection(section, manager->SectionData[section].SectionName, MakeBackdropRef(cache, ClientOffsetX(), ClientOffsetY()),
               true, ActiveLook ? 1 : 0, {0, 0, right, bottom}, {}, cache, manager);
}

// The form's "TITLEBAR" mask behind the caption buttons, shown only while
// the provider's own close button is.
void TSkinProvider::PaintTitleBar(int right) {
  if (!SysMenu || !SysMenu->CloseShown()) return;
  const TSkinManager* manager = SkinData().GetSkinManager();
  const TSkinMaskData* mask = MaskOf(manager, manager ? manager->MaskIndexOfNames(SkinData().SkinSection(), "TITLEBAR") : -1);
  if (!mask) return;
  // MaskOf returned a pointer, so its distance from the start of Masks gives the index back.
  const int corner = TitleBarCornerWidth(*manager, int(mask - manager->Masks.data()));
  // The bar has a corner on each side of the buttons: an area of 84 and corners of 6 make it 96
  // wide, so in a width of 400 it starts at 304.
  const int barWidth = ButtonsAreaWidth() + 2 * corner;
  TBitmap* cache = SkinData().CacheBitmap();
  DrawMaskRect(cache, {PaintWidth() - barWidth, 0, right, FrameHeight() + TitleHeight()}, true,
               MakeBackdropRef(cache, ClientOffsetX(), ClientOffsetY()), *mask, ActiveLook ? 1 : 0, true);
}

// Draws the title again over the strip just copied into the cache. The menu line below the strip
// is still in the cache and is not touched.
void TSkinProvider::PaintTitleFromCache(const TRect& area) {
  PaintTitleBand(area.Right);
  PaintTitleIcon();
  PaintTitleBar(area.Right);
  SaveButtonsBackdrop(false);
  LayoutCaptionButtons();
  DrawCaptionText(FrameHeight() + area.Top, area.Right);
}

void TSkinProvider::DrawCaptionText(int top, int right) {
  TForm* form = HostForm();
  const TSkinManager* manager = SkinData().GetSkinManager();
  // The text starts after the icon, the frame, the skin's left buttons and a gap: 16 + 4 + 0 + 4
  // puts it at 24. On the right it stops 6 pixels before the buttons, and a title too narrow for
  // it gets no text.
  const int left = (IconShown() ? IconRect().Width() : 0) + FrameWidth() +
                   (manager ? manager->GlobalInfo.CaptionButtonsLeft : 0) + 4;
  TRect text{left, top, right - ButtonsAreaWidth() - 6, TitleHeight()};
  if (text.Width() <= 0 || text.Height() <= 0) return;
  TCanvas& canvas = SkinData().CacheBitmap()->Canvas();
  // Assign replaces the whole font, so bold and the caption height have to be set after it.
  canvas.Font().Assign(form->Font());
  canvas.Font().SetStyle(canvas.Font().Style() | fsBold);
  canvas.Font().SetHeight(CaptionFontHeight());
  WriteCaptionText(canvas, form->Caption(), form->Enabled(), text,
                   AlignmentTextFlags(*form, CaptionAlignment()) | CaptionTextFlags, TitleSectionIndex(), ActiveLook,
                   SkinData().GetSkinManager());
}

// The menu line's look, the maximized MDI child's icon, then each item
// drawn by the skinnable menus' handler: the frame's as on its bar, the
// child's merged ones without a state.
void TSkinProvider::PaintMenuLine() {
  TForm* form = HostForm();
  TSkinManager* manager = SkinData().GetSkinManager();
  if (!manager) return;
  int section = MenuLineSkin().empty() ? -1 : manager->SectionIndexOf(MenuLineSkin());
  // Covers both a form without a menu line skin of its own and one whose skin has no such section.
  if (section < 0) section = manager->SectionIndexOf("MENULINE");
  TBitmap* cache = SkinData().CacheBitmap();
  const int top = TitleHeight() + FrameHeight();
  const int height = MenuRows() * MenuBarHeight();
  if (section >= 0)
    PaintSection(section, manager->SectionData[section].SectionName, MakeBackdropRef(cache, 0, 0), true, 0,
                 {0, top, cache->Width(), top + height}, {0, top}, cache, manager);
  if (!MenuLineBitmap) MenuLineBitmap = NewBitmap24(PaintWidth(), height);
  MenuLineBitmap->SetSize(PaintWidth(), height);
  // Keeps the bare menu line, so it has to be copied before the icon and the items are drawn on
  // it.
  CopyBitmapRect(*MenuLineBitmap, 0, 0, PaintWidth(), height, *cache, 0, top);
  if (ChildIconShown()) {
    // Leaves a pixel free above and below: a bar 20 high gets an icon of 18, drawn one row down.
    const int size = MenuBarHeight() - 2;
    DrawIconEx(cache->Canvas().Handle(), FrameWidth() + 1, top + 1, MenuLineIcon(*form->ActiveMDIChild()), size, size,
               0, nullptr, DI_NORMAL);
  }
  // Every item where the walk that counts the rows places it; the frame's
  // own items show their accelerators as the merged ones do.
  TMenuWalk walk;
  // The walk gives places relative to the menu line, so they are moved by the frame's width and
  // the line's top to reach their place in the cache.
  walk.Visit = [&](TMenuItem& item, const TRect& rect, bool) {
    TRect place = rect;
    OffsetRect(place, FrameWidth(), top);
    item.OnAdvancedDrawItem(&item, cache->Canvas(), place, 0);
  };
  WalkMenuLine(walk);
}

// The MDI client's area below the menu line, within the frame and the
// form's windowed controls aligned to its sides.
void TSkinProvider::PaintMdiArea() {
  TSkinManager* manager = SkinData().GetSkinManager();
  const int section = manager ? manager->SectionIndexOf("MDIAREA") : -1;
  if (section < 0) return;
  TForm* form = HostForm();
  const int edge = EdgeHeight();
  const int menuLine = MenuLineShown() ? MenuRows() * MenuBarHeight() : 0;
  const TRect area{AlignedChildrenSize(form, alLeft, false) + edge, FrameHeight() + edge + TitleHeight() + menuLine - 2,
                   form->Width() - edge - AlignedChildrenSize(form, alRight, false),
                   form->Height() - edge - AlignedChildrenSize(form, alBottom, false)};
  TBitmap* cache = SkinData().CacheBitmap();
  PaintSectionToDC(section, "MDIAREA", MakeBackdropRef(cache, ClientOffsetX(), ClientOffsetY()), true, 0, area,
                   area.TopLeft(), cache->Canvas().Handle(), manager);
}

// The strip is the top of the cache as wide as the form; PaintWholeCache compares its width with
// the current one before using it again.
void TSkinProvider::SaveTitleCache() {
  TBitmap* cache = SkinData().CacheBitmap();
  TitleCache = NewBitmap24(cache->Width(), TitleHeight() + FrameHeight());
  CopyBitmapRect(*TitleCache, 0, 0, TitleCache->Width(), TitleCache->Height(), *cache, 0, 0);
}

// Keeps what lies behind the caption buttons so that RestoreButtonsBackdrop can put it back. With
// full unset only the title's rows are copied, for a repaint that leaves the menu line alone.
void TSkinProvider::SaveButtonsBackdrop(bool full) {
  TBitmap* cache = SkinData().CacheBitmap();
  const int width = ButtonsAreaWidth() + FrameWidth() + 10;
  if (!ButtonsBackdrop) ButtonsBackdrop = NewBitmap24(width, TopAreaHeight());
  ButtonsBackdrop->SetSize(width, TopAreaHeight());
  const int rows = full ? ButtonsBackdrop->Height() : TitleHeight() + FrameHeight();
  CopyBitmapRect(*ButtonsBackdrop, 0, 0, width, rows, *cache, PaintWidth() - width - 1, 0);
}

void TSkinProvider::RestoreButtonsBackdrop() {
  TBitmap* cache = SkinData().CacheBitmap();
  if (!ButtonsBackdrop || !cache) return;
  const int width = ButtonsBackdrop->Width();
  // The same offset as in SaveButtonsBackdrop: with a width of 400 and a backdrop of 98, both use
  // column 301. Change the two together, or the pixels come back shifted.
  CopyBitmapRect(*cache, PaintWidth() - width - 1, 0, width, ButtonsBackdrop->Height(), *ButtonsBackdrop, 0, 0);
}

void TSkinProvider::CopyCacheToWindow(HDC dc) {
  TSkinCommonData& data = SkinData();
  // Also entered with a fresh cache when the form does not rely on it; PaintNonClientCache then
  // creates a missing bitmap but repaints only a stale one.
  if (data.CacheStale || !data.MustUseCache()) {
    PaintNonClientCache();
    data.CacheStale = false;
    data.PaintSuspended = false;
  }
  TBitmap* cache = data.CacheBitmap();
  if (!cache) return;
  TForm* form = HostForm();
  const int b = 0;  // the toolkit's forms have no inner border inside their frame
  // The side bands start below the title and menu line: 4 + 22 + 20 gives row 46.
  const int c = FrameHeight() + TitleHeight() + (MenuLineShown() ? MenuRows() * MenuBarHeight() : 0) +
                (Iconic(form) ? 1 : 0);
  CopyFrameBands(dc, *cache,
                 {form->Width(), form->Height(), TopAreaHeight(), c + b, FrameWidth() + b, FrameHeight() + b,
                  EdgeHeight()});
}

// A frameless sizable window shows only thin bands of the cache on its
// edges, as wide as its sizing border.
void TSkinProvider::CopyEdgeBands(HDC dc) {
  TSkinCommonData& data = SkinData();
  if (data.CacheStale) PaintNonClientCache();
  TBitmap* cache = data.CacheBitmap();
  // Still null for a form that is being created. The call below needs its :: to reach the function
  // of FrameShape, as this method has the same name.
  if (!cache) return;
  ::CopyEdgeBands(dc, *cache, HostForm()->Width(), HostForm()->Height(), ClientOffsetX());
}

// Brings the window's shape up to date when needed, then copies the frame from the cache to the
// window. A new child about to be maximized and a child covered by a maximized one are skipped.
void TSkinProvider::PaintNonClient() {
  TForm* form = HostForm();
  if (MaximizeNewChild || !form || !form->HandleAllocated()) return;
  if (form->FormStyle() == fsMDIChild && MdiMainProvider && MdiMainProvider->HostForm()) {
    TForm* active = MdiMainProvider->HostForm()->ActiveMDIChild();
    if (active && active != form && active->WindowState() == wsMaximized) return;
  }
  if (!MenuItemsRefreshed) {
    MenuItemsRefreshed = true;
    RefreshMainMenu();
  }
  const HWND window = form->Handle();
  const bool iconic = Iconic(form);
  // Setting a region can itself cause a frame paint. SettingRegion keeps that nested call from
  // cutting the shape again, and it is cleared only when a paint gets to the end.
  if (!SettingRegion && RegionStale && (HasFrame() || HasSizingFrame() || iconic)) {
    BuildBorderCutRects();
    RegionStale = false;
    if (!IsWindowVisible(window) || form->WindowState() == wsMaximized) {
      // With redraw set, the system repaints the window for the new shape, so nothing is copied
      // here. The visible, unmaximized case below sets the shape silently and paints the frame
      // itself.
      ApplyWindowRegion(true);
      return;
    }
    ApplyWindowRegion(false);
  }
  SkinData().PaintSuspended = false;
  const HDC dc = GetWindowDC(window);
  if (!dc) return;
  // The window's context is given back in the state it came in, whatever the copying changes.
  const int saved = SaveDC(dc);
  if (HasFrame() || !HasSizingFrame() || iconic)
    CopyCacheToWindow(dc);
  else
    CopyEdgeBands(dc);
  RestoreDC(dc, saved);
  ReleaseDC(window, dc);
  SettingRegion = false;
}

// The rectangles are kept in the provider because MakeFormRegion is built from them; call this
// first when the size or the skin has changed.
void TSkinProvider::BuildBorderCutRects() {
  BorderCutRects = FrameCutRects(SkinData().GetSkinManager(), SkinData().BorderMaskIndex, TitleSectionIndex(),
                                 PaintWidth(), HostForm()->Height());
}

HRGN TSkinProvider::MakeFormRegion(int x, int y) const {
  return MakeCutRegion(BorderCutRects, x, y, PaintWidth(), HostForm() ? HostForm()->Height() : 0);
}

void TSkinProvider::ApplyWindowRegion(bool redraw) {
  TForm* form = HostForm();
  // The shape is left alone as long as a menu loop runs.
  if (!form || !form->HandleAllocated() || InMenuLoop) return;
  const HWND window = form->Handle();
  const bool iconic = IsIconic(window);
  if (!HasFrame() && !iconic) return;
  if (!FirstPaintDone && KeepsOwnRegion(window)) return;
  SettingRegion = true;
  HRGN region;
  // A maximized form shows no frame, so its shape is the window less the frame on each side: 808 x
  // 608 with a frame of 4 leaves (4, 4, 804, 604).
  if (form->WindowState() == wsMaximized)
    region = CreateRectRgn(FrameWidth(), FrameHeight(), form->Width() - FrameWidth(), form->Height() - FrameHeight());
  else
    region = MakeFormRegion(0, 0);
  // The shape now matches the form: a change of size, state or skin marks
  // it stale again, so unchanged frame paints do not cut it anew.
  RegionStale = false;
  // The system takes over the region with this call, so it is not deleted here.
  SetWindowRgn(window, region, redraw);
}

// Composes the grip over its background in a bitmap and copies the result to dc in one go. The
// context has to take window coordinates, which is why EraseClient shifts its origin first.
void TSkinProvider::PaintGrip(HDC dc) {
  TSkinCommonData& data = SkinData();
  TSkinManager* manager = data.GetSkinManager();
  const int index = manager ? manager->MaskIndexOfNames("GLOBALINFO", "GRIPIMAGE") : -1;
  const TSkinMaskData* grip = MaskOf(manager, index);
  TBitmap* cache = data.CacheBitmap();
  if (!grip || !cache) return;
  const TSize size = manager->MaskFrameSize(index);
  auto picture = NewBitmap24(size.cx, size.cy);
  const TPoint place = GripPosition();
  // The backdrop is asked for in client coordinates: a grip at (580, 380) with a client offset of
  // (4, 26) is at (576, 354). The final copy adds the offset again.
  const TPoint g{place.X - ClientOffsetX(), place.Y - ClientOffsetY()};
  TBackdropQuery query;
  query.Offset = g;
  query.Rect = {0, 0, size.cx, size.cy};
  query.DC = picture->Canvas().Handle();
  query.DrawNow = true;
  AskBackdrop(query, HostForm(), true);
  // A plain colour answer contains no border pixels, so they have to be added before the mask is
  // drawn over them.
  if (query.Kind == bkColor) CopyBorderUnderGrip(*picture);
  DrawMaskImage(picture.get(), {0, 0}, 0, 1, *grip, MakeBackdropRef(picture.get(), 0, 0));
  BitBlt(dc, ClientOffsetX() + g.X, ClientOffsetY() + g.Y, size.cx, size.cy, picture->Canvas().Handle(), 0, 0,
         SRCCOPY);
}

// Over a plain background the border's wider right and bottom parts reach
// into the grip's square: they are copied under it.
void TSkinProvider::CopyBorderUnderGrip(TBitmap& picture) {
  TBitmap* cache = SkinData().CacheBitmap();
  const TSkinMaskData* border = MaskOf(SkinData().GetSkinManager(), SkinData().BorderMaskIndex);
  if (!border) return;
  const int wr = border->WR;
  const int wb = border->WB;
  const int w = picture.Width();
  const int h = picture.Height();
  // Nothing is copied unless the border is thicker than the frame both ways; the counts below are
  // therefore positive.
  if (wr <= FrameWidth() || wb <= FrameHeight()) return;
  // Example: a border part of 8 and a frame of 4 reach 4 columns into the grip. In a grip 16 wide
  // they go to column 12 and come from 8 columns before the cache's right edge.
  const int columns = wr - FrameWidth();
  CopyBitmapRect(picture, w - columns, 0, columns, h, *cache, cache->Width() - wr, cache->Height() - FrameHeight() - h);
  const int rows = wb - FrameHeight();
  CopyBitmapRect(picture, 0, h - rows, w, rows, *cache, cache->Width() - FrameWidth() - w, cache->Height() - wb);
}

// Draws one of three things: an icon when the provider has no glyph, a 32-bit glyph blended by its
// alpha in its own size, or any other glyph stretched and copied with clSkinKey as its key colour.
void TSkinProvider::PaintTitleIcon() {
  if (!IconShown()) return;
  TBitmap* cache = SkinData().CacheBitmap();
  const TRect icon = IconRect();
  TBitmap* glyph = TitleIcon().Glyph();
  if (!glyph || glyph->Empty()) {
    // This height only chooses between the large and small start-up icon in CaptionIcon; the drawn
    // size comes from IconWidth and IconHeight.
    const int height = TitleIcon().Height != 0 ? TitleIcon().Height : TitleHeight() - icon.Top;
    DrawIconEx(cache->Canvas().Handle(), icon.Left, icon.Top, CaptionIcon(*HostForm(), height), IconWidth(),
               IconHeight(), 0, nullptr, DI_NORMAL);
    return;
  }
  if (glyph->PixelFormat() == pf32bit) {
    DrawAlphaImage({icon.Left, icon.Top, icon.Left + glyph->Width(), icon.Top + glyph->Height()},
                   {0, 0, glyph->Width(), glyph->Height()}, cache, glyph, MakeBackdropRef(cache, 0, 0), false);
    return;
  }
  // Used for each dimension that the title icon leaves at 0.
  const int automatic = IconSizeFor(TopAreaHeight() - 2);
  const int width = TitleIcon().Width != 0 ? TitleIcon().Width : automatic;
  const int height = TitleIcon().Height != 0 ? TitleIcon().Height : automatic;
  auto stretched = NewBitmap24(width, height);
  StretchBlt(stretched->Canvas().Handle(), 0, 0, width, height, glyph->Canvas().Handle(), 0, 0, glyph->Width(),
             glyph->Height(), SRCCOPY);
  CopyKeyedBitmap(cache, stretched.get(), icon.Left, icon.Top, clSkinKey);
}

// Lays a borderless window showing the cached image over the form, or over its top part only. The
// window is created on the first call and used again until HideCover.
void TSkinProvider::ShowCover(bool full) {
  TForm* form = HostForm();
  if (!form || !form->HandleAllocated()) return;
  if (!CoverForm) {
    CoverForm = std::make_unique<TForm>(&Application());
    CoverForm->Tag = CoverTag;
    CoverForm->SetBorderStyle(bsNone);
    CoverForm->OnPaint = [this](TObject*) { PaintCover(); };
    // Saved before it is replaced, because CoverWindowProc forwards to it and HideCover puts it
    // back.
    CoverSavedWindowProc = CoverForm->WindowProc.Current();
    CoverForm->WindowProc = TWndHandler::OfMethod(&CoverWindowProc, this);
  }
  const HWND cover = CoverForm->Handle();
  ShowWindow(cover, SW_HIDE);
  constexpr UINT flags = SWP_NOACTIVATE | SWP_NOREDRAW | SWP_SHOWWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING;
  const TPoint origin = FormOrigin();
  // A cover that was not topmost would end up behind a topmost form.
  const bool topmost = (GetWindowLongPtr(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  const int height = full ? form->Height() : TopAreaHeight();
  SetWindowPos(cover, topmost ? HWND_TOPMOST : HWND_TOP, origin.X, origin.Y, form->Width(), height, flags);
}

void TSkinProvider::PaintCover() {
  TBitmap* cache = SkinData().CacheBitmap();
  // The cover can be asked to paint while it is being destroyed or after the cache is gone; it
  // then draws nothing.
  if (!CoverForm || !cache || CoverForm->IsDestroying()) return;
  BitBlt(CoverForm->Canvas().Handle(), 0, 0, CoverForm->Width(), CoverForm->Height(), cache->Canvas().Handle(), 0, 0,
         SRCCOPY);
}

void TSkinProvider::HideCover() {
  if (!CoverForm) return;
  // Put back before the form is destroyed, so its last messages no longer pass through this
  // provider.
  CoverForm->WindowProc = CoverSavedWindowProc;
  CoverForm.reset();
}
