// Usage: zentrel_screenshot OUT.png
// Starts the real window offscreen, plays a short game on a known grid (three words found, a
// fourth in progress) and saves what the player would see.
#include "ZentrelApplication.h"
#include "uMain.h"

#include <QTableWidget>
#include <QTest>

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Letters placed so that WORD, GAME and PLANET can be spelt under the row-and-column rule,
// and LETTER begun.
const std::array<std::string, GridSize> Board = {
    "QSKAUBDH", //
    "TMWYCEVI", //
    "LXFDJROM", //
    "AKZNUOEB", //
    "LGHEWSYP", //
    "CTGETIPM", //
    "RLVAXDQN", //
    "RNTFAOKU", //
};

using Picks = std::vector<std::pair<int, int>>; // (column, row) in the order picked

const Picks Word = {{2, 1}, {5, 3}, {0, 6}, {6, 0}};
const Picks GameWord = {{1, 4}, {4, 7}, {7, 2}, {3, 5}};
const Picks Planet = {{6, 5}, {0, 2}, {3, 0}, {7, 6}, {5, 1}, {2, 7}};
const Picks LetterBegun = {{1, 6}, {6, 3}, {0, 1}, {4, 5}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    ZentrelApplication app(argc, argv);
    TfrmMain window(QStringList{});
    window.show();
    window.CurrentGame().SetGrid(Board);
    auto* grid = window.findChild<QTableWidget*>("grdZentrel");
    auto pick = [&](const Picks& picks) {
        for (const auto& [col, row] : picks) {
            const QRect cell = grid->visualRect(grid->model()->index(row, col));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        }
    };
    for (const Picks& word : {Word, GameWord, Planet}) {
        pick(word);
        QTest::keyClick(grid, Qt::Key_Return);
    }
    if (window.CurrentGame().State.FoundWords.size() != 3) {
        std::fprintf(stderr, "%s: the words were not accepted; is english.dict beside the program?\n",
                     argv[0]);
        return 1;
    }
    pick(LetterBegun);
    QTest::qWait(600); // one tick of the caption timer
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
