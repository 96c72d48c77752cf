/*
 * Runs one game of picking letters from a GridSize square grid. The cells, the word being built,
 * the found words, the score and the grid count live in State, which saving and loading write and
 * read through a TBigIniFile, while every visible change goes out through View. Letters come from
 * clicks (SelectCell) or from typing (TypeLetter), which routes the typed letters from the picks
 * made before typing began. CheckWord scores the word against Dict. Before a new or loaded game
 * replaces the current one, LeaveGame writes a record of it to RecordsFile, but only when a word
 * has been scored since the last record.
 */
#include "Game.h"

#include "AsciiText.h"
#include "GroupDigits.h"
#include "SaveFile.h"
#include "uBigIni.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

constexpr const char* Title = "Zentrel";
constexpr int64_t PointsPerLetter = 25;
constexpr int64_t MinimumPoints = 10;

// Clamps to the int32_t range, so scores and counts that would overflow stay at the limit instead
// of wrapping.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool IsOnGrid(int col, int row) {
    return col >= 0 && col < GridSize && row >= 0 && row < GridSize;
}

} // namespace

// Each letter is worth 25 points, less the grid number, with 10 as the floor: a 5-letter word on
// grid 3 gives 125 - 3 = 122, and a 3-letter word on grid 80 gives 75 - 80 = -5, so 10.
int32_t WordPoints(size_t characters, int64_t gridNumber) {
    const int64_t points = static_cast<int64_t>(characters) * PointsPerLetter - gridNumber;
    return points <= 0 ? MinimumPoints : Saturate(points);
}

// Mixes a steady-clock tick count, the wall clock shifted one bit and a random_device draw, so no
// single source decides the seed.
uint64_t StartupSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto clock = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(ticks) ^ (static_cast<uint64_t>(clock) << 1) ^ std::random_device{}();
}

Game::Game(GameView& view, uint64_t seed) : View(view), Random(seed) {}

// LoadFromFile clears the entries first, so either failure leaves an empty dictionary, as the
// warnings say; a missing file returns false here and gives no warning.
void Game::LoadDictionary() {
    Finder = WordFinder(); // its word tree was the old dictionary's
    try {
        Dict.LoadFromFile(State.DictFile);
    } catch (const std::system_error& error) {
        View.ShowWarning(Title, "The dictionary \"" + State.DictFile + "\" could not be read (" +
                                    error.code().message() +
                                    "), so the game starts with an empty dictionary.");
    } catch (const std::exception& error) {
        View.ShowWarning(Title, "The dictionary \"" + State.DictFile + "\" could not be loaded (" +
                                    error.what() + "), so the game starts with an empty dictionary.");
    }
}

void Game::GenerateGrid() {
    static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A typed route names cells of the old grid, so it is dropped.
    Typed.reset();
    std::uniform_int_distribution<size_t> letter(0, Letters.size() - 1);
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col)
            State.Cells[col][row] = std::string(1, Letters[letter(Random)]);
    View.Redraw();
}

// Cells are indexed column first, so rows[row][col] lands in Cells[col][row].
void Game::SetGrid(const std::array<std::string, GridSize>& rows) {
    Typed.reset();
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col)
            State.Cells[col][row] = rows[row].substr(col, 1);
    View.Redraw();
}

void Game::NewGame() {
    CheckSave(); // a cancelled save leaves the game modified, and the question below follows
    if (State.Modified && View.AskQuestion("Are you sure?") != ModalResultYes) {
        View.Redraw();
        return;
    }
    // Runs before the reset below, while the finished game's words and score are still there to
    // record.
    LeaveGame();
    Scored.clear();
    // Cleared so that the new game's record does not name the old save file.
    LoadedFrom.clear();
    State.LastRow = -1;
    State.LastCol = -1;
    State.Grids = 0;
    State.Score = 0;
    GenerateGrid();
    State.SaveFileName.clear();
    State.Modified = false;
    State.FoundWords.clear();
    State.CurrentWord.clear();
    View.SetScoreLabel("Score : 0");
    View.SetGridLabel("Grid : 1");
    View.SetStatus("New Game Created!");
    View.Redraw();
}

// Clearing the last pick lets the first letter on the new grid come from any row and column; the
// grid count saturates at the int32_t maximum.
void Game::NewGrid() {
    GenerateGrid();
    State.LastRow = -1;
    State.LastCol = -1;
    State.CurrentWord.clear();
    State.Grids = Saturate(int64_t{State.Grids} + 1);
    State.Modified = true;
    View.SetGridLabel("Grids: " + GroupDigits(GridNumber()));
    View.Redraw();
}

// A pick must differ from the last one in both row and column: after (2,3), the cells (2,5) and
// (4,3) are refused and (4,5) is allowed. After a reset, -1 in both fields allows every cell.
bool Game::CanSelectCell(int col, int row) const {
    return row != State.LastRow && col != State.LastCol;
}

void Game::SelectCell(int col, int row) {
    if (!CanSelectCell(col, row)) {
        // A loaded game may name a last pick off the grid; the cursor then stays where it is.
        if (IsOnGrid(State.LastCol, State.LastRow))
            View.SetCursor(State.LastCol, State.LastRow);
        View.SetStatus("Cannot use that letter!");
        return;
    }
    State.CurrentWord += State.Cells[col][row];
    State.LastCol = col;
    State.LastRow = row;
    State.Modified = true;
    // A click ends any typed run, so the next typed letter routes from this pick.
    Typed.reset();
    View.SetStatus("");
    View.Redraw();
}

void Game::ClearWord() {
    Typed.reset();
    State.CurrentWord.clear();
    State.LastRow = -1;
    State.LastCol = -1;
    View.Redraw();
}

// Checks length, then the dictionary, then the found words; the first check that fails warns and
// leaves the word in place. The dictionary gets the trimmed lower-case form and IsFound the
// trimmed capitals.
void Game::CheckWord() {
    const std::string word = State.CurrentWord;
    if (word.empty())
        return;
    if (word.size() < MinimumWordLength) {
        View.ShowWarning(Title, "Words must be three letters or longer!");
        return;
    }
    if (!Dict.Contains(TrimControlAndSpace(ToLowerAscii(word)))) {
        View.ShowWarning(Title, "That word was not found in the dictionary!");
        return;
    }
    if (IsFound(std::string(TrimControlAndSpace(ToUpperAscii(word))))) {
        View.ShowWarning(Title, "You have already used that word!");
        return;
    }
    // Points use the untrimmed length and the current grid; Scored keeps the same points for the
    // record's best word.
    const int32_t shownPoints = WordPoints(word.size(), GridNumber());
    State.Score = Saturate(int64_t{State.Score} + shownPoints);
    State.FoundWords.push_back(ToUpperAscii(word));
    Scored.push_back({State.FoundWords.back(), shownPoints});
    // Lets LeaveGame record this game.
    ScoredSinceStart = true;
    View.SetStatus("Word Added (" + word + ") : " + GroupDigits(shownPoints));
    State.CurrentWord.clear();
    View.SetScoreLabel("Score : " + GroupDigits(State.Score));
    State.LastCol = -1;
    State.LastRow = -1;
    State.Modified = true;
    Typed.reset();
    View.Redraw();
}

bool Game::CanScoreWord() const {
    const std::string& word = State.CurrentWord;
    return word.size() >= MinimumWordLength && !IsFound(word) && Dict.Contains(word);
}

// The first typed letter saves the word and last pick as they stood. Every later letter reroutes
// the whole typed string from that snapshot, given the previous route, and a letter with no route
// is refused without changing anything.
void Game::TypeLetter(char letter) {
    if (!Typed)
        Typed = TypedLetters{State.CurrentWord, State.LastCol, State.LastRow, "", {}};
    const std::string letters = Typed->Letters + letter;
    std::optional<CellPath> route = RouteTyped(
        State.Cells, FirstPicks(Typed->LastColBefore, Typed->LastRowBefore), letters, Typed->Route);
    if (!route) {
        View.SetStatus("Cannot use that letter!");
        return;
    }
    Typed->Letters = letters;
    Typed->Route = std::move(*route);
    ShowTypedRoute(*Typed);
}

void Game::TakeBackLetter() {
    if (!Typed || Typed->Letters.empty())
        return;
    Typed->Letters.pop_back();
    // The picks of the longer word spell the shorter one, so a route always remains.
    Typed->Route = RouteTyped(State.Cells, FirstPicks(Typed->LastColBefore, Typed->LastRowBefore),
                              Typed->Letters, Typed->Route)
                       .value();
    ShowTypedRoute(*Typed);
}

// Rebuilds CurrentWord and the last pick from the snapshot plus each routed cell, so taking back a
// letter needs no undo of its own.
void Game::ShowTypedRoute(const TypedLetters& typed) {
    State.CurrentWord = typed.WordBefore;
    State.LastCol = typed.LastColBefore;
    State.LastRow = typed.LastRowBefore;
    for (const CellIndex cell : typed.Route) {
        State.LastCol = ColumnOf(cell);
        State.LastRow = RowOf(cell);
        State.CurrentWord += State.Cells[State.LastCol][State.LastRow];
    }
    State.Modified = true;
    View.SetStatus("");
    // A snapshot taken before any pick holds -1s, so the cursor moves only when the last pick is
    // on the grid.
    if (IsOnGrid(State.LastCol, State.LastRow))
        View.SetCursor(State.LastCol, State.LastRow);
    View.Redraw();
}

bool Game::IsFound(const std::string& word) const {
    return std::ranges::any_of(State.FoundWords,
                               [&](const std::string& found) { return SameTextAscii(found, word); });
}

// With no file name yet, this hands over to SaveAs, which sets the name and calls back here; a
// throw while writing leaves Modified set.
bool Game::SaveGame() {
    if (State.SaveFileName.empty())
        return SaveAs();
    TBigIniFile file(State.SaveFileName);
    WriteSaveFile(file, State);
    file.UpdateFile();
    State.Modified = false;
    View.SetStatus("Save Game Saved!");
    return true;
}

// A cancelled dialog returns false and changes nothing; if saving throws, the previous name is
// restored before the rethrow.
bool Game::SaveAs() {
    const std::optional<std::string> fileName = View.ChooseSaveFile();
    if (!fileName)
        return false;
    const std::string previous = State.SaveFileName;
    State.SaveFileName = *fileName;
    try {
        return SaveGame();
    } catch (...) {
        State.SaveFileName = previous; // the game was not saved there
        throw;
    }
}

void Game::Open() {
    const std::optional<std::string> fileName = View.ChooseOpenFile();
    // CheckSave returns false when the player chose to save and that save was cancelled, and then
    // the current game stays.
    if (fileName && CheckSave())
        LoadGame(*fileName);
}

// A path that is not a regular file is ignored without a message. The file is read into a copy of
// State, so a throw while reading leaves the game untouched; only after that is the old game
// recorded and replaced.
void Game::LoadGame(const std::string& fileName) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error))
        return;
    TBigIniFile file(fileName); // throws before anything changed when it cannot be read
    GameState loaded = State;
    ReadSaveFile(file, loaded);
    loaded.SaveFileName = fileName;
    loaded.Modified = false;
    LeaveGame();
    State = std::move(loaded);
    LoadedFrom = fileName;
    // Loaded words get points estimated from their lengths and the loaded grid number, which may
    // differ from what was scored.
    EstimateLoadedPoints();
    Typed.reset();
    View.SetScoreLabel("Score : " + GroupDigits(State.Score));
    View.SetGridLabel("Grids : " + GroupDigits(GridNumber()));
    View.SetStatus("Game Loaded from Save File!");
    View.Redraw();
}

// Returns true to go on when nothing changed or the player declines to save; otherwise returns
// SaveGame's result.
bool Game::CheckSave() {
    if (!State.Modified)
        return true;
    if (View.AskQuestion("Game has changed, would you like to save first?") != ModalResultYes)
        return true;
    return SaveGame();
}

void Game::EstimateLoadedPoints() {
    Scored.clear();
    for (const std::string& word : State.FoundWords)
        Scored.push_back({word, WordPoints(word.size(), GridNumber())});
}

// front() needs FoundWords to hold a word; LeaveGame checks that before calling.
GameRecord Game::RecordOfGame() const {
    GameRecord record;
    record.Player = State.PlayerName;
    record.When = LocalDateTime(std::chrono::system_clock::now());
    record.Score = State.Score;
    record.GridsUsed = Saturate(GridNumber());
    record.WordsFound = Saturate(static_cast<int64_t>(State.FoundWords.size()));
    // The best word is the first with the highest points, so a later tie does not replace it.
    for (const ScoredWord& scored : Scored)
        if (record.BestWord.empty() || scored.Points > record.BestPoints) {
            record.BestWord = scored.Word;
            record.BestPoints = scored.Points;
        }
    for (const std::string& word : State.FoundWords)
        if (word.size() > record.LongestWord.size())
            record.LongestWord = word;
    // The file the game was loaded from comes first and the current save file last; the current
    // one is skipped when it is the same file.
    if (!LoadedFrom.empty())
        record.SaveFiles.push_back(LoadedFrom);
    if (!State.SaveFileName.empty() && State.SaveFileName != LoadedFrom)
        record.SaveFiles.push_back(State.SaveFileName); // the latest last
    record.FirstWord = State.FoundWords.front();
    return record;
}

void Game::LeaveGame() {
    if (!ScoredSinceStart || RecordsFile.empty() || State.FoundWords.empty())
        return;
    // Cleared before reading, so a failed read or write is not retried at the next leave, and the
    // game is recorded again only after another word is scored.
    ScoredSinceStart = false;
    ScoreRecords records;
    try {
        records = ScoreRecords::Read(RecordsFile);
    } catch (const EIniIOError& error) {
        // An unreadable records file is reported once for each Game, and the file is not written.
        if (!UnreadableRecordsReported)
            View.ShowWarning(Title, std::string(error.what()) +
                                        "\n\nNo games are recorded until the records can be read; "
                                        "the file is left as it is.");
        UnreadableRecordsReported = true;
        return;
    }
    GameRecord record = RecordOfGame();
    // The same game left before (a saved game reopened) keeps a best word that is still found.
    if (const GameRecord* earlier = records.Find(record.FirstWord, record.SaveFiles);
        earlier && earlier->BestPoints > record.BestPoints && IsFound(earlier->BestWord)) {
        record.BestWord = earlier->BestWord;
        record.BestPoints = earlier->BestPoints;
    }
    records.Enter(std::move(record));
    try {
        records.Write(RecordsFile);
    } catch (const EIniIOError& error) {
        // Unlike a failed read, a failed write is reported every time.
        View.ShowWarning(Title, std::string(error.what()) + "\n\nThis game was not recorded.");
    }
}
