/*
 * Changes case, compares and trims text byte by byte, touching only ASCII letters and low control
 * codes, so multibyte UTF-8 sequences pass through unchanged.
 */
#include "AsciiText.h"

#include <algorithm>

namespace {

bool IsControlOrSpace(char c) {
    // The unsigned cast keeps bytes of 128 and above, such as those in UTF-8, from counting as
    // control codes.
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::string ToLowerAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
    return result;
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
    return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    // std::ranges::equal also compares lengths, so "ab" and "ABC" differ.
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view TrimControlAndSpace(std::string_view text) {
    while (!text.empty() && IsControlOrSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsControlOrSpace(text.back()))
        text.remove_suffix(1);
    return text;
}
