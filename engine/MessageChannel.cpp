/*
 * Carries messages and script errors from the engine to the one sink and remembers the last error.
 * All state sits in a single channel object that the functions here share. ReportError records
 * first, then writes unless a TFirstErrorLineOnly has already let its line out.
 */
#include "engine/MessageChannel.h"

#include "engine/Lib.h"
#include "engine/RunState.h"

namespace {

struct TChannel {
  CountedPtr<IXConsBase> Sink;
  std::string LastErrorText;
  TSourcePos LastErrorPos = NoPosition;
  std::string LastErrorLib;
  // A TFirstErrorLineOnly lives, and whether its first error line is out.
  bool FirstErrorLineOnly = false;
  // Set by every written error, but consulted only while FirstErrorLineOnly is on.
  bool ErrorLineWritten = false;
};

TChannel& Channel() {
  // Built on first use, so a call during static initialisation finds it ready.
  static TChannel channel;
  return channel;
}

std::string LibraryPart(const TLib* lib) {
  return lib ? " in \"" + lib->Name() + "\"" : std::string();
}

std::string PositionPart(TSourcePos pos) {
  // The line alone decides; the column is not tested.
  if (pos.Line < 0) return {};
  return " at [" + std::to_string(pos.Line) + ":" + std::to_string(pos.Column) + "] ";
}

}  // namespace

void SetMessageSink(CountedPtr<IXConsBase> sink) {
  TChannel& channel = Channel();
  if (sink == channel.Sink) return;
  channel.Sink = std::move(sink);
  ClearLastError();
}

CountedPtr<IXConsBase> GetMessageSink() { return Channel().Sink; }

void WriteMessage(const std::string& text, std::uint8_t kind, int level) {
  if (const auto& sink = Channel().Sink) sink->Write(text, kind, level);
}

void ExpandMessageLevels(int level) {
  if (const auto& sink = Channel().Sink) sink->ExpandToLevel(level);
}

void ReportError(const std::string& msg, TSourcePos pos, const TLib* lib) {
  TChannel& channel = Channel();
  channel.LastErrorText = msg;
  channel.LastErrorPos = pos;
  // The name is copied, so the record does not depend on the library living on.
  channel.LastErrorLib = lib ? lib->Name() : std::string();
  if (!channel.FirstErrorLineOnly || !channel.ErrorLineWritten) {
    channel.ErrorLineWritten = true;
    WriteMessage(msg + LibraryPart(lib) + PositionPart(pos), lkError, 0);
  }
  // Runs for suppressed lines too, after the error has been recorded.
  EndGuardedRunAtError();
}

TFirstErrorLineOnly::TFirstErrorLineOnly()
    : outerActive_(Channel().FirstErrorLineOnly), outerWritten_(Channel().ErrorLineWritten) {
  Channel().FirstErrorLineOnly = true;
  Channel().ErrorLineWritten = false;
}

TFirstErrorLineOnly::~TFirstErrorLineOnly() {
  // An error line written under the nested guard does not count for the outer one, which may still
  // write its own first line.
  Channel().FirstErrorLineOnly = outerActive_;
  Channel().ErrorLineWritten = outerWritten_;
}

void ClearLastError() {
  TChannel& channel = Channel();
  channel.LastErrorText.clear();
  channel.LastErrorPos = NoPosition;
  channel.LastErrorLib.clear();
}

const std::string& GetLastErrorText() { return Channel().LastErrorText; }

TSourcePos GetLastErrorPos() { return Channel().LastErrorPos; }

const std::string& GetLastErrorLib() { return Channel().LastErrorLib; }
