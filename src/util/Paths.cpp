/*
 * Finds platform paths: the executable's from the /proc/self/exe link, its folder from that path,
 * and fixed locations.
 */
#include "Paths.h"

#include <filesystem>
#include <system_error>

std::string AppendBackslash(const std::string& path) {
    // An empty path is returned as it is, so it never becomes the root "/".
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

std::string ExecutablePath() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc the answer is empty, and ExecutableFolder's is empty too.
    if (error)
        return {};
    return exe.string();
}

std::string ExecutableFolder() {
    return std::filesystem::path(ExecutablePath()).parent_path().string();
}

std::string WordNetFolder() {
    return "/usr/share/wordnet";
}
