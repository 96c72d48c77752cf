#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class FileKind { NamedPipe = 1, Device, Socket, Other };

class FileKindCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int kind) const override {
        switch (static_cast<FileKind>(kind)) {
        case FileKind::NamedPipe:
            return "Is a named pipe, not a regular file";
        case FileKind::Device:
            return "Is a device, not a regular file";
        case FileKind::Socket:
            return "Is a socket, not a regular file";
        case FileKind::Other:
            break;
        }
        return "Is not a regular file";
    }
};

const std::error_category& FileKinds() {
    static const FileKindCategory category;
    return category;
}

std::error_code SystemError(int error) { return {error, std::generic_category()}; }

} // namespace

std::error_code NotRegularFileError(mode_t mode) {
    if (S_ISDIR(mode))
        return SystemError(EISDIR);
    FileKind kind = FileKind::Other;
    if (S_ISFIFO(mode))
        kind = FileKind::NamedPipe;
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        kind = FileKind::Device;
    else if (S_ISSOCK(mode))
        kind = FileKind::Socket;
    return {static_cast<int>(kind), FileKinds()};
}

bool IsMissingFileError(std::error_code error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

OpenedFile OpenRegularFile(const std::string& path) {
    OpenedFile file;
    // A first look refuses devices and pipes without opening them at all.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        file.Error = SystemError(errno);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.Error = NotRegularFileError(info.st_mode);
        return file;
    }
    // O_NONBLOCK: should a named pipe have taken the file's place since, opening it returns at
    // once instead of waiting for a writer; the second look below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        file.Error = SystemError(errno);
        return file;
    }
    if (::fstat(fd, &info) != 0)
        file.Error = SystemError(errno);
    else if (!S_ISREG(info.st_mode))
        file.Error = NotRegularFileError(info.st_mode);
    if (file.Error) {
        ::close(fd);
        return file;
    }
    ::fcntl(fd, F_SETFL, 0); // the file is regular: its reads wait as usual again
    file.Fd = fd;
    file.Size = static_cast<size_t>(info.st_size);
    return file;
}
