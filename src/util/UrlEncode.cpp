/*
 * Percent-encodes text one byte at a time, keeping only ASCII letters and digits and, when asked,
 * writing spaces as "+".
 */
#include "UrlEncode.h"

namespace {

bool IsAsciiAlphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string URLEncode(std::string_view text, bool spaceAsPlus) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (IsAsciiAlphanumeric(c)) {
            result += c;
        } else if (c == ' ' && spaceAsPlus) {
            result += '+';
        } else {
            // The byte is unsigned, so a byte such as 0xC3 splits into indexes 12 and 3 of Hex and
            // gives "%C3".
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            result += Hex[byte >> 4];
            result += Hex[byte & 0x0F];
        }
    }
    return result;
}
