#pragma once
// Where and how the fuzz targets write their files.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// The TextBufferSize of every INI object that writes. Buffers of the default half megabyte
// would each be mapped and unmapped by the address sanitizer, which took more time than
// anything else an input does; no input comes near the size of either buffer, so both sizes
// write the same bytes.
constexpr int32_t FuzzBufferSize = 1 << 16;

inline std::string MakeScratchFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string base = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir
                             : access("/dev/shm", W_OK) == 0     ? "/dev/shm"
                                                                 : "/tmp";
    std::string pattern = base + "/zentrel-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

// A folder of this process's own: below $TMPDIR when it is set (scripts/run-fuzzers points it
// into a folder it removes, even after a crash), else on a memory file system when there is
// one. Removed when the process exits normally.
inline const std::string& ScratchFolder();

inline void RemoveScratchFolder() {
    std::error_code ignored; // at exit there is no one left to tell
    std::filesystem::remove_all(ScratchFolder(), ignored);
}

inline const std::string& ScratchFolder() {
    static const std::string folder = MakeScratchFolder();
    // Registered once the folder's name exists, so it runs before that name is destroyed.
    [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveScratchFolder) == 0;
    return folder;
}
