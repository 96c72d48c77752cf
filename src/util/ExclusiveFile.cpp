/*
 * Creates a file by removing whatever had the name and then creating it exclusively. Write writes
 * the whole buffer, and either Keep leaves the file in place or the destructor deletes it. An fd_
 * of -1 marks a file that has been kept.
 */
#include "ExclusiveFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowFileError(int error, const std::string& action, const std::string& path) {
    throw std::system_error(error, std::generic_category(), action + " \"" + path + "\"");
}

} // namespace

ExclusiveFile::ExclusiveFile(std::string path) : path_(std::move(path)) {
    // ENOENT only means there was nothing to remove.
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        ThrowFileError(errno, "Cannot delete", path_);
    // O_EXCL: a file or link that appeared again since the unlink makes this fail instead of
    // handing its contents or its target to us.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0)
        ThrowFileError(errno, "Cannot create", path_);
}

ExclusiveFile::~ExclusiveFile() {
    // After Keep, fd_ is -1, so a kept file is left alone.
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

void ExclusiveFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on until size reaches 0.
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowFileError(errno, "Cannot write", path_);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void ExclusiveFile::Keep() {
    const int fd = fd_;
    // fd_ is cleared before close, so even a failed close is not repeated by the destructor.
    fd_ = -1;
    if (::close(fd) != 0) {
        // errno is saved because the unlink below may overwrite it.
        const int error = errno;
        ::unlink(path_.c_str());
        ThrowFileError(error, "Cannot write", path_);
    }
}
