// The "file" data source: reads an existing file from its first byte, or
// writes a file through the safe writer, which replaces the target only on
// a clean close, so a failed or interrupted save leaves the previous file
// as it was. A save fails when a write to the file fails, when the program
// marks its transfer failed, or when the run writing it was aborted.
//
// The specifier is the path: absolute, or relative to the Files folder.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "plugins/DataSource.h"
#include "runtime/Quoted.h"
#include "runtime/SafeFileWriter.h"

namespace {

std::string SystemError() { return std::strerror(errno); }

class TFileSource final : public TDataSource {
protected:
  const char* TypeName() const override { return "file"; }
  std::uint8_t Flags() const override { return QIO_FLAG_FILE_NAME; }

  bool Open(QIOParams& params, std::uint8_t mode) override {
    if (reading_ || writer_) return Fail("The file is open already");
    const std::string spec = ParamValue(params, "spec");
    if (spec.empty()) return Fail("No file name given");
    path_ = spec.front() == '/' ? spec : FilesFolder(params) + spec;
    switch (mode) {
      case QIO_MODE_READ: return OpenForReading();
      case QIO_MODE_WRITE: return OpenForWriting();
      default: return Fail("Unknown open mode " + std::to_string(mode));
    }
  }

  bool ReadByte(std::uint8_t& byte) override {
    if (!reading_) return Fail("The file is not open for reading");
    const int c = std::getc(reading_.get());
    if (c != EOF) {
      byte = static_cast<std::uint8_t>(c);
      return true;
    }
    return Fail(std::ferror(reading_.get()) ? "Cannot read file " + Quoted(path_) + ": " + SystemError() : "End of file");
  }

  bool WriteByte(std::uint8_t byte) override {
    if (!writer_) return Fail("The file is not open for writing");
    if (writer_->WriteByte(byte)) return true;
    return WriteFailed();
  }

  void Close() override {
    if (writer_) Complete();
    writer_.reset();
    reading_.reset();
    keptBecause_.clear();
  }

  void MarkFailed() override { KeepUnlessInPlace(WriteFailure); }
  void MarkAborted() override { KeepUnlessInPlace("the run was aborted"); }

private:
  bool OpenForReading() {
    reading_.reset(std::fopen(path_.c_str(), "rb"));
    if (!reading_) return Fail("Cannot open file " + Quoted(path_) + ": " + SystemError());
    struct stat info;
    if (fstat(fileno(reading_.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
      reading_.reset();
      return Fail("Cannot open file " + Quoted(path_) + ": " + std::strerror(EISDIR));
    }
    ClearLastError();
    return true;
  }

  bool OpenForWriting() {
    writer_ = std::make_unique<TSafeFileWriter>(path_);
    if (!writer_->Open()) {
      errno = writer_->Error();
      writer_.reset();
      return Fail("Cannot create file " + Quoted(path_) + ": " + SystemError());
    }
    ClearLastError();
    return true;
  }

  static constexpr const char* WriteFailure = "a write to it failed";

  // A clean close replaces the target; once there is a reason to keep it,
  // the target stays, and the last error says why.
  void Complete() {
    if (keptBecause_.empty()) {
      if (!writer_->Commit()) WriteFailed();
    } else if (!writer_->WritesInPlace()) {
      Fail("File " + Quoted(path_) + " left as it was: " + keptBecause_);
    }
  }

  // The first reason stands.
  void Keep(const char* reason) {
    if (keptBecause_.empty()) keptBecause_ = reason;
  }
  // A pipe or a device has taken the bytes already: there is nothing to keep.
  void KeepUnlessInPlace(const char* reason) {
    if (writer_ && !writer_->WritesInPlace()) Keep(reason);
  }

  bool WriteFailed() {
    Keep(WriteFailure);
    errno = writer_->Error();
    return Fail("Cannot write file " + Quoted(path_) + ": " + SystemError());
  }

  struct TCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::string path_;
  std::unique_ptr<std::FILE, TCloser> reading_;
  std::unique_ptr<TSafeFileWriter> writer_;  // while writing
  // Why the target stays as it was at Close: a write to the file failed, or
  // the program marked the transfer failed or the run aborted; empty while
  // the target is to be replaced.
  std::string keptBecause_;
};

}  // namespace

QIO_EXPORT QIOInOut* CreateIO() { return new (std::nothrow) TFileSource; }
