#pragma once
// Permission cases need a user whom permission bits bind; tests run as root in CI, and root
// may write any file.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// The user a permission case runs as: "nobody" under root, else the user running the tests.
inline uid_t OrdinaryUserId() {
    if (getuid() != 0)
        return getuid();
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

inline gid_t OrdinaryGroupId() {
    if (getuid() != 0)
        return getgid();
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_gid : 65534;
}

// Runs body in a child process, as the ordinary user when the test runs as root, and fails the
// calling test when body failed there. The folder is handed to that user first; body cleans up
// whatever else it makes before it returns.
inline void RunAsOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (geteuid() == 0) {
            if (chown(folder.c_str(), OrdinaryUserId(), OrdinaryGroupId()) != 0 ||
                setgroups(0, nullptr) != 0 || setgid(OrdinaryGroupId()) != 0 ||
                setuid(OrdinaryUserId()) != 0) {
                std::perror("dropping to the user nobody");
                _exit(2);
            }
        }
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "escaped: " << error.what();
        }
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the case failed as an ordinary user (wait status " << status << ")";
}
