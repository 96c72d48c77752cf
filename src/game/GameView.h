#pragma once
// What the game needs of the window that shows it. The window implements it; tests replace it.
#include <optional>
#include <string>

constexpr int ModalResultOk = 1;
constexpr int ModalResultCancel = 2;
constexpr int ModalResultYes = 6;
constexpr int ModalResultNo = 7;

class GameView {
public:
    virtual ~GameView() = default;

    // Asks a Yes/No question modally; returns the modal result (ModalResultYes for Yes).
    virtual int AskQuestion(const std::string& message) = 0;
    // Shows a message modally under a title.
    virtual void ShowWarning(const std::string& title, const std::string& message) = 0;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetScoreLabel(const std::string& text) = 0;
    virtual void SetGridLabel(const std::string& text) = 0;
    // Moves the grid's cursor to a cell of the grid.
    virtual void SetCursor(int col, int row) = 0;
    // Shows the letters, the current word and the found words afresh from the state.
    virtual void Redraw() = 0;
    // Asks where to save the game; nothing when the player cancels.
    virtual std::optional<std::string> ChooseSaveFile() = 0;
    // Asks which saved game to open; nothing when the player cancels.
    virtual std::optional<std::string> ChooseOpenFile() = 0;
};
