#pragma once
// The dictionary's distinct words of three or more characters, folded to lower case, as a tree
// of their prefixes laid out depth first: a search over a grid skips at once every word that
// starts with a prefix the grid cannot spell. Built once per dictionary.
#include "Dictionary.h"

#include <cstdint>
#include <vector>

struct WordTree {
    struct Node {
        uint32_t SubtreeEnd; // the index after this node's last descendant
        uint16_t Depth;      // the length of the prefix the node ends, 1 or more
        char Letter;         // the prefix's last character
        bool EndsWord;
    };
    // Depth first, in byte order of the folded words; the empty prefix has no node.
    std::vector<Node> Nodes;
    size_t WordCount = 0;
    size_t LongestWord = 0;
};

// Entries longer than a node's depth can count are left out: no grid spells them in play.
WordTree BuildWordTree(const Dictionary& dictionary);
