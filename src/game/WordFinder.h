#pragma once
// What the grid on show holds for a player who looks for help: its words, how many of them the
// player found, the points still to be had, hints and the best words not found.
#include "Dictionary.h"
#include "GridWords.h"
#include "WordTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Keeps the words of the last grid asked for. The dictionary's word tree is built on the first
// call, so nothing of this costs start-up time.
class WordFinder {
public:
    // The dictionary must stay the same from call to call.
    const GridWords& WordsOf(const CellGrid& cells, const Dictionary& dictionary);

private:
    std::optional<WordTree> Tree;
    std::optional<CellGrid> SearchedGrid;
    GridWords Words;
};

struct ScoredWord {
    std::string Word;
    int32_t Points;
};

struct GridSummary {
    size_t Words = 0; // distinct dictionary words on the grid
    size_t Found = 0; // of those, the ones among the found words
    int64_t PointsLeft = 0;
    // Words not found, best first: most points, then in alphabetical order.
    std::vector<ScoredWord> Best;
};

// foundWords as the game records them (upper case); points as CheckWord gives them on grid
// number gridNumber. Best holds at most bestCount words.
GridSummary Summarize(const GridWords& words, const std::vector<std::string>& foundWords,
                      int64_t gridNumber, size_t bestCount);

// Hints on the best word not found: the first shows its length and first letter, each further
// one a letter more. A different best word starts again at its first letter.
class HintLadder {
public:
    // The next hint on `best`, as "5 letters: S T _ _ _".
    std::string Next(std::string_view best);

private:
    std::string Word;
    size_t Shown = 0;
};
