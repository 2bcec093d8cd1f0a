/* The binary interface between the program and its data-source plug-ins.
 *
 * A plug-in is a shared object "*.dio" that exports the C function CreateIO;
 * each call returns a new data-source object holding one reference, which
 * the caller owns. Only C types cross the boundary, so a plug-in needs no
 * particular C++ compiler or runtime; no exception may cross it.
 *
 * Objects are counted, COM fashion: every table begins with QueryInterface,
 * AddRef and Release, and the operations follow in their fixed slot order.
 * An IID names one table for good: a new operation comes as an interface
 * of its own, which the program asks for through QueryInterface, so that
 * plug-ins built before it keep working without it.
 * Texts are UTF-8, terminated by a zero byte. A text returned by an object
 * stays valid until the next call on that object or its last release.
 * Booleans are 0 (false) or 1 (true). */
#pragma once

#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QIOGuid {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} QIOGuid;

/* Nonzero when both name the same interface. */
static inline int QIOSameGuid(const QIOGuid* a, const QIOGuid* b) { return memcmp(a, b, sizeof *a) == 0; }

#define QIO_S_OK 0
#define QIO_E_NOINTERFACE ((int32_t)0x80004002)

/* {00000000-0000-0000-C000-000000000046}: every object answers it. */
static const QIOGuid QIO_IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
/* {E5C1E5B9-D366-4ABC-AB0D-461E2EDE7906} */
static const QIOGuid QIO_IID_IInOut = {0xE5C1E5B9, 0xD366, 0x4ABC, {0xAB, 0x0D, 0x46, 0x1E, 0x2E, 0xDE, 0x79, 0x06}};
/* {077D66CA-7CA4-4301-9DF4-89D1F1D83A69} */
static const QIOGuid QIO_IID_IIOParams = {0x077D66CA, 0x7CA4, 0x4301, {0x9D, 0xF4, 0x89, 0xD1, 0xF1, 0xD8, 0x3A, 0x69}};
/* {E15D5242-BBEA-4F55-A9EA-088B7B983068} */
static const QIOGuid QIO_IID_IIOParamSys = {0xE15D5242, 0xBBEA, 0x4F55, {0xA9, 0xEA, 0x08, 0x8B, 0x7B, 0x98, 0x30, 0x68}};
/* {DA7E2DF7-4CA9-4C06-BF29-7BE3D11581CF} */
static const QIOGuid QIO_IID_IIOTransfer = {0xDA7E2DF7, 0x4CA9, 0x4C06, {0xBF, 0x29, 0x7B, 0xE3, 0xD1, 0x15, 0x81, 0xCF}};
/* {86AB975C-9F7B-4BAA-83FC-9041D2CA206A} */
static const QIOGuid QIO_IID_IIOAbort = {0x86AB975C, 0x9F7B, 0x4BAA, {0x83, 0xFC, 0x90, 0x41, 0xD2, 0xCA, 0x20, 0x6A}};
/* {2A007B21-17CD-4469-82BA-53935E06C4EC} */
static const QIOGuid QIO_IID_IIOWait = {0x2A007B21, 0x17CD, 0x4469, {0x82, 0xBA, 0x53, 0x93, 0x5E, 0x06, 0xC4, 0xEC}};

/* The parameters of one open request (IIOParamSys, which extends IIOParams),
 * implemented by the program. */
typedef struct QIOParams QIOParams;

typedef struct QIOParamsTable {
  int32_t (*QueryInterface)(QIOParams* self, const QIOGuid* iid, void** object);
  uint32_t (*AddRef)(QIOParams* self);
  uint32_t (*Release)(QIOParams* self);
  /* Value of the first parameter name=value whose name equals Name ignoring
   * case; empty when there is none. */
  const char* (*GetValue)(QIOParams* self, const char* name);
  /* The default folder for data files, with a trailing "/". */
  const char* (*GetFilesFolder)(QIOParams* self);
  /* Appends one parameter text; returns its 0-based index. */
  int32_t (*AddParam)(QIOParams* self, const char* text);
} QIOParamsTable;

struct QIOParams {
  const QIOParamsTable* Table;
};

/* The program's side of a wait (IIOWait), which the parameters of an open
 * request answer through QueryInterface. A source whose data comes from
 * another program (a named pipe with no writer yet, or no bytes yet) waits
 * for it in steps of a few dozen milliseconds and calls KeepWaiting between
 * them: the program's windows go on meanwhile, and 0 says that the wait is
 * to end (the run was aborted, the program is ending), whereupon the
 * operation fails. It shares the parameters' count, and its QueryInterface
 * answers what theirs does. A source given parameters that do not answer
 * it waits without steps. */
typedef struct QIOWait QIOWait;

typedef struct QIOWaitTable {
  int32_t (*QueryInterface)(QIOWait* self, const QIOGuid* iid, void** object);
  uint32_t (*AddRef)(QIOWait* self);
  uint32_t (*Release)(QIOWait* self);
  uint8_t (*KeepWaiting)(QIOWait* self);
} QIOWaitTable;

struct QIOWait {
  const QIOWaitTable* Table;
};

/* A data source (IInOut), implemented by the plug-in. */
typedef struct QIOInOut QIOInOut;

typedef struct QIOInOutTable {
  int32_t (*QueryInterface)(QIOInOut* self, const QIOGuid* iid, void** object);
  uint32_t (*AddRef)(QIOInOut* self);
  uint32_t (*Release)(QIOInOut* self);
  /* The type named before "://" in open strings. */
  const char* (*GetTypeName)(QIOInOut* self);
  /* Text of the last failure; empty when there is none. */
  const char* (*GetLastError)(QIOInOut* self);
  /* A QIO_MODE_. The source may keep Params with AddRef. */
  uint8_t (*Open)(QIOInOut* self, QIOParams* params, uint8_t mode);
  /* Never called by the program. */
  void (*Reserved)(QIOInOut* self);
  /* False at the end of the data or on failure. */
  uint8_t (*ReadByte)(QIOInOut* self, uint8_t* byte);
  uint8_t (*WriteByte)(QIOInOut* self, uint8_t byte);
  /* Completes the work (a file written replaces the old one); afterwards
   * the last error is empty unless completing failed or a mark (IIOTransfer,
   * IIOAbort) kept the old file. Called when a script closes the source and
   * when every source is closed at once (an abort, marked first); an object
   * released without it completes then. */
  void (*Close)(QIOInOut* self);
  /* A QIO_FLAG_ combination. */
  uint8_t (*GetFlags)(QIOInOut* self);
} QIOInOutTable;

struct QIOInOut {
  const QIOInOutTable* Table;
};

/* The program's word on its transfers (IIOTransfer), which a data source
 * may answer through QueryInterface; a source that does not is written as
 * if every transfer succeeded. It shares the source's count, and its
 * QueryInterface answers what the source's does. */
typedef struct QIOTransfer QIOTransfer;

typedef struct QIOTransferTable {
  int32_t (*QueryInterface)(QIOTransfer* self, const QIOGuid* iid, void** object);
  uint32_t (*AddRef)(QIOTransfer* self);
  uint32_t (*Release)(QIOTransfer* self);
  /* The program's transfer failed: what was written is not what the program
   * meant. A source that puts its work in place of the old only when it
   * completes (a file) keeps the old, and Close says so with its last
   * error; a source written in place (a pipe, a device) goes on. */
  void (*MarkFailed)(QIOTransfer* self);
} QIOTransferTable;

struct QIOTransfer {
  const QIOTransferTable* Table;
};

/* The program's word that a run was aborted (IIOAbort), which a data source
 * may answer through QueryInterface; a source that does not completes at
 * Close as if the run had closed it. It shares the source's count, and its
 * QueryInterface answers what the source's does. */
typedef struct QIOAbort QIOAbort;

typedef struct QIOAbortTable {
  int32_t (*QueryInterface)(QIOAbort* self, const QIOGuid* iid, void** object);
  uint32_t (*AddRef)(QIOAbort* self);
  uint32_t (*Release)(QIOAbort* self);
  /* The run was aborted with the source open, and Close follows: a source
   * that puts its work in place of the old only when it completes (a file)
   * keeps the old, or makes nothing, and Close says so with its last error;
   * a source written in place (a pipe, a device) keeps what it took. */
  void (*MarkAborted)(QIOAbort* self);
} QIOAbortTable;

struct QIOAbort {
  const QIOAbortTable* Table;
};

/* Open modes. */
#define QIO_MODE_READ 0
#define QIO_MODE_WRITE 1

/* Capabilities offered by the import/export dialog. */
#define QIO_FLAG_FILE_NAME 1 /* takes a file name: a browse button */
#define QIO_FLAG_SPECIFIER 2
#define QIO_FLAG_OPTIONS 4

/* The one export of a plug-in, under the name "CreateIO". */
typedef QIOInOut* (*QIOCreateFunction)(void);

#ifdef __cplusplus
}
#endif
