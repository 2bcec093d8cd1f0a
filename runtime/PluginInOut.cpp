/*
 * Carries calls both ways between the program's C++ interfaces and a plug-in's C tables of
 * function pointers. Outward, TPluginInOut forwards each call through the plug-in object's table
 * and turns C strings and byte flags into C++ values. Inward, Open wraps the parameters in a
 * TParamsView, whose static functions recover the view from the C pointer they receive and call
 * the C++ object behind it. Lifetimes rest on reference counts: the view deletes itself at zero,
 * and TPluginInOut gives back its references when destroyed.
 */
#include "runtime/PluginInOut.h"

#include "runtime/Exceptions.h"

namespace {

// Constructing a std::string from a null pointer is undefined, so null becomes empty text.
std::string TextOf(const char* text) { return text ? text : ""; }

// An IIOParamSys as the C object QIOParams, with its IIOWait face. It holds
// its own count, so a plug-in that keeps the parameters (or their wait)
// keeps them alive. No exception may leave these functions into the
// plug-in's code.
class TParamsView final : public QIOParams {
public:
  // The new view has a count of one that belongs to its creator. The wait face keeps the view's
  // address, so a view must stay where it was built.
  explicit TParamsView(CountedPtr<IIOParamSys> params)
      : QIOParams{&Table}, wait_{{&WaitTable}, this}, params_(std::move(params)) {}

private:
  // A second C object inside the view with a table of its own. Its address differs from the
  // view's, so View leads back to the owner.
  struct TWaitFace : QIOWait {
    TParamsView* View;
  };

  static TParamsView& Self(QIOParams* self) { return *static_cast<TParamsView*>(self); }
  static TParamsView& Self(QIOWait* self) { return *static_cast<TWaitFace*>(self)->View; }

  // Both faces answer through here, so asking either for IUnknown gives the same pointer, by which
  // COM clients recognise one object.
  static int32_t QueryInterface(QIOParams* self, const QIOGuid* iid, void** object) {
    if (QIOSameGuid(iid, &QIO_IID_IUnknown) || QIOSameGuid(iid, &QIO_IID_IIOParams) ||
        QIOSameGuid(iid, &QIO_IID_IIOParamSys))
      *object = self;
    else if (QIOSameGuid(iid, &QIO_IID_IIOWait))
      *object = static_cast<QIOWait*>(&Self(self).wait_);
    else
      *object = nullptr;
    if (!*object) return QIO_E_NOINTERFACE;
    // The faces share one count: a reference to the wait keeps the whole view alive.
    AddRef(self);
    return QIO_S_OK;
  }
  static uint32_t AddRef(QIOParams* self) { return ++Self(self).count_; }
  static uint32_t Release(QIOParams* self) {
    // The count is copied first because the view no longer exists after the delete.
    const uint32_t count = --Self(self).count_;
    if (count == 0) delete &Self(self);
    return count;
  }
  // The returned text lives in the view until the next call.
  static const char* Keep(QIOParams* self, std::string text) {
    // GetValue and GetFilesFolder share this one buffer, so a call to either replaces the text the
    // other returned.
    Self(self).text_ = std::move(text);
    return Self(self).text_.c_str();
  }
  static const char* GetValue(QIOParams* self, const char* name) noexcept {
    try {
      return Keep(self, Self(self).params_->GetValue(TextOf(name)));
    } catch (...) {
      return "";
    }
  }
  static const char* GetFilesFolder(QIOParams* self) noexcept {
    try {
      return Keep(self, Self(self).params_->GetFilesFolder());
    } catch (...) {
      return "";
    }
  }
  static int32_t AddParam(QIOParams* self, const char* text) noexcept {
    try {
      return Self(self).params_->AddParam(TextOf(text));
    } catch (...) {
      return -1;
    }
  }

  static int32_t QueryWait(QIOWait* self, const QIOGuid* iid, void** object) {
    return QueryInterface(&Self(self), iid, object);
  }
  static uint32_t AddWaitRef(QIOWait* self) { return AddRef(&Self(self)); }
  static uint32_t ReleaseWait(QIOWait* self) { return Release(&Self(self)); }
  // A fault in the program's windows ends the wait rather than cross into
  // the plug-in.
  static uint8_t KeepWaiting(QIOWait* self) noexcept {
    try {
      return Self(self).params_->KeepWaiting() ? 1 : 0;
    } catch (...) {
      return 0;
    }
  }

  // The entries are matched to the table's fields by position, so their order must follow the
  // table types.
  static constexpr QIOParamsTable Table = {QueryInterface, AddRef, Release, GetValue, GetFilesFolder, AddParam};
  static constexpr QIOWaitTable WaitTable = {QueryWait, AddWaitRef, ReleaseWait, KeepWaiting};

  uint32_t count_ = 1;
  TWaitFace wait_;
  CountedPtr<IIOParamSys> params_;
  std::string text_;
};

// The object's interface Iid, or nil when it does not answer it.
template <class Interface>
Interface* Answered(QIOInOut* object, const QIOGuid& Iid) {
  void* answer = nullptr;
  // By COM rules a successful query hands over a counted reference; ReleaseAnswered gives it back.
  return object->Table->QueryInterface(object, &Iid, &answer) == QIO_S_OK ? static_cast<Interface*>(answer)
                                                                           : nullptr;
}

template <class Interface>
void ReleaseAnswered(Interface* answer) {
  if (answer) answer->Table->Release(answer);
}

}  // namespace

TPluginInOut::TPluginInOut(QIOInOut* Object) : object_(Object) {
  QASSERT(Object != nullptr, "Assertion failure");
  transfer_ = Answered<QIOTransfer>(object_, QIO_IID_IIOTransfer);
  abort_ = Answered<QIOAbort>(object_, QIO_IID_IIOAbort);
}

TPluginInOut::~TPluginInOut() {
  // Each interface answered in the constructor holds its own reference, apart from the one taken
  // over with the object.
  ReleaseAnswered(transfer_);
  ReleaseAnswered(abort_);
  object_->Table->Release(object_);
}

// TextOf copies the characters, so the result does not depend on how long the plug-in keeps its
// buffer.
std::string TPluginInOut::GetTypeName() { return TextOf(object_->Table->GetTypeName(object_)); }

std::string TPluginInOut::GetLastError() { return TextOf(object_->Table->GetLastError(object_)); }

bool TPluginInOut::Open(const CountedPtr<IIOParamSys>& Params, std::uint8_t Mode) {
  QIOParams* view = new TParamsView(Params);
  const bool opened = object_->Table->Open(object_, view, Mode) != 0;
  // Drops the creator's reference. If the plug-in kept the view during Open, the count goes from 2
  // to 1 and the view lives on; otherwise it goes from 1 to 0 and the view is deleted here.
  view->Table->Release(view);
  return opened;
}

bool TPluginInOut::ReadByte(std::uint8_t& B) { return object_->Table->ReadByte(object_, &B) != 0; }

bool TPluginInOut::WriteByte(std::uint8_t B) { return object_->Table->WriteByte(object_, B) != 0; }

void TPluginInOut::Close() { object_->Table->Close(object_); }

std::uint8_t TPluginInOut::GetFlags() { return object_->Table->GetFlags(object_); }

void TPluginInOut::MarkFailed() {
  if (transfer_) transfer_->Table->MarkFailed(transfer_);
}

void TPluginInOut::MarkAborted() {
  if (abort_) abort_->Table->MarkAborted(abort_);
}
