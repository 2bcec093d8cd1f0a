/*
 * Reads and writes the colour and style of the selection through character format messages.
 * SetColor and SetStyle each send a mask naming only what they set, so the other attributes stay
 * as they are. The widget holds the formats, so reading or applying one first makes the window if
 * there is none.
 */
#include "toolkit/controls/RichEdit.h"

// TTextAttributes

CHARFORMAT TTextAttributes::Format() const {
  CHARFORMAT format;
  edit_.HandleNeeded();
  edit_.Perform(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

void TTextAttributes::Apply(CHARFORMAT format) {
  edit_.HandleNeeded();
  edit_.Perform(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

TColor TTextAttributes::Color() const { return Format().crTextColor; }

void TTextAttributes::SetColor(TColor color) {
  CHARFORMAT format;
  format.dwMask = CFM_COLOR;
  // Sent as the automatic colour, not a fixed value, so the text keeps to the system's window text
  // colour.
  if (color == clWindowText)
    format.dwEffects = CFE_AUTOCOLOR;
  else
    format.crTextColor = ColorToRGB(color);
  Apply(format);
}

TFontStyles TTextAttributes::Style() const {
  const DWORD effects = Format().dwEffects;
  TFontStyles style = 0;
  if (effects & CFE_BOLD) style |= fsBold;
  if (effects & CFE_ITALIC) style |= fsItalic;
  if (effects & CFE_UNDERLINE) style |= fsUnderline;
  if (effects & CFE_STRIKEOUT) style |= fsStrikeOut;
  return style;
}

void TTextAttributes::SetStyle(TFontStyles style) {
  CHARFORMAT format;
  // The mask names all four styles, so those missing from the set are switched off: fsBold alone
  // clears italic, underline and strikeout.
  format.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  if (style & fsBold) format.dwEffects |= CFE_BOLD;
  if (style & fsItalic) format.dwEffects |= CFE_ITALIC;
  if (style & fsUnderline) format.dwEffects |= CFE_UNDERLINE;
  if (style & fsStrikeOut) format.dwEffects |= CFE_STRIKEOUT;
  Apply(format);
}

// TRichEdit

TRichEdit::TRichEdit(TComponent* owner) : TCustomEdit(owner), selAttributes_(*this) { AutoSelect = false; }

void TRichEdit::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  params.WindowClass.NativeWidget = "QTextEdit";
}

void TRichEdit::Dispatch(TMessage& message) {
  if (message.Msg == CN_NOTIFY && reinterpret_cast<const NMHDR*>(message.LParam)->code == EN_SELCHANGE) {
    SelectionChange();
    return;
  }
  TCustomEdit::Dispatch(message);
}
