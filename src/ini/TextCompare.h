#pragma once
// Case-insensitive comparison of section and key names: ASCII letters are folded,
// every other byte compares as itself.
#include <cstdint>
#include <string_view>

inline char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// True when both texts are equal after ASCII case folding.
bool SameText(std::string_view a, std::string_view b);

// Negative, zero or positive as a sorts before, equal to or after b after ASCII case folding.
int CompareText(std::string_view a, std::string_view b);

// A hash of the folded text, never 0 (0 marks "no name" in line records): FNV-1a, computed
// as HashEnd(HashStep(...HashStep(HashStart, first)..., last)) by loops that find names.
constexpr uint32_t HashStart = 2166136261u;
inline uint32_t HashStep(uint32_t hash, char c) {
    return (hash ^ static_cast<unsigned char>(FoldAscii(c))) * 16777619u;
}
inline uint32_t HashEnd(uint32_t hash) { return hash == 0 ? 1 : hash; }
uint32_t HashText(std::string_view text);

// Hash and equality for unordered containers keyed by names, usable with string_view lookups.
struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return HashText(text); }
};
struct TTextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};
