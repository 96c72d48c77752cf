/*
 * Builds the records dialog's two tables, the best games and each player's totals, from one
 * ScoreRecords. Each cell is a TRecordItem carrying its own sort key, and word cells carry a flag
 * that grdDblClick checks. All rows are added before Finish turns sorting on.
 */
#include "uRecords.h"

#include "GroupDigits.h"
#include "uMeanings.h"

#include <QHeaderView>
#include <QPushButton>

namespace {

// Keys stored under these roles stay apart from the text shown.
constexpr int SortRole = Qt::UserRole;
constexpr int WordRole = Qt::UserRole + 1;

// A cell that sorts by its own key: counts by value although they show grouped digits.
class TRecordItem : public QTableWidgetItem {
public:
    TRecordItem(const QString& text, const QVariant& sortKey) : QTableWidgetItem(text) {
        setData(SortRole, sortKey);
    }

    // Compares the sort keys, not the text. Shown "1,234" and "987" would sort by text with 1,234
    // first, while their qlonglong keys put 987 first. Keys that cannot be ordered against each
    // other compare as not less.
    bool operator<(const QTableWidgetItem& other) const override {
        return QVariant::compare(data(SortRole), other.data(SortRole)) == QPartialOrdering::Less;
    }
};

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Numbers stand right-aligned, so their digits line up.
TRecordItem* Number(const QString& text, const QVariant& value) {
    auto* item = new TRecordItem(text, value);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

TRecordItem* Count(int64_t value) {
    return Number(Text(GroupDigits(value)), qlonglong{value});
}

TRecordItem* Name(const std::string& name) {
    // The case-folded key lets "bob" and "Alice" sort alphabetically whatever their case.
    return new TRecordItem(Text(name), Text(name).toCaseFolded());
}

// A word the player can double-click for its meanings.
TRecordItem* Word(const std::string& word) {
    TRecordItem* item = Name(word);
    // Only cells marked here open meanings on a double-click.
    item->setData(WordRole, true);
    return item;
}

// A best word, with the points it scored shown when the mouse rests on it.
TRecordItem* Word(const std::string& word, int32_t points) {
    TRecordItem* item = Word(word);
    item->setToolTip(Text(GroupDigits(points)) + " points");
    return item;
}

void AddRow(QTableWidget* grid, const std::vector<QTableWidgetItem*>& items, bool marked) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int column = 0; column < static_cast<int>(items.size()); ++column) {
        // The marked row is bolded with the grid's own font, so only the weight differs.
        if (marked) {
            QFont font = grid->font();
            font.setBold(true);
            items[column]->setFont(font);
        }
        grid->setItem(row, column, items[column]);
    }
}

// Columns as wide as their contents, the last one taking what is left; rows sorted by the first
// column, then by any column the player clicks.
void Finish(QTableWidget* grid) {
    grid->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Sorting is enabled only after all rows are in, because with sorting on, setItem can move a
    // row while it is still being filled. The indicator set just before makes the first sort
    // ascending by column 0.
    grid->setSortingEnabled(true);
    grid->resizeColumnsToContents(); // the titles with room for the sort indicator
    grid->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

TfrmRecords::TfrmRecords(const ScoreRecords& records, QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    FillBest(records);
    FillPlayers(records);
    for (QTableWidget* grid : {ui.grdBest, ui.grdPlayers})
        connect(grid, &QTableWidget::itemDoubleClicked, this,
                [this](const QTableWidgetItem* item) { grdDblClick(item); });
    connect(ui.ButtonPanel1, &QDialogButtonBox::rejected, this, &QDialog::reject);
    ui.ButtonPanel1->button(QDialogButtonBox::Close)->setFocus();
}

void TfrmRecords::FillBest(const ScoreRecords& records) {
    const std::vector<GameRecord>& all = records.All();
    // ranking holds indices into all, best first, covering every game.
    const std::vector<size_t> ranking = records.Best(all.size());
    // When Latest() is negative, the cast value matches no index: no row is bold, and latestPlace
    // becomes ranking.size().
    const size_t latest = static_cast<size_t>(records.Latest());
    auto add = [&](size_t place) {
        const GameRecord& game = all[ranking[place]];
        AddRow(ui.grdBest,
               {Count(static_cast<int64_t>(place) + 1), Name(game.Player),
                new TRecordItem(Text(game.When), Text(game.When)), Count(game.Score),
                Count(game.GridsUsed), Count(game.WordsFound),
                Word(game.BestWord, game.BestPoints)},
               ranking[place] == latest);
    };
    const size_t shown = std::min<size_t>(10, ranking.size());
    for (size_t place = 0; place < shown; ++place)
        add(place);
    const size_t latestPlace =
        static_cast<size_t>(std::find(ranking.begin(), ranking.end(), latest) - ranking.begin());
    if (records.Latest() < 0)
        ui.lblLatest->setText("No games recorded yet: a game enters the records when you leave "
                              "it after scoring in it.");
    else if (latestPlace < shown)
        ui.lblLatest->setText("Your latest game is shown in bold.");
    else {
        // Adds the latest game below the ten best. With 25 games and the latest ranked 14th,
        // latestPlace is 13, row 11 shows place 14, and the label says number 14.
        add(latestPlace);
        ui.lblLatest->setText("Your latest game, shown in bold below the ten best, is number " +
                              Text(GroupDigits(static_cast<int64_t>(latestPlace) + 1)) + ".");
    }
    Finish(ui.grdBest);
}

void TfrmRecords::FillPlayers(const ScoreRecords& records) {
    for (const PlayerStatistics& player : records.Players())
        AddRow(ui.grdPlayers,
               {Name(player.Player), Count(player.GamesPlayed), Count(player.WordsFound),
                Word(player.LongestWord), Word(player.BestWord, player.BestPoints),
                Number(QString::number(player.PointsPerWord(), 'f', 1), player.PointsPerWord())},
               false);
    Finish(ui.grdPlayers);
}

void TfrmRecords::grdDblClick(const QTableWidgetItem* item) {
    // Only word cells that have text open meanings; a player's empty best word does nothing.
    if (item && item->data(WordRole).toBool() && !item->text().isEmpty())
        ShowMeanings(this, item->text().toStdString());
}
