/*
 * Tests Game through a RecordingView, which records labels, status text, warnings, questions and
 * the cursor, on a fixed test grid. The tests cover dealing, the rules for picking cells, scoring
 * and its limits, the order of warnings, dictionary loading errors, new grids, and the questions
 * asked before a new game.
 */
#include "Game.h"

#include "GroupDigits.h"
#include "RecordingView.h"
#include "TestBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class GameTest : public testing::Test {
protected:
    // Seed 1, then a new game whose cells are replaced by Board. The picks below rely on Board
    // holding C at (0,0), A at (1,1), T at (2,2) and X at (5,6).
    GameTest() : game(view, 1) {
        game.NewGame();
        game.SetGrid(Board);
    }

    // Writes the words to one fixed file under the test's temporary folder and loads that file as
    // the game's dictionary.
    void Load(const std::string& words) {
        const auto path = testing::TempDir() + "zentrel-game-test.dict";
        FILE* file = fopen(path.c_str(), "wb");
        fwrite(words.data(), 1, words.size(), file);
        fclose(file);
        game.State.DictFile = path;
        game.LoadDictionary();
    }

    RecordingView view;
    Game game;
};

TEST_F(GameTest, NewGameDealsCapitalLettersAndResetsEverything) {
    // A separate game with its own seed. Its score and found words are set first to show that
    // NewGame clears them.
    Game dealt(view, 42);
    dealt.State.Score = 500;
    dealt.State.FoundWords = {"CAT"};
    dealt.NewGame();
    for (const auto& column : dealt.State.Cells)
        for (const auto& cell : column)
            EXPECT_TRUE(cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'Z') << cell;
    EXPECT_EQ(dealt.State.Score, 0);
    EXPECT_THAT(dealt.State.FoundWords, IsEmpty());
    EXPECT_EQ(view.ScoreLabel, "Score : 0");
    EXPECT_EQ(view.GridLabel, "Grid : 1");
    EXPECT_EQ(view.Status, "New Game Created!");
    EXPECT_THAT(view.Questions, IsEmpty());

    // Seeds 42 and 43 must deal different grids.
    Game other(view, 43);
    other.NewGame();
    EXPECT_NE(other.State.Cells, dealt.State.Cells) << "different seeds deal different grids";
}

TEST_F(GameTest, PicksAreRefusedInTheRowOrColumnOfTheLastPick) {
    struct Pick {
        int Col, Row;
        bool Accepted;
    };
    const struct {
        const char* Name;
        std::vector<Pick> Picks;
        std::string Word;
    } table[] = {
        {"first pick anywhere", {{5, 6, true}}, "X"},
        {"same cell again", {{0, 0, true}, {0, 0, false}}, "C"},
        {"same row", {{0, 0, true}, {4, 0, false}}, "C"},
        {"same column", {{0, 0, true}, {0, 4, false}}, "C"},
        {"diagonal neighbour", {{0, 0, true}, {1, 1, true}}, "CA"},
        {"a cell twice through a diagonal", {{0, 0, true}, {1, 1, true}, {0, 0, true}}, "CAC"},
    };
    // Each row starts from an empty word and no cursor. A pick is refused when it shares the row
    // or the column of the last accepted pick, which includes the same cell. A refused pick sets
    // the status and puts the cursor back on the last accepted cell, while an accepted pick clears
    // the status.
    for (const auto& row : table) {
        game.ClearWord();
        view.Cursor.reset();
        // Stands for no accepted pick yet.
        Pick last{-1, -1, true};
        for (const Pick& pick : row.Picks) {
            view.Status = "old";
            game.SelectCell(pick.Col, pick.Row);
            if (pick.Accepted) {
                EXPECT_EQ(view.Status, "") << row.Name;
                last = pick;
            } else {
                EXPECT_EQ(view.Status, "Cannot use that letter!") << row.Name;
                EXPECT_EQ(view.Cursor, std::make_pair(last.Col, last.Row)) << row.Name;
            }
        }
        EXPECT_EQ(game.State.CurrentWord, row.Word) << row.Name;
        EXPECT_EQ(game.State.LastCol, last.Col) << row.Name;
        EXPECT_EQ(game.State.LastRow, last.Row) << row.Name;
    }
}

TEST_F(GameTest, RefusedPickKeepsModifiedAndALastPickOffTheGridLeavesTheCursor) {
    // A last pick with row -1 but column 5 still refuses column 5. There is no cell to put the
    // cursor on, and the refusal leaves Modified false.
    game.State.Modified = false;
    game.State.LastRow = -1; // as a loaded game may hold
    game.State.LastCol = 5;
    game.SelectCell(5, 3);
    EXPECT_EQ(view.Status, "Cannot use that letter!");
    EXPECT_FALSE(view.Cursor.has_value());
    EXPECT_FALSE(game.State.Modified);
    EXPECT_EQ(game.State.CurrentWord, "");
}

TEST_F(GameTest, ScoresAWordAndRefusesItsRepeat) {
    Load("cat\n");
    // C, A and T lie along the diagonal; two letters cannot be scored yet.
    game.SelectCell(0, 0);
    game.SelectCell(1, 1);
    EXPECT_FALSE(game.CanScoreWord());
    game.SelectCell(2, 2);
    EXPECT_EQ(game.State.CurrentWord, "CAT");
    EXPECT_TRUE(game.CanScoreWord());
    // CAT is worth 74 on the first grid. Scoring clears the word and the last pick and marks the
    // game modified.
    game.CheckWord();
    EXPECT_EQ(game.State.Score, 74);
    EXPECT_EQ(view.Status, "Word Added (CAT) : 74");
    EXPECT_EQ(view.ScoreLabel, "Score : 74");
    EXPECT_THAT(game.State.FoundWords, ElementsAre("CAT"));
    EXPECT_EQ(game.State.CurrentWord, "");
    EXPECT_EQ(game.State.LastCol, -1);
    EXPECT_EQ(game.State.LastRow, -1);
    EXPECT_TRUE(game.State.Modified);
    EXPECT_THAT(view.Warnings, IsEmpty());

    // The repeat check ignores case, and a refused word is left in place.
    game.State.CurrentWord = "cat";
    EXPECT_FALSE(game.CanScoreWord());
    game.CheckWord();
    EXPECT_THAT(view.Warnings, ElementsAre("Zentrel: You have already used that word!"));
    EXPECT_EQ(game.State.Score, 74);
    EXPECT_EQ(game.State.CurrentWord, "cat") << "a refused word stays";
}

TEST_F(GameTest, PointsFallWithEveryGridButNeverBelowTen) {
    Load("cat\ncart\nacted\nabducted\n");
    // Each row works out to 25 points a letter, less one, less Grids, raised to at least 10. ACTED
    // at 100 grids gives 125 - 1 - 100 = 24, and CAT at 100 gives -26 and so 10. The largest Grids
    // does not wrap.
    const struct {
        const char* Word;
        int32_t Grids;
        int32_t Points;
    } table[] = {
        {"CAT", 0, 74},       {"CART", 0, 99},       {"ACTED", 0, 124},      {"ABDUCTED", 0, 199},
        {"CAT", 5, 69},       {"CART", 5, 94},       {"ACTED", 5, 119},      {"ABDUCTED", 5, 194},
        {"CAT", 100, 10},     {"CART", 100, 10},     {"ACTED", 100, 24},     {"ABDUCTED", 100, 99},
        {"CAT", std::numeric_limits<int32_t>::max(), 10},
    };
    for (const auto& row : table) {
        // Found words are cleared so each row scores afresh.
        game.State.FoundWords.clear();
        game.State.Score = 1000;
        game.State.Grids = row.Grids;
        game.State.CurrentWord = row.Word;
        game.CheckWord();
        EXPECT_EQ(game.State.Score, 1000 + row.Points) << row.Word << " " << row.Grids;
        // The label groups digits, as in "2,147,483,647".
        EXPECT_EQ(view.ScoreLabel, "Score : " + GroupDigits(1000 + row.Points));
    }
}

TEST_F(GameTest, ScoreStopsAtTheLargestValueInsteadOfWrapping) {
    Load("cat\n");
    // Adding 74 points would pass the largest int32_t, so the score stops there.
    game.State.Score = std::numeric_limits<int32_t>::max() - 10;
    game.State.CurrentWord = "CAT";
    game.CheckWord();
    EXPECT_EQ(game.State.Score, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(view.ScoreLabel, "Score : 2,147,483,647");
}

TEST_F(GameTest, WarningsComeInTheirOrderAndChangeNothing) {
    Load("cat\ndog\n");
    game.State.FoundWords = {"DOG"};
    const struct {
        std::string Word;
        const char* Warning;
    } table[] = {
        {"", nullptr},
        {"CA", "Zentrel: Words must be three letters or longer!"},
        {"XQ", "Zentrel: Words must be three letters or longer!"},
        {"CAX", "Zentrel: That word was not found in the dictionary!"},
        {"DOG", "Zentrel: You have already used that word!"},
        {"dog", "Zentrel: You have already used that word!"},
    };
    // The checks run in the order length, dictionary, repeat: XQ is reported as too short rather
    // than unknown, and an empty word gets no warning at all. No check changes the word, Modified
    // or the score.
    for (const auto& row : table) {
        view.Warnings.clear();
        game.State.CurrentWord = row.Word;
        game.State.Modified = false;
        game.CheckWord();
        if (row.Warning)
            EXPECT_THAT(view.Warnings, ElementsAre(row.Warning)) << row.Word;
        else
            EXPECT_THAT(view.Warnings, IsEmpty()) << row.Word;
        EXPECT_EQ(game.State.CurrentWord, row.Word);
        EXPECT_FALSE(game.State.Modified);
        EXPECT_EQ(game.State.Score, 0);
    }
}

TEST_F(GameTest, CheckTrimsItsKeyButTheTimerTestDoesNot) {
    Load("cat\n");
    game.State.CurrentWord = "CAT "; // a loaded cell may hold a blank
    // CanScoreWord refuses "CAT " as it stands, while CheckWord finds it in the dictionary, stores
    // it untrimmed and scores its 4 characters: 4 * 25 - 1 = 99.
    EXPECT_FALSE(game.CanScoreWord());
    game.CheckWord();
    EXPECT_THAT(view.Warnings, IsEmpty());
    EXPECT_THAT(game.State.FoundWords, ElementsAre("CAT "));
    EXPECT_EQ(game.State.Score, 4 * 25 - 1) << "points count the untrimmed word";
}

TEST_F(GameTest, MissingDictionaryIsSilentAndUnreadableOneIsReportedOnce) {
    // A missing file gives no warning and an empty dictionary.
    game.State.DictFile = testing::TempDir() + "no-such-file.dict";
    game.LoadDictionary();
    EXPECT_THAT(view.Warnings, IsEmpty());
    EXPECT_EQ(game.Words().Count(), 0u);

    // A folder gives one warning that names the path and the system's reason, and it leaves the
    // dictionary empty, so CAT is then unknown.
    game.State.DictFile = testing::TempDir();
    game.LoadDictionary();
    ASSERT_EQ(view.Warnings.size(), 1u);
    EXPECT_THAT(view.Warnings[0], testing::HasSubstr(testing::TempDir()));
    EXPECT_THAT(view.Warnings[0], testing::HasSubstr("Is a directory"));
    EXPECT_EQ(game.Words().Count(), 0u);

    game.State.CurrentWord = "CAT";
    view.Warnings.clear();
    game.CheckWord();
    EXPECT_THAT(view.Warnings, ElementsAre("Zentrel: That word was not found in the dictionary!"));
}

TEST_F(GameTest, DictionaryThatIsNoRegularFileIsReportedWithoutWaiting) {
    // A unique folder from mkdtemp holds a named pipe with no writer and a link to /dev/zero. The
    // game must refuse both before reading them, with exactly the warning below.
    std::string folder = testing::TempDir() + "zentrel-game-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string pipe = folder + "/pipe.dict", zeros = folder + "/zeros.dict";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0); // no writer: opening it to read would wait
    ASSERT_EQ(symlink("/dev/zero", zeros.c_str()), 0); // reading it would never end
    for (const auto& [path, reason] : {std::pair{pipe, "Is a named pipe, not a regular file"},
                                       std::pair{zeros, "Is a device, not a regular file"}}) {
        // CAT is loaded first, so the empty Count afterwards shows that the old dictionary was
        // dropped.
        Load("cat\n");
        view.Warnings.clear();
        game.State.DictFile = path;
        game.LoadDictionary();
        EXPECT_THAT(view.Warnings,
                    ElementsAre("Zentrel: The dictionary \"" + path + "\" could not be read (" +
                                reason + "), so the game starts with an empty dictionary."));
        EXPECT_EQ(game.Words().Count(), 0u);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(GameTest, NewGridCostsAGridAndKeepsTheScore) {
    Load("cat\n");
    game.State.CurrentWord = "CAT";
    game.CheckWord();
    game.SelectCell(0, 0);
    // NewGrid counts a grid and drops the word in progress and the last pick, but keeps the score
    // and the found words; the label shows Grids plus one.
    game.NewGrid();
    EXPECT_EQ(view.GridLabel, "Grids: 2");
    EXPECT_EQ(game.State.CurrentWord, "");
    EXPECT_EQ(game.State.LastRow, -1);
    EXPECT_EQ(game.State.Score, 74);
    EXPECT_THAT(game.State.FoundWords, ElementsAre("CAT"));
    game.NewGrid();
    EXPECT_EQ(view.GridLabel, "Grids: 3");

    // At the largest Grids the count stays put while the label shows one more, 2,147,483,648.
    game.State.Grids = std::numeric_limits<int32_t>::max();
    game.NewGrid();
    EXPECT_EQ(game.State.Grids, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(view.GridLabel, "Grids: 2,147,483,648");
}

TEST_F(GameTest, NewGameAsksOnlyWhenTheGameChanged) {
    Load("cat\n");
    // An unchanged game starts over without asking anything.
    game.NewGame();
    EXPECT_THAT(view.Questions, IsEmpty());

    game.State.CurrentWord = "CAT";
    game.CheckWord();
    game.NewGrid();
    const auto cells = game.State.Cells;
    // With No as the answer, both questions are asked and nothing changes; Grids stays at 1 from
    // the NewGrid above.
    view.Answer = ModalResultNo;
    game.NewGame();
    EXPECT_THAT(view.Questions,
                ElementsAre("Game has changed, would you like to save first?", "Are you sure?"));
    EXPECT_EQ(game.State.Score, 74);
    EXPECT_EQ(game.State.Grids, 1);
    EXPECT_EQ(game.State.Cells, cells);
    EXPECT_THAT(game.State.FoundWords, ElementsAre("CAT"));

    view.Answer = ModalResultCancel; // the close box
    // Cancel leaves the game as it was, too.
    game.NewGame();
    EXPECT_EQ(game.State.Score, 74);

    // Yes to saving, then the save dialog cancelled: the game is still changed, so the
    // second question follows and decides.
    view.Questions.clear();
    view.Answer = ModalResultYes;
    view.SaveAnswers = {std::nullopt};
    game.NewGame();
    EXPECT_THAT(view.Questions,
                ElementsAre("Game has changed, would you like to save first?", "Are you sure?"));
    // The Yes to "Are you sure?" starts the new game: score and Grids go back to 0 and nothing is
    // marked modified.
    EXPECT_EQ(game.State.Score, 0);
    EXPECT_EQ(game.State.Grids, 0);
    EXPECT_FALSE(game.State.Modified);
    EXPECT_EQ(view.Status, "New Game Created!");
}

} // namespace
