#pragma once
// Grids written as text for the word searches: eight rows of eight characters, top row first,
// where '.' stands for an empty cell and '#' for a cell holding "QU", as a loaded game may have.
#include "GameState.h"
#include "PickPaths.h"

#include <array>
#include <cctype>
#include <string>

inline CellGrid TextGrid(const std::array<std::string, GridSize>& rows) {
    CellGrid cells;
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col) {
            const char c = rows[row][col];
            cells[col][row] = c == '.' ? "" : c == '#' ? "QU" : std::string(1, c);
        }
    return cells;
}

// True when the picks obey the row-and-column rule and their texts spell the word, ASCII case
// ignored.
inline bool PathSpells(const CellGrid& cells, const CellPath& path, const std::string& word) {
    std::string spelt;
    for (size_t i = 0; i < path.size(); ++i) {
        const CellIndex cell = path[i];
        if (i > 0 && (ColumnOf(cell) == ColumnOf(path[i - 1]) || RowOf(cell) == RowOf(path[i - 1])))
            return false;
        spelt += cells[ColumnOf(cell)][RowOf(cell)];
    }
    if (spelt.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(spelt[i])) != std::toupper(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}
