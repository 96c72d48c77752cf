/*
 * Fills each grid cell's accessible text and description roles from the game state: the letter
 * with its row and column counted from 1, and whether the cell can be picked now.
 */
#include "AccessibleGrid.h"

#include "Game.h"

#include <QTableWidget>

namespace {

// Calling setData with unchanged text would still notify the table's model, so the text is
// compared first.
void SetIfChanged(QTableWidgetItem& item, int role, const QString& text) {
    if (item.data(role).toString() != text)
        item.setData(role, text);
}

} // namespace

void DescribeGridCells(QTableWidget& grid, const Game& game) {
    for (int row = 0; row < GridSize; ++row)
        for (int col = 0; col < GridSize; ++col) {
            QTableWidgetItem& item = *grid.item(row, col);
            // The game indexes its cells column first, while the table takes the row first.
            const QString letter = QString::fromStdString(game.State.Cells[col][row]);
            SetIfChanged(
                item, Qt::AccessibleTextRole,
                QStringLiteral("%1, row %2, column %3").arg(letter).arg(row + 1).arg(col + 1));
            SetIfChanged(
                item, Qt::AccessibleDescriptionRole,
                game.CanSelectCell(col, row)
                    ? QStringLiteral("Can be picked")
                    : QStringLiteral("Cannot be picked: in the row or column of the last letter"));
        }
}
