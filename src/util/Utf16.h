#pragma once
#include <string>
#include <string_view>

// UTF-16 text (no byte-order mark) as UTF-8. Unpaired surrogates become U+FFFD; a trailing
// odd byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);
