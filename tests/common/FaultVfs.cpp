/*
 * Passes SQLite's file operations on to the "unix" VFS and, while armed, answers chosen writes,
 * truncates and syncs with an error code instead. Register has to run before a database is opened
 * under this VFS's name. Open then puts the method table of this VFS in front of the base's file,
 * so later calls on that file arrive here first. Write, Truncate and Sync ask Point whether to go
 * on; the other calls go straight through. One state serves all open files, so their operations
 * are counted in a single sequence.
 */
#include "common/FaultVfs.h"

#include <cstring>
#include <sqlite3.h>

namespace FaultVfs {

namespace {

// Arm starts this afresh, Point updates it, and Disarm only clears armed, so the results can still
// be read afterwards. The two texts point to string literals, which stay valid after the file
// concerned is closed.
struct State {
    bool armed = false;
    Fault fault = Fault::DiskFull;
    int nth = 0;
    int points = 0;
    int refused = 0;
    const char* firstOperation = "";
    const char* firstFile = "";
};
State state;

// Null until Register has found the "unix" VFS; the functions below use it without a check.
sqlite3_vfs* base = nullptr;
sqlite3_vfs vfs;

// SQLite sees only the header, which must stay the first member so that a pointer to it is also a
// pointer to the File. The base's own file object lies in the same block of memory, directly
// behind this struct.
struct File {
    sqlite3_file header;
    const char* kind; // which file of the book
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f) {
    return reinterpret_cast<File*>(f);
}

// Counts one point; the code to return instead of doing it, or SQLITE_OK.
int Point(File* file, const char* operation) {
    // Work done while disarmed, such as preparing a book, does not move the count.
    if (!state.armed) {
        return SQLITE_OK;
    }
    ++state.points;
    // With nth 3, DiskFull refuses points 3, 4, 5 and so on, while IoError refuses point 3 only
    // and lets point 4 through.
    const bool refuse =
        state.fault == Fault::DiskFull ? state.points >= state.nth : state.points == state.nth;
    if (!refuse) {
        return SQLITE_OK;
    }
    // Only the first refusal is recorded; with a full disk later ones are mere consequences of it.
    if (state.refused++ == 0) {
        state.firstOperation = operation;
        state.firstFile = file->kind;
    }
    if (state.fault == Fault::DiskFull) {
        return SQLITE_FULL;
    }
    // SQLite has an extended I/O error code for each kind of operation, so the code returned
    // matches the call that failed.
    if (std::strcmp(operation, "sync") == 0) {
        return SQLITE_IOERR_FSYNC;
    }
    if (std::strcmp(operation, "truncate") == 0) {
        return SQLITE_IOERR_TRUNCATE;
    }
    return SQLITE_IOERR_WRITE;
}

// The base's file is closed first, through its own method table. Clearing the pointer afterwards
// marks this file as closed for SQLite.
int Close(sqlite3_file* f) {
    const int rc = Of(f)->real()->pMethods->xClose(Of(f)->real());
    f->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Of(f)->real()->pMethods->xRead(Of(f)->real(), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // A refused write does not reach the base at all, so the file keeps its old content and no
    // part of the new data.
    if (const int rc = Point(Of(f), "write"); rc != SQLITE_OK) {
        return rc;
    }
    return Of(f)->real()->pMethods->xWrite(Of(f)->real(), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Point(Of(f), "truncate"); rc != SQLITE_OK) {
        return rc;
    }
    return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Point(Of(f), "sync"); rc != SQLITE_OK) {
        return rc;
    }
    return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->real()->pMethods->xLock(Of(f)->real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xSectorSize(Of(f)->real());
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
}
// Changes to shared memory are made directly in the mapped region and do not pass through Write,
// so they are not counted as points.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Of(f)->real()->pMethods->xShmMap(Of(f)->real(), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Of(f)->real()->pMethods->xShmBarrier(Of(f)->real());
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Of(f)->real()->pMethods->xFetch(Of(f)->real(), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Of(f)->real()->pMethods->xUnfetch(Of(f)->real(), offset, p);
}

// Filled by position, so the order must be that of sqlite3_io_methods. Version 3 tells SQLite that
// the shared memory entries and the last two, for memory-mapped reading, are present.
const sqlite3_io_methods methods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// The flags tell what SQLite opens the file for, so no file name has to be examined. Whatever is
// not the database, its WAL or its main journal counts as temporary.
const char* KindOf(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) {
        return "book";
    }
    if (flags & SQLITE_OPEN_WAL) {
        return "wal";
    }
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        return "journal";
    }
    return "temporary";
}

// SQLite provides the memory for f, szOsFile bytes as set in Register. The base is given its own
// VFS pointer and the part behind the header, and so works as if it had been called directly.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = Of(f);
    file->kind = KindOf(flags);
    const int rc = base->xOpen(base, name, file->real(), flags, outFlags);
    // A file the base could not open is not closed again.
    f->pMethods = (rc == SQLITE_OK && file->real()->pMethods) ? &methods : nullptr;
    return rc;
}
// Deleting a file, a journal for example, is not a point and cannot be made to fail here.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return base->xDelete(base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    base->xDlError(base, size, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return base->xDlSym(base, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
    base->xDlClose(base, handle);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return base->xSleep(base, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
// Unlike the other calls, this one is checked for a base that lacks it; 0 is then returned.
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}

} // namespace

bool Register() {
    if (base) {
        return true;
    }
    base = sqlite3_vfs_find("unix");
    if (!base) {
        return false;
    }
    vfs = sqlite3_vfs{};
    // Version 2 adds xCurrentTimeInt64 to the basic calls; the calls for replacing system
    // functions, which came with version 3, are left out.
    vfs.iVersion = 2;
    // Room for the header part and the base's file object together; with less, the base would
    // write past the end of the block.
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = Name;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 0 keeps the usual VFS as the default, so only connections that ask for this one by name
    // can be made to fail.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
}

// Counts and records of an earlier run are dropped. An nth beyond the end of the work injects
// nothing but still counts: with nth 1000 and 12 operations, Points() gives 12, and each of these
// can then be tried in turn.
void Arm(Fault fault, int nth) {
    state = State{};
    state.armed = true;
    state.fault = fault;
    state.nth = nth;
}

// Later operations succeed and are no longer counted, while the figures gathered so far stay until
// the next Arm.
void Disarm() {
    state.armed = false;
}

int Points() {
    return state.points;
}

bool Fired() {
    return state.refused > 0;
}

int Refused() {
    return state.refused;
}

// Empty when nothing has been refused since Arm.
const char* FirstRefusedOperation() {
    return state.firstOperation;
}

// One of the words from KindOf, such as "wal", and not a path; empty as long as nothing was
// refused.
const char* FirstRefusedFile() {
    return state.firstFile;
}

const char* FaultName(Fault fault) {
    return fault == Fault::DiskFull ? "disk full" : "I/O error";
}

} // namespace FaultVfs
