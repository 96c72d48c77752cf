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

// Runs body in a child process, as the user "nobody" when the test runs as root, and fails the
// calling test when body failed there. The folder is handed to that user first; body cleans up
// whatever else it makes before it returns.
inline void RunAsOrdinaryUser(const std::filesystem::path& folder, const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            if (chown(folder.c_str(), uid, gid) != 0 || setgroups(0, nullptr) != 0 ||
                setgid(gid) != 0 || setuid(uid) != 0) {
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
