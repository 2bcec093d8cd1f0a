#pragma once
// What the desktop's clipboard and primary selection offer and hold, asked
// so that no owner can hold the program. Another program's content is
// asked of it through the display server; Qt would wait seconds for an
// owner that does not answer (one stopped or hung), at every paste, menu
// and idle moment. Here the questions of one paste wait half a second in
// all, and an answer the owner gives after that is none. An owner that let
// one go unanswered is asked nothing more while the program handles that
// input, nor for the input the user gave meanwhile; a paste after it asks
// again (the owner may answer by now), and so does a command the user gave
// (the Paste of a key, a menu or a button), while the questions nobody
// asked for (whether a menu's or a button's Paste is enabled, an idle
// update) spare it for a short while. Everything else (the program's own
// content, a platform without a display server) is read from Qt as it
// stands.

#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QString>

class QMimeData;

// The Has... functions ask what is on offer (a silent owner is spared them
// for a while, unless a command the user gave asks); the others read the
// content for a paste.
bool ClipboardHasText(QClipboard::Mode mode);
QString ClipboardText(QClipboard::Mode mode);
bool ClipboardHasImage();
QImage ClipboardImage();
bool ClipboardHasFormat(const QString& mimeType);
QByteArray ClipboardData(const QString& mimeType);

// Text that a paste or a drop hands a text edit: the clipboard's or the
// selection's read as above when that is where it comes from.
bool MimeDataHasText(const QMimeData& data);
QString MimeDataText(const QMimeData& data);
