// Reads arbitrary bytes as a save file into a game, saves the game over the file and reads it
// again: the second game must equal the first in every field the save file holds.
#include "FuzzFiles.h"
#include "Game.h"
#include "SaveFile.h"
#include "uBigIni.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Answers nothing and shows nothing: loading and saving a named file ask no question.
struct SilentView : GameView {
    int AskQuestion(const std::string&) override { return ModalResultNo; }
    void ShowWarning(const std::string&, const std::string&) override {}
    void SetStatus(const std::string&) override {}
    void SetScoreLabel(const std::string&) override {}
    void SetGridLabel(const std::string&) override {}
    void SetCursor(int, int) override {}
    void Redraw() override {}
    std::optional<std::string> ChooseSaveFile() override { return std::nullopt; }
    std::optional<std::string> ChooseOpenFile() override { return std::nullopt; }
};

bool SameSavedFields(const GameState& a, const GameState& b) {
    return a.Cells == b.Cells && a.FoundWords == b.FoundWords && a.PlayerName == b.PlayerName &&
           a.CurrentWord == b.CurrentWord && a.Score == b.Score && a.Grids == b.Grids &&
           a.LastRow == b.LastRow && a.LastCol == b.LastCol;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + "/game.ztsf";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    SilentView view;
    Game first(view, 1);
    first.LoadGame(path);
    {
        // What SaveGame does, with the smaller buffer.
        TBigIniFile file(path);
        file.TextBufferSize = FuzzBufferSize;
        WriteSaveFile(file, first.State);
        file.UpdateFile();
    }
    Game second(view, 2);
    second.LoadGame(path);
    if (!SameSavedFields(first.State, second.State)) {
        std::fprintf(stderr, "the saved game reads back differently\n");
        std::abort();
    }
    return 0;
}
