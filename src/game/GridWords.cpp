/*
 * Walks the word tree's nodes in order with one PickSpeller open to every cell, so each node works
 * out only its own position from its parent's; a subtree whose prefix no picks can spell is
 * skipped, and each spelled word appends its text and path to the shared buffers.
 */
#include "GridWords.h"

#include "AsciiText.h"

void FindGridWords(const CellGrid& cells, const WordTree& words, GridWords& found) {
    PickSpeller speller(cells);
    speller.Start(AllCells);
    found.Words.clear();
    found.Letters.clear();
    found.Picks.clear();
    // Most words of a list can be spelled on a grid under the pick rule.
    found.Words.reserve(words.WordCount / 2);
    found.Letters.reserve(words.WordCount * 5);
    found.Picks.reserve(words.WordCount * 5);
    std::string prefix;
    const std::vector<WordTree::Node>& nodes = words.Nodes;
    const bool oneLetterEach = speller.OneLetterEach();
    // AdvanceLetter does not grow the speller's arrays, so room for the longest word is made once
    // here.
    speller.Reserve(words.LongestWord);
    for (size_t i = 0; i < nodes.size();) {
        const WordTree::Node& node = nodes[i];
        prefix.resize(node.Depth);
        prefix.back() = node.Letter;
        const bool spelt = oneLetterEach ? speller.AdvanceLetter(node.Depth, node.Letter)
                                         : speller.Advance(prefix, node.Depth - 1u, node.Depth);
        if (!spelt) {
            i = node.SubtreeEnd; // no word below can be spelled either
            continue;
        }
        // With one letter per cell, spelt already means a letter cell ends this position; a true
        // from Advance only says that longer texts stay reachable.
        if (node.EndsWord && (oneLetterEach || speller.Spells(node.Depth))) {
            const auto firstLetter = static_cast<uint32_t>(found.Letters.size());
            const auto firstPick = static_cast<uint32_t>(found.Picks.size());
            for (const char c : prefix)
                found.Letters.push_back(UpperAscii(c));
            speller.AppendPath(node.Depth, found.Picks);
            found.Words.push_back({firstLetter, firstPick, node.Depth,
                                   static_cast<uint32_t>(found.Picks.size() - firstPick)});
        }
        ++i;
    }
}

GridWords FindGridWords(const CellGrid& cells, const WordTree& words) {
    GridWords found;
    FindGridWords(cells, words, found);
    return found;
}
