#pragma once
#include <string>
#include <string_view>

// Percent-encodes every byte of the text except the ASCII letters and digits, as "%" and two
// upper-case hexadecimal digits; a space becomes "+" when spaceAsPlus is set. UTF-8 text is
// encoded byte by byte.
std::string URLEncode(std::string_view text, bool spaceAsPlus);
