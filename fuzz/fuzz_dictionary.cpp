// Loads arbitrary bytes as a dictionary and checks it against a plain split of the lines: the
// same number of entries, every entry found in either letter case, and words near the entries
// found exactly when a scan of the lines finds them.
#include "AsciiText.h"
#include "Dictionary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t stop = text.find_first_of("\r\n", start);
        if (stop == std::string_view::npos)
            stop = text.size();
        lines.push_back(text.substr(start, stop - start));
        start = stop + (text.compare(stop, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void Fail(const char* what, std::string_view word) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(word.size()), word.data());
    std::abort();
}

bool Scanned(const std::vector<std::string_view>& lines, std::string_view word) {
    for (std::string_view line : lines)
        if (SameTextAscii(line, word))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Dictionary dictionary;
    dictionary.LoadFromBytes(bytes);
    // UTF-16 text is decoded first; the plain split below knows only 8-bit text.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return 0;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);

    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (dictionary.Count() != lines.size())
        Fail("entry count differs", bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!dictionary.Contains(ToUpperAscii(lines[i])) ||
            !dictionary.Contains(ToLowerAscii(lines[i])))
            Fail("entry not found", lines[i]);
        // Words one byte short of or one byte past an entry, checked for the first few entries.
        if (i < 16) {
            const std::string shorter(lines[i].substr(0, lines[i].empty() ? 0 : lines[i].size() - 1));
            const std::string longer = std::string(lines[i]) + "s";
            for (const std::string& word : {shorter, longer})
                if (dictionary.Contains(word) != Scanned(lines, word))
                    Fail("lookup differs from a scan", word);
        }
    }
    return 0;
}
