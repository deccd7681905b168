/*
 * Registers a SQLite file system layer over the default one that can act as if the disk had no
 * space left. SetDiskFull installs the layer once and then sets a flag. VOpen opens the real file
 * inside the record SQLite allocated and gives SQLite a method table whose functions forward to
 * that file. While the flag is set, FWrite, FTruncate and FShmMap check for growth before they
 * forward.
 */
#include "engine/storage/StorageFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace eng {
namespace {

// Fault layer state: whether the disk is full, and the file system layer
// the calls go on to.
std::atomic<bool> S_full{false};
// Set in Install before the layer is registered, so the V functions, which SQLite reaches through
// the layer, find it already filled in.
sqlite3_vfs* S_real = nullptr;

// SQLite sees only Base, which has to stay the first member so that the sqlite3_file pointer it
// passes can be cast back to a FaultFile.
struct FaultFile {
  sqlite3_file Base;
  sqlite3_file* Real;  // lives right after this record, in the same block
};

sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->Real; }

// Whether writing n bytes at offset would make the file longer.
bool Grows(sqlite3_file* real, sqlite3_int64 end) {
  sqlite3_int64 size = 0;
  // A size that cannot be read counts as growth, so the call is refused. With a size of 4096, a
  // write ending at 4096 passes and one ending at 4097 does not.
  if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return true;
  return end > size;
}

int FClose(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int FRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return RealOf(f)->pMethods->xRead(RealOf(f), buf, n, off); }
int FWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  sqlite3_file* r = RealOf(f);
  // The flag is tested first, so the extra size query is made only while the disk is full.
  if (S_full && Grows(r, off + n)) return SQLITE_FULL;
  return r->pMethods->xWrite(r, buf, n, off);
}
// Cutting a file or setting the size it already has still goes through on a full disk.
int FTruncate(sqlite3_file* f, sqlite3_int64 size) {
  sqlite3_file* r = RealOf(f);
  if (S_full && Grows(r, size)) return SQLITE_FULL;
  return r->pMethods->xTruncate(r, size);
}
int FSync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FFileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int FLock(sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xLock(RealOf(f), lock); }
int FUnlock(sqlite3_file* f, int lock) { return RealOf(f)->pMethods->xUnlock(RealOf(f), lock); }
int FCheckReservedLock(sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); }
int FFileControl(sqlite3_file* f, int op, void* arg) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg); }
int FSectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int FDeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
int FShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  sqlite3_file* r = RealOf(f);
  if (S_full && extend) {
    // A region that exists is there; a new one needs space the disk lacks.
    int rc = r->pMethods->xShmMap(r, page, pageSize, 0, out);
    // With extend at 0 a missing region comes back as SQLITE_OK with a null pointer, so the return
    // code alone does not show that the region exists.
    if (rc != SQLITE_OK || *out) return rc;
    return SQLITE_IOERR_SHMSIZE;
  }
  return r->pMethods->xShmMap(r, page, pageSize, extend, out);
}
int FShmLock(sqlite3_file* f, int offset, int n, int flags) { return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags); }
void FShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int FShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
int FFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) { return RealOf(f)->pMethods->xFetch(RealOf(f), off, n, out); }
int FUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return RealOf(f)->pMethods->xUnfetch(RealOf(f), off, p); }

const sqlite3_io_methods C_FaultMethods = {
    3,          FClose,     FRead,         FWrite,     FTruncate,   FSync,    FFileSize,   FLock, FUnlock,
    FCheckReservedLock,     FFileControl,  FSectorSize, FDeviceCharacteristics, FShmMap, FShmLock, FShmBarrier,
    FShmUnmap,  FFetch,     FUnfetch,
};

// The null entries are the shared memory and mapping methods, which SQLite does not call on a
// version 1 file.
const sqlite3_io_methods C_FaultMethodsV1 = {
    1, FClose, FRead, FWrite, FTruncate, FSync, FFileSize, FLock, FUnlock, FCheckReservedLock, FFileControl,
    FSectorSize, FDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int VOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<FaultFile*>(file);
  // SQLite calls xClose after a failed open when pMethods is set. Base keeps null until the real
  // file is open, so VOpen itself must close a real file that failed but left its methods set.
  f->Base.pMethods = nullptr;
  f->Real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->Real->pMethods = nullptr;
  int rc = S_real->xOpen(S_real, name, f->Real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (f->Real->pMethods) f->Real->pMethods->xClose(f->Real);
    return rc;
  }
  // The layer offers only what the file below it has (no shared memory or
  // mapping for a file of an older kind).
  f->Base.pMethods = f->Real->pMethods->iVersion >= 3 ? &C_FaultMethods : &C_FaultMethodsV1;
  return SQLITE_OK;
}
// SQLite passes the layer as the first argument. This function and those below drop it and hand
// S_real to its own methods instead.
int VDelete(sqlite3_vfs*, const char* name, int syncDir) { return S_real->xDelete(S_real, name, syncDir); }
int VAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return S_real->xAccess(S_real, name, flags, out); }
int VFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return S_real->xFullPathname(S_real, name, n, out); }
void* VDlOpen(sqlite3_vfs*, const char* name) { return S_real->xDlOpen(S_real, name); }
void VDlError(sqlite3_vfs*, int n, char* out) { S_real->xDlError(S_real, n, out); }
void (*VDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) { return S_real->xDlSym(S_real, lib, sym); }
void VDlClose(sqlite3_vfs*, void* lib) { S_real->xDlClose(S_real, lib); }
int VRandomness(sqlite3_vfs*, int n, char* out) { return S_real->xRandomness(S_real, n, out); }
int VSleep(sqlite3_vfs*, int us) { return S_real->xSleep(S_real, us); }
int VCurrentTime(sqlite3_vfs*, double* out) { return S_real->xCurrentTime(S_real, out); }
int VGetLastError(sqlite3_vfs*, int n, char* out) { return S_real->xGetLastError(S_real, n, out); }
int VCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return S_real->xCurrentTimeInt64(S_real, out); }

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_initialize();
    // The lookup must come before the registration below, which makes the layer the default:
    // otherwise S_real would be the layer and VOpen would call itself without end.
    S_real = sqlite3_vfs_find(nullptr);
    // Static because SQLite keeps the pointer after registration.
    static sqlite3_vfs layer{};
    layer.iVersion = 2;
    // The size SQLite allocates for each open file, which must hold both records: with 16 bytes
    // for FaultFile and 120 for the real file it is 136.
    layer.szOsFile = static_cast<int>(sizeof(FaultFile)) + S_real->szOsFile;
    layer.mxPathname = S_real->mxPathname;
    layer.zName = "db-fault-layer";
    layer.xOpen = VOpen;
    layer.xDelete = VDelete;
    layer.xAccess = VAccess;
    layer.xFullPathname = VFullPathname;
    layer.xDlOpen = VDlOpen;
    layer.xDlError = VDlError;
    layer.xDlSym = VDlSym;
    layer.xDlClose = VDlClose;
    layer.xRandomness = VRandomness;
    layer.xSleep = VSleep;
    layer.xCurrentTime = VCurrentTime;
    layer.xGetLastError = VGetLastError;
    layer.xCurrentTimeInt64 = VCurrentTimeInt64;
    sqlite3_vfs_register(&layer, 1);
  });
}

}  // namespace

// The flag is read at each call, so a change also reaches files already open through the layer.
// Passing false still installs it.
void StorageFaults::SetDiskFull(bool full) {
  Install();
  S_full = full;
}

bool StorageFaults::DiskFull() { return S_full; }

}  // namespace eng
