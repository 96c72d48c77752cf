/*
 * Runs a non-modal word-finder window over the game's current grid: counts of words and found
 * words, points left, a hint, and the best words not found once the player asks for them. ShowGrid
 * compares the grid's cells, number and found words with the copies kept from its last run, and
 * calls Summarize again only when one of them differs. The button handlers read only the stored
 * summary, so they reflect the last ShowGrid. A new grid also clears the hint and hides the
 * best-words list until it is asked for again.
 */
#include "uWordFinder.h"

#include "GroupDigits.h"
#include "ReadableText.h"
#include "ZentrelApplication.h"
#include "uMeanings.h"

#include <QHeaderView>

namespace {

// Enough to study a grid; all of them would be tens of thousands.
constexpr size_t BestWordsShown = 100;

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TfrmWordFinder::TfrmWordFinder(Game& game, QWidget* parent) : QWidget(parent), game(game) {
    ui.setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui.lvBest->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui.lvBest->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui.lvBest->header()->setStretchLastSection(false);
    connect(ui.btnHint, &QPushButton::clicked, this, Guarded([this] { btnHintClick(); }));
    connect(ui.btnShowBest, &QPushButton::clicked, this, Guarded([this] { btnShowBestClick(); }));
    connect(ui.lvBest, &QTreeWidget::itemDoubleClicked, this,
            Guarded([this](const QTreeWidgetItem* item, int) {
                ShowMeanings(this, item->text(0).toStdString());
            }));
    KeepTextReadable(this);
}

// Brings the window up to date each time it is shown; ShowGrid returns at once when nothing
// changed.
void TfrmWordFinder::showEvent(QShowEvent* event) {
    ShowGrid();
    QWidget::showEvent(event);
}

void TfrmWordFinder::ShowGrid() {
    const GameState& state = game.State;
    // shownGrid starts empty, so the first call always counts as a new grid.
    const bool newGrid = shownGrid != state.Cells;
    // Same letters but a new number or new found words: the summary is rebuilt, but the hint and
    // the best-words request stay.
    if (!newGrid && shownGridNumber == game.GridNumber() && shownFoundWords == state.FoundWords)
        return;
    // BestWordsShown is passed on as the limit for summary.Best.
    summary = Summarize(game.WordsOnGrid(), state.FoundWords, game.GridNumber(), BestWordsShown);
    shownGrid = state.Cells;
    shownGridNumber = game.GridNumber();
    shownFoundWords = state.FoundWords;
    ui.lblWords->setText(Text(GroupDigits(static_cast<int64_t>(summary.Words))));
    ui.lblFound->setText(Text(GroupDigits(static_cast<int64_t>(summary.Found))));
    ui.lblPointsLeft->setText(Text(GroupDigits(summary.PointsLeft)));
    if (newGrid) {
        bestWordsAsked = false; // a new grid is not spoilt by the last one's list
        ui.lblHint->clear();
    }
    // Runs even for an unchanged grid, so a shown list drops words the player has just found.
    ShowBestWords();
}

void TfrmWordFinder::btnHintClick() {
    // Each click asks hints for its next text about the first word of summary.Best; an empty list
    // gets a fixed message.
    ui.lblHint->setText(summary.Best.empty() ? QStringLiteral("No words are left to find.")
                                             : Text(hints.Next(summary.Best.front().Word)));
}

void TfrmWordFinder::btnShowBestClick() {
    bestWordsAsked = true;
    ShowBestWords();
}

void TfrmWordFinder::ShowBestWords() {
    // The list is cleared first, so after a new grid it stays empty until the button is pressed
    // again.
    ui.lvBest->clear();
    ui.btnShowBest->setEnabled(!bestWordsAsked);
    if (!bestWordsAsked)
        return;
    QList<QTreeWidgetItem*> items;
    for (const ScoredWord& word : summary.Best) {
        auto* item = new QTreeWidgetItem({Text(word.Word), Text(GroupDigits(word.Points))});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    // The tree widget takes ownership of the items created above.
    ui.lvBest->addTopLevelItems(items);
}
