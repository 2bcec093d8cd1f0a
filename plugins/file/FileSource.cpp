// The "file" data source: reads an existing file from its first byte, or
// writes a file through the safe writer, which replaces the target only on
// a clean close, so a failed or interrupted save leaves the previous file
// as it was. A save fails when a write to the file fails, when the program
// marks its transfer failed, or when the run writing it was aborted.
//
// The specifier is the path: absolute, or relative to the Files folder.
//
// A file is read without blocking: a named pipe or a device whose bytes
// come from another program is waited for in steps, between which the
// program is asked whether to go on, so that nothing another program
// does (or never does) holds the program past an abort or an end.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
      case QIO_MODE_READ: return OpenForReading(params);
      case QIO_MODE_WRITE: return OpenForWriting();
      default: return Fail("Unknown open mode " + std::to_string(mode));
    }
  }

  bool ReadByte(std::uint8_t& byte) override {
    if (!reading_) return Fail("The file is not open for reading");
    if (next_ == end_ && !Refill()) return false;
    byte = buffer_[next_++];
    return true;
  }

  bool WriteByte(std::uint8_t byte) override {
    if (!writer_) return Fail("The file is not open for writing");
    if (writer_->WriteByte(byte)) return true;
    return WriteFailed();
  }

  void Close() override {
    if (writer_) Complete();
    writer_.reset();
    StopReading();
    keptBecause_.clear();
  }

  void MarkFailed() override { KeepUnlessInPlace(WriteFailure); }
  void MarkAborted() override { KeepUnlessInPlace("the run was aborted"); }

private:
  // A named pipe opens once its writer has come: once it has bytes to
  // read, or has been closed again without any.
  bool OpenForReading(QIOParams& params) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(CannotOpen(SystemError()));
    reading_.reset(new TDescriptor{fd});
    next_ = end_ = 0;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      StopReading();
      return Fail(CannotOpen(std::strerror(EISDIR)));
    }
    wait_ = TProgramWait(params);
    if (S_ISFIFO(info.st_mode) && !AwaitBytes()) {
      const std::string failure = LastError();
      StopReading();
      return Fail(CannotOpen(failure));
    }
    ClearLastError();
    return true;
  }

  std::string CannotOpen(const std::string& reason) const { return "Cannot open file " + Quoted(path_) + ": " + reason; }

  // The next bytes into the buffer; false at the end of the data, on a
  // failure and when the program ends the wait for them.
  bool Refill() {
    for (;;) {
      const ssize_t count = ::read(reading_->Fd, buffer_, sizeof buffer_);
      if (count > 0) {
        next_ = 0;
        end_ = static_cast<std::size_t>(count);
        return true;
      }
      if (count == 0) return Fail("End of file");
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return Fail("Cannot read file " + Quoted(path_) + ": " + SystemError());
      if (!AwaitBytes()) return Fail("Cannot read file " + Quoted(path_) + ": " + LastError());
    }
  }

  // Until a read would not wait: bytes came, or the writer has gone. The
  // failure's reason is the last error.
  bool AwaitBytes() {
    pollfd ready{reading_->Fd, POLLIN, 0};
    for (;;) {
      const int count = ::poll(&ready, 1, wait_.Stepped() ? WaitStepMilliseconds : -1);
      if (count > 0) return true;
      if (count < 0 && errno != EINTR) return Fail(SystemError());
      if (!wait_.KeepWaiting()) return Fail("the wait for its data was ended");
    }
  }

  void StopReading() {
    reading_.reset();
    wait_ = TProgramWait();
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

  // Short enough that the program's windows answer in time.
  static constexpr int WaitStepMilliseconds = 20;

  struct TDescriptor {
    int Fd;
    ~TDescriptor() { ::close(Fd); }
  };

  std::string path_;
  std::unique_ptr<TDescriptor> reading_;
  TProgramWait wait_;  // while reading
  std::uint8_t buffer_[1 << 16];
  std::size_t next_ = 0, end_ = 0;  // the buffer's bytes not read yet
  std::unique_ptr<TSafeFileWriter> writer_;  // while writing
  // Why the target stays as it was at Close: a write to the file failed, or
  // the program marked the transfer failed or the run aborted; empty while
  // the target is to be replaced.
  std::string keptBecause_;
};

}  // namespace

QIO_EXPORT QIOInOut* CreateIO() { return new (std::nothrow) TFileSource; }
