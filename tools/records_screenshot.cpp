// Usage: zentrel_records_screenshot RECORDS.png MEANINGS.png
// Fills the records file of the user's data folder with a few players' games, opens the
// Records window from the real main window offscreen and saves it, then double-clicks the best
// game's best word and saves the meanings window that opens.
#include "Records.h"
#include "ZentrelApplication.h"
#include "uMain.h"
#include "uMeanings.h"
#include "uRecords.h"

#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

const GameRecord Games[] = {
    {"Ann", "2026-11-02 19:40", 1021, 2, 12, "PLANET", 148, "PLANET", {}, "WORD"},
    {"Bob", "2026-11-03 21:05", 612, 1, 8, "STRING", 149, "STRING", {}, "TIDE"},
    {"Ann", "2026-11-08 18:12", 1487, 3, 17, "GARDEN", 147, "GARDEN", {}, "ROPE"},
    {"Player 01", "2026-11-09 08:30", 342, 1, 4, "CANDLE", 149, "CANDLE", {}, "MILK"},
    {"Bob", "2026-11-14 22:47", 1265, 4, 15, "WINTER", 146, "THUNDER", {}, "SEAL"},
    {"Ann", "2026-11-21 17:03", 874, 1, 10, "MARBLE", 149, "MARBLE", {}, "LAMP"},
    {"Bob", "2026-12-01 20:19", 455, 2, 6, "FOREST", 148, "FOREST", {}, "HOLD"},
    {"Ann", "2026-12-15 19:55", 1190, 2, 14, "LANTERN", 173, "LANTERN", {}, "GAME"},
};

// Saves the window that is modal by then into file, and closes it.
void SaveModalLater(int delay, const char* file, bool& saved) {
    QTimer::singleShot(delay, [file, &saved] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown)
            return;
        saved = shown->grab().save(QString::fromLocal8Bit(file));
        shown->close();
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RECORDS.png MEANINGS.png\n", argv[0]);
        return 2;
    }
    ZentrelApplication app(argc, argv);
    ScoreRecords records;
    for (const GameRecord& game : Games)
        records.Enter(game);
    records.Write(RecordsFileName());

    TfrmMain window(QStringList{});
    window.show();
    bool recordsSaved = false;
    bool meaningsSaved = false;
    QTimer::singleShot(300, [&] {
        auto* shown = qobject_cast<TfrmRecords*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        recordsSaved = shown->grab().save(QString::fromLocal8Bit(argv[1]));
        auto* best = shown->findChild<QTableWidget*>("grdBest");
        const QPoint word = best->visualRect(best->model()->index(0, 6)).center();
        SaveModalLater(300, argv[2], meaningsSaved);
        QTest::mouseClick(best->viewport(), Qt::LeftButton, {}, word);
        QTest::mouseDClick(best->viewport(), Qt::LeftButton, {}, word);
        shown->close();
    });
    window.ShowRecords();
    if (!recordsSaved || !meaningsSaved) {
        std::fprintf(stderr, "%s: the windows could not be saved\n", argv[0]);
        return 1;
    }
    return 0;
}
