/*
 * Finds the dictionary words on a grid and summarises them against the words a player found.
 * WordFinder builds the word tree on its first call and searches again only when the grid differs
 * from the one searched last; the returned reference is to its own Words, which the next different
 * grid overwrites. Summarize looks each found word up in the grid's sorted word list, then scores
 * and ranks the words left. HintLadder keeps the word it hints at and how many of its letters are
 * revealed.
 */
#include "WordFinder.h"

#include "AsciiText.h"

#include "Game.h"

#include <algorithm>

namespace {

// The order of the word tree: the words folded to lower case, byte by byte.
bool FoldedLess(std::string_view a, std::string_view b) {
    // Both sides are compared through LowerAscii, so "Stone" and "stone" are equivalent in this
    // order.
    return std::ranges::lexicographical_compare(a, b, {}, LowerAscii, LowerAscii);
}

} // namespace

const GridWords& WordFinder::WordsOf(const CellGrid& cells, const Dictionary& dictionary) {
    if (!Tree)
        Tree = BuildWordTree(dictionary);
    // The whole grid is compared and then copied, so an unchanged grid reuses the words already
    // found.
    if (SearchedGrid != cells) {
        FindGridWords(cells, *Tree, Words);
        SearchedGrid = cells;
    }
    return Words;
}

GridSummary Summarize(const GridWords& words, const std::vector<std::string>& foundWords,
                      int64_t gridNumber, size_t bestCount) {
    GridSummary summary;
    summary.Words = words.Words.size();
    std::vector<bool> found(words.Words.size());
    for (const std::string& word : foundWords) {
        const auto at = std::ranges::lower_bound(words.Words, word, FoldedLess,
                                                 [&](const GridWords::Word& w) { return words.TextOf(w); });
        // lower_bound needs words.Words sorted in FoldedLess order; the exact comparison after it
        // also requires the same case, so a found word must match the grid word byte for byte.
        if (at == words.Words.end() || words.TextOf(*at) != word)
            continue;
        const auto index = static_cast<size_t>(at - words.Words.begin());
        summary.Found += !found[index]; // a loaded game may list a word twice
        found[index] = true;
    }
    std::vector<const GridWords::Word*> left;
    for (size_t i = 0; i < words.Words.size(); ++i) {
        if (found[i])
            continue;
        left.push_back(&words.Words[i]);
        // PointsLeft adds up only the words not found, each scored for this grid number.
        summary.PointsLeft += WordPoints(words.Words[i].Length, gridNumber);
    }
    // Points grow with the length, so the longest words are the best.
    const auto better = [&](const GridWords::Word* a, const GridWords::Word* b) {
        if (a->Length != b->Length)
            return a->Length > b->Length;
        return words.TextOf(*a) < words.TextOf(*b);
    };
    const auto end = left.begin() + static_cast<std::ptrdiff_t>(std::min(bestCount, left.size()));
    // Only the first bestCount places are sorted: longer words first, and equal lengths in byte
    // order of their text.
    std::partial_sort(left.begin(), end, left.end(), better);
    for (auto word = left.begin(); word != end; ++word)
        summary.Best.push_back({std::string(words.TextOf(**word)), WordPoints((*word)->Length, gridNumber)});
    return summary;
}

std::string HintLadder::Next(std::string_view best) {
    if (best != Word) {
        Word = best;
        Shown = 0;
    }
    // Shown stops at the word's length, so once every letter is shown each call repeats the whole
    // word; "STONE" asked three times gives "5 letters: S T O _ _".
    Shown = std::min(Shown + 1, Word.size());
    std::string hint = std::to_string(Word.size()) + " letters:";
    for (size_t i = 0; i < Word.size(); ++i) {
        hint += ' ';
        hint += i < Shown ? Word[i] : '_';
    }
    return hint;
}
