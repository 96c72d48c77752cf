#pragma once
// The per-user configuration file: section "Options" with the player name, the dictionary
// file and the main window's position.
#include <optional>
#include <string>

struct PlayerSettings {
    std::string PlayerName;
    std::string DictFile;
};

struct WindowPosition {
    int Left = 0;
    int Top = 0;
};

struct ScreenSize {
    int Width = 0;
    int Height = 0;
};

// The configuration file's path below the user's configuration folder; its folder is created
// with all missing parents (a failure is left for the first write to report).
std::string ConfigFileName();

struct Configuration {
    PlayerSettings Player;
    WindowPosition Position;
};

// The configured player (default "Player 01") and dictionary (default defaultDictFile), and
// where the window of the given size starts on the primary screen: the stored position,
// centred when none is stored, brought back when its edge lies beyond the screen.
// Throws EIniIOError when the file exists but cannot be read.
Configuration ReadConfiguration(const std::string& configFile, const std::string& defaultDictFile,
                                ScreenSize screen, ScreenSize window);

// What keeps the settings from being stored, naming the value, or nothing when they can be:
// a line break (CR or LF) in a value would split its line in the file and add lines of its
// own, and a Ctrl-Z would end the file's data there.
std::optional<std::string> UnstorableSettings(const PlayerSettings& settings);

// Throw EIniIOError when the file cannot be written; the file then stays as it was.
// WritePlayerSettings throws std::invalid_argument, and writes nothing, for settings that
// UnstorableSettings refuses.
void WritePlayerSettings(const std::string& configFile, const PlayerSettings& settings);
void WriteWindowPosition(const std::string& configFile, WindowPosition position);
