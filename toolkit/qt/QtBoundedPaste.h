#pragma once
// Every line edit of the application reads the clipboard and the selection
// so that their owner cannot hold the program (QtClipboardReader.h): the
// program's own and those the platform draws for it (a file dialog's name,
// a font dialog's size, a colour dialog's spin boxes, an editable combo
// box's field). Qt's own paste (Ctrl+V, Shift+Insert), middle-button paste
// and edit menu ask Qt's clipboard, which waits seconds for an owner that
// does not answer, once for each of up to three questions.

// Once, when the application starts.
void BoundLineEditPastes();
