#pragma once
// Opening a file that is about to be read or replaced whole, without ever waiting on it.
#include <string>
#include <sys/types.h>
#include <system_error>

// Why something that exists is no regular file: EISDIR for a folder, otherwise an error that
// names its kind, for instance "Is a named pipe, not a regular file".
std::error_code NotRegularFileError(mode_t mode);

// True for the reasons that mean nothing is there: ENOENT, and ENOTDIR for a path below a file.
bool IsMissingFileError(std::error_code error);

struct OpenedFile {
    int Fd = -1;           // open for reading; the caller closes it
    size_t Size = 0;       // when it was opened
    std::error_code Error; // why Fd is -1
};

// Opens the regular file at path (symbolic links followed) for reading. Anything else fails
// with NotRegularFileError before it is read: a named pipe without a writer or a device is
// never waited on, and one swapped in for the file after the first look is caught as well.
OpenedFile OpenRegularFile(const std::string& path);
