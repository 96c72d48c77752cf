/*
 * Keeps the score records in an INI file: a "Records" section holds the record count and the
 * one-based index of the latest record, and each record lives in its own section "Game1", "Game2"
 * and so on, written and read key by key. Read loads the file into a ScoreRecords, Enter merges a
 * game that was left into the list, and Write clears the file's sections before writing every
 * record back. Enter matches a game to an earlier record by its first word and a shared save file.
 * Best and Players build tables from the records in memory without changing them.
 */
#include "Records.h"

#include "Paths.h"
#include "ShellFolders.h"
#include "uBigIni.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <numeric>

namespace {

const std::string Index = "Records";

// Sections are numbered from 1, so Records[0] is written to "Game1" and Records[4] to "Game5".
std::string GameSection(size_t number) {
    return "Game" + std::to_string(number);
}

// A missing "Grids" reads as 1, every other missing number as 0 and every missing text as empty.
GameRecord ReadRecord(TBigIniFile& file, const std::string& section) {
    GameRecord record;
    record.Player = file.ReadString(section, "Player", "");
    record.When = file.ReadString(section, "When", "");
    record.Score = file.ReadInteger(section, "Score", 0);
    record.GridsUsed = file.ReadInteger(section, "Grids", 1);
    record.WordsFound = file.ReadInteger(section, "Words", 0);
    record.BestWord = file.ReadString(section, "BestWord", "");
    record.BestPoints = file.ReadInteger(section, "BestPoints", 0);
    record.LongestWord = file.ReadString(section, "LongestWord", "");
    // Save files are read as "SaveFile1", "SaveFile2" and so on up to the first number with no
    // key, so a gap ends the list: keys SaveFile1 and SaveFile3 yield only the first.
    for (int number = 1;; ++number) {
        const std::string key = "SaveFile" + std::to_string(number);
        if (file.FindKey(section, key, false) < 0)
            break;
        record.SaveFiles.push_back(file.ReadString(section, key, ""));
    }
    record.FirstWord = file.ReadString(section, "FirstWord", "");
    return record;
}

void WriteRecord(TBigIniFile& file, const std::string& section, const GameRecord& record) {
    file.WriteString(section, "Player", record.Player);
    file.WriteString(section, "When", record.When);
    file.WriteInteger(section, "Score", record.Score);
    file.WriteInteger(section, "Grids", record.GridsUsed);
    file.WriteInteger(section, "Words", record.WordsFound);
    file.WriteString(section, "BestWord", record.BestWord);
    file.WriteInteger(section, "BestPoints", record.BestPoints);
    file.WriteString(section, "LongestWord", record.LongestWord);
    // Numbered from 1 in list order, the latest save file last, which is the order ReadRecord
    // reads them back in.
    for (size_t i = 0; i < record.SaveFiles.size(); ++i)
        file.WriteString(section, "SaveFile" + std::to_string(i + 1), record.SaveFiles[i]);
    file.WriteString(section, "FirstWord", record.FirstWord);
}

} // namespace

// For example, 120 points over 8 words gives 15.0.
double PlayerStatistics::PointsPerWord() const {
    return WordsFound == 0 ? 0.0 : static_cast<double>(Points) / static_cast<double>(WordsFound);
}

// localtime_r converts to the local time zone, and the format yields 16 characters, which fit the
// 32-byte buffer.
std::string LocalDateTime(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string RecordsFileName() {
    const std::string folder =
        AppendBackslash(GetShellFolder("Local AppData")) + "Games/ZentrelV2/";
    std::error_code ignored;
    // A failure to create the folder is swallowed here, and the path is returned either way.
    std::filesystem::create_directories(folder, ignored);
    return folder + "Records.ini";
}

ScoreRecords ScoreRecords::Read(const std::string& fileName) {
    TBigIniFile file(fileName);
    ScoreRecords read;
    TStringList sections;
    file.ReadSections(sections);
    // A damaged "Count" must not make up records that no section holds.
    const int32_t count = std::min(file.ReadInteger(Index, "Count", 0), sections.Count());
    for (int32_t number = 1; number <= count; ++number)
        read.Records.push_back(ReadRecord(file, GameSection(static_cast<size_t>(number))));
    const int32_t latest = file.ReadInteger(Index, "Latest", 0);
    // "Latest" is stored one-based, with 0 for none; any value outside 1..count becomes -1, so
    // Latest=3 with only 2 records read gives -1.
    read.LatestIndex = latest >= 1 && latest <= count ? latest - 1 : -1;
    return read;
}

void ScoreRecords::Write(const std::string& fileName) const {
    TBigIniFile file(fileName);
    file.ClearSections();
    file.WriteInteger(Index, "Count", static_cast<int32_t>(Records.size()));
    // LatestIndex -1 is stored as 0, which Read turns back into -1.
    file.WriteInteger(Index, "Latest", LatestIndex + 1);
    for (size_t i = 0; i < Records.size(); ++i)
        WriteRecord(file, GameSection(i + 1), Records[i]);
    file.UpdateFile();
}

const GameRecord* ScoreRecords::Find(const std::string& firstWord,
                                     const std::vector<std::string>& saveFiles) const {
    // Takes the first match in list order. A match needs an equal first word and at least one save
    // file in common, so a game with no save files never matches and adds a new record each time
    // it is entered.
    const auto found = std::ranges::find_if(Records, [&](const GameRecord& record) {
        return record.FirstWord == firstWord &&
               std::ranges::find_first_of(record.SaveFiles, saveFiles) != record.SaveFiles.end();
    });
    return found == Records.end() ? nullptr : &*found;
}

void ScoreRecords::Enter(GameRecord record) {
    const GameRecord* earlier = Find(record.FirstWord, record.SaveFiles);
    if (!earlier) {
        Records.push_back(std::move(record));
        LatestIndex = static_cast<int>(Records.size()) - 1;
        return;
    }
    // Earlier save files keep their order, and each new one is moved to the end after any copy of
    // it is removed: earlier {a,b} with new {b,c} gives {a,b,c}, and new {a} gives {b,a}.
    std::vector<std::string> saveFiles = earlier->SaveFiles;
    for (std::string& saveFile : record.SaveFiles) {
        std::erase(saveFiles, saveFile);
        saveFiles.push_back(std::move(saveFile));
    }
    record.SaveFiles = std::move(saveFiles);
    // earlier points into Records, which has not been resized since Find, so the pointer
    // difference is the record's index.
    LatestIndex = static_cast<int>(earlier - Records.data());
    Records[static_cast<size_t>(LatestIndex)] = std::move(record);
}

std::vector<size_t> ScoreRecords::Best(size_t count) const {
    std::vector<size_t> order(Records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Indexes are sorted instead of the records; the stable sort keeps the lower index first among
    // equal scores.
    std::ranges::stable_sort(
        order, [&](size_t a, size_t b) { return Records[a].Score > Records[b].Score; });
    // A count larger than the number of records returns every index.
    order.resize(std::min(count, order.size()));
    return order;
}

std::vector<PlayerStatistics> ScoreRecords::Players() const {
    std::vector<PlayerStatistics> players;
    for (const GameRecord& record : Records) {
        // Names are matched exactly, so names differing only in case count as different players.
        auto player = std::ranges::find(players, record.Player, &PlayerStatistics::Player);
        if (player == players.end()) {
            players.emplace_back();
            player = players.end() - 1;
            player->Player = record.Player;
        }
        ++player->GamesPlayed;
        player->WordsFound += record.WordsFound;
        player->Points += record.Score;
        // The strict comparison keeps the first of equally long words.
        if (record.LongestWord.size() > player->LongestWord.size())
            player->LongestWord = record.LongestWord;
        // A player's first record with a best word sets it whatever its points; a later one
        // replaces it only with strictly more points.
        if (player->BestWord.empty() || record.BestPoints > player->BestPoints) {
            player->BestWord = record.BestWord;
            player->BestPoints = record.BestPoints;
        }
    }
    return players;
}
