#pragma once
// Where the shell's windows stand on the desktop. Tool windows belong to
// the program as a whole, not to the main window: owned by none, they
// stack with the main window as the user arranges them. With the option
// WinsInTask every window stands on its own: tool windows with a task-bar
// entry of their own (WS_EX_APPWINDOW), modal dialogs and the splash with
// the tool-window style; without it the dialogs are owned by the main
// window. The option is read when the window is made. A dialog of a tool
// window may name that window as its owner under WinsInTask.

#include "toolkit/base/Handles.h"

struct TCreateParams;

enum class TWindowRole { ToolWindow, ModalDialog };

void ApplyWinsInTask(TCreateParams& params, TWindowRole role, HWND ownerInTask = nullptr);
