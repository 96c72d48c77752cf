#pragma once
// File-system paths the game needs from the platform.
#include <string>

// The path with the path separator ("/") added when it does not already end in one;
// an empty path stays empty.
std::string AppendBackslash(const std::string& path);

// The full path of the running executable, symbolic links resolved; empty when the platform
// cannot tell.
std::string ExecutablePath();

// The folder of the running executable, symbolic links resolved, without a trailing
// separator; empty when the platform cannot tell.
std::string ExecutableFolder();

// The folder of the WordNet lexical database's files, as Debian installs them.
std::string WordNetFolder();
