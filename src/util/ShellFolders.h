#pragma once
#include <string>

// The per-user folder of the given kind, ending in "/". "AppData" is the user's configuration
// folder, $XDG_CONFIG_HOME or else ~/.config; "Local AppData" the user's data folder,
// $XDG_DATA_HOME or else ~/.local/share. Any other kind, or no home folder, gives "/" alone.
std::string GetShellFolder(const std::string& FolderName);
