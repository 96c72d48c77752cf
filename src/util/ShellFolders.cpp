#include "ShellFolders.h"

#include "Paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// The XDG base folder named by the variable, or else the one below the home folder.
std::string XdgFolder(const char* variable, const std::string& belowHome) {
    // A relative path in the variable is invalid and must be ignored.
    if (const char* folder = std::getenv(variable); folder && folder[0] == '/')
        return AppendBackslash(folder);
    const std::string home = HomeFolder();
    return home.empty() ? "/" : AppendBackslash(home) + belowHome;
}

} // namespace

std::string GetShellFolder(const std::string& FolderName) {
    if (FolderName == "AppData")
        return XdgFolder("XDG_CONFIG_HOME", ".config/");
    if (FolderName == "Local AppData")
        return XdgFolder("XDG_DATA_HOME", ".local/share/");
    return "/";
}
