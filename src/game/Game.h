#pragma once
// The game in play: its state, its dictionary and the operations a player's actions run.
// Every message reaches the player through the GameView.
#include "Dictionary.h"
#include "GameState.h"
#include "GameView.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

class Game {
public:
    // The seed decides the letters of every grid dealt.
    Game(GameView& view, uint64_t seed);

    GameState State;
    const Dictionary& Words() const { return Dict; }

    // Fills the dictionary from State.DictFile. A missing file leaves it empty silently; one
    // that cannot be read leaves it empty and is reported once as a warning.
    void LoadDictionary();
    // New random capital letters in every cell.
    void GenerateGrid();
    // Sets the letters from eight rows of eight characters, top row first.
    void SetGrid(const std::array<std::string, GridSize>& rows);

    void NewGame();
    void NewGrid();
    // A click on the cell (0 to 7 each): refused in the row or column of the last pick.
    void SelectCell(int col, int row);
    void ClearWord();
    void CheckWord();
    // True when CheckWord would score the current word.
    bool CanScoreWord() const;

    // The number of the grid on show, Grids + 1, for the labels.
    int64_t GridNumber() const { return int64_t{State.Grids} + 1; }

private:
    bool IsFound(const std::string& word) const;

    GameView& View;
    Dictionary Dict;
    std::mt19937_64 Random;
};

// A seed that differs between runs started at different times.
uint64_t StartupSeed();
