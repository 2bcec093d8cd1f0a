/*
 * Resizes a neighbouring control while the bar beside it is dragged. MouseDown picks the neighbour
 * and records its size and the mouse place, MouseMove works out each new size from those two
 * records, and MouseUp ends the drag and reports it. A neighbour_ that is not null marks a drag in
 * progress; without a touching control of the same alignment the press does nothing more.
 */
#include "toolkit/controls/Splitter.h"

#include <algorithm>

#include "toolkit/controls/WinControl.h"

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crSizeWE);
  SetParentColor(true);
}

void TSplitter::Paint() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(Color());
  Canvas().FillRect(ClientRect());
}

TControl* TSplitter::FindNeighbour() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* control = Parent()->Controls(i);
    if (control == this || !control->Visible() || control->Align() != Align()) continue;
    const bool touches = Align() == alLeft     ? control->Left() + control->Width() == Left()
                         : Align() == alRight  ? control->Left() == Left() + Width()
                         : Align() == alTop    ? control->Top() + control->Height() == Top()
                                               : control->Top() == Top() + Height();
    if (touches) return control;
  }
  return nullptr;
}

int TSplitter::RoomForNeighbour() const {
  const TRect client = Parent()->ClientRect();
  int room = Vertical() ? client.Width() : client.Height();
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    const TControl* control = Parent()->Controls(i);
    if (control == neighbour_ || !control->Visible()) continue;
    const TAlign align = control->Align();
    const bool sameAxis = Vertical() ? align == alLeft || align == alRight : align == alTop || align == alBottom;
    // The splitter is aligned on this axis too, so its own width is taken off. In a client area
    // 400 wide with only a 3 pixel splitter besides the neighbour, the room is 397.
    if (sameAxis) room -= Extent(*control);
  }
  return room;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (watch.Freed() || button != mbLeft) return;
  neighbour_ = FindNeighbour();
  if (!neighbour_) return;
  // Kept in the parent's coordinates: the splitter moves along with the neighbour's edge, so its
  // own x and y shift under a mouse at rest.
  downAt_ = Along(x, y);
  startSize_ = Extent(*neighbour_);
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TGraphicControl::MouseMove(shift, x, y);
  if (watch.Freed() || !neighbour_ || !(ControlState & csLButtonDown)) return;
  const int moved = Along(x, y) - downAt_;
  const bool grows = Align() == alLeft || Align() == alTop;
  int size = startSize_ + (grows ? moved : -moved);
  size = std::min(size, RoomForNeighbour() - MinSize);
  // With MinSize 30, a neighbour of 100 dragged 80 smaller comes to 20, which becomes 0 with
  // AutoSnap and 30 without.
  if (size < MinSize) size = AutoSnap ? 0 : MinSize;
  ResizeNeighbour(*neighbour_, std::max(size, 0));
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (watch.Freed() || button != mbLeft || !neighbour_) return;
  // Cleared before OnMoved, so the drag is over when the handler runs.
  neighbour_ = nullptr;
  if (OnMoved) OnMoved(this);
}

void TSplitter::ResizeNeighbour(TControl& neighbour, int size) {
  if (size == Extent(neighbour)) return;
  if (Vertical())
    neighbour.SetWidth(size);
  else
    neighbour.SetHeight(size);
  if (Parent()) Parent()->Update();
}

void TSplitter::Dispatch(TMessage& message) {
  // The cursor follows the side the splitter is aligned to.
  if (message.Msg == CM_MOUSEENTER) SetCursor(Vertical() ? crSizeWE : crSizeNS);
  TGraphicControl::Dispatch(message);
}
