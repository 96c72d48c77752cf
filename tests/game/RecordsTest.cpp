/*
 * Tests how leaving a scored game enters it into the records file, and how leaving the same game
 * again updates that one record. It also tests what ScoreRecords computes: the best-score ranking,
 * per-player totals, and a file format that round-trips and copes with damage. The fixture plays
 * on the test board in a temporary folder of its own. The permission cases run as an ordinary user
 * and check that unreadable or unwritable records give warnings and leave the file as it was.
 */
#include "Records.h"
#include "Game.h"

#include "FileBytes.h"
#include "OrdinaryUser.h"
#include "RecordingView.h"
#include "TestBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

namespace {

namespace fs = std::filesystem;

// A game on the test board with a dictionary of CAT, DOG, TEA, GOAT and TOAST, keeping its
// records in a folder of its own.
class RecordsTest : public testing::Test {
protected:
    // The dictionary and the records path are set before NewGame, and SetGrid comes after it, so
    // words are scored on the known test board against the five words.
    RecordsTest() {
        WriteBytes(folder / "words.dict", "cat\ndog\ntea\ngoat\ntoast\n");
        game.State.DictFile = (folder / "words.dict").string();
        game.LoadDictionary();
        game.RecordsFile = recordsFile.string();
        game.NewGame();
        game.SetGrid(Board);
    }
    // The error_code overload keeps a failed cleanup from throwing in a destructor.
    ~RecordsTest() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // mkdtemp replaces the X's with unique characters and creates the folder, so fixtures running
    // side by side never share records.
    static fs::path NewFolder() {
        std::string pattern = testing::TempDir() + "zentrel-records-XXXXXX";
        return mkdtemp(pattern.data());
    }
    // Sets the word directly instead of picking cells, then scores it.
    void Score(const std::vector<std::string>& words) {
        for (const std::string& word : words) {
            game.State.CurrentWord = word;
            game.CheckWord();
        }
    }
    std::string SaveAs(const char* name) {
        const std::string path = (folder / name).string();
        view.SaveAnswers = {path};
        game.SaveAs();
        return path;
    }
    ScoreRecords Records() const { return ScoreRecords::Read(recordsFile.string()); }

    // Members are built in declaration order: folder exists before recordsFile is derived from it,
    // and view is built before game, which is given it.
    const fs::path folder = NewFolder();
    const fs::path recordsFile = folder / "Records.ini";
    RecordingView view;
    Game game{view, 1};
};

TEST_F(RecordsTest, LeavingAGameAfterScoringEntersItWhole) {
    game.State.PlayerName = "Ann";
    Score({"CAT", "GOAT"});
    game.NewGrid();
    Score({"TOAST"}); // 125 - 2 points on the second grid
    game.LeaveGame();

    const ScoreRecords records = Records();
    ASSERT_THAT(records.All(), SizeIs(1));
    const GameRecord& record = records.All()[0];
    EXPECT_EQ(record.Player, "Ann");
    EXPECT_TRUE(std::regex_match(record.When, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)")))
        << record.When;
    // The points summed over both grids are CAT 74, GOAT 99 and TOAST 123.
    EXPECT_EQ(record.Score, 74 + 99 + 123);
    EXPECT_EQ(record.GridsUsed, 2);
    EXPECT_EQ(record.WordsFound, 3);
    EXPECT_EQ(record.BestWord, "TOAST");
    EXPECT_EQ(record.BestPoints, 123);
    EXPECT_EQ(record.LongestWord, "TOAST");
    EXPECT_EQ(record.FirstWord, "CAT");
    EXPECT_EQ(records.Latest(), 0);
    EXPECT_THAT(view.Warnings, IsEmpty());
}

// Only the game where CAT was scored and saved gets a record. Reopening its save and leaving
// without scoring does not rewrite the file, as the byte comparison shows.
TEST_F(RecordsTest, OnlyGamesLeftAfterScoringInThemAreEntered) {
    game.SelectCell(0, 0);
    game.NewGrid();
    view.SaveAnswers = {std::nullopt};
    game.NewGame(); // played, not saved, left, but nothing scored
    EXPECT_FALSE(fs::exists(recordsFile));

    Score({"CAT"});
    view.Answer = ModalResultNo; // neither saved nor left
    game.NewGame();
    EXPECT_FALSE(fs::exists(recordsFile));

    view.Answer = ModalResultYes;
    const std::string saved = SaveAs("a.ztsf");
    game.NewGame(); // left now
    game.LoadGame(saved);
    game.LoadGame(saved); // opened and left without scoring: its record stays as it was
    const std::string before = ReadBytes(recordsFile);
    game.LeaveGame();
    EXPECT_EQ(ReadBytes(recordsFile), before);
    EXPECT_THAT(Records().All(), SizeIs(1));
}

// A record belongs to a game, not to one file: renaming a save and playing on from an older save
// point both update the same record, which holds the state last left.
TEST_F(RecordsTest, LeavingTheSameGameAgainUpdatesItsRecord) {
    Score({"CAT", "GOAT"});
    const std::string saved = SaveAs("mine.ztsf");
    game.NewGame();
    game.LoadGame(saved);
    Score({"DOG"});
    const std::string renamed = SaveAs("renamed.ztsf"); // still the same game
    game.NewGame();
    game.LoadGame(saved); // the older save point, played on differently
    Score({"TEA"});
    game.SaveGame();
    game.NewGame();

    ScoreRecords records = Records();
    ASSERT_THAT(records.All(), SizeIs(1));
    EXPECT_EQ(records.All()[0].WordsFound, 3);
    // The total is CAT 74, GOAT 99 and TEA 74. DOG was scored only on the branch saved as
    // renamed.ztsf, and it dropped out when the older save point was reloaded and left.
    EXPECT_EQ(records.All()[0].Score, 74 + 99 + 74);
    EXPECT_EQ(records.All()[0].BestWord, "GOAT") << "loaded words keep counting";
    EXPECT_THAT(records.All()[0].SaveFiles, ElementsAre(renamed, saved));

    // Another game saved over the same file is a game of its own.
    Score({"DOG"});
    view.SaveAnswers = {saved};
    game.SaveAs();
    game.NewGame();
    // Untitled games never match another.
    Score({"DOG"});
    view.SaveAnswers = {std::nullopt};
    game.NewGame(); // not saved, but left
    Score({"DOG"});
    game.LeaveGame();

    // Index 1 is the game saved over mine.ztsf, index 2 is the untitled game left by NewGame, and
    // index 3, the latest, is the one left by LeaveGame.
    records = Records();
    ASSERT_THAT(records.All(), SizeIs(4));
    EXPECT_EQ(records.All()[1].FirstWord, "DOG");
    EXPECT_THAT(records.All()[3].SaveFiles, IsEmpty());
    EXPECT_EQ(records.Latest(), 3);
}

// Best returns indices into All. The scores 500, 300, 300, 120, 120 come from entries 6, 1, 3, 2,
// 9, with equal scores kept in entry order. Asking for more entries than exist returns all twelve.
TEST(ScoreRecordsTest, TheTenBestAreTheHighestScoresTheEarlierOfEqualsFirst) {
    ScoreRecords records;
    const int scores[] = {50, 300, 120, 300, 10, 90, 500, 75, 60, 120, 20, 40};
    for (int score : scores) {
        GameRecord record;
        record.Score = score;
        record.FirstWord = "W" + std::to_string(score);
        records.Enter(record);
    }
    EXPECT_THAT(records.Best(10), ElementsAre(6, 1, 3, 2, 9, 5, 7, 8, 0, 11));
    EXPECT_THAT(records.Best(100), SizeIs(12));
    EXPECT_EQ(records.Latest(), 11);
}

// Ann's two games add up to 6 words and 500 points, giving 500/6 points per word. GOAT is her best
// word because its 150 points beat PLANET's 149.
TEST(ScoreRecordsTest, PlayersAddUpTheirGames) {
    ScoreRecords records;
    const GameRecord games[] = {
        {"Ann", "", 300, 1, 4, "PLANET", 149, "PLANET", {}, "CAT"},
        {"Bob", "", 74, 3, 1, "CAT", 72, "CAT", {}, "CAT"},
        {"Ann", "", 200, 2, 2, "GOAT", 150, "STRANGE", {}, "GOAT"},
    };
    for (const GameRecord& game : games)
        records.Enter(game);

    const std::vector<PlayerStatistics> players = records.Players();
    ASSERT_THAT(players, SizeIs(2));
    EXPECT_EQ(players[0].Player, "Ann");
    EXPECT_EQ(players[0].GamesPlayed, 2);
    EXPECT_EQ(players[0].WordsFound, 6);
    EXPECT_EQ(players[0].LongestWord, "STRANGE");
    EXPECT_EQ(players[0].BestWord, "GOAT");
    EXPECT_DOUBLE_EQ(players[0].PointsPerWord(), 500.0 / 6);
    EXPECT_EQ(players[1].Player, "Bob");
    EXPECT_EQ(players[1].GamesPlayed, 1);
    EXPECT_DOUBLE_EQ(PlayerStatistics{}.PointsPerWord(), 0.0);
}

// A name containing " = " and a list of save files must survive a write and a read, and writing
// the read copy must give the same bytes. The damaged file claims two billion records, but the
// file's sections limit the count, and a Latest of 7 becomes -1.
TEST_F(RecordsTest, RecordsFileRoundTripsAndSurvivesDamage) {
    ScoreRecords records;
    records.Enter({"Ann",
                   "2026-01-02 03:04",
                   300,
                   2,
                   4,
                   "PLANET",
                   149,
                   "PLANETS",
                   {"/x/a.ztsf", "/x/b.ztsf"},
                   "CAT"});
    records.Enter({"Bob = B", "2026-01-03 10:00", 74, 1, 1, "CAT", 74, "CAT", {}, "CAT"});
    records.Write(recordsFile.string());
    const std::string written = ReadBytes(recordsFile);
    EXPECT_THAT(written, HasSubstr("[Records]\r\nCount=2\r\nLatest=2\r\n"));
    const ScoreRecords read = ScoreRecords::Read(recordsFile.string());
    EXPECT_THAT(read.All()[0].SaveFiles, ElementsAre("/x/a.ztsf", "/x/b.ztsf"));
    read.Write((folder / "again.ini").string());
    EXPECT_EQ(ReadBytes(folder / "again.ini"), written);

    WriteBytes(recordsFile, "[Records]\r\nCount=2000000000\r\nLatest=7\r\n[Game1]\r\nScore=5\r\n");
    const ScoreRecords damaged = ScoreRecords::Read(recordsFile.string());
    EXPECT_THAT(damaged.All(), SizeIs(2)) << "no more records than sections";
    EXPECT_EQ(damaged.All()[0].Score, 5);
    EXPECT_EQ(damaged.Latest(), -1);
}

// The permission cases run as an ordinary user who owns the folder and its files; the result
// tells what the child saw.
class RecordsPermissionTest : public RecordsTest {
protected:
    // The ordinary user must own these paths to change their modes inside the child.
    RecordsPermissionTest() {
        WriteBytes(recordsFile, "[Records]\r\nCount=0\r\nLatest=0\r\n\r\n");
        for (const fs::path& path : {folder, recordsFile, folder / "words.dict"})
            EXPECT_EQ(chown(path.c_str(), OrdinaryUserId(), OrdinaryGroupId()), 0);
    }

    // Leaves a game with one word scored; returns the warnings shown.
    std::string LeaveAScoredGame() {
        // Warnings are cleared first, so the result holds only this call's warnings.
        view.Warnings.clear();
        view.SaveAnswers = {std::nullopt};
        game.NewGame();
        Score({"CAT"});
        game.LeaveGame();
        std::string shown;
        for (const std::string& warning : view.Warnings)
            shown += "[" + warning + "]";
        return shown;
    }
};

// Mode 0 makes the file unreadable even to its owner. The first leave warns, the second is silent,
// and once 0644 is restored the third game is recorded as the only record.
TEST_F(RecordsPermissionTest, UnreadableRecordsAreReportedOnceAndNeverOverwritten) {
    RunAsOrdinaryUser(folder, [&] {
        chmod(recordsFile.c_str(), 0);
        std::string seen = LeaveAScoredGame();
        seen += "|" + LeaveAScoredGame();
        chmod(recordsFile.c_str(), 0644);
        seen += "|" + LeaveAScoredGame();
        EXPECT_THAT(seen, AllOf(StartsWith("[Zentrel: Cannot open \"" + recordsFile.string() +
                                           "\": Permission denied"),
                                HasSubstr("No games are recorded until the records can be read"),
                                EndsWith("]||")))
            << "reported once, then recorded once readable";
    });
    EXPECT_THAT(Records().All(), SizeIs(1));
}

// Unlike the unreadable case, each failed write warns again, and the old bytes survive because no
// new file could be created.
TEST_F(RecordsPermissionTest, UnwritableRecordsAreReportedAndLeftAsTheyWere) {
    const std::string before = ReadBytes(recordsFile);
    RunAsOrdinaryUser(folder, [&] {
        chmod(folder.c_str(), 0555); // no new file can be made beside the old one
        std::string seen = LeaveAScoredGame();
        seen += "|" + LeaveAScoredGame();
        chmod(folder.c_str(), 0755);
        const std::string warning = "[Zentrel: Cannot create \"" + recordsFile.string() +
                                    "\": Permission denied\n\nThis game was not recorded.]";
        EXPECT_EQ(seen, warning + "|" + warning);
    });
    EXPECT_EQ(ReadBytes(recordsFile), before);
}

} // namespace
