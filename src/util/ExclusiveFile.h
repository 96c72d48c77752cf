#pragma once
#include <cstddef>
#include <string>

// A file that only this writer can have made: whatever file or symbolic link had the name is
// removed first, then the file is created exclusively, never through a symbolic link, readable
// and writable by the user alone. Unless Keep() succeeds, the file is deleted on destruction,
// so it remains only when it was written whole. Every failure throws std::system_error naming
// the file.
class ExclusiveFile {
public:
    explicit ExclusiveFile(std::string path);
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    void Write(const char* data, std::size_t size);
    // Closes the file and leaves it in place.
    void Keep();

private:
    std::string path_;
    int fd_ = -1;
};
