/*
 * Decodes UTF-16 bytes of either byte order to UTF-8, joining each surrogate pair into one code
 * point and replacing an unpaired surrogate with U+FFFD.
 */
#include "Utf16.h"

#include <cstdint>

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Writes one code point as one to four UTF-8 bytes; the largest value it receives is 0x10FFFF, the
// most a surrogate pair can yield.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // Integer division drops a trailing odd byte.
    const size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) -> char16_t {
        const auto first = static_cast<uint8_t>(bytes[2 * i]);
        const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
        return bigEndian ? static_cast<char16_t>(first << 8 | second)
                         : static_cast<char16_t>(second << 8 | first);
    };
    std::string out;
    out.reserve(units * 3 / 2);
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        // A high surrogate followed by a low one forms a pair: D83D then DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A high surrogate that is the last unit, or is followed
        // by anything else, falls through to the replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            const char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        AppendUtf8(out, surrogate ? ReplacementCharacter : unit);
    }
    return out;
}
