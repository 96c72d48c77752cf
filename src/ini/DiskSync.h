#pragma once
// Flushing a written file to the disk. The fuzz build (ZENTREL_NO_DISK_SYNC) skips it: there it
// would cost most of the time of every input, and a crash of the machine is not what it tests.
#include <unistd.h>

// fsync(Fd): 0, or -1 with errno set.
inline int SyncToDisk(int Fd) {
#ifdef ZENTREL_NO_DISK_SYNC
    (void)Fd;
    return 0;
#else
    return fsync(Fd);
#endif
}
