#include "IniFileIO.h"

#include "DiskSync.h"
#include "LargeBuffer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t DefaultChunkSize = 1 << 16;

size_t ChunkSizeOf(int32_t size) { return size > 0 ? static_cast<size_t>(size) : DefaultChunkSize; }

// The path a write must replace: the final target when FileName is a symbolic link.
std::string ResolvedTarget(const std::string& fileName) {
    struct stat info {};
    if (lstat(fileName.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return fileName;
    char* resolved = realpath(fileName.c_str(), nullptr);
    if (resolved == nullptr)
        return fileName;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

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

} // namespace

EIniIOError::EIniIOError(const std::string& Action, const std::string& FileName,
                         std::error_code Code)
    : std::runtime_error(Action + " \"" + FileName + "\": " + Code.message()),
      FFileName(FileName), FCode(Code) {}

TWriterCalls& WriterCalls() {
    static TWriterCalls calls{::write, ::rename};
    return calls;
}

std::optional<TFileContent> ReadWholeFile(const std::string& FileName, int32_t ChunkSize) {
    struct stat info {};
    if (stat(FileName.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw EIniIOError("Cannot open", FileName, {errno, std::generic_category()});
    }
    if (!S_ISREG(info.st_mode))
        return std::nullopt;

    const int fd = open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw EIniIOError("Cannot open", FileName, {errno, std::generic_category()});

    const size_t chunk = ChunkSizeOf(ChunkSize);
    size_t capacity = static_cast<size_t>(info.st_size) + 1;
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
            throw EIniIOError("Cannot read", FileName, {error, std::generic_category()});
        }
        if (got == 0)
            break;
        content.Size += static_cast<size_t>(got);
    }
    close(fd);
    return content;
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& FileName, int32_t BufferSize)
    : FFileName(ResolvedTarget(FileName)), FBufferSize(ChunkSizeOf(BufferSize)) {
    const std::string prefix = FolderOf(FFileName) + "." + BaseNameOf(FFileName) + ".";
    for (unsigned attempt = 0; FFd < 0; ++attempt) {
        FTempName = prefix + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        FFd = open(FTempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FFd < 0 && (errno != EEXIST || attempt == 100))
            throw EIniIOError("Cannot create", FFileName, {errno, std::generic_category()});
    }
    struct stat old {};
    if (stat(FFileName.c_str(), &old) == 0 && fchmod(FFd, old.st_mode & 07777) != 0)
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
    throw EIniIOError("Cannot write", FFileName, {Error, std::generic_category()});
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
    if (SyncToDisk(FFd) != 0)
        Fail(errno);
    if (close(FFd) != 0) {
        FFd = -1;
        const int error = errno;
        unlink(FTempName.c_str());
        throw EIniIOError("Cannot write", FFileName, {error, std::generic_category()});
    }
    FFd = -1;
    if (WriterCalls().Rename(FTempName.c_str(), FFileName.c_str()) != 0) {
        const int error = errno;
        unlink(FTempName.c_str());
        throw EIniIOError("Cannot write", FFileName, {error, std::generic_category()});
    }
}
