/*
 * Holds the data of a drag and routes the drag to the registered windows. DoDragDrop hands the
 * data to the installed source, and the backend reports the pointer through DesktopDragOver,
 * DesktopDrop and DesktopDragLeave. These turn it into enter, over, leave and drop calls by
 * comparing the registered window under the pointer with CurrentTarget. CurrentTarget and
 * CurrentEffect are shared by the whole program, so only one drag can be followed at a time.
 */
#include "toolkit/win/DragDrop.h"

#include <algorithm>
#include <map>

#include "runtime/AsciiCase.h"
#include "toolkit/win/Window.h"

namespace {

std::map<HWND, IDropTarget*>& Targets() {
  static std::map<HWND, IDropTarget*> targets;
  return targets;
}

IDragSource* Source = nullptr;

// The target the drag is over now, and the last effect it answered.
HWND CurrentTarget = nullptr;
DWORD CurrentEffect = DROPEFFECT_NONE;

// The window or its nearest registered ancestor.
HWND TargetWindowOf(HWND window) {
  for (; window; window = GetParent(window))
    if (Targets().count(window)) return window;
  return nullptr;
}

// An answer is one of the allowed effects, or none.
DWORD Allowed(DWORD effect, DWORD allowed) {
  // Several effects are narrowed to one in the order move, copy, link: an answer of 3 (copy and
  // move) gives move if both are allowed, and copy if only 1 is.
  for (const DWORD single : {DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_LINK})
    if ((effect & single) && (allowed & single)) return single;
  return DROPEFFECT_NONE;
}

void LeaveCurrent() {
  // The state is cleared before the call, so a target that revokes itself inside DragLeave is not
  // told to leave a second time.
  const HWND leaving = CurrentTarget;
  CurrentTarget = nullptr;
  CurrentEffect = DROPEFFECT_NONE;
  if (leaving && Targets().count(leaving)) Targets()[leaving]->DragLeave();
}

}  // namespace

void TDataObject::SetData(const std::string& formatName, std::vector<std::uint8_t> bytes) {
  for (auto& format : formats_)
    if (SameAsciiText(format.first, formatName)) {
      // Replacing in place keeps the format's position and the spelling of its first name.
      format.second = std::move(bytes);
      return;
    }
  formats_.emplace_back(formatName, std::move(bytes));
}

bool TDataObject::HasFormat(const std::string& formatName) const {
  return std::any_of(formats_.begin(), formats_.end(),
                     [&](const auto& format) { return SameAsciiText(format.first, formatName); });
}

std::vector<std::uint8_t> TDataObject::Data(const std::string& formatName) const {
  for (const auto& format : formats_)
    if (SameAsciiText(format.first, formatName)) return format.second;
  return {};
}

std::vector<std::string> TDataObject::Formats() const {
  std::vector<std::string> names;
  for (const auto& format : formats_) names.push_back(format.first);
  return names;
}

bool RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!window || !target || !IsWindow(window) || Targets().count(window)) return false;
  Targets()[window] = target;
  // Only a source that is installed by now hears of the window, so install it before windows
  // register.
  if (Source) Source->AcceptDrops(window, true);
  return true;
}

bool RevokeDragDrop(HWND window) {
  if (!Targets().count(window)) return false;
  // The leave must come before the erase, because LeaveCurrent finds the target through the map.
  if (CurrentTarget == window) LeaveCurrent();
  Targets().erase(window);
  if (Source) Source->AcceptDrops(window, false);
  return true;
}

TDragResult DoDragDrop(const TDataObject& data, DWORD allowedEffects, DWORD& effect) {
  effect = DROPEFFECT_NONE;
  if (!Source) return DRAGDROP_S_CANCEL;
  const TDragResult result = Source->Run(data, allowedEffects, effect);
  // Overrides whatever the source wrote into effect before the drag was cancelled.
  if (result == DRAGDROP_S_CANCEL) effect = DROPEFFECT_NONE;
  return result;
}

DWORD DesktopDragOver(HWND window, const TDataObject& data, DWORD keyState, TPoint screenPoint, DWORD allowed) {
  const HWND target = TargetWindowOf(window);
  if (target != CurrentTarget) {
    LeaveCurrent();
    if (!target) return DROPEFFECT_NONE;
    CurrentTarget = target;
    // The first report over a new target is only an enter; DragOver starts with the next one.
    CurrentEffect = Allowed(Targets()[target]->DragEnter(data, keyState, screenPoint, allowed), allowed);
    return CurrentEffect;
  }
  if (!target) return DROPEFFECT_NONE;
  CurrentEffect = Allowed(Targets()[target]->DragOver(keyState, screenPoint, allowed), allowed);
  return CurrentEffect;
}

// The drop goes to the target the drag is over, when its last answer
// accepted it; otherwise the target gets a leave instead.
DWORD DesktopDrop(HWND window, const TDataObject& data, DWORD keyState, TPoint screenPoint, DWORD allowed) {
  // A drop on a window that had no drag-over yet enters it first, so that there is an answer to go
  // by.
  if (TargetWindowOf(window) != CurrentTarget) DesktopDragOver(window, data, keyState, screenPoint, allowed);
  if (!CurrentTarget || CurrentEffect == DROPEFFECT_NONE) {
    LeaveCurrent();
    return DROPEFFECT_NONE;
  }
  IDropTarget* target = Targets()[CurrentTarget];
  // Cleared before Drop runs, so code inside it finds no drag in progress. A drop ends the drag
  // for the target without a DragLeave.
  CurrentTarget = nullptr;
  CurrentEffect = DROPEFFECT_NONE;
  return Allowed(target->Drop(data, keyState, screenPoint, allowed), allowed);
}

// A top-level window is told that the drag left it also when the drag
// ended over it refused or cancelled.
void DesktopDragLeave(HWND window) {
  if (!CurrentTarget) return;
  if (!window || TargetWindowOf(window) == CurrentTarget || IsChild(window, CurrentTarget)) LeaveCurrent();
}

void SetDragSource(IDragSource* source) { Source = source; }
