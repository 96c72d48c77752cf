/*
 * Tests saving and loading games as ini-style save files: a full round trip into a second Game,
 * the exact layout of a new file, skipping the write for an unchanged game, keeping other sections
 * while dropping stale found words, and loading damaged, missing or unreadable files without harm.
 * Failed and cancelled saves must leave the game marked as modified with its save file name
 * unchanged. The save offer made before New or Open must stop only when the user cancels.
 */
#include "Game.h"

#include "FileBytes.h"
#include "IniFileIO.h"
#include "OrdinaryUser.h"
#include "RecordingView.h"
#include "uBigIni.h"
#include "TestBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

class SaveGameTest : public testing::Test {
protected:
    // The folder is named after the running test, and SetGrid after NewGame puts the known test
    // board in place.
    SaveGameTest() : game(view, 1) {
        fs::create_directories(folder);
        game.NewGame();
        game.SetGrid(Board);
    }
    ~SaveGameTest() override { fs::remove_all(folder); } // tests run in parallel, each in its own folder

    // Two scored words, a fresh grid and a word in progress, picked from the board.
    void Play() {
        const std::string dict = (folder / "words.dict").string();
        WriteBytes(dict, "cat\ndog\n");
        game.State.DictFile = dict;
        game.LoadDictionary();
        game.State.CurrentWord = "CAT";
        game.CheckWord();
        game.State.CurrentWord = "DOG";
        game.CheckWord();
        game.NewGrid();
        game.SetGrid(Board);
        game.SelectCell(0, 0);
        game.SelectCell(1, 1);
        game.State.PlayerName = "Ada";
    }

    // SaveGame on an untitled game asks for a file, and the queued path answers it.
    std::string SaveAsNew(const std::string& name) {
        const std::string path = (folder / name).string();
        view.SaveAnswers = {path};
        EXPECT_TRUE(game.SaveGame());
        return path;
    }

    const fs::path folder = fs::path(testing::TempDir()) /
        (std::string("zentrel-save-test-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    RecordingView view;
    Game game;
};

TEST_F(SaveGameTest, SavedGameLoadsBackWhole) {
    Play();
    const std::string path = SaveAsNew("game.ztsf");
    EXPECT_FALSE(game.State.Modified);
    EXPECT_EQ(view.Status, "Save Game Saved!");

    RecordingView otherView;
    Game other(otherView, 2);
    other.NewGame();
    other.LoadGame(path);
    const GameState& saved = game.State;
    const GameState& loaded = other.State;
    EXPECT_EQ(loaded.Cells, saved.Cells);
    EXPECT_EQ(loaded.FoundWords, saved.FoundWords);
    EXPECT_EQ(loaded.PlayerName, "Ada");
    EXPECT_EQ(loaded.CurrentWord, "CA");
    EXPECT_EQ(loaded.Score, saved.Score);
    EXPECT_EQ(loaded.Grids, 1);
    EXPECT_EQ(loaded.LastRow, 1);
    EXPECT_EQ(loaded.LastCol, 1);
    EXPECT_EQ(loaded.SaveFileName, path);
    EXPECT_FALSE(loaded.Modified);
    // 148 is CAT and DOG at 74 points each.
    EXPECT_EQ(otherView.ScoreLabel, "Score : 148");
    EXPECT_EQ(otherView.GridLabel, "Grids : 2"); // the grid on show, as everywhere else
    EXPECT_EQ(otherView.Status, "Game Loaded from Save File!");

    // Loading twice replaces the found words instead of adding to them.
    other.LoadGame(path);
    EXPECT_EQ(other.State.FoundWords, saved.FoundWords);
}

// A new game writes the Row sections first, then Found, then Header last. Each line ends in CRLF
// and each section is followed by a blank line, and with nothing picked LastRow and LastCol are
// -1.
TEST_F(SaveGameTest, NewFileHasItsSectionsAndKeysInOrder) {
    const std::string text = ReadBytes(SaveAsNew("new.ztsf"));
    EXPECT_EQ(text.substr(0, 32), "[Row0]\r\nCol0=C\r\nCol1=A\r\nCol2=T\r\n");
    const auto found = text.find("[Found]\r\nCount=0\r\n\r\n[Header]\r\n");
    ASSERT_NE(found, std::string::npos);
    EXPECT_EQ(text.substr(text.find("[Header]")), "[Header]\r\nPlayer=Player 01\r\nWord=\r\nScore=0\r\n"
                                       "Grids=0\r\nLastRow=-1\r\nLastCol=-1\r\n\r\n");
    EXPECT_LT(text.find("[Row7]"), found);
}

// The write time is set a day back, so a rewrite would show in the timestamp even if the bytes
// were the same.
TEST_F(SaveGameTest, UnchangedLoadedGameSavesWithoutTouchingTheFile) {
    Play();
    const std::string path = SaveAsNew("game.ztsf");
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(path, past);
    const std::string before = ReadBytes(path);

    game.LoadGame(path);
    EXPECT_TRUE(game.SaveGame());
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(fs::last_write_time(path), past);
}

// Other sections such as Mine stay. Found is rewritten down to Count and key 1, so the old TWO and
// SIX cannot come back on loading.
TEST_F(SaveGameTest, SavingOverAFileKeepsItsOtherSectionsAndDropsStaleWords) {
    const std::string path = (folder / "old.ztsf").string();
    WriteBytes(path, "[Mine]\r\nNote=keep me\r\n\r\n[Found]\r\nCount=3\r\n1=ONE\r\n2=TWO\r\n3=SIX\r\n");
    game.State.FoundWords = {"CAT"};
    game.State.SaveFileName = path;
    EXPECT_TRUE(game.SaveGame());

    TBigIniFile file(path);
    EXPECT_EQ(file.ReadString("Mine", "Note", ""), "keep me");
    TStringList keys;
    file.ReadSection("Found", keys);
    EXPECT_THAT(keys.ToVector(), ElementsAre("Count", "1"));
    game.LoadGame(path);
    EXPECT_THAT(game.State.FoundWords, ElementsAre("CAT"));
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Found words are keyed by position: the missing key 2 loads as an empty word so THREE stays
// third, and saving writes the gap back as an empty key.
TEST_F(SaveGameTest, GapInTheFoundWordsLoadsAsAnEmptyWordAndSavesWhole) {
    const std::string path = (folder / "gap.ztsf").string();
    WriteBytes(path, "[Found]\r\nCount=3\r\n1=ONE\r\n3=THREE\r\n");
    game.LoadGame(path);
    EXPECT_THAT(game.State.FoundWords, ElementsAre("ONE", "", "THREE"));

    EXPECT_TRUE(game.SaveGame());
    EXPECT_NE(ReadBytes(path).find("[Found]\r\nCount=3\r\n1=ONE\r\n2=\r\n3=THREE\r\n"),
              std::string::npos);
    game.LoadGame(path);
    EXPECT_THAT(game.State.FoundWords, ElementsAre("ONE", "", "THREE"));
}

// Nothing in a save file is trusted: whatever it holds loads without a crash or undefined
// behaviour, and a damaged count cannot make up words.
TEST_F(SaveGameTest, DamagedFilesLoadWithoutHarm) {
    // Every row loads into the same game. A huge Count yields no words beyond the keys present,
    // and keys above Count are dropped. Picks off the grid and a negative score load as written,
    // while numbers that overflow or do not parse leave 0 and -1.
    const struct {
        const char* Name;
        std::string Text;
        std::vector<std::string> Found;
        int32_t Score, LastRow, LastCol;
    } table[] = {
        {"huge Count", "[Found]\nCount=2000000000\n1=CAT\n2=DOG\n", {"CAT", "DOG"}, 0, -1, -1},
        {"junk lines under a huge Count",
         "[Found]\nCount=2147483647\n" + Repeated("junk=x\n", 1000) + "2=DOG\n", {"", "DOG"}, 0, -1, -1},
        {"a key far past the data", "[Found]\nCount=2147483647\n2000000000=CAT\n", {}, 0, -1, -1},
        {"Count below the highest key", "[Found]\nCount=1\n1=CAT\n2=DOG\n", {"CAT"}, 0, -1, -1},
        {"negative Count", "[Found]\nCount=-5\n1=CAT\n", {}, 0, -1, -1},
        {"picks off the grid", "[Header]\nLastRow=99\nLastCol=-7\nScore=-40\n", {}, -40, 99, -7},
        {"numbers too big", "[Header]\nScore=99999999999\nLastRow=x\n", {}, 0, -1, -1},
        {"not a save file", std::string("<html>\n\0\xff\n", 10), {}, 0, -1, -1},
    };
    for (const auto& row : table) {
        const std::string path = (folder / "damaged.ztsf").string();
        WriteBytes(path, row.Text);
        game.LoadGame(path);
        EXPECT_EQ(game.State.FoundWords, row.Found) << row.Name;
        EXPECT_EQ(game.State.Score, row.Score) << row.Name;
        EXPECT_EQ(game.State.LastRow, row.LastRow) << row.Name;
        EXPECT_EQ(game.State.LastCol, row.LastCol) << row.Name;
    }
}

// A missing file, a folder and a FIFO are passed over without an exception, while a file that
// exists but cannot be read throws EIniIOError. Either way the cells, found words, save file name
// and modified flag stay as they were.
TEST_F(SaveGameTest, MissingFileChangesNothingAndUnreadableOneIsReported) {
    Play();
    const GameState before = game.State;
    game.LoadGame((folder / "missing.ztsf").string());
    game.LoadGame(folder.string()); // a folder is no save file
    const std::string pipe = (folder / "pipe.ztsf").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    game.LoadGame(pipe); // nor is a named pipe, which is not waited on
    EXPECT_EQ(game.State.Cells, before.Cells);
    EXPECT_TRUE(game.State.SaveFileName.empty());

    // Reading this file fails although it exists.
    EXPECT_THROW(game.LoadGame("/proc/self/mem"), EIniIOError);
    EXPECT_EQ(game.State.Cells, before.Cells);
    EXPECT_EQ(game.State.FoundWords, before.FoundWords);
    EXPECT_TRUE(game.State.SaveFileName.empty());
    EXPECT_TRUE(game.State.Modified);
}

// Saving into a folder that does not exist throws, and the game keeps its earlier file name, its
// modified flag and an empty status.
TEST_F(SaveGameTest, FailedSaveKeepsTheGameChangedAndItsFile) {
    Play();
    const std::string path = SaveAsNew("game.ztsf");
    game.SelectCell(2, 2);
    view.SaveAnswers = {(folder / "no-such-folder" / "x.ztsf").string()};
    view.Status.clear();
    EXPECT_THROW(game.SaveAs(), EIniIOError);
    EXPECT_TRUE(game.State.Modified);
    EXPECT_EQ(game.State.SaveFileName, path);
    EXPECT_EQ(view.Status, "");
}

TEST_F(SaveGameTest, ProtectedSaveFileIsRefusedAndTheGameStaysChanged) {
    // Running as an ordinary user makes the 0444 mode take effect. CheckSave with Yes tries to
    // rewrite the file, must throw a Permission denied error, and must leave the file's bytes as
    // saved.
    RunAsOrdinaryUser(folder, [this] {
        Play();
        const std::string path = SaveAsNew("game.ztsf");
        const std::string bytes = ReadBytes(path);
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        game.SelectCell(2, 2);
        view.Status.clear();
        view.Answer = ModalResultYes;
        try {
            game.CheckSave();
            ADD_FAILURE() << "no error";
        } catch (const EIniIOError& error) {
            EXPECT_NE(std::string(error.what()).find("Permission denied"), std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(game.State.Modified);
        EXPECT_EQ(view.Status, "");
        EXPECT_EQ(ReadBytes(path), bytes);
    });
}

TEST_F(SaveGameTest, CancelledSaveQuestionsStopOnlyWhatTheyShould) {
    // Save of an untitled game, dialog cancelled: nothing written, still changed, no message.
    Play();
    view.SaveAnswers = {std::nullopt};
    EXPECT_FALSE(game.SaveGame());
    EXPECT_TRUE(game.State.Modified);
    EXPECT_EQ(view.Status, "");
    EXPECT_FALSE(fs::exists(folder / "game.ztsf"));

    // Yes to the offer, then the dialog cancelled: CheckSave tells the caller to stop.
    view.Answer = ModalResultYes;
    view.SaveAnswers = {std::nullopt};
    EXPECT_FALSE(game.CheckSave());
    view.Answer = ModalResultNo;
    EXPECT_TRUE(game.CheckSave());

    // Open loads only after the offer; a cancelled save there loads nothing.
    const std::string other = (folder / "other.ztsf").string();
    // This file sets Score to 7, so the score shows whether Open loaded it.
    WriteBytes(other, "[Header]\nScore=7\n");
    view.Answer = ModalResultYes;
    view.OpenAnswers = {other};
    view.SaveAnswers = {std::nullopt};
    game.Open();
    EXPECT_NE(game.State.Score, 7);
    view.Answer = ModalResultNo;
    view.OpenAnswers = {other};
    game.Open();
    EXPECT_EQ(game.State.Score, 7);
    // The answer queued for the first Open was used, so saying Yes there did open the save dialog.
    EXPECT_THAT(view.SaveAnswers, IsEmpty());
}

} // namespace
