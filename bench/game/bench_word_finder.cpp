// Finding every dictionary word of a grid, beside the straightforward search per word, on the
// shipped dictionary and on Debian's largest English word list; and routing a typed word.
// Usage: bench_word_finder [SHIPPED_DICTIONARY [LARGE_WORD_LIST]]
#include "GridWords.h"
#include "PickPaths.h"
#include "PlainGridWords.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double ProcessorMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// Medians of wall time and of this thread's processor time, which varies much less on a
// machine shared with other work.
struct Timing {
    double Wall, Processor;
};

template <typename Work>
Timing MedianMilliseconds(int runs, Work work) {
    std::vector<double> wall, processor;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        const double startProcessor = ProcessorMilliseconds();
        work(i);
        processor.push_back(ProcessorMilliseconds() - startProcessor);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return {Median(wall), Median(processor)};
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
    const Timing build = MedianMilliseconds(5, [&](int) { tree = BuildWordTree(dictionary); });
    size_t words = 0;
    const int fastRuns = static_cast<int>(grids.size());
    // As the word finder does: one set of buffers, grid after grid.
    GridWords reused;
    const Timing fast = MedianMilliseconds(fastRuns, [&](int i) {
        FindGridWords(grids[static_cast<size_t>(i)], tree, reused);
        words += reused.Words.size();
    });
    // The plain search is slow: a few grids, each checked against the fast one's words.
    const int plainRuns = 3;
    bool same = true;
    const Timing plain = MedianMilliseconds(plainRuns, [&](int i) {
        const CellGrid& grid = grids[static_cast<size_t>(i)];
        const std::vector<std::string> expected = PlainGridWords(grid, dictionary);
        std::vector<std::string> found;
        const GridWords words = FindGridWords(grid, tree);
        for (const GridWords::Word& word : words.Words)
            found.emplace_back(words.TextOf(word));
        same = same && found == expected;
    });
    std::printf("%s: %zu entries, %zu words a grid\n"
                "  FindGridWords %6.2f ms (processor %6.2f ms)\n"
                "  plain search  %6.0f ms (processor %6.0f ms), %.0fx\n"
                "  BuildWordTree, once per dictionary: %6.1f ms (processor %6.1f ms)%s\n",
                std::filesystem::path(path).filename().c_str(), dictionary.Count(), words / grids.size(),
                fast.Wall, fast.Processor, plain.Wall, plain.Processor, plain.Processor / fast.Processor,
                build.Wall, build.Processor,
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
    const Timing whole = MedianMilliseconds(static_cast<int>(grids.size()), [&](int i) {
        for (int r = 0; r < repeats; ++r)
            routed += RouteTyped(grids[static_cast<size_t>(i)], AllCells, typed[static_cast<size_t>(i)], {})
                          .has_value();
    });
    std::printf("routing a typed word of %zu letters: %.4f ms (processor %.4f ms), %zu of %zu routed\n",
                Letters, whole.Wall / repeats, whole.Processor / repeats, routed, grids.size() * repeats);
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
