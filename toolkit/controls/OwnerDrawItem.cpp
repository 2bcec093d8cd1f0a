/*
 * Turns a draw request into a painted item: the state flags choose the canvas colours, then the
 * text goes over a filled background. BeginDrawItem has to run before DrawItemText, which fills
 * with whatever brush it finds.
 */
#include "toolkit/controls/OwnerDrawItem.h"

#include "toolkit/win/ControlMessages.h"

TOwnerDrawState BeginDrawItem(TCanvas& canvas, const DRAWITEMSTRUCT& item, TWinControl& control) {
  TOwnerDrawState state = 0;
  if (item.itemState & ODS_SELECTED) state |= odSelected;
  if (item.itemState & ODS_FOCUS) state |= odFocused;
  if (item.itemState & ODS_COMBOBOXEDIT) state |= odComboBoxEdit;
  if (item.itemState & ODS_DISABLED) state |= odDisabled;
  canvas.SetHandle(item.hDC);
  canvas.Font().Assign(control.Font());
  canvas.Brush().SetColor((state & odSelected) ? clHighlight : control.Color());
  if (state & odSelected) canvas.Font().SetColor(clHighlightText);
  // Tested after the selection, so an item both selected and disabled has grey text on the
  // highlight.
  if (state & odDisabled) canvas.Font().SetColor(clGrayText);
  return state;
}

void DrawItemText(TCanvas& canvas, const TRect& rect, const std::string& text) {
  canvas.FillRect(rect);
  canvas.TextOut(rect.Left + 2, rect.Top, text);
}
