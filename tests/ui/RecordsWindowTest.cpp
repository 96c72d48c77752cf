/*
 * Drives the main window, the records window and the meanings window through clicks and keys. It
 * checks how finished games are recorded, listed and sorted, and how double-clicking a word opens
 * its meanings. The fixture points the records file into a temporary folder before showing the
 * window, then loads the test board, and ScoreCat plays CAT so there is a game to record. Each
 * modal window is answered by a handler set up with AnswerModal before the action that opens it.
 * The handler copies what it reads into locals, and the test checks those afterwards.
 */
#include "GridClick.h"
#include "ModalDialogs.h"
#include "Paths.h"
#include "Records.h"
#include "TestBoard.h"
#include "uMain.h"
#include "uMeanings.h"
#include "uRecords.h"
#include "uWordFinder.h"
#include "uWarning.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Precondition: the cell holds an item, since grid->item gives null for an empty cell.
QString CellText(QTableWidget* grid, int row, int column) {
    return grid->item(row, column)->text();
}

// Collects one column from top to bottom in display order, so after a header click it reflects the
// sort.
QStringList Column(QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << CellText(grid, row, column);
    return texts;
}

// A double-click, as a player makes it: the first click, then the second.
void DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
    // Both clicks go to the centre of the item's rectangle in viewport coordinates.
    const QPoint centre = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
}

void DoubleClickCell(QTableWidget* grid, int row, int column) {
    DoubleClick(grid, grid->model()->index(row, column));
}

// Reads the meanings window that is about to open, then closes it.
void ReadMeanings(QString& word, QString& meanings) {
    // The handler is set up before the double-click that opens the window, and closes it with its
    // Close button so the opening call can return; word and meanings are filled only after that.
    AnswerModal<TfrmMeanings>([&word, &meanings](TfrmMeanings* shown) {
        word = shown->findChild<QLabel*>("lblWord")->text();
        meanings = shown->findChild<QTextBrowser*>("memMeanings")->toPlainText();
        shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    });
}

// The main window on the test board, its records in a folder of their own.
class RecordsWindowTest : public testing::Test {
protected:
    // The records file is redirected before show, so every record this window reads or writes lies
    // in the test's own folder; the board is set once the window is shown.
    RecordsWindowTest() {
        window.CurrentGame().RecordsFile = folder.filePath("Records.ini").toStdString();
        window.show();
        window.CurrentGame().SetGrid(Board);
        grid = window.findChild<QTableWidget*>("grdZentrel");
    }

    // Passes column before row, in the order ClickCell takes them.
    void Click(int col, int row) { ClickCell(grid, col, row); }
    // CAT along a diagonal of the board, checked with Enter.
    void ScoreCat() {
        Click(0, 0);
        Click(1, 1);
        Click(2, 2);
        QTest::keyClick(grid, Qt::Key_Return);
        // An ASSERT in a void helper only leaves the helper; the calling test goes on after a
        // failure.
        ASSERT_EQ(window.CurrentGame().State.FoundWords, std::vector<std::string>{"CAT"});
    }

    // Declared before window, so the folder exists when the window is built, and, as members are
    // destroyed in reverse order, it outlives the window.
    QTemporaryDir folder;
    TfrmMain window{QStringList{}};
    QTableWidget* grid;
};

TEST_F(RecordsWindowTest, AGameLeftShowsUpInTheRecordsMarkedAsTheLatest) {
    window.CurrentGame().State.PlayerName = "Ann";
    ScoreCat();
    window.CurrentGame().State.Modified = false; // as if saved: New Game leaves it at once
    window.findChild<QPushButton*>("btnNewGame")->click();

    int rows = -1;
    QStringList best, players;
    bool bold = false;
    QString latest;
    // Reads row 0 of both grids, the bold state of the first best cell and the latest label, then
    // rejects the window so ShowRecords returns.
    AnswerModal<TfrmRecords>([&](TfrmRecords* records) {
        auto* bestGrid = records->findChild<QTableWidget*>("grdBest");
        auto* playerGrid = records->findChild<QTableWidget*>("grdPlayers");
        rows = bestGrid->rowCount();
        for (int column = 0; column < bestGrid->columnCount(); ++column)
            best << CellText(bestGrid, 0, column);
        for (int column = 0; column < playerGrid->columnCount(); ++column)
            players << CellText(playerGrid, 0, column);
        bold = bestGrid->item(0, 0)->font().bold();
        latest = records->findChild<QLabel*>("lblLatest")->text();
        records->reject();
    });
    window.ShowRecords();
    EXPECT_EQ(rows, 1);
    ASSERT_EQ(best.size(), 7);
    // Columns 0, 1 and 3 to 6 are compared: rank 1, player Ann, then 74, 1, 1 and CAT; column 2 is
    // read but not compared.
    EXPECT_EQ(best[0], "1");
    EXPECT_EQ(best[1], "Ann");
    EXPECT_EQ(best.mid(3), (QStringList{"74", "1", "1", "CAT"}));
    // The players grid sums up Ann's single game, and its last column shows 74.0.
    EXPECT_EQ(players, (QStringList{"Ann", "1", "1", "CAT", "CAT", "74.0"}));
    EXPECT_TRUE(bold);
    EXPECT_EQ(latest, "Your latest game is shown in bold.");
}

TEST_F(RecordsWindowTest, ClosingTheWindowEntersTheGame) {
    ScoreCat();
    window.CurrentGame().State.Modified = false;
    // With Modified cleared the close asks nothing, and it must enter the game into the records
    // file, read back here with ScoreRecords::Read.
    EXPECT_TRUE(window.close());
    const ScoreRecords records = ScoreRecords::Read(window.CurrentGame().RecordsFile);
    ASSERT_EQ(records.All().size(), 1u);
    EXPECT_EQ(records.All()[0].BestWord, "CAT");
}

TEST_F(RecordsWindowTest, AnUnwritableRecordsFileDoesNotKeepTheWindowOpen) {
    ScoreCat();
    window.CurrentGame().State.Modified = false;
    // A folder that is a file cannot be written to, not even by root.
    const QString blocker = folder.filePath("file");
    // The blocker is created as an empty file, so the records path below it names a folder that
    // cannot exist.
    QFile(blocker).open(QIODevice::WriteOnly);
    window.CurrentGame().RecordsFile = (blocker + "/Records.ini").toStdString();
    QString warning;
    AnswerModal<TfrmDLGWarning>([&warning](TfrmDLGWarning* shown) {
        warning = shown->findChild<QTextEdit*>("memText")->toPlainText();
        shown->reject();
    });
    // The failed write is reported in a warning, yet close still returns true.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(warning.endsWith("This game was not recorded.")) << warning.toStdString();
}

TEST_F(RecordsWindowTest, UnreadableRecordsAreReportedInsteadOfShown) {
    // Reading this file fails, so ShowRecords reports a warning instead of opening the records
    // window.
    window.CurrentGame().RecordsFile = "/proc/self/mem"; // exists, but reading it fails
    QString warning;
    AnswerModal<TfrmDLGWarning>([&warning](TfrmDLGWarning* shown) {
        warning = shown->findChild<QTextEdit*>("memText")->toPlainText();
        shown->reject();
    });
    window.ShowRecords();
    EXPECT_TRUE(warning.startsWith("Cannot ")) << warning.toStdString();
    EXPECT_TRUE(warning.endsWith("The records cannot be shown.")) << warning.toStdString();
}

TEST(RecordsWindow, ShowsTheTenBestThenTheLatestAndSortsByAClickedColumn) {
    ScoreRecords records;
    // Twelve games scoring 1000 to 12000, with odd i for Ann and even i for Bob, then a thirteenth
    // for Cy scoring 5, which ranks last.
    for (int i = 1; i <= 12; ++i)
        records.Enter({i % 2 ? "Ann" : "Bob",
                       "2026-01-" + std::to_string(10 + i) + " 10:00",
                       i * 1000,
                       1,
                       i,
                       "W" + std::to_string(i),
                       90,
                       "W",
                       {},
                       "W" + std::to_string(i)});
    records.Enter({"Cy", "2026-02-01 09:00", 5, 1, 1, "CAT", 74, "CAT", {}, "CAT"}); // the latest
    TfrmRecords window(records);
    window.show();
    auto* best = window.findChild<QTableWidget*>("grdBest");

    // The ten best rows plus one more for the latest game, which is not among them: 11 rows, the
    // last one ranked 13.
    ASSERT_EQ(best->rowCount(), 11);
    // The best scores come first and are written with a thousands separator.
    EXPECT_EQ(Column(best, 3).first(2), (QStringList{"12,000", "11,000"}));
    EXPECT_EQ(CellText(best, 10, 0), "13");
    EXPECT_EQ(CellText(best, 10, 1), "Cy");
    EXPECT_TRUE(best->item(10, 1)->font().bold());
    EXPECT_FALSE(best->item(0, 1)->font().bold());
    EXPECT_EQ(window.findChild<QLabel*>("lblLatest")->text(),
              "Your latest game, shown in bold below the ten best, is number 13.");

    // Counts sort by value, not as text ("5" would follow "12,000").
    QTest::mouseClick(best->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(best->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    // One click on the header of column 3 sorts ascending, so Cy's 5 comes first and 12,000 last.
    const QStringList ascending = Column(best, 3);
    EXPECT_EQ(ascending.first(), "5");
    EXPECT_EQ(ascending.last(), "12,000");

    auto* players = window.findChild<QTableWidget*>("grdPlayers");
    EXPECT_EQ(Column(players, 0), (QStringList{"Ann", "Bob", "Cy"}));
    // Column 1 counts games: six odd values of i for Ann, six even for Bob, and one for Cy.
    EXPECT_EQ(Column(players, 1), (QStringList{"6", "6", "1"}));
    EXPECT_EQ(Column(players, 5), (QStringList{"1000.0", "1000.0", "5.0"}));
}

TEST(RecordsWindow, DoubleClickingAWordShowsItsMeanings) {
    ScoreRecords records;
    records.Enter({"Ann", "2026-01-01 10:00", 149, 1, 1, "PLANET", 149, "PLANET", {}, "PLANET"});
    TfrmRecords window(records);
    window.show();
    auto* best = window.findChild<QTableWidget*>("grdBest");
    QString word, meanings;
    ReadMeanings(word, meanings);
    // Column 6 holds the word PLANET, so double-clicking it opens the meanings window that
    // ReadMeanings answers.
    DoubleClickCell(best, 0, 6);
    EXPECT_EQ(word, "PLANET");
    EXPECT_TRUE(meanings.contains("celestial bodies")) << meanings.toStdString();

    bool opened = false;
    // No handler would close a meanings window now, so a 200 ms timer looks for one and closes it;
    // the 300 ms wait lets the timer fire before opened is checked.
    QTimer::singleShot(200, [&opened] {
        if (auto* shown = qobject_cast<TfrmMeanings*>(QApplication::activeModalWidget())) {
            opened = true;
            shown->reject();
        }
    });
    DoubleClickCell(best, 0, 3); // a score has no meanings
    QTest::qWait(300);
    EXPECT_FALSE(opened);
}

TEST_F(RecordsWindowTest, DoubleClickingAFoundWordShowsItsMeanings) {
    ScoreCat();
    auto* found = window.findChild<QListWidget*>("lbFound");
    QString word, meanings;
    ReadMeanings(word, meanings);
    // After ScoreCat the found-words list holds CAT, whose meanings must list both the noun and
    // the verb.
    DoubleClick(found, found->model()->index(0, 0));
    EXPECT_EQ(word, "CAT");
    EXPECT_TRUE(meanings.contains("feline mammal")) << meanings.toStdString();
    EXPECT_TRUE(meanings.contains("cat (verb)")) << meanings.toStdString();
}

TEST(MeaningsWindow, SaysWhenTheWordOrTheDataIsMissing) {
    // One row asks for a word the data lacks and one points at a data folder that does not exist;
    // each message must begin the meanings text.
    const struct {
        const char* Name;
        const char* Word;
        std::string Folder;
        const char* Says;
    } table[] = {
        {"unknown word", "XQZV", WordNetFolder(), "WordNet does not know the word XQZV."},
        {"no data", "CAT", "/nonexistent/wordnet", "Word meanings are not installed."},
    };
    for (const auto& row : table) {
        // The window is never shown: its text must already be filled once it is built.
        TfrmMeanings window(row.Word, row.Folder);
        EXPECT_TRUE(
            window.findChild<QTextBrowser*>("memMeanings")->toPlainText().startsWith(row.Says))
            << row.Name;
    }
}

TEST_F(RecordsWindowTest, TheWordsMenuOpensTheRecordsAndTheWordFinderShowsMeanings) {
    // The records and word finder entries sit in the menu of the btnWordTools action, found by
    // name.
    QMenu* menu = window.findChild<QAction*>("btnWordTools")->menu();
    bool recordsShown = false;
    AnswerModal<TfrmRecords>([&recordsShown](TfrmRecords* records) {
        recordsShown = true;
        records->reject();
    });
    menu->findChild<QAction*>("mnuRecords")->trigger();
    EXPECT_TRUE(recordsShown);

    menu->findChild<QAction*>("mnuWordFinder")->trigger();
    // The word finder opens without being modal, so it is found as a visible child of the main
    // window instead of being answered.
    auto* finder = window.findChild<TfrmWordFinder*>();
    ASSERT_TRUE(finder && finder->isVisible());
    finder->findChild<QPushButton*>("btnShowBest")->click();
    auto* best = finder->findChild<QTreeWidget*>("lvBest");
    ASSERT_GT(best->topLevelItemCount(), 0);
    QString word, meanings;
    ReadMeanings(word, meanings);
    // The meanings must be for the first word in lvBest, and any non-empty text passes.
    DoubleClick(best, best->model()->index(0, 0));
    EXPECT_EQ(word, best->topLevelItem(0)->text(0));
    EXPECT_FALSE(meanings.isEmpty());
}

} // namespace
