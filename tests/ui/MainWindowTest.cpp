#include "ModalDialogs.h"
#include "uAsk.h"
#include "uMain.h"
#include "uWarning.h"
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
#include <QToolButton>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        window.show();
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
    void Click(int col, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(col, row));
    }
    // The colour at the corner of a cell, where no letter is drawn.
    QColor Background(int col, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        return grid->viewport()->grab().toImage().pixelColor(cell.topLeft() + QPoint(4, 4));
    }
    void WaitForTick() { QTest::qWait(600); }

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
    for (int i = 0; i < GridSize; ++i) {
        EXPECT_EQ(Background(i, 1), QColor(Qt::black)) << "row of the last pick, column " << i;
        EXPECT_EQ(Background(1, i), QColor(Qt::black)) << "column of the last pick, row " << i;
    }
    EXPECT_EQ(Background(0, 0), window.palette().color(QPalette::Base)) << "previous pick's row";
    EXPECT_EQ(Background(5, 5), window.palette().color(QPalette::Base));

    Click(1, 4); // same column
    EXPECT_EQ(status->text(), "Cannot use that letter!");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(word->text(), "CA");
}

TEST_F(MainWindowTest, ArrowKeysMoveTheNavyCursorAndPickNothing) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(Background(1, 1), QColor(0, 0, 128));
    EXPECT_EQ(Background(0, 0), window.palette().color(QPalette::Base));
    EXPECT_EQ(word->text(), "");
}

TEST_F(MainWindowTest, EnterAndDoubleClickCheckTheWord) {
    Click(0, 0);
    Click(1, 1);
    WaitForTick();
    EXPECT_FALSE(check->isEnabled());
    std::string shown;
    AnswerModal<TfrmDLGWarning>([&](TfrmDLGWarning* dialog) {
        shown = dialog->windowTitle().toStdString() + ": " +
                dialog->findChild<QTextEdit*>("memText")->toPlainText().toStdString();
        EXPECT_EQ(dialog->findChild<QLabel*>("stTitle")->text(), dialog->windowTitle());
        dialog->findChild<QDialogButtonBox*>("ButtonPanel1")->button(QDialogButtonBox::Close)->click();
    });
    QTest::keyClick(word, Qt::Key_Return);
    EXPECT_EQ(shown, "Zentrel: Words must be three letters or longer!");

    Click(2, 2);
    WaitForTick();
    EXPECT_TRUE(check->isEnabled());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(status->text(), "Word Added (CAT) : 74");
    EXPECT_EQ(score->text(), "Score : 74");
    EXPECT_EQ(word->text(), "");
    ASSERT_EQ(found->count(), 1);
    EXPECT_EQ(found->item(0)->text(), "CAT");

    // A double-click's first click picks the letter; the second checks the word.
    Click(1, 0);
    Click(2, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 4));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(5, 4));
    EXPECT_EQ(status->text(), "Word Added (ACT) : 74");
    EXPECT_EQ(score->text(), "Score : 148");
}

TEST_F(MainWindowTest, CaptionFollowsTheGameAfterATick) {
    WaitForTick();
    const std::string untitled = window.windowTitle().toStdString();
    EXPECT_EQ(untitled.rfind("Zentrel v2.0 - Untitled [Dictionary: ", 0), 0u) << untitled;
    EXPECT_NE(untitled.find(','), std::string::npos) << "the shipped dictionary has thousands of words";
    Click(3, 3);
    WaitForTick();
    EXPECT_NE(window.windowTitle().toStdString().find("Untitled* [Dictionary: "), std::string::npos);
}

TEST_F(MainWindowTest, NewGameOnAChangedGameAsksFirst) {
    Click(0, 0);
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
            AnswerModal<TfrmAsk>([&](TfrmAsk* ask) {
                question = ask->findChild<QTextEdit*>("Memo1")->toPlainText().toStdString();
                row.Answer(ask);
            });
            offer->findChild<QPushButton*>("BitBtn2")->click();
        });
        window.findChild<QPushButton*>("btnNewGame")->click();
        EXPECT_EQ(question, "Are you sure?") << row.Name;
        EXPECT_EQ(word->text().isEmpty(), row.NewGame) << row.Name;
    }
    EXPECT_EQ(status->text(), "New Game Created!");
}

// An event whose handler fails, as a failing file write does.
class FailingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Cannot write /x: Disk full");
        return QObject::event(event);
    }
};

TEST(ApplicationErrors, AnErrorThatEscapesAHandlerIsShownAndTheProgramGoesOn) {
    FailingObject failing;
    QPushButton button;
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
    for (const auto& row : table) {
        QString shown;
        AnswerModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        row.Act();
        EXPECT_EQ(shown, row.Message) << row.Name;
    }
}

} // namespace
