#pragma once
// The dictionary's words that a grid holds.
#include "PickPaths.h"
#include "WordTree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A grid holds tens of thousands of words: their texts and paths stand one after the other in
// two buffers, so that finding them allocates nothing per word.
struct GridWords {
    struct Word {
        uint32_t FirstLetter, FirstPick;
        uint32_t Length, PickCount;
    };
    // In the tree's order.
    std::vector<Word> Words;
    std::string Letters;        // upper case, as a scored word is recorded
    std::vector<uint8_t> Picks; // cell indices

    std::string_view TextOf(const Word& word) const { return {Letters.data() + word.FirstLetter, word.Length}; }
    // The picks that spell the word, first to last.
    CellPath PathOf(const Word& word) const {
        const auto first = Picks.begin() + word.FirstPick;
        return CellPath(first, first + word.PickCount);
    }
};

// Every word of the tree that picks can spell on the grid, with one path each, in place of
// what found held. Its buffers are kept, so searching grid after grid with one GridWords
// allocates, and faults in fresh pages, only for the first.
void FindGridWords(const CellGrid& cells, const WordTree& words, GridWords& found);
GridWords FindGridWords(const CellGrid& cells, const WordTree& words);
