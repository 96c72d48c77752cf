#pragma once
#include "Records.h"
#include "ui_uRecords.h"

#include <QDialog>

// The score records: the ten best games, the latest game marked (below them when it is not one
// of them), and every player's totals. A click on a column's title sorts by it; a double-click
// on a word shows its meanings.
class TfrmRecords : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRecords(const ScoreRecords& records, QWidget* parent = nullptr);

private:
    void FillBest(const ScoreRecords& records);
    void FillPlayers(const ScoreRecords& records);
    void grdDblClick(const QTableWidgetItem* item);

    Ui::TfrmRecords ui;
};
