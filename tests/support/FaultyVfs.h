#pragma once

// An SQLite VFS of the tests' own, over the system's: files opened through
// it count their writes and syncs, and fail or kill the process at a chosen
// one, so the store's answers to a full disk, a failing disk or a kill at
// any moment can be tried in the normal suite, without root or mounts.

#include <string>

namespace twinpath::faulty_vfs {

inline constexpr char Name[] = "twinpath-faulty";

struct Faults {
    // 1-based number of the write (or sync) that fails with `failCode`;
    // 0 for none. Every later one fails as well when `failOnward` is set
    // (a disk that stays full).
    long failAtWrite = 0;
    long failAtSync = 0;
    int failCode = 0;  // e.g. SQLITE_FULL, SQLITE_IOERR_WRITE
    bool failOnward = false;
    // The process kills itself with SIGKILL at this write or sync (in place
    // of doing it): for forked children.
    long killAtWrite = 0;
    long killAtSync = 0;
    // As a file the process may read but not write, in a folder where no
    // journal can be made.
    bool readOnly = false;
};

// Registers the VFS (once) and sets the faults for what follows; counters
// start again from zero.
void Install(const Faults& faults = {});
// Writes and syncs seen since the last Install.
long Writes();
long Syncs();

}  // namespace twinpath::faulty_vfs
