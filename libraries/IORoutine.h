#pragma once
// The base of the InOut routines that move data over a data-source handle,
// their first argument. Such a routine never stops the calling statement:
// a failure is an error line at the call, and its Boolean Result tells the
// script whether the transfer succeeded.

#include <cstdint>
#include <string>

#include "engine/Func.h"
#include "runtime/InOut.h"

class TIOInst;

class TIORoutine : public TFunc {
public:
  using TFunc::TFunc;

  // Result := Transfer(pos); always true.
  bool Execute(TSourcePos pos) final;

protected:
  virtual bool Transfer(TSourcePos pos) = 0;

  // The source of the Handle argument (a larger value than 32 bits is a
  // range error). Nil after "Bad data source handle", followed by "Device is
  // not opened" when sayNotOpened. The reference keeps the source usable
  // when an abort closes it while the routine lets window messages through:
  // its next byte then fails.
  CountedPtr<IInOut> Source(TSourcePos pos, bool sayNotOpened) const;
  // Source, for a routine that reads text: a UTF-8 byte-order mark at the
  // start of the data is skipped.
  CountedPtr<IInOut> TextSource(TSourcePos pos, bool sayNotOpened) const;

private:
  TIOInst* Instance(TSourcePos pos, bool sayNotOpened) const;
};

// A routine that writes its value to the source. When it fails, by a write
// the source refused or by a value refused before anything was written,
// the source's transfer is marked failed: the file it writes is then not
// what the program meant, and keeps the old one at Close. A handle that is
// not open has no transfer to mark.
class TIOWriter : public TIORoutine {
public:
  using TIORoutine::TIORoutine;

protected:
  bool Transfer(TSourcePos pos) final;
  virtual bool Write(IInOut& source, TSourcePos pos) = 0;
  // Whether a handle that is not open is reported as "Device is not opened" too.
  virtual bool SaysNotOpened() const { return true; }
};

// Reports the source's last error (also an empty one) at pos; false.
bool SourceFailed(IInOut& source, TSourcePos pos);

// Writes the bytes of text, with processMessages letting window messages
// through after each; false after reporting the source's last error.
bool WriteText(IInOut& source, const std::string& text, TSourcePos pos, bool processMessages = false);
