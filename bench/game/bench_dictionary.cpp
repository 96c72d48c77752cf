// Dictionary loading against the floor of `cat FILE > /dev/null`, also of files made only of
// equal lines, and the cost of one lookup on small and large dictionaries.
// Usage: bench_dictionary [SHIPPED_DICTIONARY]
#include "AsciiText.h"
#include "Dictionary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double MedianMilliseconds(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

std::string RandomWord(std::mt19937& random) {
    std::string word(3 + random() % 10, 'a');
    for (char& c : word)
        c = static_cast<char>('a' + random() % 26);
    return word;
}

std::filesystem::path GenerateWordFile(size_t lines) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zentrel-bench-" + std::to_string(lines) + ".dict");
    std::mt19937 random(1);
    std::ofstream out(path, std::ios::binary);
    for (size_t i = 0; i < lines; ++i)
        out << RandomWord(random) << '\n';
    return path;
}

// The plain approach the index is measured against: one allocation per word.
size_t LoadIntoUnorderedSet(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::unordered_set<std::string> words;
    for (std::string line; std::getline(in, line);)
        words.insert(ToLowerAscii(line));
    return words.size();
}

void CompareLoading(const std::string& path) {
    const std::string cat = "cat '" + path + "' > /dev/null";
    const double floor = MedianMilliseconds(15, [&] {
        if (std::system(cat.c_str()) != 0)
            std::abort();
    });
    Dictionary dictionary;
    const double ours = MedianMilliseconds(15, [&] { dictionary.LoadFromFile(path); });
    const double set = MedianMilliseconds(5, [&] { LoadIntoUnorderedSet(path); });
    std::printf("%-44s %9zu entries  cat %7.2f ms  Dictionary %7.2f ms (%.1fx)  "
                "unordered_set %7.2f ms (%.1fx)\n",
                std::filesystem::path(path).filename().c_str(), dictionary.Count(), floor, ours,
                ours / floor, set, set / floor);
}

void CompareLookups(size_t entries) {
    std::mt19937 random(2);
    std::string text;
    std::vector<std::string> words;
    for (size_t i = 0; i < entries; ++i) {
        words.push_back(RandomWord(random));
        text += words.back() + '\n';
    }
    Dictionary dictionary;
    dictionary.LoadFromBytes(text);
    std::vector<std::string> probes;
    for (size_t i = 0; i < 1000; ++i)
        probes.push_back(i % 2 ? ToUpperAscii(words[random() % words.size()]) : RandomWord(random));
    size_t hits = 0;
    const int rounds = 2000;
    const double ms = MedianMilliseconds(5, [&] {
        for (int round = 0; round < rounds; ++round)
            for (const auto& probe : probes)
                hits += dictionary.Contains(probe);
    });
    std::printf("lookup in %9zu entries: %6.1f ns per word (%zu hits)\n", entries,
                ms * 1e6 / (rounds * probes.size()), hits);
}

std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The shipped dictionary with every line end damaged to CR CR LF: an empty entry after each word.
std::filesystem::path WithCrCrLf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bytes += line + "\r\r\n";
    }
    return WriteFile("zentrel-bench-crcrlf.dict", bytes);
}

// 2^18 distinct lines of 18 characters, each "@" or "`": bytes that differ only in the bit that
// tells a capital letter from a small one.
std::filesystem::path CaseBitPairs() {
    constexpr int Bits = 18;
    std::string bytes;
    for (uint32_t n = 0; n < (1u << Bits); ++n) {
        for (int bit = 0; bit < Bits; ++bit)
            bytes += (n >> bit) & 1 ? '@' : '`';
        bytes += '\n';
    }
    return WriteFile("zentrel-bench-case-bit-pairs.dict", bytes);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> generated{GenerateWordFile(1'000'000)};
    // Hostile files: equal lines by the million, and lines that a careless case fold would hash
    // alike.
    generated.push_back(WriteFile("zentrel-bench-empty-lines.dict", std::string(1'000'000, '\n')));
    generated.push_back(CaseBitPairs());
    if (argc > 1) {
        CompareLoading(argv[1]);
        generated.push_back(WithCrCrLf(argv[1]));
    }
    for (const auto& path : generated) {
        CompareLoading(path.string());
        std::filesystem::remove(path);
    }
    CompareLookups(1'000);
    CompareLookups(1'000'000);
    return 0;
}
