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

} // namespace

std::string GetShellFolder(const std::string& FolderName) {
    if (FolderName != "AppData")
        return "/";
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return AppendBackslash(config);
    const std::string home = HomeFolder();
    return home.empty() ? "/" : AppendBackslash(home) + ".config/";
}
