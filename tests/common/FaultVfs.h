#pragma once

// A test VFS over the default "unix" one that makes a chosen write, sync or truncate fail.
// Every file SQLite opens through it (book, -wal, -journal) counts towards the same points.
namespace FaultVfs {

inline constexpr const char* Name = "zukfault";

enum class Fault {
    DiskFull, // SQLITE_FULL from that point on, as a disk that stays full
    IoError,  // SQLITE_IOERR at that one point only
};

// Registers the VFS (once); false when the default VFS is missing.
bool Register();
// From now on, the nth write, sync or truncate (counting from 1) fails with the fault.
void Arm(Fault fault, int nth);
void Disarm();
// Write, sync and truncate points passed since Arm.
int Points();
// Whether the armed fault was injected.
bool Fired();
// How many points were refused since Arm.
int Refused();
// Where the first refused point was: "write", "sync" or "truncate", and the file's name ending.
const char* FirstRefusedOperation();
const char* FirstRefusedFile();

const char* FaultName(Fault fault);

} // namespace FaultVfs
