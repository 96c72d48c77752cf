#include "LineEnd.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// One count per line end, CR LF once, plus the last line: what the tables are sized by, so
// counting low would overfill them.
size_t CountedByteByByte(const std::string& text) {
    size_t bound = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        bound += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    if (!text.empty() && IsLineEnd(text.back()))
        ++bound;
    return bound;
}

TEST(LineEnd, BoundAndFirstLineEndAgreeWithAByteByByteScan) {
    std::mt19937 random(7);
    const char alphabet[] = {'a', '\r', '\n', '\x80', '\x8D', '\x8A', '\0'}; // high-bit look-alikes too
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, 'a');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        EXPECT_EQ(LineBound(text.data(), text.data() + text.size()), CountedByteByByte(text))
            << testing::PrintToString(text);
        text += '\n';
        const char* end = text.data() + text.size() - 1;
        EXPECT_EQ(FindLineEnd(text.data(), end) - text.data(),
                  static_cast<long>(text.find_first_of("\r\n")))
            << testing::PrintToString(text);
    }
}

} // namespace
