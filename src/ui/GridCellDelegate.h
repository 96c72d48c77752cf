/*
 * A delegate that hands every paint request to the function it was built with, passing the cell's
 * column and row. The base class draws nothing, so the function paints the whole cell.
 */
#pragma once
#include <QStyledItemDelegate>
#include <functional>

// Hands the drawing of every grid cell to its owner.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using DrawCell = std::function<void(QPainter*, const QStyleOptionViewItem&, int col, int row)>;

    GridCellDelegate(DrawCell draw, QObject* parent) : QStyledItemDelegate(parent), Draw(std::move(draw)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        Draw(painter, option, index.column(), index.row());
    }

private:
    DrawCell Draw;
};
