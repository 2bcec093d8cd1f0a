/*
 * Opens and closes data sources for scripts and moves variables, characters, bytes and strings
 * over them. Open gives the handle that the other routines take as their first argument. Writers
 * prepare their bytes and pass them to WriteText, leaving the handle lookup and the marking of
 * failures to TIOWriter; readers fetch the source themselves and report their own failures.
 */
#include "libraries/InOutRoutines.h"

#include "engine/Kind.h"
#include "engine/Var.h"
#include "libraries/BuiltInArgs.h"
#include "runtime/Quoted.h"
#include "libraries/SourceScope.h"
#include "libraries/VarEncoding.h"

namespace {

constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t CarriageReturn = 13;

// A zero byte ends a string just as a line end does.
bool EndsText(std::uint8_t byte) { return byte == 0 || byte == CarriageReturn || byte == LineFeed; }

// Anonymous kinds cannot be named in a kind line, except for routine
// variables, whose line is the generic one.
bool IsNamedForRecord(const TKind* kind) { return kind->HasName() || kind->Code() == kcFunction; }

}  // namespace

bool TOpenIO::Execute(TSourcePos pos) {
  const auto mode = static_cast<std::uint8_t>(GetArgValue(1).AsInt());
  const TIOInst* instance = ProgramIOSystem().Open(GetArgValue(0).Str(), mode, pos);
  // A failed open gives handle 0 and lets the statement go on, so the script has to test the
  // result.
  static_cast<TBaseVar*>(ResultVariable())->SetValue(TValue::Integer(instance ? instance->Handle() : 0));
  return true;
}

bool TCloseIO::Execute(TSourcePos pos) {
  std::int32_t handle = 0;
  ValueToInt(GetArgValue(0), handle);
  ProgramIOSystem().Close(handle, pos);
  return true;
}

bool TWriteVarIO::Write(IInOut& source, TSourcePos pos) {
  TVar* v = Arg(1);
  if (!IsNamedForRecord(v->Kind())) {
    ReportError("Cannot save variables with unkown kind " + Quoted(v->Kind()->Name()), pos, nullptr);
    return false;
  }
  // The record is composed in memory first, so a variable that cannot be encoded fails before a
  // byte of it reaches the source.
  std::string bytes;
  return ComposeText([&](TIOFiler& filer) { return WriteVariableRecord(filer, v, pos); }, bytes) &&
         WriteText(source, bytes, pos);
}

bool TReadVarIO::Transfer(TSourcePos pos) {
  const CountedPtr<IInOut> source = TextSource(pos, true);
  if (!source) return false;
  TVar* v = RefArg(1);
  TIOFiler filer(source, fmText);
  std::string kindLine;
  if (!filer.ReadLine(kindLine)) return false;
  const TKind* kind = v->Kind();
  // An unnamed kind has no name to compare, and routine variables share one generic line, so for
  // both the line is read past unchecked.
  if (kind->HasName() && kind->Code() != kcFunction && !SameName(kindLine, kind->Name())) {
    ReportError("Cannot read type " + Quoted(kindLine) + " into " + Quoted(kind->Name()), pos, nullptr);
    return false;
  }
  return ReadVariableValue(filer, v, pos);
}

bool TWriteCharIO::Write(IInOut& source, TSourcePos pos) {
  return WriteText(source, std::string(1, GetArgValue(1).AsChar()), pos);
}

bool TReadCharIO::Transfer(TSourcePos pos) {
  const CountedPtr<IInOut> source = Source(pos, true);
  if (!source) return false;
  std::uint8_t byte = 0;
  if (!source->ReadByte(byte)) return SourceFailed(*source, pos);
  BaseRefArg(*this, 1).SetValue(TValue::Char(static_cast<char>(byte)));
  return true;
}

bool TWriteByteIO::Write(IInOut& source, TSourcePos pos) {
  // Keeps the low eight bits: 256 is written as 0, and -1 as 255, which ReadByte gives back as
  // 255.
  const auto byte = static_cast<char>(GetArgValue(1).AsInt() & 0xFF);
  return WriteText(source, std::string(1, byte), pos);
}

bool TReadByteIO::Transfer(TSourcePos pos) {
  const CountedPtr<IInOut> source = Source(pos, true);
  if (!source) return false;
  std::uint8_t byte = 0;
  if (!source->ReadByte(byte)) return SourceFailed(*source, pos);
  BaseRefArg(*this, 1).SetValue(TValue::Integer(byte));
  return true;
}

bool TWriteStrIO::Write(IInOut& source, TSourcePos pos) {
  const bool useETX = GetArgValue(2).AsBool();
  // The line feed follows only when the whole text went out.
  return WriteText(source, GetArgValue(1).Str(), pos) &&
         (!useETX || WriteText(source, std::string(1, static_cast<char>(LineFeed)), pos));
}

bool TReadStrIO::Transfer(TSourcePos pos) {
  const CountedPtr<IInOut> source = TextSource(pos, true);
  if (!source) return false;
  const bool useETX = GetArgValue(2).AsBool();
  std::uint8_t byte = 0;
  // Only a failure of this first read is an error; a later one simply ends the text. With UseETX,
  // the data "ab", line feed, "c" gives "ab", then "c", and a third call fails. Without it, one
  // call takes everything, line feed included.
  if (!source->ReadByte(byte)) return SourceFailed(*source, pos);
  std::string text;
  do {
    if (useETX && EndsText(byte)) break;
    text += static_cast<char>(byte);
  } while (source->ReadByte(byte));
  BaseRefArg(*this, 1).SetValue(TValue::String(text));
  return true;
}
