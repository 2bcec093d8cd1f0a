/*
 * Binds one opened source to a scope. The handle is kept apart from the instance, so whether the
 * source is still open is asked of the I/O system before the instance pointer is used.
 */
#include "libraries/SourceScope.h"

#include <memory>

TIOSystem& ProgramIOSystem() {
  if (!IOSystem) IOSystem = std::make_unique<TIOSystem>();
  return *IOSystem;
}

TSourceScope::TSourceScope(const std::string& OpenString, std::uint8_t Mode, TSourcePos Pos)
    : instance_(ProgramIOSystem().Open(OpenString, Mode, Pos)), writing_(Mode == ioWrite) {
  if (instance_) handle_ = instance_->Handle();
}

TSourceScope::~TSourceScope() {
  // Still open here means Close has not run, so the write is marked failed first, while the
  // instance can still be reached.
  if (writing_ && instance_ && IOSystem && IOSystem->IsOpen(handle_)) instance_->InOut()->MarkFailed();
  Close();
}

bool TSourceScope::Close() {
  const bool open = instance_ && IOSystem && IOSystem->IsOpen(handle_);
  instance_ = nullptr;
  return open && IOSystem->Close(handle_, NoPosition);
}
