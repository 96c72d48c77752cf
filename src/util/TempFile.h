#pragma once
// Where temporary files go and what they are called.
#include <string>

// The folder for temporary files: $TMPDIR when it is set and not empty, "/tmp" otherwise;
// always ending in "/".
std::string TempFolder();

// TempFolder(), then MillisecondsSinceBoot() in decimal digits, then the extension
// (for example "/tmp/123456789.ext" for ".ext").
std::string TickTempFileName(const std::string& extension);
