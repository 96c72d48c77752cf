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

    // A section holds at most one word per line besides "Count": a damaged "Count" of two
    // billion must not become two billion empty words.
    TStringList lines;
    file.ReadSectionValues("Found", lines);
    const int32_t count = std::min(file.ReadInteger("Found", "Count", 0), lines.Count() - 1);
    state.FoundWords.clear();
    for (int32_t i = 1; i <= count; ++i)
        state.FoundWords.push_back(file.ReadString("Found", std::to_string(i), ""));
}
