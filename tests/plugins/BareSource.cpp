// The test data source "bare", written as a plug-in built before the
// transfer interface existed: its object fills the IInOut table by hand and
// answers no other interface. Writing puts each byte straight into the file
// its specifier names in the Files folder, so what a test sees there is what
// the program wrote.

#include <cstdio>
#include <new>
#include <string>

#include "runtime/IOPluginABI.h"

namespace {

static_assert(sizeof(QIOInOutTable) == 11 * sizeof(void (*)()),
              "the table of QIO_IID_IInOut is fixed: a new operation needs an interface of its own");

struct TBareSource : QIOInOut {
  explicit TBareSource(const QIOInOutTable* table) : QIOInOut{table} {}

  uint32_t count = 1;
  std::FILE* file = nullptr;
  std::string lastError;
};

TBareSource& Self(QIOInOut* self) { return *static_cast<TBareSource*>(self); }

void Close(QIOInOut* self) {
  if (Self(self).file) std::fclose(Self(self).file);
  Self(self).file = nullptr;
}

int32_t QueryInterface(QIOInOut* self, const QIOGuid* iid, void** object) {
  const bool known = QIOSameGuid(iid, &QIO_IID_IUnknown) || QIOSameGuid(iid, &QIO_IID_IInOut);
  *object = known ? self : nullptr;
  if (!known) return QIO_E_NOINTERFACE;
  ++Self(self).count;
  return QIO_S_OK;
}
uint32_t AddRef(QIOInOut* self) { return ++Self(self).count; }
uint32_t Release(QIOInOut* self) {
  const uint32_t count = --Self(self).count;
  if (count == 0) {
    Close(self);
    delete &Self(self);
  }
  return count;
}
const char* GetTypeName(QIOInOut*) { return "bare"; }
const char* GetLastError(QIOInOut* self) { return Self(self).lastError.c_str(); }
// It only writes.
uint8_t Open(QIOInOut* self, QIOParams* params, uint8_t mode) {
  std::string path = params->Table->GetFilesFolder(params);
  path += params->Table->GetValue(params, "spec");
  if (mode == QIO_MODE_WRITE) Self(self).file = std::fopen(path.c_str(), "wb");
  if (!Self(self).file) Self(self).lastError = "Cannot write " + path;
  return Self(self).file != nullptr;
}
void Reserved(QIOInOut*) {}
uint8_t ReadByte(QIOInOut*, uint8_t*) { return 0; }
uint8_t WriteByte(QIOInOut* self, uint8_t byte) { return std::fputc(byte, Self(self).file) != EOF; }
uint8_t GetFlags(QIOInOut*) { return QIO_FLAG_SPECIFIER; }

const QIOInOutTable Table = {QueryInterface, AddRef,   Release,   GetTypeName, GetLastError, Open,
                             Reserved,       ReadByte, WriteByte, Close,       GetFlags};

}  // namespace

extern "C" __attribute__((visibility("default"))) QIOInOut* CreateIO() {
  return new (std::nothrow) TBareSource(&Table);
}
