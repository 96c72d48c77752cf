#include "SaveFile.h"

#include "uBigIni.h"

#include <algorithm>
#include <string>

namespace {

std::string RowSection(int row) {
    return "Row" + std::to_string(row);
}

std::string ColumnKey(int col) {
    return "Col" + std::to_string(col);
}

// The number of found words to read: "Count", but no more than the highest numbered key the
// section holds, so a damaged count invents no words past the data, while a gap in the keys
// still reads as an empty word. A list the game writes takes more bytes than its highest key,
// so a key numbered past the section's size comes only from a damaged file and is not
// counted: the words read stay proportional to the file.
int32_t FoundWordCount(TBigIniFile& file) {
    const int32_t count = file.ReadInteger("Found", "Count", 0);
    TSectionLines* lines = nullptr;
    file.FindKey("Found", "Count", false, &lines);
    if (count <= 0 || lines == nullptr)
        return 0;
    uint64_t size = 0;
    for (int32_t i = 0; i < lines->Count(); ++i)
        size += (*lines)[i].size() + 2;
    uint64_t highest = 0;
    for (int32_t i = 0; i < lines->Count(); ++i) {
        const uint64_t key = NumberedKeyOf((*lines)[i]);
        if (key <= size)
            highest = std::max(highest, key);
    }
    return static_cast<int32_t>(std::min(static_cast<uint64_t>(count), highest));
}

} // namespace

void WriteSaveFile(TBigIniFile& file, const GameState& state) {
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col)
            file.WriteString(RowSection(row), ColumnKey(col), state.Cells[col][row]);
    file.WriteNumberedList("Found", TStringList(state.FoundWords));
    file.WriteString("Header", "Player", state.PlayerName);
    file.WriteString("Header", "Word", state.CurrentWord);
    file.WriteInteger("Header", "Score", state.Score);
    file.WriteInteger("Header", "Grids", state.Grids);
    file.WriteInteger("Header", "LastRow", state.LastRow);
    file.WriteInteger("Header", "LastCol", state.LastCol);
}

void ReadSaveFile(TBigIniFile& file, GameState& state) {
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col)
            state.Cells[col][row] = file.ReadString(RowSection(row), ColumnKey(col), "");
    state.CurrentWord = file.ReadString("Header", "Word", "");
    state.PlayerName = file.ReadString("Header", "Player", DefaultPlayerName);
    state.Score = file.ReadInteger("Header", "Score", 0);
    state.Grids = file.ReadInteger("Header", "Grids", 0);
    state.LastRow = file.ReadInteger("Header", "LastRow", -1);
    state.LastCol = file.ReadInteger("Header", "LastCol", -1);

    const int32_t count = FoundWordCount(file);
    state.FoundWords.clear();
    for (int32_t i = 1; i <= count; ++i)
        state.FoundWords.push_back(file.ReadString("Found", std::to_string(i), ""));
}
