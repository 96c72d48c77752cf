/*
 * Builds temporary-file paths from $TMPDIR or "/tmp" plus the millisecond count since boot, so two
 * calls within one millisecond get the same name.
 */
#include "TempFile.h"

#include "Paths.h"
#include "TickCount.h"

#include <cstdlib>

std::string TempFolder() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    const std::string folder =
        fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
    return AppendBackslash(folder);
}

std::string TickTempFileName(const std::string& extension) {
    return TempFolder() + std::to_string(MillisecondsSinceBoot()) + extension;
}
