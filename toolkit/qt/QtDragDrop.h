#pragma once
// Drags through Qt: registered windows take Qt's drag events, and
// DoDragDrop runs a QDrag. Data travels as MIME data (QtMimeTypes.h).

#include "toolkit/win/DragDrop.h"

IDragSource& QtDragSource();

// A drag of Qt's own that begins once every mouse button is up already
// ends at once, without a drop; the input read after a drag's end waits
// until what its release does is done (installed once, at the start).
void KeepDragsInStepWithTheRelease();
