// Finding every dictionary word of a grid, beside the straightforward search per word, on the
// shipped dictionary and on Debian's largest English word list; and routing a typed word.
// Usage: bench_word_finder [SHIPPED_DICTIONARY [LARGE_WORD_LIST]]
#include "GridWords.h"
#include "PickPaths.h"
#include "PlainGridWords.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double MedianMilliseconds(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<size_t>(runs / 2)];
}

CellGrid RandomGrid(std::mt19937& random) {
    CellGrid cells;
    for (auto& column : cells)
        for (std::string& cell : column)
            cell = std::string(1, static_cast<char>('A' + random() % 26));
    return cells;
}

std::vector<CellGrid> RandomGrids(size_t count) {
    std::mt19937 random(12);
    std::vector<CellGrid> grids;
    for (size_t i = 0; i < count; ++i)
        grids.push_back(RandomGrid(random));
    return grids;
}

void CompareSearches(const std::string& path, const std::vector<CellGrid>& grids) {
    Dictionary dictionary;
    if (!dictionary.LoadFromFile(path)) {
        std::printf("%s: not found, skipped\n", path.c_str());
        return;
    }
    WordTree tree;
    const double build = MedianMilliseconds(5, [&](int) { tree = BuildWordTree(dictionary); });
    size_t words = 0;
    const int fastRuns = static_cast<int>(grids.size());
    const double fast = MedianMilliseconds(fastRuns, [&](int i) {
        words += FindGridWords(grids[static_cast<size_t>(i)], tree).Words.size();
    });
    // The plain search is slow: a few grids, each checked against the fast one's words.
    const int plainRuns = 3;
    bool same = true;
    const double plain = MedianMilliseconds(plainRuns, [&](int i) {
        const CellGrid& grid = grids[static_cast<size_t>(i)];
        const std::vector<std::string> expected = PlainGridWords(grid, dictionary);
        std::vector<std::string> found;
        const GridWords words = FindGridWords(grid, tree);
        for (const GridWords::Word& word : words.Words)
            found.emplace_back(words.TextOf(word));
        same = same && found == expected;
    });
    std::printf("%-24s %8zu entries  %6zu words a grid  FindGridWords %6.2f ms  "
                "plain search %7.1f ms (%.0fx)  BuildWordTree once %6.1f ms%s\n",
                std::filesystem::path(path).filename().c_str(), dictionary.Count(),
                words / grids.size(), fast, plain, plain / fast, build,
                same ? "" : "  THE WORDS DIFFER");
}

// A word of `length` picks under the rule, at random.
std::string RandomPickedWord(const CellGrid& grid, std::mt19937& random, size_t length) {
    std::string word;
    int lastCol = -1, lastRow = -1;
    while (word.size() < length) {
        const int col = static_cast<int>(random() % GridSize), row = static_cast<int>(random() % GridSize);
        if (col == lastCol || row == lastRow)
            continue;
        word += grid[col][row];
        lastCol = col;
        lastRow = row;
    }
    return word;
}

void TimeRouting(const std::vector<CellGrid>& grids) {
    std::mt19937 random(5);
    constexpr size_t Letters = 15;
    std::vector<std::string> typed;
    for (const CellGrid& grid : grids)
        typed.push_back(RandomPickedWord(grid, random, Letters));
    size_t routed = 0;
    const int repeats = 100;
    // Each run routes the whole word afresh, as when its first letter has to move.
    const double whole = MedianMilliseconds(static_cast<int>(grids.size()), [&](int i) {
        for (int r = 0; r < repeats; ++r)
            routed += RouteTyped(grids[static_cast<size_t>(i)], AllCells, typed[static_cast<size_t>(i)], {})
                          .has_value();
        }) / repeats;
    std::printf("routing a typed word of %zu letters: %.4f ms (%zu of %zu routed)\n", Letters, whole,
                routed, grids.size() * repeats);
}

} // namespace

int main(int argc, char** argv) {
    const std::string shipped = argc > 1 ? argv[1] : ZENTREL_SHIPPED_DICTIONARY;
    const std::string large = argc > 2 ? argv[2] : "/usr/share/dict/american-english-huge";
    const std::vector<CellGrid> grids = RandomGrids(21);
    CompareSearches(shipped, grids);
    if (std::filesystem::exists(large))
        CompareSearches(large, grids);
    else
        std::printf("%s is missing (Debian package wamerican-huge): large word list skipped\n",
                    large.c_str());
    TimeRouting(grids);
    return 0;
}
