#pragma once
// The state of the one game in play.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int GridSize = 8;
// Shorter words never score.
constexpr size_t MinimumWordLength = 3;
inline const std::string DefaultPlayerName = "Player 01";

// The letters of the grid, addressed [column][row], each 0 to 7.
using CellGrid = std::array<std::array<std::string, GridSize>, GridSize>;

struct GameState {
    // A dealt cell holds one capital letter, a loaded one whatever text its file held.
    CellGrid Cells;
    // The last accepted pick of the current word; -1 for none.
    int32_t LastRow = -1;
    int32_t LastCol = -1;
    int32_t Score = 0;
    // Fresh grids asked for; the grid on show is number Grids + 1.
    int32_t Grids = 0;
    bool Modified = false;
    // Empty for an untitled game.
    std::string SaveFileName;
    std::string PlayerName = DefaultPlayerName;
    std::string DictFile;
    std::string CurrentWord;
    // Upper case, in the order found.
    std::vector<std::string> FoundWords;
};
