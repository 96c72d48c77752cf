#pragma once
// File access of the INI storage: whole-file reads and whole-or-nothing writes.
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

// An INI file could not be read or written. what() names the file and the system's reason,
// for instance: Cannot write "/home/x/game.ztsf": No space left on device.
class EIniIOError : public std::runtime_error {
public:
    EIniIOError(const std::string& Action, const std::string& FileName, std::error_code Code);
    const std::string& FileName() const { return FFileName; }
    std::error_code Code() const { return FCode; }

private:
    std::string FFileName;
    std::error_code FCode;
};

// A whole file's bytes, with room for one byte more after them; Data stays valid as long as any
// copy of the pointer lives.
struct TFileContent {
    std::shared_ptr<char[]> Data;
    size_t Size = 0;
};

// The content of the regular file FileName (symbolic links followed), or nothing when there is
// no such file (a folder is not a file). ChunkSize is the size of each read, 0 or less for the
// default. Throws EIniIOError when the file exists but cannot be opened or read.
std::optional<TFileContent> ReadWholeFile(const std::string& FileName, int32_t ChunkSize);

// The system calls the writer makes, replaceable by tests to make a write, a sync or the rename
// fail. Sync is called for the temporary file, then for the folder after the rename.
struct TWriterCalls {
    ssize_t (*Write)(int Fd, const void* Buffer, size_t Count);
    int (*Rename)(const char* From, const char* To);
    int (*Sync)(int Fd);
};
TWriterCalls& WriterCalls();

// Writes a file whole or not at all: the bytes go to a temporary file beside the target, which
// is flushed to disk and renamed over it, and the folder is synced. The target is FileName with
// its symbolic links followed, so a link stays a link. An existing target must be a regular file
// the process may write; it keeps its permission bits (less set-user-ID and set-group-ID) and,
// where the process may, its owner and group. A new file gets 0666 less the umask. Temporary
// files that killed saves of the same target left behind are removed first.
// On failure the old file is untouched, the temporary file is removed, and EIniIOError is thrown.
class TAtomicFileWriter {
public:
    TAtomicFileWriter(const std::string& FileName, int32_t BufferSize);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    void Write(std::string_view Bytes);
    // Flushes, syncs and renames; without it the destructor discards the temporary file.
    void Commit();

private:
    void WriteAll(const char* Bytes, size_t Size);
    void Flush();
    [[noreturn]] void Fail(int Error);
    void TakeOwnerAndMode(const struct stat& Old);

    std::string FFileName;   // the file replaced
    std::string FTempName;
    int FFd = -1;
    std::unique_ptr<char[]> FBuffer; // allocated on first use: whole sections may bypass it
    size_t FBufferSize;
    size_t FUsed = 0;
};
