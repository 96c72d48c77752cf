/*
 * Reads an executable's version resource through a file-backed byte source: TFileBytes serves the
 * file's bytes, ReadRawVersionResource extracts the raw resource, and BuildVersionBuffer turns it
 * into the buffer that callers receive. Each public call rebuilds the buffer from the file, so
 * ReadVersionResource fails when the size it builds differs from the one the caller got earlier.
 */
#include "FileVersionResource.h"
#include "VersionResourceFormat.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file read with pread; anything else (a folder, a pipe) reads as nothing.
class TFileBytes : public TByteSource {
public:
    explicit TFileBytes(const std::string& fileName)
        // Non-blocking, so that opening a pipe without a writer does not wait.
        : Fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat info;
        // For anything but a regular file, Length stays 0, so every read except an empty one
        // fails.
        if (Fd >= 0 && fstat(Fd, &info) == 0 && S_ISREG(info.st_mode))
            Length = static_cast<uint64_t>(info.st_size);
    }
    ~TFileBytes() override {
        if (Fd >= 0)
            close(Fd);
    }
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;

    uint64_t Size() const override { return Length; }

    bool Read(uint64_t offset, void* dest, size_t count) const override {
        // This test cannot overflow, unlike offset + count > Length: with Length 8 and offset 10
        // the first test refuses.
        if (offset > Length || count > Length - offset)
            return false;
        auto* out = static_cast<char*>(dest);
        while (count > 0) {
            const ssize_t got = pread(Fd, out, count, static_cast<off_t>(offset));
            // A result of 0 means the file ended early, for instance because it shrank; this fails
            // instead of looping forever.
            if (got <= 0)
                return false;
            out += got;
            offset += static_cast<uint64_t>(got);
            count -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int Fd;
    uint64_t Length = 0;
};

std::vector<uint8_t> VersionBuffer(const std::string& fileName) {
    const TFileBytes file(fileName);
    const std::vector<uint8_t> raw = ReadRawVersionResource(file);
    // An empty raw resource stays empty, so the size reported is 0.
    return raw.empty() ? raw : BuildVersionBuffer(raw);
}

} // namespace

uint32_t VersionResourceSize(const std::string& fileName) {
    return static_cast<uint32_t>(VersionBuffer(fileName).size());
}

bool ReadVersionResource(const std::string& fileName, uint32_t size, void* buffer) {
    const std::vector<uint8_t> built = VersionBuffer(fileName);
    // For example, the file was replaced after VersionResourceSize answered and the new buffer has
    // another size.
    if (built.empty() || built.size() != size)
        return false;
    std::memcpy(buffer, built.data(), built.size());
    return true;
}
