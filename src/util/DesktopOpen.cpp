#include "DesktopOpen.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void OpenWithDesktop(const std::string& url) {
    // The shell starts the opener in the background and ends at once, so the opener is never
    // left for this process to wait for, however long the mail client or browser runs.
    const char* const argv[] = {"sh", "-c", "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &", "sh",
                                url.c_str(), nullptr};
    pid_t shell = 0;
    if (posix_spawnp(&shell, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return;
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
}
