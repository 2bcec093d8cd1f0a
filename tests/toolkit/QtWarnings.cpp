/*
 * Routes Qt's warnings and criticals into the living object's list and passes other messages to
 * the handler installed before.
 */
#include "tests/toolkit/QtWarnings.h"

#include <QString>
#include <QtGlobal>

namespace {

std::vector<std::string>* Kept = nullptr;
QtMessageHandler Replaced = nullptr;

void Keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg || type == QtCriticalMsg)
    Kept->push_back(message.toStdString());
  else
    Replaced(type, context, message);
}

}  // namespace

TQtWarnings::TQtWarnings() {
  // Set before the handler goes in, because Keep dereferences it.
  Kept = &messages_;
  Replaced = qInstallMessageHandler(&Keep);
}

TQtWarnings::~TQtWarnings() {
  qInstallMessageHandler(Replaced);
  Kept = nullptr;
}
