#include "IniFileIO.h"

#include "DiskSync.h"
#include "LargeBuffer.h"
#include "RegularFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t DefaultChunkSize = 1 << 16;
constexpr int MaxLinkHops = 40; // as many as the system follows in one path
// ".<name>." + the largest process number + "-" + the last attempt's number + ".tmp"
constexpr size_t TempNameExtra = 1 + 1 + 10 + 1 + 3 + 4;
constexpr int MaxAttempts = 100;

size_t ChunkSizeOf(int32_t size) { return size > 0 ? static_cast<size_t>(size) : DefaultChunkSize; }

std::error_code SystemError(int error) { return {error, std::generic_category()}; }

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write must replace: fileName with the symbolic links of its last part followed,
// one whose target does not exist yet included, so that the link stays a link.
std::string FinalTarget(const std::string& fileName) {
    std::string path = fileName;
    for (int hop = 0;; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        if (hop == MaxLinkHops)
            throw EIniIOError("Cannot write", fileName, SystemError(ELOOP));
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(path, error).string();
        if (error)
            throw EIniIOError("Cannot write", fileName, error);
        path = target.starts_with('/') ? target : FolderOf(path) + target;
    }
}

// The start of every temporary name for the target: "." + its name + ".". A name too long to
// leave room for the rest is cut at a character boundary and told apart from other cut names
// by a hash of the whole name, so that every legal name has a temporary name.
std::string TempNamePrefix(const std::string& target) {
    std::string name = BaseNameOf(target);
    if (name.size() + TempNameExtra > NAME_MAX) {
        uint32_t hash = 2166136261u; // FNV-1a
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        char tag[10];
        std::snprintf(tag, sizeof tag, "~%08x", hash);
        size_t cut = NAME_MAX - TempNameExtra - (sizeof tag - 1);
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut) + tag;
    }
    return FolderOf(target) + "." + name + ".";
}

// A decimal number as the writer prints one: digits without a leading zero.
std::optional<long> ParseCount(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return std::nullopt;
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The process that made a temporary name "<prefix><pid>-<attempt>.tmp", or nothing when the
// name is not one of ours.
std::optional<pid_t> TempNameOwner(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || !name.ends_with(".tmp"))
        return std::nullopt;
    name = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::optional<long> pid = ParseCount(name.substr(0, dash));
    if (!pid || *pid == 0 || *pid > INT32_MAX || !ParseCount(name.substr(dash + 1)))
        return std::nullopt;
    return static_cast<pid_t>(*pid);
}

// Deletes the temporary files that saves of the same target left when they were killed: our
// names only, and only when the process in the name no longer runs. What cannot be listed or
// deleted stays; the save itself does not depend on it.
void RemoveLeftovers(const std::string& prefix) {
    const std::string folder = FolderOf(prefix);
    DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return;
    const std::string namePrefix = BaseNameOf(prefix);
    while (const dirent* entry = readdir(listing)) {
        const std::optional<pid_t> owner = TempNameOwner(entry->d_name, namePrefix);
        if (owner && kill(*owner, 0) != 0 && errno == ESRCH)
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// Makes the rename itself last. A folder that may be written but not read cannot be opened
// for this; a file system that cannot sync folders says EINVAL. Both keep the rename as the
// system stores it.
void SyncFolder(const std::string& fileName) {
    const std::string folder = FolderOf(fileName);
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int result = WriterCalls().Sync(fd);
    const int error = errno;
    close(fd);
    if (result != 0 && error != EINVAL)
        throw EIniIOError("Cannot write", fileName, SystemError(error));
}

} // namespace

EIniIOError::EIniIOError(const std::string& Action, const std::string& FileName,
                         std::error_code Code)
    : std::runtime_error(Action + " \"" + FileName + "\": " + Code.message()),
      FFileName(FileName), FCode(Code) {}

TWriterCalls& WriterCalls() {
    static TWriterCalls calls{::write, ::rename, SyncToDisk};
    return calls;
}

std::optional<TFileContent> ReadWholeFile(const std::string& FileName, int32_t ChunkSize) {
    const OpenedFile file = OpenRegularFile(FileName);
    if (IsMissingFileError(file.Error) || file.Error == std::errc::is_a_directory)
        return std::nullopt;
    if (file.Error)
        throw EIniIOError("Cannot open", FileName, file.Error);
    const int fd = file.Fd;

    const size_t chunk = ChunkSizeOf(ChunkSize);
    size_t capacity = file.Size + 1;
    TFileContent content{AllocateLarge(capacity), 0};
    for (;;) {
        if (content.Size == capacity) { // the file grew while being read
            capacity *= 2;
            std::shared_ptr<char[]> larger = AllocateLarge(capacity);
            std::memcpy(larger.get(), content.Data.get(), content.Size);
            content.Data = std::move(larger);
        }
        const size_t want = std::min(chunk, capacity - content.Size);
        const ssize_t got = read(fd, content.Data.get() + content.Size, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            close(fd);
            throw EIniIOError("Cannot read", FileName, SystemError(error));
        }
        if (got == 0)
            break;
        content.Size += static_cast<size_t>(got);
    }
    close(fd);
    return content;
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& FileName, int32_t BufferSize)
    : FFileName(FinalTarget(FileName)), FBufferSize(ChunkSizeOf(BufferSize)) {
    struct stat old {};
    const bool replacing = stat(FFileName.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT)
        throw EIniIOError("Cannot write", FFileName, SystemError(errno));
    if (replacing && !S_ISREG(old.st_mode))
        throw EIniIOError("Cannot write", FFileName, NotRegularFileError(old.st_mode));
    // The rename needs only the folder's permission: the file's own protection is asked of the
    // system as opening it for writing would ask it (mode, access lists, read-only mounts,
    // immutable files), without opening it, which would tell watchers it was written.
    if (replacing && faccessat(AT_FDCWD, FFileName.c_str(), W_OK, AT_EACCESS) != 0)
        throw EIniIOError("Cannot write", FFileName, SystemError(errno));

    const std::string prefix = TempNamePrefix(FFileName);
    RemoveLeftovers(prefix);
    // Private until it has the old file's owner and mode, so that nobody opens it in between.
    const mode_t mode = replacing ? 0600 : 0666;
    for (int attempt = 0; FFd < 0; ++attempt) {
        FTempName = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        FFd = open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (FFd < 0 && (errno != EEXIST || attempt == MaxAttempts))
            throw EIniIOError("Cannot create", FFileName, SystemError(errno));
    }
    if (replacing)
        TakeOwnerAndMode(old);
}

void TAtomicFileWriter::TakeOwnerAndMode(const struct stat& Old) {
    // Owner and group as far as the process may give them: root keeps another user's file
    // theirs, a user may still hand the file to one of their groups. Otherwise the file
    // belongs to the one who saved it, as a new file would.
    const auto giveTo = [&](uid_t owner) { return fchown(FFd, owner, Old.st_gid) == 0; };
    if (!giveTo(Old.st_uid))
        giveTo(static_cast<uid_t>(-1));
    // Set-user-ID and set-group-ID bits are not handed on to what a save writes.
    if (fchmod(FFd, Old.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) != 0)
        Fail(errno);
}

TAtomicFileWriter::~TAtomicFileWriter() {
    if (FFd >= 0) {
        close(FFd);
        unlink(FTempName.c_str());
    }
}

void TAtomicFileWriter::Fail(int Error) {
    close(FFd);
    FFd = -1;
    unlink(FTempName.c_str());
    throw EIniIOError("Cannot write", FFileName, SystemError(Error));
}

void TAtomicFileWriter::WriteAll(const char* Bytes, size_t Size) {
    size_t done = 0;
    while (done < Size) {
        const ssize_t wrote = WriterCalls().Write(FFd, Bytes + done, Size - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        if (wrote == 0)
            Fail(ENOSPC);
        done += static_cast<size_t>(wrote);
    }
}

void TAtomicFileWriter::Flush() {
    WriteAll(FBuffer.get(), FUsed);
    FUsed = 0;
}

void TAtomicFileWriter::Write(std::string_view Bytes) {
    if (Bytes.empty())
        return;
    if (FUsed + Bytes.size() > FBufferSize) {
        Flush();
        // What would fill the buffer goes straight to the file instead of through it.
        if (Bytes.size() >= FBufferSize) {
            WriteAll(Bytes.data(), Bytes.size());
            return;
        }
    }
    if (!FBuffer)
        FBuffer.reset(new char[FBufferSize]);
    std::memcpy(FBuffer.get() + FUsed, Bytes.data(), Bytes.size());
    FUsed += Bytes.size();
}

void TAtomicFileWriter::Commit() {
    Flush();
    if (WriterCalls().Sync(FFd) != 0)
        Fail(errno);
    if (close(FFd) != 0) {
        FFd = -1;
        const int error = errno;
        unlink(FTempName.c_str());
        throw EIniIOError("Cannot write", FFileName, SystemError(error));
    }
    FFd = -1;
    if (WriterCalls().Rename(FTempName.c_str(), FFileName.c_str()) != 0) {
        const int error = errno;
        unlink(FTempName.c_str());
        throw EIniIOError("Cannot write", FFileName, SystemError(error));
    }
    SyncFolder(FFileName);
}
