#pragma once
#include "Game.h"
#include "ui_uWordFinder.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

// The word finder: how many words the grid on show holds, how many of them the player found
// and the points still to be had; hints on the best word not found; and, only when asked
// for, the best words not found. Not modal: it follows the grid as the main window shows it.
class TfrmWordFinder : public QWidget {
    Q_OBJECT
public:
    // The game must outlive the window.
    TfrmWordFinder(Game& game, QWidget* parent);

    // Shows the grid on show afresh when its letters, its number or the found words changed.
    void ShowGrid();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnHintClick();
    void btnShowBestClick();
    void ShowBestWords();

    Ui::TfrmWordFinder ui;
    Game& game;
    HintLadder hints;
    GridSummary summary;
    bool bestWordsAsked = false;
    // What the window shows now.
    std::optional<CellGrid> shownGrid;
    int64_t shownGridNumber = 0;
    std::vector<std::string> shownFoundWords;
};
