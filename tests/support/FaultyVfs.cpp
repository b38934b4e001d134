/*
 * Wraps SQLite's default VFS so that tests can make a chosen write or sync fail, or kill the
 * process there. Install registers the wrapper and sets the faults; Open then pairs each file with
 * the real VFS's file and gives it a method table that forwards to that one. Write, Truncate and
 * Sync first take a number and ask Fault whether to go on. The faults and counters are shared by
 * all files opened through the wrapper, so the numbering runs across a database and its journal or
 * WAL together.
 */
#include "tests/support/FaultyVfs.h"

#include <signal.h>
#include <sqlite3.h>

#include <cstring>

namespace twinpath::faulty_vfs {

namespace {

Faults faults;
long writes = 0;
long syncs = 0;
// Null until the first Install, which is also how later calls know that the VFS is already
// registered.
sqlite3_vfs* real = nullptr;
sqlite3_vfs vfs;

// `base` has to stay the first member, because SQLite holds a sqlite3_file pointer and the methods
// cast it back to File.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;  // the real VFS's file, allocated right after this
};

sqlite3_file* Inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

// Whether the operation numbered `n` is to fail; kills first when asked.
int Fault(long n, long failAt, long killAt) {
    // SIGKILL cannot be caught, so the process ends before the operation reaches the real file.
    if (killAt && n == killAt) ::raise(SIGKILL);
    // With failAt 3, operation 3 alone fails, or 3 and all later ones when failOnward is set.
    // failCode must not be 0, since that equals SQLITE_OK and the operation would go ahead.
    if (failAt && (n == failAt || (faults.failOnward && n > failAt))) return faults.failCode;
    return SQLITE_OK;
}

int Close(sqlite3_file* f) {
    const int rc = Inner(f)->pMethods ? Inner(f)->pMethods->xClose(Inner(f)) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return Inner(f)->pMethods->xRead(Inner(f), buf, n, off); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (const int rc = Fault(++writes, faults.failAtWrite, faults.killAtWrite)) return rc;
    return Inner(f)->pMethods->xWrite(Inner(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Truncations share the write counter, so a test that picks the nth write has to count them
    // too.
    if (const int rc = Fault(++writes, faults.failAtWrite, faults.killAtWrite)) return rc;
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Fault(++syncs, faults.failAtSync, faults.killAtSync)) return rc;
    return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Inner(f)->pMethods->xShmMap(Inner(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }

// Version 2: the shared-memory calls WAL needs; no memory-mapped I/O, so
// every page write goes through Write.
const sqlite3_io_methods methods = {
    2,         Close,     Read,          Write,       Truncate,   Sync,     FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // Zeroed so that the inner method pointer is null unless the real open sets it, which is what
    // the check after the open relies on.
    std::memset(file->inner, 0, static_cast<std::size_t>(real->szOsFile));
    f->pMethods = nullptr;
    if (faults.readOnly) {
        // Refusing every file but the main database means that no journal or WAL can be opened.
        // The methods are still null at this point, so SQLite will not call Close on the refused
        // file.
        if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    // The real VFS gets its own pointer, not the wrapper's, and opens into the inner file.
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    // SQLite calls Close only on a file whose methods are set.
    f->pMethods = file->inner->pMethods ? &methods : nullptr;
    return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int rc = real->xAccess(real, name, flags, out);
    // Only the question about write access is overridden; whether a file exists is still answered
    // by the real VFS.
    if (rc == SQLITE_OK && faults.readOnly && flags == SQLITE_ACCESS_READWRITE) *out = 0;
    return rc;
}

}  // namespace

void Install(const Faults& f) {
    if (!real) {
        real = sqlite3_vfs_find(nullptr);
        // The copy keeps the real VFS's other entries, such as deleting files and making full
        // paths, so only open and access need replacing.
        vfs = *real;
        vfs.iVersion = real->iVersion;
        // SQLite allocates this many bytes for each file, so it must cover File and the real VFS's
        // file behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.zName = Name;
        vfs.pNext = nullptr;
        vfs.xOpen = Open;
        vfs.xAccess = Access;
        // Not made the default, so a connection uses the wrapper only when it asks for it by name.
        sqlite3_vfs_register(&vfs, /*makeDefault=*/0);
    }
    // This part runs on every call, so files that are already open follow the new faults and the
    // restarted numbering too.
    faults = f;
    writes = 0;
    syncs = 0;
}

long Writes() { return writes; }
long Syncs() { return syncs; }

}  // namespace twinpath::faulty_vfs
