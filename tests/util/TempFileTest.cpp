/*
 * Checks the temp-folder helpers against TMPDIR, and the boot tick count against /proc/uptime.
 * Each parameterised case sets or clears TMPDIR through a scoped guard before it calls TempFolder
 * and TickTempFileName, so the guard must be built first; the variable is put back when the test
 * ends.
 */
#include "TempFile.h"
#include "TickCount.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>

namespace {

// Sets or clears TMPDIR for one test and puts the old value back.
class TempDirVariable {
public:
    // Reads the old value before changing it, so the destructor can tell an unset variable (saved_
    // left empty) from one set to an empty string.
    explicit TempDirVariable(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("TMPDIR"))
            saved_ = old;
        if (value)
            setenv("TMPDIR", value->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    ~TempDirVariable() {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

struct FolderCase {
    const char* name;
    std::optional<std::string> tmpdir;
    std::string folder;
};

class TempFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(TempFolderTest, NameIsFolderThenMillisecondsThenExtension) {
    const TempDirVariable variable(GetParam().tmpdir);
    EXPECT_EQ(TempFolder(), GetParam().folder);
    // The name must be the folder followed by one or more digits and the extension, e.g. "/tmp/"
    // then "123456.norvaneUDF"; the regex sees only the part after the folder.
    const std::string name = TickTempFileName(".norvaneUDF");
    ASSERT_EQ(name.substr(0, GetParam().folder.size()), GetParam().folder);
    EXPECT_TRUE(
        std::regex_match(name.substr(GetParam().folder.size()), std::regex("[0-9]+\\.norvaneUDF")))
        << name;
}

// The cases expect a missing trailing slash to be added, an existing one to be kept, and "/tmp/"
// when TMPDIR is empty or unset; name becomes the test suffix.
INSTANTIATE_TEST_SUITE_P(Environment, TempFolderTest,
                         testing::Values(FolderCase{"set", "/var/tmp/zentrel", "/var/tmp/zentrel/"},
                                         FolderCase{"with_separator", "/var/tmp/", "/var/tmp/"},
                                         FolderCase{"empty", "", "/tmp/"},
                                         FolderCase{"unset", std::nullopt, "/tmp/"}),
                         [](const auto& info) { return info.param.name; });

TEST(TickCount, CountsMillisecondsSinceBoot) {
    // /proc/uptime counts seconds on the same boot-time clock.
    double uptimeSeconds = 0;
    std::ifstream("/proc/uptime") >> uptimeSeconds;
    const auto milliseconds = static_cast<double>(MillisecondsSinceBoot());
    // The 2000 ms margin allows for the coarse resolution of /proc/uptime; if the file cannot be
    // read, uptimeSeconds stays 0 and the check fails except just after boot.
    EXPECT_NEAR(milliseconds, uptimeSeconds * 1000, 2000);
}

} // namespace
