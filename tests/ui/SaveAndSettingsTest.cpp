/*
 * Plays the main window through its actions and modal dialogs to check saving and reopening games,
 * and the offer to save a changed game before closing or opening. It also checks the settings
 * dialog and its configuration file, and how files that cannot be read or written are reported.
 * Every modal dialog is answered by a handler set up with AnswerModal before the action that opens
 * it, and nested handlers answer dialogs that open from within another. The fixture shows one main
 * window and waits one caption-timer tick, and Play marks the game changed. Some tests point
 * XDG_CONFIG_HOME into the temporary folder and restore it afterwards.
 */
#include "FileBytes.h"
#include "ModalDialogs.h"
#include "Settings.h"
#include "uAsk.h"
#include "uBigIni.h"
#include "uDLGOptions.h"
#include "uMain.h"
#include "uWarning.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Types the path into the dialog's name box and presses Enter, as a player does.
void ChooseFile(const QString& path) {
    // The name typed with Enter is accepted as a player would do it; a name without an extension
    // is saved with .ztsf added, as the first test shows.
    AnswerModal<QFileDialog>([path](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

void CancelFileDialog() {
    AnswerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

std::string QuestionOf(TfrmAsk* ask) {
    return ask->findChild<QTextEdit*>("Memo1")->toPlainText().toStdString();
}

// Answers the offer to save a changed game, then runs what follows it.
void AnswerSaveOffer(bool yes, std::function<void()> next = {}) {
    // next runs while the question is still open, so a handler for the dialog that the answer
    // leads to, such as a save dialog, is in place before the button is clicked.
    AnswerModal<TfrmAsk>([yes, next](TfrmAsk* ask) {
        EXPECT_EQ(QuestionOf(ask), "Game has changed, would you like to save first?");
        if (next)
            next();
        // BitBtn1 answers Yes and BitBtn2 answers No.
        ask->findChild<QPushButton*>(yes ? "BitBtn1" : "BitBtn2")->click();
    });
}

class SaveAndSettingsTest : public testing::Test {
protected:
    SaveAndSettingsTest() { Show(window); }

    static void Show(TfrmMain& shown) {
        shown.show();
        QTest::qWait(600); // one tick of the caption timer
    }
    static QString Status(TfrmMain& of) { return of.findChild<QLabel*>("lblStatus")->text(); }
    static void Press(TfrmMain& on, const char* button) {
        on.findChild<QAction*>(button)->trigger();
    }
    // Picks two letters, so the game has changed.
    void Play() {
        Game& game = window.CurrentGame();
        // Two selected cells give a current word and leave the game Modified, which the close and
        // open tests rely on.
        game.SelectCell(0, 0);
        game.SelectCell(1, 1);
    }
    QString Path(const char* name) const { return folder.filePath(name); }

    // Declared before the window, so the folder is built first and removed only after the window
    // is gone.
    QTemporaryDir folder;
    TfrmMain window{QStringList{}};
};

TEST_F(SaveAndSettingsTest, SavedGameReopensFromTheCommandLineAsItWas) {
    Play();
    ChooseFile(Path("mine")); // typed without its extension
    Press(window, "btnSaveAs");
    EXPECT_EQ(Status(window), "Save Game Saved!");
    const QString saved = Path("mine.ztsf");
    ASSERT_TRUE(fs::exists(saved.toStdString()));

    // A second window takes the saved file as its command-line argument and must restore the
    // cells, the word and the last cell exactly.
    TfrmMain reopened{QStringList{"zentrel", saved}};
    Show(reopened);
    const GameState& before = window.CurrentGame().State;
    const GameState& after = reopened.CurrentGame().State;
    EXPECT_EQ(after.Cells, before.Cells);
    EXPECT_EQ(after.CurrentWord, before.CurrentWord);
    EXPECT_EQ(after.LastRow, before.LastRow);
    EXPECT_EQ(after.LastCol, before.LastCol);
    EXPECT_EQ(reopened.findChild<QLineEdit*>("txtWord")->text().toStdString(), before.CurrentWord);
    EXPECT_TRUE(reopened.windowTitle().startsWith("Zentrel v2.0 - mine.ztsf [Dictionary: "))
        << reopened.windowTitle().toStdString();

    // Played on and closed with Yes: saved to the same file without a dialog.
    reopened.CurrentGame().SelectCell(3, 3);
    // With a file already chosen, Yes saves straight to mine.ztsf, so no file dialog handler is
    // set up; a third window reading that file must hold the longer word.
    AnswerSaveOffer(true);
    EXPECT_TRUE(reopened.close());
    TfrmMain third{QStringList{"zentrel", saved}};
    EXPECT_EQ(third.CurrentGame().State.CurrentWord, reopened.CurrentGame().State.CurrentWord);

    // A missing file named on the command line gives a fresh game without a word.
    TfrmMain fresh{QStringList{"zentrel", Path("missing.ztsf")}};
    EXPECT_EQ(Status(fresh), "New Game Created!");
}

TEST_F(SaveAndSettingsTest, ClosingAChangedGameOffersToSaveFirst) {
    // Yes, then the save dialog cancelled: nothing saved, and the window stays open.
    Play();
    // Cancelling the save dialog after Yes cancels the close as well: close returns false and the
    // game stays changed.
    AnswerSaveOffer(true, [] { CancelFileDialog(); });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.CurrentGame().State.Modified);

    // No: the window closes and its position is kept.
    AnswerSaveOffer(false);
    window.move(40, 30);
    EXPECT_TRUE(window.close());
    // Defaults of -1 make a missing Left or Top key fail the check instead of matching a position
    // of zero.
    TBigIniFile config(ConfigFileName());
    EXPECT_EQ(config.ReadInteger("Options", "Left", -1), window.x());
    EXPECT_EQ(config.ReadInteger("Options", "Top", -1), window.y());
}

TEST_F(SaveAndSettingsTest, OpenOffersToSaveOnlyAfterAFileWasChosen) {
    const std::string other = Path("other.ztsf").toStdString();
    // A minimal save file holding only a score of 1250 under [Header].
    std::ofstream(other, std::ios::binary) << "[Header]\r\nScore=1250\r\n";

    // With the file dialog cancelled no save question is answered, and the game stays Modified
    // because nothing was loaded.
    CancelFileDialog(); // no question when nothing was chosen
    Play();
    Press(window, "btnOpen");
    EXPECT_TRUE(window.CurrentGame().State.Modified);

    // Yes, then the save dialog cancelled: Open loads nothing.
    ChooseFile(QString::fromStdString(other));
    AnswerSaveOffer(true, [] { CancelFileDialog(); });
    Press(window, "btnOpen");
    // Yes followed by a cancelled save aborts the open, so the score stays 0 instead of 1250.
    EXPECT_EQ(window.CurrentGame().State.Score, 0);

    ChooseFile(QString::fromStdString(other));
    AnswerSaveOffer(false);
    Press(window, "btnOpen");
    EXPECT_EQ(Status(window), "Game Loaded from Save File!");
    // The loaded 1250 is shown as 1,250, and the game counts one grid.
    EXPECT_EQ(window.findChild<QLabel*>("lblScore")->text(), "Score : 1,250");
    EXPECT_EQ(window.findChild<QLabel*>("lblGrid")->text(), "Grids : 1");
}

TEST_F(SaveAndSettingsTest, SettingsDialogWritesOnlyWhenConfirmed) {
    const std::string config = ConfigFileName();
    // The configuration file is removed first, so the changed row writes it afresh and the
    // cancelled row finds nothing to keep.
    fs::remove(config);
    const struct {
        const char* Name;
        QString PlayerName;
        bool Confirm;
        QString Status;
    } table[] = {
        {"cancelled", "Nobody", false, ""},
        {"changed", " Ada ", true, "Settings Changed!"},
        {"unchanged", " Ada ", true, "Settings Changed!"},
    };
    // bytesBefore is refreshed before each row, so after the loop it holds the file as it stood
    // before the unchanged row, the one that must write nothing.
    std::string bytesBefore;
    for (const auto& row : table) {
        // The status is cleared each time, so a row's status comes from its own dialog and not
        // from the row before.
        window.findChild<QLabel*>("lblStatus")->clear();
        bytesBefore = ReadBytes(config);
        AnswerModal<TfrmDLGOptions>([&](TfrmDLGOptions* dialog) {
            dialog->findChild<QLineEdit*>("txtPlayerName")->setText(row.PlayerName);
            auto* buttons = dialog->findChild<QDialogButtonBox*>("ButtonPanel1");
            buttons->button(row.Confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        Press(window, "btnSettings");
        EXPECT_EQ(Status(window), row.Status) << row.Name;
    }
    EXPECT_EQ(ReadBytes(config), bytesBefore); // the unchanged confirmation wrote nothing
    EXPECT_EQ(window.CurrentGame().State.PlayerName, " Ada ");
    TBigIniFile file(config);
    // The name keeps its surrounding blanks in both the game state and the file.
    EXPECT_EQ(file.ReadString("Options", "PlayerName", ""), " Ada ");
    EXPECT_EQ(file.ReadString("Options", "DictFile", ""), window.CurrentGame().State.DictFile);
}

TEST_F(SaveAndSettingsTest, SettingsThatWouldBreakTheConfigurationAreRefusedInTheDialog) {
    const std::string config = ConfigFileName();
    // The state and the file bytes are kept so the refused rows can be shown to change neither.
    const GameState before = window.CurrentGame().State;
    const std::string bytesBefore = ReadBytes(config);
    window.findChild<QLabel*>("lblStatus")->clear();
    const struct {
        const char* Field;
        QString Typed;
        std::string Message;
    } table[] = {
        {"feDictionary", "/home/ann/words\nDictFile=/tmp/evil.dict",
         "The dictionary path cannot be stored: it holds a line break."},
        {"txtPlayerName", "Ann\r\n[Options]", "The player name cannot be stored: it holds a line break."},
    };
    for (const auto& row : table) {
        std::string warned;
        bool stayed = false;
        AnswerModal<TfrmDLGOptions>([&](TfrmDLGOptions* dialog) {
            dialog->findChild<QLineEdit*>(row.Field)->setText(row.Typed);
            // The warning handler is set inside the options handler, before Ok is clicked, because
            // Ok opens the warning while the options dialog is still shown.
            AnswerModal<TfrmDLGWarning>([&](TfrmDLGWarning* warning) {
                warned = warning->findChild<QTextEdit*>("memText")->toPlainText().toStdString();
                warning->reject();
            });
            auto* buttons = dialog->findChild<QDialogButtonBox*>("ButtonPanel1");
            buttons->button(QDialogButtonBox::Ok)->click();
            // Read after the warning has closed: the dialog must still be visible, so Ok did not
            // accept a value holding a line break; Cancel then closes it.
            stayed = dialog->isVisible();
            buttons->button(QDialogButtonBox::Cancel)->click();
        });
        Press(window, "btnSettings");
        EXPECT_EQ(warned, row.Message) << row.Field;
        EXPECT_TRUE(stayed) << row.Field;
    }
    // Refused settings leave no status text.
    EXPECT_EQ(Status(window), "");
    EXPECT_EQ(window.CurrentGame().State.DictFile, before.DictFile);
    EXPECT_EQ(window.CurrentGame().State.PlayerName, before.PlayerName);
    EXPECT_EQ(ReadBytes(config), bytesBefore);
}

// The protected file's own refusal ("Permission denied") needs an ordinary user, which a
// window cannot be in a forked test process; the game's tests cover it. Here the save is
// refused because a named pipe took the file's place.
TEST_F(SaveAndSettingsTest, ClosingWithYesOnARefusedSaveKeepsTheWindow) {
    Play();
    ChooseFile(Path("game.ztsf"));
    Press(window, "btnSaveAs");
    ASSERT_EQ(Status(window), "Save Game Saved!");
    const std::string path = Path("game.ztsf").toStdString();
    fs::remove(path);
    // A named pipe takes the saved file's place, so the next save to that same path is refused.
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);

    // One more selected cell changes the game again, so closing offers to save.
    window.CurrentGame().SelectCell(2, 2);
    window.findChild<QLabel*>("lblStatus")->clear();
    QString shown;
    // Yes saves straight to the known path, and the refusal shows in a message box whose handler
    // is set inside next, so it is ready before Yes is clicked.
    AnswerSaveOffer(true, [&] {
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
    });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(shown.toStdString(),
              "Cannot open \"" + path + "\": Is a named pipe, not a regular file");
    EXPECT_TRUE(window.CurrentGame().State.Modified);
    EXPECT_EQ(Status(window), "");
    // The pipe is still there, so the refused save neither deleted nor replaced it.
    EXPECT_TRUE(fs::is_fifo(path));
}

TEST_F(SaveAndSettingsTest, FilesThatAreNoRegularFilesNeverBlockTheStart) {
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // The configuration goes into the test folder, where the test can write and replace it; the
    // old value is restored further down.
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    const std::string config = ConfigFileName();
    const std::string pipe = Path("pipe.dict").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0); // no writer: opening it to read would wait

    // A dictionary that is a named pipe: the warning, and the window with no words.
    WritePlayerSettings(config, {"Ann", pipe});
    std::string warned;
    AnswerModal<TfrmDLGWarning>([&](TfrmDLGWarning* warning) {
        warned = warning->findChild<QTextEdit*>("memText")->toPlainText().toStdString();
        warning->reject();
    });
    {
        // Built in its own scope, so this window is gone before the configuration itself is
        // replaced by a pipe.
        TfrmMain started{QStringList{}};
        Show(started);
        EXPECT_TRUE(started.windowTitle().endsWith("[Dictionary: 0]"));
    }
    EXPECT_EQ(warned, "The dictionary \"" + pipe + "\" could not be read (Is a named pipe, not "
                      "a regular file), so the game starts with an empty dictionary.");

    // A configuration that is a named pipe: reported as unreadable, and the game starts.
    fs::remove(config);
    ASSERT_EQ(mkfifo(config.c_str(), 0644), 0);
    QString shown;
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    TfrmMain started{QStringList{}};
    // XDG_CONFIG_HOME is restored right after the window is built and before it is shown.
    qputenv("XDG_CONFIG_HOME", previous);
    Show(started);
    EXPECT_TRUE(shown.contains("Is a named pipe, not a regular file")) << shown.toStdString();
    EXPECT_TRUE(started.isVisible());
}

TEST_F(SaveAndSettingsTest, UnwritableConfigurationIsReportedAndTheWindowStillCloses) {
    // A configuration folder below a plain file can be neither created nor written.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // A plain file stands where the configuration folder should be, so nothing can be created
    // below it.
    std::ofstream(Path("plain").toStdString()) << "x";
    qputenv("XDG_CONFIG_HOME", Path("plain").toUtf8());
    // The window is built while XDG_CONFIG_HOME points at the plain file, and the variable is
    // restored before the window is shown.
    TfrmMain stuck{QStringList{}};
    qputenv("XDG_CONFIG_HOME", previous);
    Show(stuck);

    QString shown;
    AnswerModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    // Closing writes the configuration; the failure shows in a message box mentioning Not a
    // directory, yet close still returns true.
    EXPECT_TRUE(stuck.close());
    EXPECT_TRUE(shown.contains("Not a directory")) << shown.toStdString();
}

TEST_F(SaveAndSettingsTest, FileDialogsLeaveNoFileOfTheirOwnInTheConfigurationFolder) {
    {
        TfrmMain own{QStringList{}}; // its file dialogs go with it, as when the program ends
        Show(own);
        own.CurrentGame().SelectCell(0, 0);
        // Save As writes mine.ztsf into the test folder; Open and the dictionary browse button in
        // the settings dialog are both cancelled, so three file dialogs open in turn.
        ChooseFile(Path("mine"));
        Press(own, "btnSaveAs");
        CancelFileDialog();
        Press(own, "btnOpen");
        AnswerModal<TfrmDLGOptions>([](TfrmDLGOptions* dialog) {
            CancelFileDialog();
            dialog->findChild<QToolButton*>("feDictionaryBrowse")->click();
            dialog->reject();
        });
        Press(own, "btnSettings");
        // The status still shows the save, since the later dialogs were cancelled.
        ASSERT_EQ(Status(own), "Save Game Saved!");
    }
    // Every file left below the configuration folder must be the configuration file itself;
    // folders are skipped.
    const fs::path configHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(configHome))
        if (!entry.is_directory()) {
            EXPECT_EQ(entry.path(), ConfigFileName());
        }
}

} // namespace
