#pragma once
// The game in play: its state, its dictionary and the operations a player's actions run.
// Every message reaches the player through the GameView.
#include "Dictionary.h"
#include "GameState.h"
#include "GameView.h"
#include "PickPaths.h"
#include "Records.h"
#include "WordFinder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

class Game {
public:
    // The seed decides the letters of every grid dealt.
    Game(GameView& view, uint64_t seed);

    GameState State;
    const Dictionary& Words() const { return Dict; }
    // The records file that games left are entered in; empty keeps no records.
    std::string RecordsFile;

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
    // True when SelectCell would accept the cell now.
    bool CanSelectCell(int col, int row) const;
    void ClearWord();
    void CheckWord();
    // True when CheckWord would score the current word.
    bool CanScoreWord() const;

    // A typed letter: picks that the rule allows spell the letters typed since the last click
    // or clear, from the last pick before them, re-routed as a new letter needs; the picks
    // change the state as clicks do. A letter no picks can add is refused with "Cannot use
    // that letter!" and changes nothing.
    void TypeLetter(char letter);
    // Takes the last typed letter back; nothing when no letter was typed since the last click
    // or clear.
    void TakeBackLetter();

    // The dictionary's words on the grid on show; the first call, and the first after a new
    // grid, searches for them.
    const GridWords& WordsOnGrid() { return Finder.WordsOf(State.Cells, Dict); }

    // Saves to SaveFileName, asking for a name first when the game has none. Returns false
    // when the player cancelled that question. Throws EIniIOError when the file cannot be
    // written; the game then stays modified and the previous file stays as it was.
    bool SaveGame();
    // Asks for a file name, then saves; false when the player cancelled.
    bool SaveAs();
    // Asks for a saved game and, once a changed game was offered for saving, opens it.
    void Open();
    // Replaces the game by the one saved in the file. A missing file changes nothing; one that
    // cannot be read throws EIniIOError and changes nothing.
    void LoadGame(const std::string& fileName);
    // Offers to save a changed game. Returns false when the player chose to save and then
    // cancelled the file question: the action that asked should not go on.
    bool CheckSave();
    // The player leaves the game in play: when a word was scored in it since it was dealt or
    // loaded, it enters the records, replacing its own earlier record. A records file that
    // cannot be read is reported once and left alone; one that cannot be written is reported.
    // New Game and Open run it themselves before they replace the game.
    void LeaveGame();

    // The number of the grid on show, Grids + 1, for the labels.
    int64_t GridNumber() const { return int64_t{State.Grids} + 1; }

private:
    struct ScoredWord {
        std::string Word;
        int32_t Points;
    };

    GameRecord RecordOfGame() const;
    // The words' points are not saved: a loaded word counts what it scores on the grid on show,
    // no more than it scored when found.
    void EstimateLoadedPoints();
    // The letters typed since the last click or clear, and the picks that spell them.
    struct TypedLetters {
        std::string WordBefore;
        int32_t LastColBefore, LastRowBefore;
        std::string Letters;
        CellPath Route;
    };

    bool IsFound(const std::string& word) const;
    void ShowTypedRoute(const TypedLetters& typed);

    GameView& View;
    Dictionary Dict;
    WordFinder Finder;
    std::optional<TypedLetters> Typed;
    std::mt19937_64 Random;
    // The found words with their points, in the order found.
    std::vector<ScoredWord> Scored;
    bool ScoredSinceStart = false;
    // The save file the game in play was loaded from; empty for a game dealt here.
    std::string LoadedFrom;
    bool UnreadableRecordsReported = false;
};

// The points a word of that many characters scores on grid number gridNumber: 25 a
// character less the grid number, at least 10.
int32_t WordPoints(size_t characters, int64_t gridNumber);

// A seed that differs between runs started at different times.
uint64_t StartupSeed();
