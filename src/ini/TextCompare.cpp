/*
 * Compares and hashes names with only ASCII A to Z folded, so texts equal under SameText also hash
 * alike.
 */
#include "TextCompare.h"

#include <cstring>

bool SameText(std::string_view a, std::string_view b) {
    // Texts of different length never reach the byte loop.
    if (a.size() != b.size())
        return false;
    if (a == b) // names are mostly looked up as they are written
        return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

int CompareText(std::string_view a, std::string_view b) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        // Bytes compare as unsigned, so bytes from 0x80 up sort after all ASCII.
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

uint32_t HashText(std::string_view text) {
    uint32_t hash = HashStart;
    for (const char c : text)
        hash = HashStep(hash, c);
    return HashEnd(hash);
}
