// Usage: zentrel_screenshot OUT.png
// Starts the real window offscreen, picks three letters and saves what the player would see.
#include "ZentrelApplication.h"
#include "uMain.h"

#include <QTableWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    ZentrelApplication app(argc, argv);
    TfrmMain window(QStringList{});
    window.show();
    auto* grid = window.findChild<QTableWidget*>("grdZentrel");
    auto clickCell = [&](int col, int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickCell(1, 2);
    clickCell(4, 5);
    clickCell(6, 1);
    QTest::qWait(600); // one tick of the caption timer
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
