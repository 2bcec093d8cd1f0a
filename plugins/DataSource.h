#pragma once
// The plug-in's side of a data source: derive from TDataSource, implement its
// operations, and export a CreateIO that returns a new object:
//
//   QIO_EXPORT QIOInOut* CreateIO() { return new (std::nothrow) TMySource; }
//
// The base turns the operations into the C tables of IOPluginABI.h (IInOut,
// IIOTransfer for MarkFailed and IIOAbort for MarkAborted), keeps the count
// (the object is deleted at its last release) and the last error, and stops
// every exception at the boundary (the operation then fails).

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "runtime/IOPluginABI.h"

#define QIO_EXPORT extern "C" __attribute__((visibility("default")))

// The program's side of a wait (IIOWait) as the parameters given to Open
// answer it, kept while the source may wait; without it the source waits
// unstepped, as a program built before the wait expects.
class TProgramWait {
public:
  TProgramWait() = default;
  explicit TProgramWait(QIOParams& params) {
    void* face = nullptr;
    if (params.Table->QueryInterface(&params, &QIO_IID_IIOWait, &face) == QIO_S_OK) wait_ = static_cast<QIOWait*>(face);
  }
  ~TProgramWait() { Release(); }
  TProgramWait(const TProgramWait&) = delete;
  TProgramWait& operator=(const TProgramWait&) = delete;
  TProgramWait& operator=(TProgramWait&& other) noexcept {
    if (this != &other) {
      Release();
      wait_ = other.wait_;
      other.wait_ = nullptr;
    }
    return *this;
  }

  // Whether the program waits in steps, between which KeepWaiting is asked.
  bool Stepped() const { return wait_ != nullptr; }
  bool KeepWaiting() const { return !wait_ || wait_->Table->KeepWaiting(wait_) != 0; }

private:
  void Release() {
    if (wait_) wait_->Table->Release(wait_);
    wait_ = nullptr;
  }

  QIOWait* wait_ = nullptr;
};

class TDataSource : public QIOInOut {
public:
  TDataSource() : QIOInOut{&Table}, transfer_{{&TransferTable}, this}, abort_{{&AbortTable}, this} {}
  virtual ~TDataSource() = default;
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

protected:
  virtual const char* TypeName() const = 0;
  virtual std::uint8_t Flags() const = 0;
  virtual bool Open(QIOParams& params, std::uint8_t mode) = 0;
  virtual bool ReadByte(std::uint8_t& byte) = 0;
  virtual bool WriteByte(std::uint8_t byte) = 0;
  // Completes the work, failing with the text the program shows; called by
  // the program when the source is closed, and by the base at the last
  // release. The last error is cleared before.
  virtual void Close() = 0;
  // The program's transfer failed, or its run was aborted. A source written
  // in place has nothing to keep, so by default the marks change nothing.
  virtual void MarkFailed() {}
  virtual void MarkAborted() {}

  // Each failing operation sets the text the program shows.
  bool Fail(std::string text) {
    lastError_ = std::move(text);
    return false;
  }
  void ClearLastError() { lastError_.clear(); }
  const std::string& LastError() const { return lastError_; }

  static std::string ParamValue(QIOParams& params, const char* name) {
    const char* value = params.Table->GetValue(&params, name);
    return value ? value : "";
  }
  static std::string FilesFolder(QIOParams& params) {
    const char* folder = params.Table->GetFilesFolder(&params);
    return folder ? folder : "";
  }

private:
  // A face of the object other than IInOut (IIOTransfer, IIOAbort).
  template <class Interface>
  struct TFace : Interface {
    TDataSource* Source;
  };

  static TDataSource& Self(QIOInOut* self) { return *static_cast<TDataSource*>(self); }
  template <class Interface>
  static TDataSource& Self(Interface* self) {
    return *static_cast<TFace<Interface>*>(self)->Source;
  }

  // Runs an operation; an exception fails it with its text.
  template <class F>
  static bool Guarded(QIOInOut* self, F operation) noexcept {
    try {
      return operation(Self(self));
    } catch (const std::exception& error) {
      return Self(self).FailQuietly(error.what());
    } catch (...) {
      return Self(self).FailQuietly("Unknown failure");
    }
  }
  bool FailQuietly(const char* text) noexcept {
    try {
      lastError_ = text;
    } catch (...) {
      lastError_.clear();
    }
    return false;
  }

  // Every face answers alike, and IUnknown is always the IInOut face.
  int32_t Answer(const QIOGuid* iid, void** object) {
    if (QIOSameGuid(iid, &QIO_IID_IUnknown) || QIOSameGuid(iid, &QIO_IID_IInOut))
      *object = static_cast<QIOInOut*>(this);
    else if (QIOSameGuid(iid, &QIO_IID_IIOTransfer))
      *object = static_cast<QIOTransfer*>(&transfer_);
    else if (QIOSameGuid(iid, &QIO_IID_IIOAbort))
      *object = static_cast<QIOAbort*>(&abort_);
    else
      *object = nullptr;
    if (!*object) return QIO_E_NOINTERFACE;
    ++count_;
    return QIO_S_OK;
  }
  static int32_t QueryInterface(QIOInOut* self, const QIOGuid* iid, void** object) {
    return Self(self).Answer(iid, object);
  }
  static uint32_t AddRef(QIOInOut* self) { return ++Self(self).count_; }
  static uint32_t Release(QIOInOut* self) {
    const uint32_t count = --Self(self).count_;
    if (count == 0) {
      CloseSource(self);
      delete &Self(self);
    }
    return count;
  }
  static const char* GetTypeName(QIOInOut* self) { return Self(self).TypeName(); }
  static const char* GetLastError(QIOInOut* self) { return Self(self).lastError_.c_str(); }
  static uint8_t OpenSource(QIOInOut* self, QIOParams* params, uint8_t mode) {
    return Guarded(self, [&](TDataSource& source) { return source.Open(*params, mode); });
  }
  static void Reserved(QIOInOut*) {}
  static uint8_t ReadNext(QIOInOut* self, uint8_t* byte) {
    return Guarded(self, [&](TDataSource& source) { return source.ReadByte(*byte); });
  }
  static uint8_t WriteNext(QIOInOut* self, uint8_t byte) {
    return Guarded(self, [&](TDataSource& source) { return source.WriteByte(byte); });
  }
  static void CloseSource(QIOInOut* self) {
    Guarded(self, [](TDataSource& source) {
      source.ClearLastError();
      source.Close();
      return true;
    });
  }
  static uint8_t GetFlags(QIOInOut* self) { return Self(self).Flags(); }

  // The counting operations of the other faces.
  template <class Interface>
  static int32_t QueryFace(Interface* self, const QIOGuid* iid, void** object) {
    return Self(self).Answer(iid, object);
  }
  template <class Interface>
  static uint32_t AddFaceRef(Interface* self) {
    return AddRef(&Self(self));
  }
  template <class Interface>
  static uint32_t ReleaseFace(Interface* self) {
    return Release(&Self(self));
  }
  static void MarkTransferFailed(QIOTransfer* self) {
    Guarded(&Self(self), [](TDataSource& source) {
      source.MarkFailed();
      return true;
    });
  }
  static void MarkRunAborted(QIOAbort* self) {
    Guarded(&Self(self), [](TDataSource& source) {
      source.MarkAborted();
      return true;
    });
  }

  static constexpr QIOInOutTable Table = {QueryInterface, AddRef,   Release,    GetTypeName, GetLastError, OpenSource,
                                          Reserved,       ReadNext, WriteNext,  CloseSource, GetFlags};
  static constexpr QIOTransferTable TransferTable = {QueryFace<QIOTransfer>, AddFaceRef<QIOTransfer>,
                                                     ReleaseFace<QIOTransfer>, MarkTransferFailed};
  static constexpr QIOAbortTable AbortTable = {QueryFace<QIOAbort>, AddFaceRef<QIOAbort>, ReleaseFace<QIOAbort>,
                                               MarkRunAborted};

  uint32_t count_ = 1;
  std::string lastError_;
  TFace<QIOTransfer> transfer_;
  TFace<QIOAbort> abort_;
};
