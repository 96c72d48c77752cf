/*
 * Reads and writes the per-user configuration file in section "Options". ReadConfiguration reads
 * the player name, dictionary path and window position in one pass, centring the window when no
 * position is stored and pulling back a position that lies beyond the screen. Player settings and
 * window position are written by separate functions, each through its own TBigIniFile followed by
 * UpdateFile. Player settings are first checked with UnstorableSettings, so values that would
 * break the file's lines are refused.
 */
#include "Settings.h"

#include "GameState.h"
#include "Paths.h"
#include "ShellFolders.h"
#include "uBigIni.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

const std::string Options = "Options";

// Only the first problem is reported, a line break before a Ctrl-Z; a CR or LF alone counts as a
// line break.
std::optional<std::string> UnstorableBecause(std::string_view value) {
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return "it holds a line break";
    if (value.find('\x1A') != std::string_view::npos)
        return "it holds a Ctrl-Z character";
    return std::nullopt;
}

} // namespace

std::string ConfigFileName() {
    const std::string folder = AppendBackslash(GetShellFolder("AppData")) + "Games/ZentrelV2/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder + "ZentrelV2.cfg";
}

Configuration ReadConfiguration(const std::string& configFile, const std::string& defaultDictFile,
                                ScreenSize screen, ScreenSize window) {
    TBigIniFile config(configFile);
    Configuration read;
    read.Player.DictFile = config.ReadString(Options, "DictFile", defaultDictFile);
    read.Player.PlayerName = config.ReadString(Options, "PlayerName", DefaultPlayerName);
    WindowPosition& position = read.Position;
    // With no stored value the window is centred: a 1080-high screen and a 600-high window give
    // 540 - 300 = 240.
    position.Top = config.ReadInteger(Options, "Top", screen.Height / 2 - window.Height / 2);
    // Only a top below the screen's height is reset; a negative top is kept.
    if (screen.Height < position.Top)
        position.Top = 0;
    // A window left on a monitor right of the primary screen comes back to its middle.
    if (config.ReadInteger(Options, "Left", 0) > screen.Width)
        position.Left = screen.Width / 2;
    else
        position.Left = config.ReadInteger(Options, "Left", screen.Width / 2 - window.Width / 2);
    return read;
}

std::optional<std::string> UnstorableSettings(const PlayerSettings& settings) {
    if (const auto reason = UnstorableBecause(settings.PlayerName))
        return "The player name cannot be stored: " + *reason + ".";
    if (const auto reason = UnstorableBecause(settings.DictFile))
        return "The dictionary path cannot be stored: " + *reason + ".";
    return std::nullopt;
}

void WritePlayerSettings(const std::string& configFile, const PlayerSettings& settings) {
    // The check comes before the file is opened, so refused settings leave the file untouched.
    if (const auto unstorable = UnstorableSettings(settings))
        throw std::invalid_argument(*unstorable);
    TBigIniFile config(configFile);
    config.WriteString(Options, "PlayerName", settings.PlayerName);
    config.WriteString(Options, "DictFile", settings.DictFile);
    config.UpdateFile();
}

void WriteWindowPosition(const std::string& configFile, WindowPosition position) {
    TBigIniFile config(configFile);
    config.WriteInteger(Options, "Top", position.Top);
    config.WriteInteger(Options, "Left", position.Left);
    config.UpdateFile();
}
