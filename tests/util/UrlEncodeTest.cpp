/*
 * Tests URLEncode byte by byte: every byte but an ASCII letter or digit becomes % and two
 * uppercase hex digits, even -._~, and spaceAsPlus changes only the space.
 */
#include "UrlEncode.h"

#include <gtest/gtest.h>

namespace {

TEST(URLEncode, KeepsOnlyLettersAndDigits) {
    struct Case {
        std::string text;
        bool spaceAsPlus;
        std::string encoded;
    };
    const Case cases[] = {
        {"", false, ""},
        {"AZaz09", false, "AZaz09"},
        {"Hello world!", false, "Hello%20world%21"},
        {"Hello world!", true, "Hello+world%21"},
        {"-._~", false, "%2D%2E%5F%7E"},
        {"a+b=c&d?e#f/g%h", true, "a%2Bb%3Dc%26d%3Fe%23f%2Fg%25h"},
        {"one\r\ntwo", false, "one%0D%0Atwo"},
        {"caf\xC3\xA9", false, "caf%C3%A9"},
        {std::string("\0\x7F\xFF", 3), false, "%00%7F%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(URLEncode(c.text, c.spaceAsPlus), c.encoded) << c.text;
}

} // namespace
