/*
 * Runs the game's only window. Qt signals from the grid, buttons, menus and key filters are turned
 * into calls on game. The GameView callbacks further down are how game draws its state back here:
 * cell letters, word, found words, labels, status and cursor. Start-up runs in a fixed order:
 * widgets first, then FormCreate reads the configuration, loads the dictionary, starts a game and
 * opens any file named on the command line. After that a 500 ms timer keeps the caption and the
 * Check button current. Closing goes through FormClose, which can refuse.
 */
#include "uMain.h"

#include "AccessibleGrid.h"
#include "AsciiText.h"
#include "Contrast.h"
#include "GridCellDelegate.h"
#include "GroupDigits.h"
#include "IniFileIO.h"
#include "Paths.h"
#include "PictureToolBar.h"
#include "Pictures.h"
#include "Records.h"
#include "ReadableText.h"
#include "Settings.h"
#include "uAsk.h"
#include "uDLGAbout.h"
#include "uDLGOptions.h"
#include "uMeanings.h"
#include "uRecords.h"
#include "uWarning.h"
#include "ZentrelApplication.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <filesystem>

namespace {

// Navy is the normal letter colour and the cursor fill; Black and Red mark the last row and column
// in grdZentrelDrawCell.
const QColor Navy(0, 0, 128);
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
// One filter serves both file dialogs.
const QString SaveFileFilter = "Zentrel Save File (*.ztsf)";

// The main Return key and the keypad Enter both count.
bool IsEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// game is built in the initializer list, with this window as its GameView, before ui exists.
TfrmMain::TfrmMain(const QStringList& arguments, QWidget* parent)
    : QWidget(parent), game(*this, StartupSeed()), mnuWords(this) {
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Locks the window at its designer size; together with the fixed-size hint, the grid's area
    // never changes.
    setFixedSize(size());

    auto* grid = ui.grdZentrel;
    // Eight equal columns and rows fill the grid's area, however large its font.
    for (QHeaderView* header : {grid->horizontalHeader(), grid->verticalHeader()}) {
        // A minimum of 1 stops the style's default minimum from holding a section wider than an
        // eighth of the grid.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Every cell gets an item, so Redraw can use item(row, col) without a null check.
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col)
            grid->setItem(row, col, new QTableWidgetItem);
    // The delegate sends all cell painting to grdZentrelDrawCell, in (col, row) order, while Qt
    // passes (row, col).
    grid->setItemDelegate(new GridCellDelegate(
        [this](QPainter* painter, const QStyleOptionViewItem& option, int col, int row) {
            grdZentrelDrawCell(painter, option, col, row);
        },
        grid));
    grid->setCurrentCell(0, 0);
    MakePictureToolBar(ui.tbGrid);
    KeepTextReadable(this);
    ui.tbGrid->layout()->setSpacing(0); // eight buttons fit the panel's width only without gaps
    // Key presses on the grid and on the word box reach eventFilter before those widgets handle
    // them.
    grid->installEventFilter(this);
    ui.txtWord->installEventFilter(this);
    SetPictures();
    BuildWordsMenu();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);

    // Qt reports (row, col); grdZentrelClick swaps them for game.SelectCell.
    connect(grid, &QTableWidget::cellClicked, this,
            Guarded([this](int row, int col) { grdZentrelClick(row, col); }));
    connect(grid, &QTableWidget::cellDoubleClicked, this, Guarded([this] { grdZentrelDblClick(); }));
    // The cursor cell's colour comes from currentIndex at paint time, so every cursor move
    // repaints the viewport.
    connect(grid, &QTableWidget::currentCellChanged, grid->viewport(), qOverload<>(&QWidget::update));
    connect(ui.btnCheck, &QToolButton::clicked, this, Guarded([this] { btnCheckClick(); }));
    connect(ui.btnClear, &QToolButton::clicked, this, Guarded([this] { btnClearClick(); }));
    connect(ui.btnNewGame, &QPushButton::clicked, this, Guarded([this] { btnNewGameClick(); }));
    // The tool bar's first button and btnNewGame both start a new game.
    connect(ui.ToolButton1, &QAction::triggered, this, Guarded([this] { btnNewGameClick(); }));
    connect(ui.btnNewGrid, &QPushButton::clicked, this, Guarded([this] { btnNewGridClick(); }));
    connect(ui.btnExit, &QAction::triggered, this, Guarded([this] { btnExitClick(); }));
    connect(ui.btnOpen, &QAction::triggered, this, Guarded([this] { btnOpenClick(); }));
    connect(ui.btnSave, &QAction::triggered, this, Guarded([this] { btnSaveClick(); }));
    connect(ui.btnSaveAs, &QAction::triggered, this, Guarded([this] { btnSaveAsClick(); }));
    connect(ui.btnSettings, &QAction::triggered, this, Guarded([this] { btnSettingsClick(); }));
    connect(ui.btnAbout, &QAction::triggered, this, Guarded([this] { btnAboutClick(); }));
    connect(ui.lbFound, &QListWidget::itemDoubleClicked, this,
            Guarded([this](const QListWidgetItem* item) { lbFoundDblClick(item); }));
    connect(&tmrUpdate, &QTimer::timeout, this, &TfrmMain::tmrUpdateTimer);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { grdZentrelContextMenu(position); });

    // Runs after every connection is made, so a game loaded here already redraws through the wired
    // window.
    FormCreate(arguments);
    tmrUpdate.start(500);
    grid->setFocus();
}

void TfrmMain::FormCreate(const QStringList& arguments) {
    // The configuration comes first, because LoadDictionary needs DictFile.
    ReadConfiguration();
    game.RecordsFile = RecordsFileName();
    game.State.Grids = 0;
    game.State.Score = 0;
    // -1 matches no row, so no row is marked as last until a word sets one.
    game.State.LastRow = -1;
    game.State.Modified = false;
    game.LoadDictionary();
    game.NewGame();
    // The second argument is the save file; if loading it fails, the error is shown and the game
    // from NewGame stays.
    if (arguments.size() > 1) {
        try {
            game.LoadGame(arguments[1].toStdString());
        } catch (...) {
            ShowUnhandledError(std::current_exception());
        }
    }
}

void TfrmMain::ReadConfiguration() {
    ConfigFileName = ::ConfigFileName();
    // The default dictionary is english.dict in the executable's folder; it is used again if the
    // configuration cannot be read.
    const std::string defaultDictFile = AppendBackslash(ExecutableFolder()) + "english.dict";
    // The screen size and the window's own size go to ::ReadConfiguration with the defaults,
    // before the window is moved.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    try {
        const Configuration configuration = ::ReadConfiguration(
            ConfigFileName, defaultDictFile, {screen.width(), screen.height()}, {width(), height()});
        game.State.DictFile = configuration.Player.DictFile;
        game.State.PlayerName = configuration.Player.PlayerName;
        move(configuration.Position.Left, configuration.Position.Top);
    } catch (...) {
        // An unreadable configuration must not keep the game from starting.
        game.State.DictFile = defaultDictFile;
        ShowUnhandledError(std::current_exception());
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

// Close runs in three steps. CheckSave returning false cancels the close, and its exception keeps
// the window open. Then LeaveGame and writing the window position each report their own failure
// without stopping the close.
void TfrmMain::FormClose(QCloseEvent* event) {
    try {
        if (!game.CheckSave()) {
            event->ignore();
            return;
        }
    } catch (...) {
        event->ignore(); // the game could not be saved: keep it on screen
        ShowUnhandledError(std::current_exception());
        return;
    }
    try {
        game.LeaveGame(); // reports the records' own failures
    } catch (...) {
        ShowUnhandledError(std::current_exception()); // and close all the same
    }
    try {
        WriteWindowPosition(ConfigFileName, {x(), y()});
    } catch (...) {
        ShowUnhandledError(std::current_exception()); // and close all the same
    }
    event->accept();
}

void TfrmMain::SetPictures() {
    ui.ToolButton1->setIcon(Picture("document-new", "new-game"));
    ui.btnOpen->setIcon(Picture("document-open", "open"));
    ui.btnSave->setIcon(Picture("document-save", "save"));
    ui.btnSaveAs->setIcon(Picture("document-save-as", "save-as"));
    ui.btnSettings->setIcon(Picture("preferences-system", "settings"));
    ui.btnAbout->setIcon(Picture("help-about", "about"));
    ui.btnExit->setIcon(Picture("application-exit", "exit"));
    ui.btnCheck->setIcon(OwnPicture("check"));
    ui.btnClear->setIcon(OwnPicture("clear"));
    // The grid's New Game button reuses the tool bar's new-game picture.
    ui.btnNewGame->setIcon(ui.ToolButton1->icon());
    ui.btnNewGrid->setIcon(OwnPicture("new-grid"));
    ui.btnWordTools->setIcon(OwnPicture("word-finder"));
}

void TfrmMain::BuildWordsMenu() {
    QAction* wordFinderItem = mnuWords.addAction(QStringLiteral("Word finder"));
    wordFinderItem->setObjectName("mnuWordFinder");
    connect(wordFinderItem, &QAction::triggered, this, Guarded([this] { mnuWordFinderClick(); }));
    QAction* recordsItem = mnuWords.addAction(QStringLiteral("Records"));
    recordsItem->setObjectName("mnuRecords");
    connect(recordsItem, &QAction::triggered, this, Guarded([this] { ShowRecords(); }));

    ui.btnWordTools->setMenu(&mnuWords);
    // The tool bar created a widget for the action; its popup mode and style sheet can only be set
    // there, and the static_cast assumes that widget is a QToolButton.
    auto* button = static_cast<QToolButton*>(ui.tbGrid->widgetForAction(ui.btnWordTools));
    // InstantPopup opens the menu on the first click, as the action itself does nothing when
    // triggered.
    button->setPopupMode(QToolButton::InstantPopup);
    // At 22 pixels the menu arrow would cover the picture.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
}

void TfrmMain::grdZentrelContextMenu(const QPoint& position) {
    // The request position is in viewport coordinates, so it is mapped from the viewport, not the
    // grid.
    mnuWords.popup(ui.grdZentrel->viewport()->mapToGlobal(position));
}

void TfrmMain::mnuWordFinderClick() {
    TfrmWordFinder& finder = frmWordFinder();
    finder.show();
    finder.raise();
    finder.activateWindow();
}

TfrmWordFinder& TfrmMain::frmWordFinder() {
    if (!wordFinder) {
        wordFinder = std::make_unique<TfrmWordFinder>(game, this);
        // Placed 8 pixels right of the main window's frame only when it is created; later shows
        // keep wherever the player moved it.
        wordFinder->move(frameGeometry().topRight() + QPoint(8, 0)); // beside the grid
    }
    return *wordFinder;
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // Keys that a control has let go of reach the window too; only its own are its concern.
    const QWidget* focus = focusWidget();
    // Only a key that no child widget has focus for checks the word here; the base handler still
    // runs afterwards.
    if (!focus || focus == this)
        FormKeyPress(event);
    QWidget::keyPressEvent(event);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A true return consumes the key; every other key still reaches the grid or word box
        // through the base filter.
        if (watched == ui.grdZentrel && grdZentrelKeyPress(key))
            return true; // a letter must not move the cursor to a cell that starts with it
        if (watched == ui.txtWord)
            txtWordKeyPress(key);
    }
    return QWidget::eventFilter(watched, event); // the control still handles the key
}

void TfrmMain::FormKeyPress(QKeyEvent* event) {
    if (IsEnter(event))
        game.CheckWord();
}

// Returns true only for keys it consumes. Enter checks the word and returns false, so the grid
// still sees the key.
bool TfrmMain::grdZentrelKeyPress(QKeyEvent* event) {
    if (IsEnter(event)) {
        game.CheckWord();
        return false;
    }
    // Shift is not tested, so a Shift-typed capital reaches TypeLetter as an upper-case letter.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false; // shortcuts and mnemonics
    switch (event->key()) {
    case Qt::Key_Backspace:
        game.TakeBackLetter();
        return true;
    case Qt::Key_Escape:
        game.ClearWord();
        return true;
    case Qt::Key_Space: // a click on the cursor cell
        // The cursor is read in Qt's (row, col) terms and passed to SelectCell as (col, row).
        game.SelectCell(ui.grdZentrel->currentColumn(), ui.grdZentrel->currentRow());
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Accepts exactly one ASCII letter: "a" or "A" is typed, while "é" (code 233) and digits fall
    // through to the grid.
    if (text.size() == 1 && text[0].unicode() < 128 && text[0].isLetter()) {
        game.TypeLetter(text[0].toLatin1());
        return true;
    }
    return false;
}

void TfrmMain::txtWordKeyPress(QKeyEvent* event) {
    if (IsEnter(event))
        game.CheckWord();
}

void TfrmMain::lbFoundDblClick(const QListWidgetItem* item) {
    // The signal can deliver a null item, so it is checked first.
    if (item)
        ShowMeanings(this, item->text().toStdString());
}

void TfrmMain::ShowRecords() {
    ScoreRecords records;
    try {
        records = ScoreRecords::Read(game.RecordsFile);
    } catch (const EIniIOError& error) {
        ShowWarning("Zentrel", std::string(error.what()) + "\n\nThe records cannot be shown.");
        return;
    }
    TfrmRecords window(records, this);
    window.exec();
}

void TfrmMain::grdZentrelClick(int row, int col) {
    game.SelectCell(col, row);
}

void TfrmMain::grdZentrelDblClick() {
    game.CheckWord();
}

// The later rule wins. Plain cells use the palette's base colour, with navy letters passed through
// ReadableColour. The cursor cell becomes white on navy. Any cell in the last row or column
// becomes red on black, even the cursor cell. With LastRow 3 and LastCol 5, all of row 3 and
// column 5 are black.
void TfrmMain::grdZentrelDrawCell(QPainter* painter, const QStyleOptionViewItem& option, int col,
                                  int row) {
    QColor fill = palette().color(QPalette::Base);
    QColor letter = ReadableColour(Navy, fill, palette());
    const QModelIndex cursor = ui.grdZentrel->currentIndex();
    if (cursor.column() == col && cursor.row() == row) {
        fill = Navy;
        letter = White;
    }
    if (row == game.State.LastRow || col == game.State.LastCol) {
        fill = Black;
        letter = Red;
    }
    // save and restore keep this cell's pen and font from leaking into the next cell painted.
    painter->save();
    painter->fillRect(option.rect, fill);
    painter->setFont(option.font);
    painter->setPen(letter);
    // Cells is indexed [col][row], the reverse of Qt's order.
    painter->drawText(option.rect, Qt::AlignCenter, Text(game.State.Cells[col][row]));
    painter->restore();
}

void TfrmMain::btnCheckClick() {
    game.CheckWord();
}

void TfrmMain::btnClearClick() {
    game.ClearWord();
}

void TfrmMain::btnNewGameClick() {
    game.NewGame();
}

void TfrmMain::btnNewGridClick() {
    game.NewGrid();
}

void TfrmMain::btnExitClick() {
    close();
}

void TfrmMain::btnOpenClick() {
    game.Open();
}

void TfrmMain::btnSaveClick() {
    game.SaveGame();
}

void TfrmMain::btnSaveAsClick() {
    game.SaveAs();
}

void TfrmMain::btnSettingsClick() {
    TfrmDLGOptions dialog({game.State.PlayerName, game.State.DictFile}, this);
    // Cancel or the close box leaves the name and dictionary file as they were.
    if (dialog.exec() != ModalResultOk)
        return;
    const PlayerSettings settings = dialog.Values();
    game.State.PlayerName = settings.PlayerName;
    game.State.DictFile = settings.DictFile;
    // Both values are stored in the state and in the configuration file.
    WritePlayerSettings(ConfigFileName, settings);
    SetStatus("Settings Changed!");
}

void TfrmMain::btnAboutClick() {
    TfrmDLGAbout about(this);
    about.exec();
}

// Builds the caption from the save file's name alone, with * while modified. For example, a
// modified "games/mine.ztsf" shows "Zentrel v2.0 - mine.ztsf*", then the dictionary's word count.
// Check is enabled only while CanScoreWord is true.
void TfrmMain::tmrUpdateTimer() {
    const GameState& state = game.State;
    std::string caption = "Zentrel v2.0 - ";
    caption += state.SaveFileName.empty()
                   ? std::string("Untitled")
                   : std::filesystem::path(state.SaveFileName).filename().string();
    if (state.Modified)
        caption += "*";
    caption += " [Dictionary: " + GroupDigits(static_cast<int64_t>(game.Words().Count())) + "]";
    setWindowTitle(Text(caption));
    ui.btnCheck->setEnabled(game.CanScoreWord());
}

int TfrmMain::AskQuestion(const std::string& message) {
    return ::AskQuestion(message);
}

void TfrmMain::ShowWarning(const std::string& title, const std::string& message) {
    ::ShowWarning(title, message);
}

void TfrmMain::SetStatus(const std::string& text) {
    ui.lblStatus->setText(Text(text));
    // An empty text clears the status line without raising an alert.
    if (!text.empty()) {
        QAccessibleEvent alert(ui.lblStatus, QAccessible::Alert); // a message, not just a value
        QAccessible::updateAccessibility(&alert);
    }
}

void TfrmMain::SetScoreLabel(const std::string& text) {
    ui.lblScore->setText(Text(text));
}

void TfrmMain::SetGridLabel(const std::string& text) {
    ui.lblGrid->setText(Text(text));
}

void TfrmMain::SetCursor(int col, int row) {
    // The game passes (col, row); setCurrentCell takes (row, col), and its currentCellChanged
    // signal repaints the cursor.
    ui.grdZentrel->setCurrentCell(row, col);
}

void TfrmMain::Redraw() {
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col) {
            QTableWidgetItem* item = ui.grdZentrel->item(row, col);
            const QString letter = Text(game.State.Cells[col][row]);
            // Only changed cells are rewritten, so an unchanged grid causes no item changes.
            if (item->text() != letter)
                item->setText(letter);
        }
    const QString word = Text(game.State.CurrentWord);
    // Setting the same text again would still move the word box's text cursor to the end and clear
    // its undo history.
    if (ui.txtWord->text() != word)
        ui.txtWord->setText(word);
    ShowFoundWords();
    DescribeGridCells(*ui.grdZentrel, game);
    ui.grdZentrel->viewport()->update();
    // A hidden word finder is left stale; its grid is refreshed only while it is shown.
    if (wordFinder && wordFinder->isVisible())
        wordFinder->ShowGrid();
}

// Keeps the list widget in step with FoundWords while adding only what is new. Shown [CAT, DOG]
// and found [CAT, DOG, EEL] adds just EEL. Found [CAT] or [DOG, CAT] clears the list and adds
// every word again. An equal list returns at once.
void TfrmMain::ShowFoundWords() {
    const std::vector<std::string>& found = game.State.FoundWords;
    if (found == shownFoundWords)
        return;
    const bool onlyAppended = found.size() > shownFoundWords.size() &&
                              std::equal(shownFoundWords.begin(), shownFoundWords.end(), found.begin());
    if (!onlyAppended) {
        ui.lbFound->clear();
        shownFoundWords.clear();
    }
    for (size_t i = shownFoundWords.size(); i < found.size(); ++i)
        ui.lbFound->addItem(Text(found[i]));
    shownFoundWords = found;
}

QFileDialog& TfrmMain::dlgSave() {
    if (!saveDialog) {
        // The dialog object is kept after its first use, so it reopens on the folder it last
        // showed.
        saveDialog = std::make_unique<QFileDialog>(this, QString(), QString(), SaveFileFilter);
        saveDialog->setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets .ztsf; the dialog asks nothing before overwriting
        // a file.
        saveDialog->setDefaultSuffix("ztsf");
        saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    return *saveDialog;
}

QFileDialog& TfrmMain::dlgOpen() {
    if (!openDialog) {
        openDialog = std::make_unique<QFileDialog>(this, QString(), QString(), SaveFileFilter);
        openDialog->setAcceptMode(QFileDialog::AcceptOpen);
        // Only a file that already exists can be chosen for opening.
        openDialog->setFileMode(QFileDialog::ExistingFile);
    }
    return *openDialog;
}

namespace {

// Cancelling or an empty selection gives nullopt; otherwise the first selected file is returned.
std::optional<std::string> ChosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

std::optional<std::string> TfrmMain::ChooseSaveFile() {
    return ChosenFile(dlgSave());
}

std::optional<std::string> TfrmMain::ChooseOpenFile() {
    return ChosenFile(dlgOpen());
}
