// The user caption buttons of a provider and its caption icon's options.

#include "skin/forms/SkinProvider.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Messages.h"

namespace {

// A glyph is held as a copy; none, or an empty picture, leaves no glyph.
void CopyGlyph(std::unique_ptr<TBitmap>& held, const TBitmap* glyph) {
  // Null and an empty picture take the same path, so the glyph getter never has an empty bitmap
  // made here to offer.
  if (!glyph || glyph->Empty()) {
    held.reset();
    return;
  }
  // A bitmap already held is filled again instead of being replaced, so its address stays the
  // same.
  if (!held) held = std::make_unique<TBitmap>();
  held->Assign(*glyph);
}

}  // namespace

TSkinTitleButton::TSkinTitleButton() = default;
TSkinTitleButton::~TSkinTitleButton() = default;

void TSkinTitleButton::SetGlyph(const TBitmap* glyph) { CopyGlyph(glyph_, glyph); }

void TSkinTitleButton::Assign(const TCollectionItem& source) {
  const auto* button = dynamic_cast<const TSkinTitleButton*>(&source);
  // An item of another class is left to the base class; none of the fields below are touched then.
  if (!button) return TCollectionItem::Assign(source);
  Enabled = button->Enabled;
  Name = button->Name;
  UseSkinData = button->UseSkinData;
  OnMouseDown = button->OnMouseDown;
  OnMouseUp = button->OnMouseUp;
  SetGlyph(button->Glyph());
}

TSkinTitleButtons::TSkinTitleButtons(TSkinProvider* provider)
    : TCollection([] { return std::make_unique<TSkinTitleButton>(); }, provider), provider_(provider) {}

TSkinTitleIcon::TSkinTitleIcon() = default;
TSkinTitleIcon::~TSkinTitleIcon() = default;

void TSkinTitleIcon::SetGlyph(const TBitmap* glyph) { CopyGlyph(glyph_, glyph); }

void TSkinProvider::FireTitleButtonMouse(int code, bool down, const TMessage& message) {
  TSkinTitleButton* button = UserButtonOfCode(code);
  if (!button) return;
  const TMouseEvent& event = down ? button->OnMouseDown : button->OnMouseUp;
  // The halves of LParam are read as signed numbers: 0xFFF0 becomes -16, as happens on a screen
  // left of the main one. The handler is told mbLeft whatever the message was.
  if (event) event(button, mbLeft, 0, short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
}
