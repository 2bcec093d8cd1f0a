// Window messages of the text editor.

#include "console/TxCustomEditor.h"
#include "toolkit/win/Caret.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Styles.h"

namespace {

// The editor's commands for the clipboard messages.
constexpr WORD CommandCopy = 388;
constexpr WORD CommandCut = 389;
constexpr WORD CommandPaste = 390;

}  // namespace

void TTxCustomEditor::Dispatch(TMessage& message) {
  // Built on the first call and shared by all editors. The entries are member pointers, which is
  // why Dispatch hands the object along.
  static const TMessageHandlers<TTxCustomEditor> handlers{
      {WM_ERASEBKGND, &TTxCustomEditor::WMEraseBkgnd}, {WM_GETDLGCODE, &TTxCustomEditor::WMGetDlgCode},
      {WM_SETCURSOR, &TTxCustomEditor::WMSetCursor},   {WM_CUT, &TTxCustomEditor::WMCut},
      {WM_COPY, &TTxCustomEditor::WMCopy},             {WM_PASTE, &TTxCustomEditor::WMPaste},
      {WM_EDITORCOMMAND, &TTxCustomEditor::WMEditorCommand}, {WM_SETFOCUS, &TTxCustomEditor::WMSetFocus},
      {WM_KILLFOCUS, &TTxCustomEditor::WMKillFocus},   {WM_HSCROLL, &TTxCustomEditor::WMHScroll},
      {WM_VSCROLL, &TTxCustomEditor::WMVScroll},
  };
  // Messages without an entry go on to the base control.
  if (!handlers.Dispatch(*this, message)) TCustomControl::Dispatch(message);
}

void TTxCustomEditor::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // The base class has filled params by now, so the styles are only added to what it chose.
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  // With these class styles Windows would invalidate the whole client area at every change of
  // width or height.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TTxCustomEditor::CreateWnd() {
  TCustomControl::CreateWnd();
  // A bar is given the window only when CreateParams asked for its style; otherwise it holds a
  // null handle.
  scrollBarHorz_.Handle = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth ? Handle() : nullptr;
  scrollBarVert_.Handle = scrollBars_ == ssVertical || scrollBars_ == ssBoth ? Handle() : nullptr;
  // A new window has no painted pixels, so the next Paint must cover the whole client area and not
  // just the clip rectangle.
  fullRepaint_ = true;
  UpdateLayout();
}

// Every pixel is painted: nothing to erase.
void TTxCustomEditor::WMEraseBkgnd(TMessage& message) { message.Result = 0; }

// A read-only editor does nothing with Tab, Return or Esc: in a dialog they
// go on to the next control, the default button and Cancel, so that the
// keys are never kept where they change nothing.
void TTxCustomEditor::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (!readOnly_) message.Result |= DLGC_WANTTAB | DLGC_WANTALLKEYS;
}

void TTxCustomEditor::WMSetCursor(TMessage& message) {
  TPoint point;
  GetCursorPos(point);
  point = ScreenToClient(point);
  // The arrow replaces only the text cursor, so any other cursor that was set stays visible over
  // the gutter. The hit-test code is needed too: a point on the left border has a negative X and
  // would pass the first test.
  if (point.X < gutterWidth_ && Cursor() == crIBeam && LOWORD(message.LParam) == HTCLIENT) {
    ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
    message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(message);
}

void TTxCustomEditor::WMCut(TMessage& message) {
  // A read-only editor issues no command, yet the message still counts as handled.
  if (!readOnly_) PostCommand(CommandCut);
  message.Result = 1;
}

void TTxCustomEditor::WMCopy(TMessage& message) {
  PostCommand(CommandCopy);
  message.Result = 1;
}

void TTxCustomEditor::WMPaste(TMessage& message) {
  if (!readOnly_) PostCommand(CommandPaste);
  message.Result = 1;
}

void TTxCustomEditor::WMEditorCommand(TMessage& message) {
  Command(static_cast<WORD>(message.WParam));
  message.Result = 1;
}

void TTxCustomEditor::WMSetFocus(TMessage& message) {
  TCustomControl::Dispatch(message);
  // Two pixels less than the cell leave one free above and one below: in a 16-pixel cell the caret
  // covers pixels 1 to 14, as PaintCaret starts it one pixel down. Windows creates a caret hidden,
  // so PaintCaret must follow to place and show it.
  CreateCaret(Handle(), nullptr, 2, cellHeight_ - 2);
  PaintCaret(true);
}

void TTxCustomEditor::WMKillFocus(TMessage& message) {
  TCustomControl::Dispatch(message);
  completion_->CloseUp();
  // A message queue has a single caret, so it is given up with the focus and created anew in
  // WMSetFocus.
  DestroyCaret();
}

// The low word of WParam is the scroll request; the thumb position in the high word is not passed
// on.
void TTxCustomEditor::WMHScroll(TMessage& message) { scrollBarHorz_.DoScroll(LOWORD(message.WParam)); }

void TTxCustomEditor::WMVScroll(TMessage& message) { scrollBarVert_.DoScroll(LOWORD(message.WParam)); }
