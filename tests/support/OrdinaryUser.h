#pragma once
// Permission cases need a user whom the permission bits bind: root reads and writes whatever
// they say, and the tests may run as root. The body runs in a child process as "nobody" when
// the tests run as root, else as the user running them.
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

// The user the body runs as; files it must own should be given to this user.
inline uid_t OrdinaryUserId() {
    return getuid() == 0 ? 65534 : getuid();
}

inline gid_t OrdinaryGroupId() {
    return getuid() == 0 ? 65534 : getgid();
}

// Returns what the body returned, or how the child failed.
inline std::string RunAsOrdinaryUser(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        close(channel[0]);
        std::string result;
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(OrdinaryGroupId()) != 0 ||
                              setuid(OrdinaryUserId()) != 0))
            result = "cannot drop root";
        else
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("threw: ") + error.what();
            }
        for (size_t written = 0; written < result.size();) {
            const ssize_t n = write(channel[1], result.data() + written, result.size() - written);
            if (n <= 0)
                break;
            written += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child died: " + output;
    return output;
}
