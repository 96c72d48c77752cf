#pragma once
// The score records: one record for every game a player left after scoring in it, kept in an
// INI file of the user's data folder, and the tables drawn from them.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameRecord {
    std::string Player;
    // Local date and time when the game was last left, "YYYY-MM-DD HH:MM".
    std::string When;
    int32_t Score = 0;
    // The grids the game was played on: the first one and every fresh one.
    int32_t GridsUsed = 0;
    int32_t WordsFound = 0;
    // The word that scored the most points (the first of equals) and its points.
    std::string BestWord;
    int32_t BestPoints = 0;
    // The longest word found (the first of equals).
    std::string LongestWord;
    // What tells this game apart when it is left again: the save files it was kept in or
    // loaded from, the latest last (none when it never was saved), and its first word, which
    // no later play changes.
    std::vector<std::string> SaveFiles;
    std::string FirstWord;
};

struct PlayerStatistics {
    std::string Player;
    int32_t GamesPlayed = 0;
    int64_t WordsFound = 0;
    int64_t Points = 0;
    std::string LongestWord;
    std::string BestWord;
    int32_t BestPoints = 0;

    // Points scored per word found; 0 without words.
    double PointsPerWord() const;
};

// The moment as local date and time, "YYYY-MM-DD HH:MM".
std::string LocalDateTime(std::chrono::system_clock::time_point moment);

// The records file's path below the user's data folder; its folder is created with all missing
// parents (a failure is left for the first write to report).
std::string RecordsFileName();

class ScoreRecords {
public:
    // The records held in the file; none when it does not exist. Throws EIniIOError when it
    // exists but cannot be read.
    static ScoreRecords Read(const std::string& fileName);
    // Writes every record to the file, whole or not at all. Throws EIniIOError when it cannot
    // be written; the file then stays as it was.
    void Write(const std::string& fileName) const;

    // The record of a game that was kept in one of saveFiles and whose first word is
    // firstWord, or nullptr.
    const GameRecord* Find(const std::string& firstWord,
                           const std::vector<std::string>& saveFiles) const;
    // Replaces the record that Find gives for the record's first word and save files, or adds
    // the record; either way it becomes the latest. A replaced record's save files stay
    // known, before the new ones.
    void Enter(GameRecord record);

    const std::vector<GameRecord>& All() const { return Records; }
    // Index in All() of the record entered last, or -1 when there is none.
    int Latest() const { return LatestIndex; }
    // Indexes in All() of up to count records, highest score first, the earlier of equals first.
    std::vector<size_t> Best(size_t count) const;
    // One entry per player name, in the order the names first appear in the records.
    std::vector<PlayerStatistics> Players() const;

private:
    std::vector<GameRecord> Records;
    int LatestIndex = -1;
};
