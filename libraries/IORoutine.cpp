/*
 * Resolves the handle argument to a data source and turns the outcome of a transfer into the
 * routine's Boolean result. Execute calls Transfer, which obtains its source through Source or
 * TextSource; for writers, Transfer calls Write and marks the source when that fails. The free
 * functions at the end report errors and send text.
 */
#include "libraries/IORoutine.h"

#include "engine/RunState.h"
#include "engine/Var.h"
#include "libraries/SourceScope.h"

bool TIORoutine::Execute(TSourcePos pos) {
  const bool transferred = Transfer(pos);
  static_cast<TBaseVar*>(ResultVariable())->SetValue(TValue::Boolean(transferred));
  return true;
}

TIOInst* TIORoutine::Instance(TSourcePos pos, bool sayNotOpened) const {
  std::int32_t handle = 0;
  ValueToInt(GetArgValue(0), handle);
  if (TIOInst* instance = ProgramIOSystem().GetInstance(handle, pos)) return instance;
  if (sayNotOpened) ReportError("Device is not opened", pos, nullptr);
  return nullptr;
}

CountedPtr<IInOut> TIORoutine::Source(TSourcePos pos, bool sayNotOpened) const {
  const TIOInst* instance = Instance(pos, sayNotOpened);
  return instance ? instance->InOut() : nullptr;
}

CountedPtr<IInOut> TIORoutine::TextSource(TSourcePos pos, bool sayNotOpened) const {
  const TIOInst* instance = Instance(pos, sayNotOpened);
  return instance ? instance->TextInOut() : nullptr;
}

bool TIOWriter::Transfer(TSourcePos pos) {
  const CountedPtr<IInOut> source = Source(pos, SaysNotOpened());
  if (!source) return false;
  if (Write(*source, pos)) return true;
  source->MarkFailed();
  return false;
}

bool SourceFailed(IInOut& source, TSourcePos pos) {
  ReportError(source.GetLastError(), pos, nullptr);
  return false;
}

// Stops at the first byte refused, so the bytes before it have already gone to the source; empty
// text succeeds without a write.
bool WriteText(IInOut& source, const std::string& text, TSourcePos pos, bool processMessages) {
  for (char byte : text) {
    if (!source.WriteByte(static_cast<std::uint8_t>(byte))) return SourceFailed(source, pos);
    if (processMessages) ProcessMessages();
  }
  return true;
}
