/*
 * Feeds a version resource found by a PE or ELF search through BuildVersionBuffer and
 * QueryVersionValue, and aborts the process when an answer points outside the built buffer or a
 * text value lacks its closing NUL. ExerciseResource reads at most 0xFFFF bytes of the found
 * range, then queries the root, the translation table and three string values per translation,
 * passing every answer through CheckInside.
 */
#pragma once
// Builds the reader's buffer from a found resource and asks it every question the reader asks,
// checking that each answer lies inside the buffer.
#include "FileVersionResource.h"
#include "VersionResourceFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

inline void CheckInside(const std::vector<uint8_t>& buffer, const void* value, uint32_t length) {
    const auto* p = static_cast<const uint8_t*>(value);
    // Length is compared with the size before the subtraction, so buffer.size() - length cannot
    // wrap; a 100-byte buffer with length 4 accepts p from data() up to data() + 96.
    if (p < buffer.data() || length > buffer.size() || p > buffer.data() + buffer.size() - length) {
        std::fprintf(stderr, "value outside the buffer\n");
        std::abort();
    }
}

inline void ExerciseResource(const TByteSource& bytes, std::optional<TByteRange> range) {
    if (!range)
        return;
    // No version resource is longer than its root node's 16-bit length allows.
    std::vector<uint8_t> raw(std::min<uint64_t>(range->Size, 0xFFFF));
    // When the bytes cannot be read at that offset, the input ends here unchecked.
    if (!bytes.Read(range->Offset, raw.data(), raw.size()))
        return;
    const std::vector<uint8_t> buffer = BuildVersionBuffer(raw);
    if (buffer.empty())
        return;
    const void* value;
    uint32_t length;
    if (QueryVersionValue(buffer.data(), "\\", value, length))
        CheckInside(buffer, value, length);
    // The root value is optional, but without a translation table there are no string paths to
    // build.
    if (!QueryVersionValue(buffer.data(), "\\VarFileInfo\\Translation", value, length))
        return;
    CheckInside(buffer, value, length);
    const auto* table = static_cast<const uint8_t*>(value);
    // Each translation takes 4 bytes and i < 64 caps the walk at 16 of them; each 16-bit half
    // prints high byte first, so bytes 09 04 B0 04 give the key "040904B0".
    for (uint32_t i = 0; i + 4 <= length && i < 64; i += 4) {
        char key[9];
        std::snprintf(key, sizeof key, "%.2X%.2X%.2X%.2X", table[i + 1], table[i], table[i + 3],
                      table[i + 2]);
        for (const char* name : {"FileVersion", "ProductVersion", "Comments"}) {
            const std::string path = std::string("\\StringFileInfo\\") + key + "\\" + name;
            if (!QueryVersionValue(buffer.data(), path, value, length))
                continue;
            CheckInside(buffer, value, length);
            // A zero length aborts too, since a text value must hold at least its NUL.
            if (length == 0 || static_cast<const char*>(value)[length - 1] != '\0') {
                std::fprintf(stderr, "text without its NUL\n");
                std::abort();
            }
        }
    }
}
