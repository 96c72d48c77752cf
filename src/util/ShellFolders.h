#pragma once
#include <string>

// The per-user folder of the given kind, ending in "/". Only "AppData" is known: the user's
// configuration folder, $XDG_CONFIG_HOME or else ~/.config. Any other kind, or no home
// folder, gives "/" alone.
std::string GetShellFolder(const std::string& FolderName);
