#pragma once
// An open data source as the I/O system hands it out: the plug-in's source,
// with a look at its first bytes for the readers of text. Every call goes
// through to the plug-in's source; bytes looked at and kept are read again
// first. Reading checks for an abort as a long built-in does (EAborted), so
// that data without end, or a line without end, stops at Ctrl+F9.

#include <cstdint>
#include <string>

#include "engine/RunState.h"
#include "runtime/InOut.h"

class TLookAheadInOut final : public IInOut {
public:
  explicit TLookAheadInOut(CountedPtr<IInOut> Source);

  std::string GetTypeName() override { return source_->GetTypeName(); }
  std::string GetLastError() override { return source_->GetLastError(); }
  bool Open(const CountedPtr<IIOParamSys>& Params, std::uint8_t Mode) override;
  bool ReadByte(std::uint8_t& B) override;
  bool WriteByte(std::uint8_t B) override { return source_->WriteByte(B); }
  void Close() override { source_->Close(); }
  std::uint8_t GetFlags() override { return source_->GetFlags(); }
  void MarkFailed() override { source_->MarkFailed(); }
  void MarkAborted() override { source_->MarkAborted(); }

  // At the start of the data (no byte read yet), drops a UTF-8 byte-order
  // mark, which spreadsheets and editors put before a text; other bytes
  // stay to be read. Only the readers of text ask: a byte read sees the
  // data as it is.
  void SkipByteOrderMark();

private:
  bool ReadFromSource(std::uint8_t& B);

  CountedPtr<IInOut> source_;
  std::string ahead_;  // bytes looked at, read again before the source's
  bool started_ = false;
  TAbortCountdown abortCheck_;  // bytes read
};
