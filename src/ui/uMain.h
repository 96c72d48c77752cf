#pragma once
#include "Game.h"
#include "ui_uMain.h"
#include "uWordFinder.h"

#include <QFileDialog>
#include <QMenu>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The game's one window: the letter grid, score, grid number, current word, found words and
// status line. It renders the Game and turns clicks and keys into its operations.
class TfrmMain : public QWidget, private GameView {
    Q_OBJECT
public:
    // arguments as the application received them; a first argument after the program names a
    // saved game to open.
    explicit TfrmMain(const QStringList& arguments, QWidget* parent = nullptr);

    // The game on show; tests deal known letters through it.
    Game& CurrentGame() { return game; }

public slots:
    // Shows the records of the games left so far until the player closes them; a records file
    // that cannot be read is reported instead.
    void ShowRecords();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QStringList& arguments);
    void ReadConfiguration();
    void FormClose(QCloseEvent* event);
    void FormKeyPress(QKeyEvent* event);
    void grdZentrelClick(int row, int col);
    void grdZentrelDblClick();
    void grdZentrelDrawCell(QPainter* painter, const QStyleOptionViewItem& option, int col, int row);
    // True when the key was the grid's to handle: a typed letter, Backspace, Escape, Space.
    bool grdZentrelKeyPress(QKeyEvent* event);
    void grdZentrelContextMenu(const QPoint& position);
    void txtWordKeyPress(QKeyEvent* event);
    void lbFoundDblClick(const QListWidgetItem* item);
    void btnCheckClick();
    void btnClearClick();
    void btnNewGameClick();
    void btnNewGridClick();
    void btnExitClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnSaveAsClick();
    void btnSettingsClick();
    void btnAboutClick();
    void tmrUpdateTimer();
    void mnuWordFinderClick();

    // GameView
    int AskQuestion(const std::string& message) override;
    void ShowWarning(const std::string& title, const std::string& message) override;
    void SetStatus(const std::string& text) override;
    void SetScoreLabel(const std::string& text) override;
    void SetGridLabel(const std::string& text) override;
    void SetCursor(int col, int row) override;
    void Redraw() override;
    std::optional<std::string> ChooseSaveFile() override;
    std::optional<std::string> ChooseOpenFile() override;

    void SetPictures();
    // The menu of the tool bar's last button, which the grid's context menu shows too.
    void BuildWordsMenu();
    // Made on first use, so that its word search costs start-up nothing.
    TfrmWordFinder& frmWordFinder();
    void ShowFoundWords();
    // The file dialogs, made on first use: building one costs more than the rest of start-up.
    QFileDialog& dlgSave();
    QFileDialog& dlgOpen();

    Ui::TfrmMain ui;
    Game game;
    QTimer tmrUpdate;
    std::vector<std::string> shownFoundWords;
    std::string ConfigFileName;
    std::unique_ptr<QFileDialog> saveDialog;
    std::unique_ptr<QFileDialog> openDialog;
    QMenu mnuWords; // after game, which its entries use
    std::unique_ptr<TfrmWordFinder> wordFinder;
};
