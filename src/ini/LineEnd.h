#pragma once
// Finding line ends (CR or LF) in loaded text, eight bytes at a time: most of a file's bytes are
// those on the way to a line end.
#include <bit>
#include <cstdint>
#include <cstring>

inline bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The first CR or LF in [Text, End]; End must hold one.
inline const char* FindLineEnd(const char* Text, const char* End) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t ones = 0x0101010101010101ULL;
        constexpr uint64_t highs = 0x8080808080808080ULL;
        for (; End - Text >= 8; Text += 8) {
            uint64_t word;
            std::memcpy(&word, Text, 8);
            const uint64_t lf = word ^ (ones * '\n');
            const uint64_t cr = word ^ (ones * '\r');
            // The lowest byte flagged is the first zero byte of lf or cr: the first line end.
            const uint64_t found = (((lf - ones) & ~lf) | ((cr - ones) & ~cr)) & highs;
            if (found != 0)
                return Text + std::countr_zero(found) / 8;
        }
    }
    while (!IsLineEnd(*Text))
        ++Text;
    return Text;
}

// The high bit of every byte of Word that equals C, and no other bit.
inline uint64_t BytesEqual(uint64_t Word, char C) {
    constexpr uint64_t lows = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t x = Word ^ (0x0101010101010101ULL * static_cast<unsigned char>(C));
    return ~(((x & lows) + lows) | x | lows);
}

// How many bytes of a BytesEqual result are flagged (without a library call for popcount).
inline size_t FlaggedBytes(uint64_t Flags) {
    return static_cast<size_t>(((Flags >> 7) * 0x0101010101010101ULL) >> 56);
}

// The number of lines of [Text, End) at most: one for each line end (CR LF counting once),
// and one for the last line.
inline size_t LineBound(const char* Text, const char* End) {
    size_t bound = 1;
    const char* c = Text;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while the byte after them can be read too.
        for (; End - c > 8; c += 8) {
            uint64_t word;
            std::memcpy(&word, c, 8);
            const uint64_t lf = BytesEqual(word, '\n');
            const uint64_t cr = BytesEqual(word, '\r');
            // A CR whose next byte is an LF ends no line of its own.
            const uint64_t nextIsLf = (lf >> 8) | (c[8] == '\n' ? 0x80ULL << 56 : 0);
            bound += FlaggedBytes(lf) + FlaggedBytes(cr & ~nextIsLf);
        }
    }
    for (; c + 1 < End; ++c)
        bound += static_cast<size_t>((c[0] == '\n') | ((c[0] == '\r') & (c[1] != '\n')));
    if (End > Text && IsLineEnd(End[-1]))
        ++bound;
    return bound;
}
