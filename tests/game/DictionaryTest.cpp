/*
 * Tests how Dictionary loads and looks up words. Every byte-order mark, encoding and line end must
 * yield the same entries, and lookups must match a plain line scan over random text. Missing files
 * must leave an empty dictionary, and unreadable ones must throw with their reason.
 */
#include "Dictionary.h"

#include "AsciiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace {

// One table row: the bytes to load, the entry count they must yield, and the words that must or
// must not be found.
struct LinesCase {
    const char* Name;
    std::string Bytes;
    size_t Entries;
    std::vector<std::string> Found;
    std::vector<std::string> NotFound;
};

// Prefixes the byte-order mark for the chosen order and pairs each character with a zero byte,
// zero first for big-endian, so "ab" in big-endian becomes FE FF 00 61 00 62.
std::string Utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out += bigEndian ? '\0' : c;
        out += bigEndian ? c : '\0';
    }
    return out;
}

} // namespace

TEST(Dictionary, ReadsEveryEncodingAndLineEndAsTheSameEntries) {
    // A line ends at LF, CR or CR LF. So LF CR ends two lines, and CR CR LF ends one line and then
    // an empty one, which gives 4 entries for two words. A last line without a line end still
    // counts.
    const LinesCase table[] = {
        {"LF", "cat\ndog\n", 2, {"CAT", "DOG"}, {"", "CATDOG"}},
        {"CR LF", "cat\r\ndog\r\n", 2, {"CAT", "DOG"}, {"", "CAT\r"}},
        {"lone CR", "cat\rdog\r", 2, {"CAT", "DOG"}, {""}},
        {"last line without a line end", "cat\ndog", 2, {"DOG"}, {}},
        {"LF CR holds an empty entry", "cat\n\rdog", 3, {"CAT", "DOG", ""}, {}},
        {"empty lines are entries", "\n\ncat\n", 3, {"", "CAT"}, {}},
        {"UTF-8 mark", "\xEF\xBB\xBF" "cat\ndog\n", 2, {"CAT", "DOG"}, {"\xEF\xBB\xBF" "CAT"}},
        {"UTF-16 LE", Utf16("cat\r\ndog", false), 2, {"CAT", "DOG"}, {}},
        {"UTF-16 BE", Utf16("cat\r\ndog", true), 2, {"CAT", "DOG"}, {}},
        {"case is ignored", "Cat\nDOG\n", 2, {"cat", "CAT", "dog"}, {}},
        {"nothing is trimmed", "cat \n dog\n", 2, {"CAT ", " DOG"}, {"CAT", "DOG"}},
        {"empty file", "", 0, {}, {"", "CAT"}},
        {"duplicates count", "cat\ncat\nCAT\n", 3, {"CAT"}, {}},
        {"CR CR LF holds an empty entry", "cat\r\r\ndog\r\r\n", 4, {"CAT", "DOG", ""}, {"CAT\r"}},
        {"only letters change case", "@[\n", 1, {"@["}, {"`{"}},
        {"many empty lines", std::string(100000, '\n') + "cat", 100001, {"", "CAT"}, {"\n"}},
        {"UTF-8 letters are compared as bytes", "caf\xC3\xA9\n", 1, {"CAF\xC3\xA9"}, {"CAF\xC3\x89"}},
    };
    // A fresh dictionary for each row, so no row sees another row's entries.
    for (const auto& row : table) {
        Dictionary dictionary;
        dictionary.LoadFromBytes(row.Bytes);
        EXPECT_EQ(dictionary.Count(), row.Entries) << row.Name;
        for (const auto& word : row.Found)
            EXPECT_TRUE(dictionary.Contains(word)) << row.Name << ": " << word;
        for (const auto& word : row.NotFound)
            EXPECT_FALSE(dictionary.Contains(word)) << row.Name << ": " << word;
    }
}

// Compares Count and Contains with a reference split of random bytes; the generator is seeded with
// 7, so every run sees the same texts.
TEST(Dictionary, FindsExactlyWhatAScanOfTheLinesFinds) {
    struct Shape {
        const char* Name;
        std::string Alphabet;
        size_t MaxLength;
    };
    const Shape shapes[] = {
        // Lines of every length up to past 16 bytes, so words of whole and partial 8-byte chunks.
        {"mixed", "abcABxyzXYZ\x80 \r\n", 120},
        // Thousands of lines with few distinct texts: equal entries in every letter case.
        {"crowded with equal lines", "aAb\r\r\r\n\n", 6000},
    };
    std::mt19937 random(7);
    for (const Shape& shape : shapes) {
        auto randomText = [&](size_t maxLength) {
            // Lengths run from 0 to maxLength - 1, so probe words hold at most 5 bytes.
            std::string text(random() % maxLength, ' ');
            for (char& c : text)
                c = shape.Alphabet[random() % shape.Alphabet.size()];
            return text;
        };
        for (int round = 0; round < 200; ++round) {
            const std::string bytes = randomText(shape.MaxLength);
            Dictionary dictionary;
            dictionary.LoadFromBytes(bytes);

            std::vector<std::string> lines;
            std::string line;
            // The reference rules: CR, LF and CR LF each end a line, and text after the last line
            // end is a line only when it is not empty.
            for (size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\r' || bytes[i] == '\n') {
                    lines.push_back(line);
                    line.clear();
                    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                        ++i;
                } else {
                    line += bytes[i];
                }
            }
            if (!line.empty())
                lines.push_back(line);
            ASSERT_EQ(dictionary.Count(), lines.size()) << shape.Name << ": " << bytes;

            for (const auto& entry : lines) // each entry is found in the other letter case too
                EXPECT_TRUE(dictionary.Contains(ToUpperAscii(entry)) &&
                            dictionary.Contains(ToLowerAscii(entry)))
                    << shape.Name << ": " << bytes << " entry: " << entry;
            for (int probe = 0; probe < 20; ++probe) {
                const std::string word = randomText(6);
                // A probe is expected to be found exactly when some line equals it, ignoring ASCII
                // case. Probes from this alphabet may contain line ends, which no entry can hold,
                // so such probes must be reported absent.
                const bool scanned = std::ranges::any_of(
                    lines, [&](const std::string& entry) { return SameTextAscii(entry, word); });
                EXPECT_EQ(dictionary.Contains(word), scanned)
                    << shape.Name << ": " << bytes << " word: " << word;
            }
        }
    }
}

TEST(Dictionary, MissingFileIsEmptyAndUnreadableFileThrowsWithItsReason) {
    // A fixed folder under the temporary directory, removed at the end.
    const auto folder = std::filesystem::temp_directory_path() / "zentrel-dictionary-test";
    std::filesystem::create_directories(folder);

    Dictionary dictionary;
    dictionary.LoadFromBytes("cat\n");
    // A missing file answers false and still empties the dictionary, which held CAT before.
    EXPECT_FALSE(dictionary.LoadFromFile((folder / "missing.dict").string()));
    EXPECT_EQ(dictionary.Count(), 0u);

    const auto file = folder / "words.dict";
    std::ofstream(file) << "cat\r\ndog";
    EXPECT_TRUE(dictionary.LoadFromFile(file.string()));
    EXPECT_EQ(dictionary.Count(), 2u);
    EXPECT_TRUE(dictionary.Contains("DOG"));

    try {
        // A folder makes LoadFromFile throw a system_error that carries is_a_directory and names
        // the path; the dictionary is emptied all the same.
        dictionary.LoadFromFile(folder.string());
        FAIL() << "a folder is not a readable dictionary";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
        EXPECT_NE(std::string(error.what()).find(folder.string()), std::string::npos);
    }
    EXPECT_EQ(dictionary.Count(), 0u);
    std::filesystem::remove_all(folder);
}
