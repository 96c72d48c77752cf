/*
 * Plays the main window against the fixed test board through the mouse, the keyboard and modal
 * dialogs. Clicks and keys pick letters, arrows move a navy cursor, and Enter or a double-click
 * checks the word; the tests then read the word box, status line, score, found list, cell colours,
 * caption and the word finder window. AnswerModal handlers answer each dialog a step opens, nested
 * when one dialog leads to another. The last test throws from an event handler and from a Guarded
 * connection and expects each error text in a message box, with the program carrying on.
 */
#include "GridClick.h"
#include "ModalDialogs.h"
#include "uAsk.h"
#include "uMain.h"
#include "uWarning.h"
#include "uWordFinder.h"
#include "ZentrelApplication.h"
#include "TestBoard.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        window.show();
        // The board is set before the widgets are looked up, replacing the new game's letters with
        // the ones the tests rely on.
        window.CurrentGame().SetGrid(Board);
        grid = window.findChild<QTableWidget*>("grdZentrel");
        word = window.findChild<QLineEdit*>("txtWord");
        status = window.findChild<QLabel*>("lblStatus");
        score = window.findChild<QLabel*>("lblScore");
        found = window.findChild<QListWidget*>("lbFound");
        check = window.findChild<QToolButton*>("btnCheck");
    }

    QPoint CellCentre(int col, int row) const {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    void Click(int col, int row) { ClickCell(grid, col, row); }
    // The colour at the corner of a cell, where no letter is drawn.
    QColor Background(int col, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        // Grabs the whole viewport on each call, so every check sees the colours drawn at that
        // moment.
        return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(4, 4));
    }
    // 600 ms lets a tick of the window's timer pass; the check button and the caption change only
    // on such a tick.
    void WaitForTick() { QTest::qWait(600); }
    void Key(Qt::Key key) { QTest::keyClick(grid, key); }
    void Type(const char* letters) { QTest::keyClicks(grid, letters); }
    QColor Base() const { return window.palette().color(QPalette::Base); }

    TfrmMain window{QStringList{}};
    QTableWidget* grid;
    QLineEdit* word;
    QLabel* status;
    QLabel* score;
    QListWidget* found;
    QToolButton* check;
};

TEST_F(MainWindowTest, ClicksBuildTheWordAndPaintTheRowAndColumnOfTheLastPick) {
    EXPECT_EQ(status->text(), "New Game Created!");
    Click(0, 0);
    Click(1, 1);
    EXPECT_EQ(word->text(), "CA");
    EXPECT_EQ(status->text(), "");
    // After the pick at (1, 1) every cell of row 1 and of column 1 must be black.
    for (int i = 0; i < GridSize; ++i) {
        EXPECT_EQ(Background(i, 1), QColor(Qt::black)) << "row of the last pick, column " << i;
        EXPECT_EQ(Background(1, i), QColor(Qt::black)) << "column of the last pick, row " << i;
    }
    EXPECT_EQ(Background(0, 0), window.palette().color(QPalette::Base)) << "previous pick's row";
    EXPECT_EQ(Background(5, 5), window.palette().color(QPalette::Base));

    Click(1, 4); // same column
    EXPECT_EQ(status->text(), "Cannot use that letter!");
    // A refused click leaves the cursor on the last accepted pick and the word unchanged.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(word->text(), "CA");
}

TEST_F(MainWindowTest, ArrowKeysMoveTheNavyCursorAndPickNothing) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    // Starting from (0, 0), Right and Down leave the cursor on (1, 1), drawn navy, while the word
    // stays empty.
    EXPECT_EQ(Background(1, 1), QColor(0, 0, 128));
    EXPECT_EQ(Background(0, 0), window.palette().color(QPalette::Base));
    EXPECT_EQ(word->text(), "");
}

TEST_F(MainWindowTest, EnterAndDoubleClickCheckTheWord) {
    Click(0, 0);
    Click(1, 1);
    WaitForTick();
    // With two letters, the tick leaves the check button disabled.
    EXPECT_FALSE(check->isEnabled());
    std::string shown;
    // Records the warning's caption and text, checks that its title label repeats the caption, and
    // closes it.
    AnswerModal<TfrmDLGWarning>([&](TfrmDLGWarning* dialog) {
        shown = dialog->windowTitle().toStdString() + ": " +
                dialog->findChild<QTextEdit*>("memText")->toPlainText().toStdString();
        EXPECT_EQ(dialog->findChild<QLabel*>("stTitle")->text(), dialog->windowTitle());
        dialog->findChild<QDialogButtonBox*>("ButtonPanel1")->button(QDialogButtonBox::Close)->click();
    });
    // Return in the word box still checks a two-letter word even with the button disabled, which
    // brings up the warning.
    QTest::keyClick(word, Qt::Key_Return);
    EXPECT_EQ(shown, "Zentrel: Words must be three letters or longer!");

    Click(2, 2);
    WaitForTick();
    EXPECT_TRUE(check->isEnabled());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    // CAT scores 74, and the word moves into the found list.
    EXPECT_EQ(status->text(), "Word Added (CAT) : 74");
    EXPECT_EQ(score->text(), "Score : 74");
    EXPECT_EQ(word->text(), "");
    ASSERT_EQ(found->count(), 1);
    EXPECT_EQ(found->item(0)->text(), "CAT");

    // A double-click's first click picks the letter; the second checks the word.
    Click(1, 0);
    Click(2, 3);
    // The three picks spell ACT: the single click picks the letter at (5, 4), and the double-click
    // on the same cell checks the word, adding another 74.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 4));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 4));
    EXPECT_EQ(status->text(), "Word Added (ACT) : 74");
    EXPECT_EQ(score->text(), "Score : 148");
}

TEST_F(MainWindowTest, TheKeyboardPlaysWholeWords) {
    grid->setFocus();
    Type("cat"); // C, A and T of the top row lie in one row: the picks go elsewhere
    EXPECT_EQ(word->text(), "CAT");
    EXPECT_EQ(status->text(), "");
    const int lastCol = grid->currentColumn(), lastRow = grid->currentRow();
    // The game's cells are indexed column first, then row.
    EXPECT_EQ(window.CurrentGame().State.Cells[lastCol][lastRow], "T") << "the cursor is on the last pick";
    for (int i = 0; i < GridSize; ++i) {
        EXPECT_EQ(Background(i, lastRow), QColor(Qt::black)) << "row of the last pick, column " << i;
        EXPECT_EQ(Background(lastCol, i), QColor(Qt::black)) << "column of the last pick, row " << i;
    }
    // Backspace takes back the last typed letter.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(word->text(), "CA");
    Type("t");
    Key(Qt::Key_Return);
    EXPECT_EQ(status->text(), "Word Added (CAT) : 74");
    EXPECT_EQ(word->text(), "");

    Type("w"); // the board has no W
    EXPECT_EQ(status->text(), "Cannot use that letter!");
    EXPECT_EQ(word->text(), "");

    // Arrows move the cursor to the A at (1, 1); Space picks it as a click would.
    grid->setCurrentCell(0, 0);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_EQ(word->text(), "");
    Key(Qt::Key_Space);
    EXPECT_EQ(word->text(), "A");
    // Space picked the A in column 1, so that column is now black.
    EXPECT_EQ(Background(1, 5), QColor(Qt::black)) << "the column of the Space pick";
    Type("t");
    EXPECT_EQ(word->text(), "AT");
    Click(0, 3); // Z, by the mouse
    Key(Qt::Key_Backspace);
    EXPECT_EQ(word->text(), "ATZ") << "Backspace takes back typed letters only";
    Key(Qt::Key_Space); // the cursor is on the Z just picked: refused as a click there is
    EXPECT_EQ(status->text(), "Cannot use that letter!");
    Key(Qt::Key_Escape);
    EXPECT_EQ(word->text(), "");
    EXPECT_EQ(Background(5, 3), Base()) << "Escape clears the highlighted row";
}

TEST_F(MainWindowTest, TheWordFinderFollowsTheGridAndGivesHintsAndTheBestWords) {
    auto* tools = window.findChild<QAction*>("btnWordTools");
    ASSERT_TRUE(tools && tools->menu());
    auto* toolBar = window.findChild<QToolBar*>("tbGrid");
    EXPECT_EQ(toolBar->actions().constLast(), tools) << "after every other button";
    // The word tools action must be the toolbar's last action, and its button must be 22 by 22
    // pixels.
    EXPECT_EQ(toolBar->widgetForAction(tools)->size(), QSize(22, 22));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, CellCentre(4, 4),
                                grid->viewport()->mapToGlobal(CellCentre(4, 4)));
    // A context menu event sent straight to the viewport opens the grid's menu as the active
    // popup.
    QApplication::sendEvent(grid->viewport(), &menuEvent);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup) << "the grid's context menu";
    EXPECT_EQ(popup->actions(), tools->menu()->actions());
    // Closed so the following steps reach the window instead of the popup.
    popup->close();

    tools->menu()->findChild<QAction*>("mnuWordFinder")->trigger();
    auto* finder = window.findChild<TfrmWordFinder*>();
    ASSERT_TRUE(finder && finder->isVisible());
    const auto number = [&](const char* label) {
        // Parses a count shown with thousands separators: "1,234" becomes 1234.
        return finder->findChild<QLabel*>(label)->text().remove(',').toLongLong();
    };
    EXPECT_GT(number("lblWords"), 1000) << "the shipped dictionary has many words on any grid";
    EXPECT_EQ(number("lblFound"), 0);
    const long long pointsBefore = number("lblPointsLeft");
    grid->setFocus();
    Type("cat");
    Key(Qt::Key_Return);
    EXPECT_EQ(number("lblFound"), 1);
    // Points left drop by the 74 that CAT scored.
    EXPECT_EQ(number("lblPointsLeft"), pointsBefore - 74);

    auto* best = finder->findChild<QTreeWidget*>("lvBest");
    auto* hint = finder->findChild<QLabel*>("lblHint");
    auto* hintButton = finder->findChild<QPushButton*>("btnHint");
    EXPECT_EQ(best->topLevelItemCount(), 0) << "nothing is given away unasked";
    hintButton->click();
    // "n letters: L _ _ ..."
    const QStringList first = hint->text().split(' ');
    ASSERT_GE(first.size(), 5) << hint->text().toStdString();
    // The words are the count, "letters:" and one token per letter, so the count is the token
    // count minus 2: "3 letters: C _ _" has 5 tokens.
    EXPECT_EQ(first[0].toInt(), first.size() - 2);
    EXPECT_TRUE(first[2].size() == 1 && first[2][0].isLetter());
    EXPECT_EQ(first[3], "_");
    hintButton->click();
    EXPECT_TRUE(hint->text().split(' ')[3][0].isLetter()) << "each hint one letter more";
    while (hint->text().contains('_'))
        hintButton->click();

    finder->findChild<QPushButton*>("btnShowBest")->click();
    ASSERT_GT(best->topLevelItemCount(), 0);
    const QString bestWord = best->topLevelItem(0)->text(0);
    // Splitting on "" puts empty strings at both ends, so joining with spaces and trimming turns
    // the best word into the "C A T" form that ends the hint.
    EXPECT_TRUE(hint->text().endsWith(bestWord.split("").join(' ').trimmed())) << "the hint was on the best word";
    for (int i = 0; i < best->topLevelItemCount(); ++i) {
        EXPECT_NE(best->topLevelItem(i)->text(0), "CAT") << "found already";
        // No best word may be one already found, and each one's points must equal its length times
        // 25, minus 1.
        EXPECT_EQ(best->topLevelItem(i)->text(1).toInt(), best->topLevelItem(i)->text(0).size() * 25 - 1);
    }

    window.findChild<QPushButton*>("btnNewGrid")->click();
    // A new grid must clear the best words and the hint.
    EXPECT_EQ(best->topLevelItemCount(), 0) << "a new grid is not given away";
    EXPECT_EQ(hint->text(), "");
}

TEST_F(MainWindowTest, CaptionFollowsTheGameAfterATick) {
    WaitForTick();
    const std::string untitled = window.windowTitle().toStdString();
    // rfind at position 0 checks the caption's prefix; the comma below comes from the dictionary
    // size's thousands separator.
    EXPECT_EQ(untitled.rfind("Zentrel v2.0 - Untitled [Dictionary: ", 0), 0u) << untitled;
    EXPECT_NE(untitled.find(','), std::string::npos) << "the shipped dictionary has thousands of words";
    Click(3, 3);
    WaitForTick();
    // After a change the next tick marks the untitled game with an asterisk.
    EXPECT_NE(window.windowTitle().toStdString().find("Untitled* [Dictionary: "), std::string::npos);
}

TEST_F(MainWindowTest, NewGameOnAChangedGameAsksFirst) {
    Click(0, 0);
    // Each row answers "Are you sure?" in one way; only Enter counts as Yes and starts a new game.
    const struct {
        const char* Name;
        std::function<void(TfrmAsk*)> Answer;
        bool NewGame;
    } table[] = {
        {"No", [](TfrmAsk* ask) { ask->findChild<QPushButton*>("BitBtn2")->click(); }, false},
        {"Escape", [](TfrmAsk* ask) { QTest::keyClick(ask, Qt::Key_Escape); }, false},
        {"close box", [](TfrmAsk* ask) { ask->close(); }, false},
        {"Enter is Yes", [](TfrmAsk* ask) { QTest::keyClick(ask, Qt::Key_Return); }, true},
    };
    for (const auto& row : table) {
        std::string question;
        // First the offer to save, declined, then the question the row answers.
        AnswerModal<TfrmAsk>([&](TfrmAsk* offer) {
            // Registered inside the offer's handler, so it answers the question that follows once
            // the offer is declined.
            AnswerModal<TfrmAsk>([&](TfrmAsk* ask) {
                question = ask->findChild<QTextEdit*>("Memo1")->toPlainText().toStdString();
                row.Answer(ask);
            });
            offer->findChild<QPushButton*>("BitBtn2")->click();
        });
        // The click runs both dialogs in turn and returns once both are answered.
        window.findChild<QPushButton*>("btnNewGame")->click();
        EXPECT_EQ(question, "Are you sure?") << row.Name;
        // The word is empty only when a new game was started.
        EXPECT_EQ(word->text().isEmpty(), row.NewGame) << row.Name;
    }
    EXPECT_EQ(status->text(), "New Game Created!");
}

// An event whose handler fails, as a failing file write does.
class FailingObject : public QObject {
public:
    // Only User events throw; every other event goes on to QObject.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Cannot write /x: Disk full");
        return QObject::event(event);
    }
};

TEST(ApplicationErrors, AnErrorThatEscapesAHandlerIsShownAndTheProgramGoesOn) {
    FailingObject failing;
    QPushButton button;
    // Guarded wraps the lambda, so an exception thrown from the clicked signal is shown instead of
    // ending the program.
    QObject::connect(&button, &QPushButton::clicked,
                     Guarded([] { throw std::runtime_error("Cannot write /y: Read-only file system"); }));
    const struct {
        const char* Name;
        std::function<void()> Act;
        const char* Message;
    } table[] = {
        {"event handler", [&] { QEvent event(QEvent::User); QApplication::sendEvent(&failing, &event); },
         "Cannot write /x: Disk full"},
        {"connected handler", [&] { button.click(); }, "Cannot write /y: Read-only file system"},
        {"the same handler again", [&] { button.click(); }, "Cannot write /y: Read-only file system"},
    };
    // The repeated click checks that the connection still works after its handler has thrown once.
    for (const auto& row : table) {
        QString shown;
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        // Act returns once the message box has been accepted, so shown holds its text.
        row.Act();
        EXPECT_EQ(shown, row.Message) << row.Name;
    }
}

} // namespace
