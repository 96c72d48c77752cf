/*
 * Gathers the dictionary's usable entries into one lower-cased buffer, sorts them and drops
 * duplicates, then builds the prefix tree in one pass over the sorted words. Each word keeps the
 * open path nodes it shares with the word before it, closes the deeper ones and appends one node
 * for each further character.
 */
#include "WordTree.h"

#include "AsciiText.h"
#include "GameState.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The most a node's 16-bit Depth can hold.
constexpr size_t LongestWord = std::numeric_limits<uint16_t>::max();

// The entries that can count as words, folded, sorted and each once.
std::vector<std::string_view> SortedFoldedWords(const Dictionary& dictionary, std::string& folded) {
    struct Span {
        size_t Offset, Size;
    };
    // Offsets rather than views, because appending may move the buffer; the views are made only
    // after the last append.
    std::vector<Span> spans;
    dictionary.ForEachNonEmptyEntry([&](std::string_view entry) {
        if (entry.size() < MinimumWordLength || entry.size() > LongestWord)
            return;
        spans.push_back({folded.size(), entry.size()});
        folded.append(entry);
    });
    std::ranges::transform(folded, folded.begin(), LowerAscii);
    std::vector<std::string_view> words;
    words.reserve(spans.size());
    for (const Span& span : spans)
        words.emplace_back(folded.data() + span.Offset, span.Size);
    // A word list is mostly sorted already; only then is the sort skipped.
    if (!std::is_sorted(words.begin(), words.end()))
        std::sort(words.begin(), words.end());
    // Folding can make two entries equal, as "Run" and "run"; only one is kept.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

} // namespace

WordTree BuildWordTree(const Dictionary& dictionary) {
    std::string folded;
    const std::vector<std::string_view> words = SortedFoldedWords(dictionary, folded);
    WordTree tree;
    tree.WordCount = words.size();
    tree.Nodes.reserve(words.size() * 3);
    std::vector<uint32_t> open; // the nodes of the previous word's path, by depth - 1
    std::string_view previous;
    for (const std::string_view word : words) {
        const auto shared = static_cast<size_t>(
            std::mismatch(word.begin(), word.end(), previous.begin(), previous.end()).first - word.begin());
        // A node is closed with the count of nodes so far, the index the next node will take.
        // Example: after "cart", "cat" shares 2 characters, so the nodes for r and t close and one
        // node for t at depth 3 follows.
        for (; open.size() > shared; open.pop_back())
            tree.Nodes[open.back()].SubtreeEnd = static_cast<uint32_t>(tree.Nodes.size());
        for (size_t depth = shared + 1; depth <= word.size(); ++depth) {
            open.push_back(static_cast<uint32_t>(tree.Nodes.size()));
            tree.Nodes.push_back({0, static_cast<uint16_t>(depth), word[depth - 1], false});
        }
        // Sorted and distinct, a word is never a prefix of the word before it, so a node was just
        // added and the last open one ends this word.
        tree.Nodes[open.back()].EndsWord = true;
        tree.LongestWord = std::max(tree.LongestWord, word.size());
        previous = word;
    }
    for (; !open.empty(); open.pop_back())
        tree.Nodes[open.back()].SubtreeEnd = static_cast<uint32_t>(tree.Nodes.size());
    return tree;
}
