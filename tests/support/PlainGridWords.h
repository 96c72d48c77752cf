#pragma once
// The straightforward search that the fast one is checked and measured against: for each
// dictionary entry, try the cells one by one, depth first, remembering the states that failed.
#include "AsciiText.h"
#include "Dictionary.h"
#include "GameState.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class PlainWordSearch {
public:
    explicit PlainWordSearch(const CellGrid& cells) : Cells(cells) {}

    // True when picks from a start with no last pick spell the word, ASCII case ignored.
    bool Spells(const std::string& word) {
        Word = ToUpperAscii(word);
        Failed.clear();
        return From(0, -1, -1);
    }

private:
    // Whether picks after one at (lastCol, lastRow) spell the rest of Word from `at`.
    bool From(size_t at, int lastCol, int lastRow) {
        if (at == Word.size() && lastCol >= 0)
            return true;
        if (!Failed.insert({at, lastCol, lastRow}).second)
            return false;
        for (int col = 0; col < GridSize; ++col)
            for (int row = 0; row < GridSize; ++row) {
                if (col == lastCol || row == lastRow)
                    continue;
                const std::string text = ToUpperAscii(Cells[col][row]);
                if (Word.compare(at, text.size(), text) == 0 && at + text.size() <= Word.size() &&
                    From(at + text.size(), col, row))
                    return true;
            }
        return false;
    }

    const CellGrid& Cells;
    std::string Word;
    std::set<std::tuple<size_t, int, int>> Failed;
};

// The grid's words, upper case, sorted, each once.
inline std::vector<std::string> PlainGridWords(const CellGrid& cells, const Dictionary& dictionary) {
    PlainWordSearch search(cells);
    std::vector<std::string> words;
    dictionary.ForEachNonEmptyEntry([&](std::string_view entry) {
        if (entry.size() >= 3 && search.Spells(std::string(entry)))
            words.push_back(ToUpperAscii(entry));
    });
    std::ranges::sort(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}
