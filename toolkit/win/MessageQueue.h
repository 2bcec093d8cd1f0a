#pragma once
// Sending, posting and retrieving messages. Each thread has its own queue of
// posted messages; a message sent to a window of another thread waits in
// that thread's queue until the thread retrieves messages, and the sender
// waits for its result. Retrieval follows the platform's order: messages
// sent from other threads, posted messages, then WM_PAINT for an invalid
// window, then WM_TIMER for a timer that is due.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "toolkit/win/Messages.h"

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window of nullptr posts a message to the calling thread itself.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Window and range filter as the platform's: nullptr and 0, 0 take everything.
bool PeekMessage(MSG& message, HWND window, UINT first, UINT last, UINT remove);
// Waits for a message; false when it is WM_QUIT.
bool GetMessage(MSG& message, HWND window, UINT first, UINT last);
LRESULT DispatchMessage(const MSG& message);
// Blocks until something arrives for the calling thread. Keys held back
// for the loop outside one that had its answer are input that has
// arrived: they go first (DeliverHeldKeys), and it returns.
void WaitMessage();
// The program was asked to end (a logout, a kill): nobody is there to
// answer. Every loop that waits for the user (modal forms, boxes and the
// desktop's dialogs, menus, drags) ends unanswered at its next step, and
// none starts. The application sets it, and clears it when it is reset.
void SetEndRequested(bool requested);
bool EndRequested();

// What a loop that waits for the user does after one step.
enum class TModalStep { Dispatched, Idle, End };
// One step of every loop that waits for the user: dispatches the message
// waiting; Idle when none waits (the loop does its idle work, then calls
// WaitMessage); End when the loop must end unanswered, because an end was
// requested or WM_QUIT came (posted again for the loop outside).
TModalStep ModalLoopStep();
// Sees each message such a step retrieves, before it is dispatched; true
// keeps it from being dispatched. The application passes them to its own
// message hook, which sees its loop's messages. Empty: none.
using TMessageFilter = std::function<bool(MSG& message)>;
void SetModalMessageFilter(TMessageFilter filter);
// Any message (sent, posted, paint or timer) waiting for the calling thread.
bool HasPendingMessages();
// How many messages the window procedures of the calling thread have been
// handed so far. Desktop events reach windows as messages without passing
// the queue: a loop that waited tells by this whether any did.
uint64_t DeliveredMessageCount();

// Message numbers by name, from 0xC000 (see RegisteredNames.h).
UINT RegisterWindowMessage(const std::string& name);

// The position and time of the message retrieved or the input delivered last.
DWORD GetMessagePos();
DWORD GetMessageTime();
// Called by the input layer before it delivers an input message.
void SetCurrentMessageInfo(TPoint screenPoint, DWORD time);

// Where the platform layer reports an exception that escaped a window's
// handler when there is no caller left to take it (a desktop event).
using TExceptionHandler = std::function<void(std::exception_ptr)>;
void SetExceptionHandler(TExceptionHandler handler);
void HandleEscapedException(std::exception_ptr exception);
