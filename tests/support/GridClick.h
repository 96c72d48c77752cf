#pragma once
// A player's click on a cell of the letter grid.
#include <QTableWidget>
#include <QTest>

inline void ClickCell(QTableWidget* grid, int col, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
