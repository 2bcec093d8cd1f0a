/*
 * Lays out, draws, hit-tests and tracks the buttons in a skinned form's caption, along with the
 * MDI child buttons in its menu bar. PickCaptionGlyphs chooses the masks that the size, layout and
 * drawing methods read. LayoutCaptionButtons stores the rectangles that hit testing compares with
 * the mouse, so it has to run first. Drawing goes into the cache bitmap; a change of the hot or
 * pressed button restores that button's backdrop there, redraws it and copies just its rectangle
 * to the window. A hit code identifies a button throughout, with user buttons numbered up from
 * HTUSERBUTTON.
 */
#include "skin/forms/CaptionButtons.h"

#include <algorithm>
#include <string>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/paint/AlphaImages.h"
#include "skin/paint/MaskDrawing.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/paint/TextLayout.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

// Yields null for a code that is no system or child button, such as 0, HTCAPTION or a user
// button's, so callers with an arbitrary code must test the result.
TCaptionButtonData* TCaptionButtons::ButtonOfCode(int code) {
  switch (code) {
    case HTMINBUTTON: return &MinButton;
    case HTMAXBUTTON: return &MaxButton;
    case HTCLOSE: return &CloseButton;
    case HTHELP: return &HelpButton;
    case HTCHILDCLOSE: return &ChildCloseButton;
    case HTCHILDMAX: return &ChildMaxButton;
    case HTCHILDMIN: return &ChildMinButton;
    default: return nullptr;
  }
}

namespace {

void Pick(TCaptionButtonData& button, int mask, bool aligned) {
  button.ImageIndex = mask;
  button.Aligned = aligned;
}

}  // namespace

void PickCaptionGlyphs(TCaptionButtons& buttons, const TSkinManager& manager, bool bigButtons, bool mdiFrame) {
  // Without this section the buttons keep the masks they had.
  if (manager.SectionIndexOf("GLOBALINFO") < 0) return;
  const auto mask = [&](const char* name) { return manager.MaskIndexOfNames("GLOBALINFO", name); };
  const auto pickBig = [&] {
    Pick(buttons.MinButton, mask("BICONMIN"), true);
    Pick(buttons.MaxButton, mask("BICONMAX"), true);
    Pick(buttons.CloseButton, mask("BICONCLOSE"), true);
    Pick(buttons.HelpButton, mask("BICONHELP"), true);
  };
  if (bigButtons) {
    pickBig();
  } else {
    // Help is the one button looked up separately, as a skin may have small glyphs for the others
    // but none for help; the big one then stands in.
    const int smallHelp = mask("SICONHELP");
    Pick(buttons.CloseButton, mask("SICONCLOSE"), false);
    Pick(buttons.MinButton, mask("SICONMIN"), false);
    Pick(buttons.MaxButton, mask("SICONMAX"), false);
    Pick(buttons.HelpButton, smallHelp >= 0 ? smallHelp : mask("BICONHELP"), false);
  }
  const bool childButtons = mdiFrame && !(manager.ComponentState() & csDesigning);
  // The close glyph speaks for the whole set: if it is not found, all the buttons go over to the
  // big glyphs together, so sizes do not mix.
  if (buttons.CloseButton.ImageIndex == -1) {  // the skin has no small glyphs
    pickBig();
    if (childButtons) {
      buttons.ChildMinButton.ImageIndex = mask("BICONMIN");
      buttons.ChildMaxButton.ImageIndex = mask("BICONMAX");
      buttons.ChildCloseButton.ImageIndex = mask("BICONCLOSE");
    }
    for (TCaptionButtonData* child : {&buttons.ChildMinButton, &buttons.ChildMaxButton, &buttons.ChildCloseButton})
      child->Aligned = true;
  } else if (childButtons) {
    Pick(buttons.ChildMinButton, mask("SICONMIN"), false);
    Pick(buttons.ChildMaxButton, mask("SICONMAX"), false);
    Pick(buttons.ChildCloseButton, mask("SICONCLOSE"), false);
    // Reached when the main buttons have glyphs but there is no small one for the child buttons:
    // they borrow the main buttons' masks and are aligned like big ones.
    if (buttons.ChildMinButton.ImageIndex == -1) {
      Pick(buttons.ChildMinButton, buttons.MinButton.ImageIndex, true);
      Pick(buttons.ChildMaxButton, buttons.MaxButton.ImageIndex, true);
      Pick(buttons.ChildCloseButton, buttons.CloseButton.ImageIndex, true);
    }
  }
  buttons.UserButtonMask = mask("TITLEBUTTON");
}

// An image holds its frames side by side and only half its height counts: 63 by 42 with 3 frames
// gives 21 by 21. A frames of 0 means the mask's own ImageCount, and the lower bound of 1 prevents
// a division by zero. With no manager or no valid mask the result is a square of the fallback
// size.
TSize CaptionGlyphSize(const TSkinManager* manager, int mask, int fallback, int frames) {
  if (!manager || !manager->IsMaskIndex(mask)) return {fallback, fallback};
  const TSkinMaskData& data = manager->Masks[mask];
  if (data.Image) return {data.Image->Width() / std::max(frames ? frames : int(data.ImageCount), 1), data.Image->Height() / 2};
  return manager->MaskFrameSize(mask);
}

// The mask must be a valid index; unlike in CaptionGlyphSize it is not tested here.
int TitleBarCornerWidth(const TSkinManager& manager, int mask) {
  const TSkinMaskData& data = manager.Masks[mask];
  return data.Image ? data.Image->Width() / 9 : manager.MaskFrameSize(mask).cx / 3;
}

void WriteCaptionText(TCanvas& canvas, const std::string& caption, bool enabled, TRect band, unsigned flags,
                      int titleSection, bool active, TSkinManager* manager) {
  TSize size{};
  // Measured with the font selected in the canvas, so the caller has to set the caption font
  // first.
  GetTextExtentPoint32(canvas.Handle(), caption, &size);
  // Shrinks the band to the text's own height, centred: text 14 high in a band from 0 to 30 gets 8
  // to 22.
  band.Top += (band.Height() - size.cy) / 2;
  band.Bottom = band.Top + size.cy;
  WriteSectionText(canvas, caption.c_str(), enabled, band, flags, titleSection, active, manager);
}

void PlaceButtonVertically(TCaptionButtonData& button, int valign, int bandHeight, int height, bool zoomed,
                           int frameHeight, bool raiseSmall) {
  // A button 14 high in a band of 30 gets 8. The 2 added for heights under 16 moves it down to 10;
  // unaligned buttons get that only with raiseSmall.
  const int centred = (bandHeight - height) / 2;
  if (!button.Aligned)
    button.Rect.Top = centred + (raiseSmall && height < 16 ? 2 : 0);
  else if (valign == 0 || valign == -1)
    button.Rect.Top = centred + (height < 16 ? 2 : 0);
  else if (valign == 1)
    button.Rect.Top = zoomed ? frameHeight - 1 : 0;
  // Taken from Top whichever case applied; for an aligned button with a valign other than -1, 0 or
  // 1, Top is the one it came in with.
  button.Rect.Bottom = button.Rect.Top + height;
}

// ---- the provider's caption buttons

namespace {

constexpr int DefaultButtonSize = 21;
constexpr int DefaultChildButtonSize = 16;
// The space left between the system buttons and the user buttons.
constexpr int UserButtonsGap = 8;

const TSkinManager* ManagerOf(const TSkinProvider& provider) { return provider.SkinData().GetSkinManager(); }

bool IsMaximized(const TForm* form) { return form && form->WindowState() == wsMaximized; }

bool IsIconicForm(const TForm* form) {
  return form && form->HandleAllocated() && IsIconic(const_cast<TForm*>(form)->Handle());
}

bool HelpShown(const TForm* form) { return form && (form->BorderIcons() & biHelp); }

TBackdropRef CacheBackdrop(TBitmap* cache) { return {cache, 0, 0, clSkinKey, true}; }

}  // namespace

// The close button's glyph sets the height for all system and user buttons, so they line up in one
// row.
int TSkinProvider::CaptionButtonHeight() const {
  return CaptionGlyphSize(ManagerOf(*this), Buttons.CloseButton.ImageIndex, DefaultButtonSize).cy;
}

int TSkinProvider::SystemButtonWidth(const TCaptionButtonData& button) const {
  return CaptionGlyphSize(ManagerOf(*this), button.ImageIndex, DefaultButtonSize).cx;
}

int TSkinProvider::UserButtonWidth(const TSkinTitleButton& button) const {
  const int frame = CaptionGlyphSize(ManagerOf(*this), Buttons.UserButtonMask, DefaultButtonSize).cx;
  const TBitmap* glyph = button.Glyph();
  // A glyph keeps a pixel free on each side: one 30 wide needs 32, even where the skin's frame is
  // only 21, while a small glyph gets the full frame.
  return std::max(glyph ? glyph->Width() + 2 : 0, frame);
}

int TSkinProvider::ChildButtonWidth() const {
  // The 3 overrides the mask's ImageCount, and the close glyph's size serves all three child
  // buttons.
  return CaptionGlyphSize(ManagerOf(*this), Buttons.ChildCloseButton.ImageIndex, DefaultChildButtonSize, 3).cx;
}

int TSkinProvider::ChildButtonHeight() const {
  return CaptionGlyphSize(ManagerOf(*this), Buttons.ChildCloseButton.ImageIndex, DefaultChildButtonSize, 3).cy;
}

// Adds up the widths and gaps that LayoutCaptionButtons steps through, so a change to the spacing
// there belongs here too. With a right margin of 4, a gap of 2 and close, maximize and minimize
// each 21 wide, it gives 4 + 3 * 23 = 73; one user button of 21 adds 8 + 23, making 104.
int TSkinProvider::ButtonsAreaWidth() const {
  const TSkinManager* manager = ManagerOf(*this);
  if (!manager) return 0;
  const int gap = BigButtons() ? manager->GlobalInfo.CaptionButtonSpacing : 0;
  int width = manager->GlobalInfo.CaptionButtonsRight;
  if (SysMenu && SysMenu->CloseShown()) {
    width += SystemButtonWidth(Buttons.CloseButton) + gap;
    if (SysMenu->MaximizeShown()) width += SystemButtonWidth(Buttons.MaxButton) + gap;
    if (SysMenu->MinimizeShown()) width += SystemButtonWidth(Buttons.MinButton) + gap;
    if (HelpShown(HostForm())) width += SystemButtonWidth(Buttons.HelpButton) + gap;
  }
  if (TitleButtons().Count() > 0) width += UserButtonsGap;
  for (int i = 0; i < TitleButtons().Count(); ++i) width += UserButtonWidth(TitleButtons().Item(i)) + gap;
  return width;
}

TSkinTitleButton* TSkinProvider::UserButtonOfCode(int code) const {
  // Codes below HTUSERBUTTON give a negative index and those past the last button one too large;
  // both yield null, which is how the callers tell user buttons from the rest.
  const int index = code - HTUSERBUTTON;
  return index >= 0 && index < TitleButtons().Count() ? &TitleButtons().Item(index) : nullptr;
}

TCaptionButtonData* TSkinProvider::ButtonRecord(int code) {
  if (TSkinTitleButton* item = UserButtonOfCode(code)) return &item->Data;
  return Buttons.ButtonOfCode(code);
}

int TSkinProvider::GlobalOrFormMask(const char* name) const {
  const TSkinManager* manager = ManagerOf(*this);
  if (!manager) return -1;
  // The skin's global section goes first; the form's own section is asked only when the glyph is
  // missing there.
  const int global = manager->MaskIndexOfNames("GLOBALINFO", name);
  if (global >= 0) return global;
  return manager->MaskIndexOf(SkinData().SectionIndex, SkinData().SkinSection(), name);
}

int TSkinProvider::CurrentButtonMask(int code) const {
  switch (code) {
    case HTMAXBUTTON:
      // The glyph shows what a click would do now, so a maximized form's button carries the
      // restore glyph. The stored ImageIndex stays as it is, which is why drawing code has to ask
      // here rather than read the record.
      if (IsMaximized(HostForm())) return GlobalOrFormMask("BICONNORM");
      if (IsIconicForm(HostForm())) return GlobalOrFormMask("BICONMAX");
      return Buttons.MaxButton.ImageIndex;
    case HTMINBUTTON:
      return IsIconicForm(HostForm()) ? GlobalOrFormMask("BICONNORM") : Buttons.MinButton.ImageIndex;
    case HTCHILDMAX: {
      const TForm* child = HostForm() ? HostForm()->ActiveMDIChild() : nullptr;
      if (!IsMaximized(child)) return Buttons.ChildMaxButton.ImageIndex;
      const TSkinManager* manager = ManagerOf(*this);
      // The child buttons are normally small, so the small restore glyph is preferred and the big
      // one is the fallback.
      const int small = manager ? manager->MaskIndexOfNames("GLOBALINFO", "SICONNORM") : -1;
      return small >= 0 ? small : GlobalOrFormMask("BICONNORM");
    }
    default:
      if (const TSkinTitleButton* item = UserButtonOfCode(code)) return item->Data.ImageIndex;
      const TCaptionButtonData* record = const_cast<TCaptionButtons&>(Buttons).ButtonOfCode(code);
      return record ? record->ImageIndex : -1;
  }
}

bool TSkinProvider::CaptionButtonEnabled(int code) const {
  const TSkinSystemMenu* child = ActiveChildProvider ? ActiveChildProvider->SysMenu : nullptr;
  switch (code) {
    case HTMAXBUTTON:
      // On a maximized form this button restores, so it is the restore command that has to be
      // enabled; the minimize button of an iconic form works the same way.
      return SysMenu && (IsMaximized(HostForm()) ? SysMenu->RestoreEnabled() : SysMenu->MaximizeEnabled());
    case HTMINBUTTON:
      return SysMenu && (IsIconicForm(HostForm()) ? SysMenu->RestoreEnabled() : SysMenu->MinimizeEnabled());
    // The child's own system menu decides; while no active child provider or menu is known, the
    // button counts as enabled.
    case HTCHILDMAX: return !child || child->RestoreEnabled();
    case HTCHILDMIN: return !child || child->MinimizeEnabled();
    default:
      if (const TSkinTitleButton* item = UserButtonOfCode(code)) return item->Enabled;
      return true;
  }
}

void TSkinProvider::DrawButtonMask(const TCaptionButtonData& button, int mask, bool faded) {
  const TSkinManager* manager = ManagerOf(*this);
  TBitmap* cache = SkinData().CacheBitmap();
  if (!manager || !manager->IsMaskIndex(mask) || !cache) return;
  // Draws over what the cache already holds, so callers put the clean backdrop back first;
  // otherwise the new state would mix with the old one.
  DrawMaskImage(cache, button.Rect.TopLeft(), button.State, faded ? 2 : 1, manager->Masks[mask], CacheBackdrop(cache));
}

void TSkinProvider::PlaceCaptionButton(TCaptionButtonData& button, int mask, const TSkinTitleButton* item,
                                       bool enabled) {
  const TSkinManager* manager = ManagerOf(*this);
  // The caller sets Rect.Right beforehand; the button grows leftwards from it, and the caller
  // reads Rect.Left to go on to the next.
  button.Rect.Left = button.Rect.Right - (item ? UserButtonWidth(*item) : SystemButtonWidth(button));
  const int valign = manager ? manager->GlobalInfo.CaptionButtonVAlign : 0;
  PlaceButtonVertically(button, valign, TitleHeight() + FrameHeight(), CaptionButtonHeight(),
                        IsMaximized(HostForm()), FrameHeight(), BigButtons());
  // A user button without a skin frame comes with mask -1: it is placed so that it can be hit, but
  // only its glyph is drawn. An inactive form fades its buttons just as a disabled one is.
  if (mask >= 0) DrawButtonMask(button, mask, !(ActiveLook && enabled));
}

void TSkinProvider::DrawUserGlyph(const TSkinTitleButton& item, int offset) {
  TBitmap* glyph = item.Glyph();
  TBitmap* cache = SkinData().CacheBitmap();
  if (!glyph || !cache) return;
  const TRect& r = item.Data.Rect;
  // Centred in the button, then shifted by offset: a glyph 16 wide in a button 22 wide starts 3
  // pixels in, or 4 when pressed.
  const int x = r.Left + (UserButtonWidth(item) - glyph->Width()) / 2 + offset;
  const int y = r.Top + (CaptionButtonHeight() - glyph->Height()) / 2 + offset;
  if (glyph->PixelFormat() == pf32bit) {
    DrawAlphaImage({x, y, x + glyph->Width(), y + glyph->Height()}, {0, 0, glyph->Width(), glyph->Height()}, cache,
                   glyph, CacheBackdrop(cache), false);
    return;
  }
  // Glyphs without an alpha channel take the colour of their bottom left pixel as transparent. The
  // work is done on a copy, so the button's own bitmap keeps its format.
  TBitmap copy;
  copy.Assign(*glyph);
  copy.SetPixelFormat(pf24bit);
  const TColor key = copy.Canvas().Pixel(0, copy.Height() - 1);
  CopyKeyedBitmap(cache, &copy, x, y, key);
}

void TSkinProvider::LayoutCaptionButtons() {
  const TSkinManager* manager = ManagerOf(*this);
  if (!HasFrame() || !manager) return;
  // Comes before any drawing, so that a repeated layout does not paint over the buttons of the
  // last one.
  RestoreButtonsBackdrop();
  const int gap = BigButtons() ? manager->GlobalInfo.CaptionButtonSpacing : 0;
  // x is the right edge of the next button and moves left. With a paint width of 400, frame 4, gap
  // 2 and right margin 5 it starts at 389; a close button 21 wide takes 368 to 389 and the next
  // one ends at 366.
  int x = PaintWidth() - FrameWidth() - gap - manager->GlobalInfo.CaptionButtonsRight;
  const auto placeSystem = [&](int code) {
    TCaptionButtonData& button = *Buttons.ButtonOfCode(code);
    const int mask = CurrentButtonMask(code);
    // A button the skin has no glyph for takes no room; its neighbour moves up.
    if (mask < 0) return;
    button.Rect.Right = x;
    PlaceCaptionButton(button, mask, nullptr, CaptionButtonEnabled(code));
    x = button.Rect.Left - gap;
  };
  // Without a close button none of the system buttons are placed. CaptionBandCode goes by the same
  // condition, so the two have to change together.
  if (SysMenu && SysMenu->CloseShown()) {
    placeSystem(HTCLOSE);
    if (SysMenu->MaximizeShown()) placeSystem(HTMAXBUTTON);
    if (SysMenu->MinimizeShown()) placeSystem(HTMINBUTTON);
    if (HelpShown(HostForm())) placeSystem(HTHELP);
  }
  if (TitleButtons().Count() > 0) x -= UserButtonsGap;
  for (int i = 0; i < TitleButtons().Count(); ++i) {
    TSkinTitleButton& item = TitleButtons().Item(i);
    // Worked out at each layout, so a change of UseSkinData shows from the next one on; -1 means
    // that no frame is drawn behind the glyph.
    item.Data.ImageIndex = item.UseSkinData && manager->IsMaskIndex(Buttons.UserButtonMask) ? Buttons.UserButtonMask : -1;
    item.Data.Rect.Right = x;
    PlaceCaptionButton(item.Data, item.Data.ImageIndex, &item, item.Enabled);
    DrawUserGlyph(item, 0);
    x = item.Data.Rect.Left - gap;
  }
  if (ChildButtonsShown()) LayoutChildButtons();
}

void TSkinProvider::LayoutChildButtons() {
  const int w = ChildButtonWidth();
  const int h = ChildButtonHeight();
  // Centres the buttons in the menu bar at the foot of the top area, one pixel higher: with a top
  // area of 50, a bar of 20 and buttons 16 high, 50 - 2 - 16 - 1 = 31.
  const int top = TopAreaHeight() - (MenuBarHeight() - h) / 2 - h - 1;
  const int right = HostForm()->Width() - FrameWidth();
  const auto place = [&](int code, int left) {
    TCaptionButtonData& button = *Buttons.ButtonOfCode(code);
    button.Rect = {left, top, left + w, top + h};
    DrawButtonMask(button, CurrentButtonMask(code), !(ActiveLook && CaptionButtonEnabled(code)));
  };
  place(HTCHILDMIN, PaintWidth() - FrameWidth() - 3 * w - 3);
  // Each button adds its width and one pixel: at 16 wide, close starts 17 pixels from the frame,
  // maximize 34 and minimize 51.
  place(HTCHILDMAX, right - 2 * w - 2);
  place(HTCHILDCLOSE, right - w - 1);
}

// Counted from the right: close, maximize, minimize, help, then the user
// buttons; the system ones only while the caption shows a close button.
int TSkinProvider::CaptionBandCode(int x) {
  const auto under = [x](const TCaptionButtonData& button) {
    // Both ends count as inside. A button that was never placed has an empty rectangle and must
    // not be hit, hence the width test. Only x is compared, as CaptionHitTest has already checked
    // the height.
    return button.Rect.Right > button.Rect.Left && button.Rect.Left <= x && x <= button.Rect.Right;
  };
  if (SysMenu && SysMenu->CloseShown()) {
    const TForm* form = HostForm();
    const bool iconic = IsIconicForm(form);
    if (under(Buttons.CloseButton)) return HTCLOSE;
    if (SysMenu->MaximizeShown() && under(Buttons.MaxButton)) {
      // A button that would do nothing answers HTCAPTION, so a press there acts on the caption.
      // Restoring counts only when the form is not iconic, because then the minimize button
      // restores it.
      const bool acts = SysMenu->MaximizeEnabled() || (SysMenu->RestoreEnabled() && !iconic);
      return acts ? HTMAXBUTTON : HTCAPTION;
    }
    if ((SysMenu->MinimizeShown() || iconic) && under(Buttons.MinButton))
      return iconic || SysMenu->MinimizeEnabled() ? HTMINBUTTON : HTCAPTION;
    if (HelpShown(form) && under(Buttons.HelpButton)) return HTHELP;
  }
  for (int i = 0; i < TitleButtons().Count(); ++i) {
    const TSkinTitleButton& item = TitleButtons().Item(i);
    // Adding the index is what UserButtonOfCode undoes. A disabled user button behaves as plain
    // caption.
    if (under(item.Data)) return item.Enabled ? HTUSERBUTTON + i : HTCAPTION;
  }
  return HTCAPTION;
}

// The toolkit's forms never get emulated scroll bars, so only the grip
// mode decides whether the grip counts.
int TSkinProvider::CodeBelowCaption(TPoint p) {
  const TSkinManager* manager = ManagerOf(*this);
  if (GripMode == gmRightBottom && manager && manager->MaskIndexOfNames("GLOBALINFO", "GRIPIMAGE") >= 0) {
    const TPoint grip = GripPosition();
    // Everything right of and below the grip's corner counts as the bottom right border, so the
    // system sizes the form from there.
    if (grip.Y < p.Y && grip.X < p.X) return HTBOTTOMRIGHT;
  }
  if (ChildButtonsShown())
    for (int code : {HTCHILDCLOSE, HTCHILDMAX, HTCHILDMIN})
      if (PtInRect(Buttons.ButtonOfCode(code)->Rect, p)) return code;
  // 0 tells CaptionHitTest that nothing here was hit.
  return 0;
}

LRESULT TSkinProvider::CaptionHitTest(const TMessage& message) {
  // The casts keep the sign, since screen points on a monitor left of or above the primary one are
  // negative.
  const TPoint p = ToFormPoint(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
  const TForm* form = HostForm();
  // A maximized form lets its outer pixels through to what lies beside it.
  if (IsMaximized(form) && !PtInRect(TRect{2, 2, form->Width() - 4, form->Height() - 4}, p)) {
    // The mouse is leaving the form here, so a button still lit has to go dark first.
    SetHotButton(0, true);
    return HTTRANSPARENT;
  }
  const int height = CaptionButtonHeight();
  // The band in which buttons are sought is centred like the buttons themselves; above and below
  // it only the grip and the child buttons are tried.
  const int top = (TitleHeight() + FrameHeight() - height) / 2;
  int code = 0;
  if (top <= p.Y && p.Y <= top + height) {
    const bool onIcon = FrameWidth() <= p.X && p.X <= FrameWidth() + IconRect().Width();
    code = onIcon ? HTSYSMENU : CaptionBandCode(p.X);
  } else {
    code = CodeBelowCaption(p);
    if (code == HTBOTTOMRIGHT) return code;
  }
  // The free caption clears the hot button too, or a button left through
  // the caption would stay lit.
  SetHotButton(code, true);
  // With nothing of the skin's hit, the result already in the message stands.
  return code != 0 ? code : message.Result;
}

void TSkinProvider::SetHotButton(int code, bool redraw) {
  // Hit tests come with every mouse move; leaving here when nothing changed spares a repaint each
  // time.
  if (code == HotCode) return;
  if (TCaptionButtonData* old = ButtonRecord(HotCode)) {
    // State is 0 for normal, 1 for hot and 2 for pressed. The old button is reset and redrawn
    // while HotCode still names it.
    old->State = 0;
    if (redraw) RedrawCaptionButton(HotCode);
  }
  HotCode = code;
  if (TCaptionButtonData* button = ButtonRecord(code)) button->State = 1;
  // Moving on to another button, or to none, drops a press that was under way.
  ButtonPressed = false;
  if (redraw) RedrawCaptionButton(code);
}

void TSkinProvider::SetPressedButton(int code) {
  if (code != HotCode)
    if (TCaptionButtonData* old = ButtonRecord(HotCode)) {
      old->State = 0;
      RedrawCaptionButton(HotCode);
    }
  // The maximize button is worth pressing if it can maximize or, on a maximized form, restore;
  // otherwise the press leaves no button hot.
  const bool maximizeActs =
      SysMenu && (SysMenu->MaximizeEnabled() || (IsMaximized(HostForm()) && SysMenu->RestoreEnabled()));
  if (code == HTMAXBUTTON && !maximizeActs) {
    HotCode = 0;
    return;
  }
  HotCode = code;
  TCaptionButtonData* button = ButtonRecord(code);
  if (button && (code != HTCHILDMAX || (SysMenu && SysMenu->MaximizeEnabled()))) button->State = 2;
  ButtonPressed = true;
  // Runs even when the code was already hot, since the button goes from state 1 to 2.
  RedrawCaptionButton(code);
}

// A user button is restored and copied over its own width: a wide glyph
// moved by a press would otherwise leave pixels beside a system-wide strip.
void TSkinProvider::RedrawCaptionButton(int code) {
  TCaptionButtonData* button = ButtonRecord(code);
  TBitmap* cache = SkinData().CacheBitmap();
  // Where a narrow form pushes a button onto the icon, nothing is redrawn, so the icon is not
  // painted over.
  if (!button || !cache || !ButtonsBackdrop || IconRect().Right >= button->Rect.Left) return;
  // A minimize of the active child that cannot minimize keeps its look.
  if (code == HTCHILDMIN && ActiveChildProvider && !CaptionButtonEnabled(code)) return;
  const TSkinTitleButton* item = UserButtonOfCode(code);
  const TRect& r = button->Rect;
  const int width = item ? UserButtonWidth(*item) : SystemButtonWidth(*button);
  const int height = CaptionButtonHeight();
  // The backdrop was taken from the cache's top right, one pixel in from the right edge.
  const int backdropLeft = PaintWidth() - ButtonsBackdrop->Width() - 1;
  // Wipes the button's old state, shifting from cache to backdrop coordinates: with a paint width
  // of 400 and a backdrop 100 wide, backdropLeft is 299, so a button at 368 is restored from 69.
  BitBlt(cache->Canvas().Handle(), r.Left, r.Top, width, height, ButtonsBackdrop->Canvas().Handle(),
         r.Left - backdropLeft, r.Top, SRCCOPY);
  // In an inactive form only buttons at rest are faded; one under the mouse or pressed shows in
  // full, unless it is a disabled system or child button.
  const bool normalInactive = button->State == 0 && !ActiveLook;
  if (!item)
    DrawButtonMask(*button, CurrentButtonMask(code), !CaptionButtonEnabled(code) || normalInactive);
  else if (item->UseSkinData)
    DrawButtonMask(*button, item->Data.ImageIndex, normalInactive);
  if (item) DrawUserGlyph(*item, button->State == 2 ? 1 : 0);
  TForm* form = HostForm();
  if (!form || !form->HandleAllocated()) return;
  const HWND window = form->Handle();
  // The caption lies outside the client area, so the window's own DC is needed. Its origin is the
  // form's corner, as the cache's is, so the same coordinates serve both.
  if (const HDC dc = GetWindowDC(window)) {
    BitBlt(dc, r.Left, r.Top, width, height, cache->Canvas().Handle(), r.Left, r.Top, SRCCOPY);
    ReleaseDC(window, dc);
  }
}

void TSkinProvider::ShowSystemMenu(int x, int y) {
  if (!SysMenu) return;
  if (MakeSkinMenu) {
    TMenuItem& items = SysMenu->Items();
    // The list of the last showing goes with the separator put after it, so that
    // separators do not pile up over the showings.
    if (items.Count() > 0 && items.Items(0)->Name() == "SkinSelectItem") {
      delete items.Items(0);
      // With the list gone its separator has moved up to index 0, so the same place is looked at
      // again.
      if (items.Count() > 0 && items.Items(0)->IsLine()) delete items.Items(0);
    }
    SysMenu->AddSkinList();
    TSkinManager* manager = SkinData().GetSkinManager();
    // Hooked after the skin list is added, so that the new entries are in the menu by then.
    if (manager && manager->SkinnedPopups()) manager->SkinableMenus().HookPopupMenu(SysMenu, true);
  }
  if (TForm* form = HostForm(); form && form->HandleAllocated()) SysMenu->SetWindowHandle(form->Handle());
  SysMenu->Popup(x, y);
}
