/*
 * Tests how the game configuration is read from and written to its INI file. It covers where the
 * window is placed, defaults on first start, writes that skip unchanged content, the config folder
 * taken from XDG_CONFIG_HOME, files that are not regular files, values that cannot be stored, and
 * paths that cannot be written. The fixture gives each test a temporary folder named after the
 * test, creates it in the constructor and deletes it in the destructor. WriteConfig puts raw text
 * into the config file inside that folder.
 */
#include "Settings.h"

#include "IniFileIO.h"
#include "uBigIni.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
protected:
    SettingsTest() { fs::create_directories(folder); }
    ~SettingsTest() override { fs::remove_all(folder); } // tests run in parallel, each in its own folder

    // Binary mode writes the text byte for byte, so "\n" is not translated and each row controls
    // the file's exact content.
    void WriteConfig(const std::string& text) { std::ofstream(config, std::ios::binary) << text; }

    // The test name makes the folder unique, so tests running in parallel never share or delete
    // each other's files.
    const fs::path folder = fs::path(testing::TempDir()) /
        (std::string("zentrel-settings-test-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string config = (folder / "ZentrelV2.cfg").string();
};

// Each row pairs stored Options lines with the expected position. The empty row gives the centre:
// (1920 - 728) / 2 = 596 and (1080 - 490) / 2 = 295. Values that cannot be read as numbers fall
// back to that same centre.
TEST_F(SettingsTest, WindowPlacementOnTheScreen) {
    const ScreenSize screen{1920, 1080};
    const ScreenSize window{728, 490};
    const struct {
        const char* Stored;
        int Left, Top;
    } table[] = {
        {"", 596, 295}, // first start: centred
        {"Top=5000\nLeft=5000\n", 960, 0},
        {"Top=1080\nLeft=-300\n", -300, 1080}, // the edges themselves stay as stored
        {"Left=1920\nTop=-20\n", 1920, -20},
        {"Left=abc\nTop=abc\n", 596, 295},
        {"Left=2500\nTop=100\n", 960, 100}, // closed on a monitor right of the primary one
    };
    for (const auto& row : table) {
        WriteConfig(std::string("[Options]\n") + row.Stored);
        // The arguments are the path, the default dictionary path, the screen size and the window
        // size; only the position is checked here.
        const WindowPosition position = ReadConfiguration(config, "", screen, window).Position;
        EXPECT_EQ(position.Left, row.Left) << row.Stored;
        EXPECT_EQ(position.Top, row.Top) << row.Stored;
    }
}

TEST_F(SettingsTest, FirstStartUsesDefaultsAndTheFileHoldsOnlyWhatWasWritten) {
    // Empty screen and window sizes are enough because only the defaults are checked. Reading a
    // missing file must not create it.
    const Configuration first = ReadConfiguration(config, "/opt/zentrel/english.dict", {}, {});
    EXPECT_EQ(first.Player.PlayerName, "Player 01");
    EXPECT_EQ(first.Player.DictFile, "/opt/zentrel/english.dict");
    EXPECT_FALSE(fs::exists(config));

    // Writing only the position adds just Top and Left to Options, in that order, and no default
    // values.
    WriteWindowPosition(config, {-12, 34});
    TBigIniFile file(config);
    TStringList keys;
    file.ReadSection("Options", keys);
    EXPECT_EQ(keys.ToVector(), (std::vector<std::string>{"Top", "Left"}));

    // The empty name is stored as written, so reading it back must not replace it with the default
    // "Player 01".
    WritePlayerSettings(config, {"", "/words.dict"});
    // The stored dictionary path wins over the "default" argument.
    const Configuration read = ReadConfiguration(config, "default", {1920, 1080}, {0, 0});
    EXPECT_EQ(read.Player.PlayerName, ""); // stored empty is not absent
    EXPECT_EQ(read.Player.DictFile, "/words.dict");
    EXPECT_EQ(read.Position.Left, -12);
    EXPECT_EQ(read.Position.Top, 34);
}

TEST_F(SettingsTest, WritingWhatTheFileHoldsLeavesItAlone) {
    WriteWindowPosition(config, {10, 20});
    WritePlayerSettings(config, {"Ada", "/words.dict"});
    // Setting the time a day back means any rewrite would move it to now, which the last check
    // would catch.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(config, past);
    WriteWindowPosition(config, {10, 20});
    WritePlayerSettings(config, {"Ada", "/words.dict"});
    EXPECT_EQ(fs::last_write_time(config), past);
}

// XDG_CONFIG_HOME is pointed at the test folder. ConfigFileName must build the path under
// Games/ZentrelV2 and create that folder.
TEST_F(SettingsTest, ConfigurationLivesInTheUsersConfigFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string previous = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(ConfigFileName(), (folder / "Games/ZentrelV2/ZentrelV2.cfg").string());
    EXPECT_TRUE(fs::is_directory(folder / "Games/ZentrelV2"));
    // This restores the earlier value, or removes the variable if it was unset, so later tests see
    // the original environment.
    saved ? setenv("XDG_CONFIG_HOME", previous.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsTest, ConfigurationThatIsNoRegularFileIsReportedWithoutWaiting) {
    ASSERT_EQ(mkfifo(config.c_str(), 0644), 0); // no writer: opening it to read would wait
    try {
        ReadConfiguration(config, "", {}, {});
        FAIL() << "no error";
    } catch (const EIniIOError& error) {
        EXPECT_NE(std::string(error.what()).find("Is a named pipe, not a regular file"),
                  std::string::npos)
            << error.what();
    }
    // Writing is refused as well, and the pipe is left in place rather than replaced by a regular
    // file.
    EXPECT_THROW(WriteWindowPosition(config, {1, 2}), EIniIOError);
    EXPECT_TRUE(fs::is_fifo(config));
}

// Line breaks (CR or LF) and Ctrl-Z make a value unstorable. UnstorableSettings returns the
// message, and WritePlayerSettings throws invalid_argument with the same text. The file written
// first must keep its time, which proves nothing was written.
TEST_F(SettingsTest, ValuesThatWouldBreakTheirLineAreNeverWritten) {
    WritePlayerSettings(config, {"Ada", "/words.dict"});
    const auto before = fs::last_write_time(config);
    const struct {
        PlayerSettings Settings;
        const char* Message;
    } table[] = {
        {{"Ada", "/a\nDictFile=/evil.dict"}, "The dictionary path cannot be stored: it holds a line break."},
        {{"Ada", "/a\r.dict"}, "The dictionary path cannot be stored: it holds a line break."},
        {{"Ada\r\n[Other]", "/words.dict"}, "The player name cannot be stored: it holds a line break."},
        {{"Ada", std::string("/a\x1A.dict")}, "The dictionary path cannot be stored: it holds a Ctrl-Z character."},
    };
    for (const auto& row : table) {
        EXPECT_EQ(UnstorableSettings(row.Settings), row.Message);
        try {
            WritePlayerSettings(config, row.Settings);
            ADD_FAILURE() << row.Message;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), row.Message);
        }
    }
    EXPECT_EQ(fs::last_write_time(config), before);
    // Leading or trailing spaces, tabs and non-ASCII bytes are storable, so no message is
    // returned.
    EXPECT_EQ(UnstorableSettings({" Ada\t", "/a b/\xC3\xA9.dict"}), std::nullopt);
}

TEST_F(SettingsTest, UnwritableConfigurationIsReportedWithTheReason) {
    // The config path is a regular file, so using it as a folder must fail with the system's "Not
    // a directory" reason in the error.
    WriteConfig("not a folder");
    try {
        WriteWindowPosition(config + "/ZentrelV2.cfg", {1, 2});
        FAIL() << "no error";
    } catch (const EIniIOError& error) {
        EXPECT_NE(std::string(error.what()).find("Not a directory"), std::string::npos)
            << error.what();
    }
}

} // namespace
