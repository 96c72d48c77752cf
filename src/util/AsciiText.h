#pragma once
// Case changes and comparisons that touch only the ASCII letters, whatever the locale.
#include <string>
#include <string_view>

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// The text without the characters of code 32 or below at either end.
std::string_view TrimControlAndSpace(std::string_view text);
