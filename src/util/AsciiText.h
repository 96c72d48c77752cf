#pragma once
// Case changes and comparisons that touch only the ASCII letters, whatever the locale.
#include <string>
#include <string_view>

// The character with an ASCII capital letter made small, or a small one capital; any other
// character as it is.
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// The text without the characters of code 32 or below at either end.
std::string_view TrimControlAndSpace(std::string_view text);
