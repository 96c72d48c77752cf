// Usage: zentrel_window_screenshots FOLDER [light|dark]
// Draws every window of the game offscreen into FOLDER: the main window with a word in progress
// and a refused pick, the word finder with a hint and its best words, the records, the question,
// the warning, the settings dialog and three pages of the About box. "dark" gives the application a dark palette first, as a dark desktop does. Run it under
// QT_SCALE_FACTOR to see the windows as a high-resolution screen shows them
// (scripts/make-window-screenshots runs every scale and palette).
#include "ZentrelApplication.h"
#include "uAsk.h"
#include "uDLGAbout.h"
#include "uDLGOptions.h"
#include "uMain.h"
#include "uRecords.h"
#include "uWordFinder.h"
#include "uWarning.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

const QColor DarkWindow(53, 53, 53);

bool Save(QWidget& window, const QDir& folder, const char* name) {
    window.show();
    QCoreApplication::processEvents(); // lets the window lay out its text
    const QString file = folder.filePath(QString::fromLatin1(name) + ".png");
    if (window.grab().save(file))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
}

bool SaveMainWindow(const QDir& folder) {
    TfrmMain window(QStringList{});
    window.show();
    window.CurrentGame().SetGrid({"QSKAUBDH", "TMWYCEVI", "LXFDJROM", "AKZNUOEB", "LGHEWSYP",
                                  "CTGETIPM", "RLVAXDQN", "RNTFAOKU"});
    auto* grid = window.findChild<QTableWidget*>("grdZentrel");
    // Two picks, then one in the column of the last: the word, the red row and column, the
    // cursor and the status line all show.
    for (const QPoint& cell : {QPoint(2, 1), QPoint(5, 3), QPoint(5, 6)}) {
        const QRect rect = grid->visualRect(grid->model()->index(cell.y(), cell.x()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QTest::keyClick(grid, Qt::Key_Right); // the cursor off the red row and column
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    if (!Save(window, folder, "main"))
        return false;
    window.findChild<QAction*>("btnWordTools")->menu()->findChild<QAction*>("mnuWordFinder")->trigger();
    auto* finder = window.findChild<TfrmWordFinder*>();
    finder->findChild<QPushButton*>("btnHint")->click();
    finder->findChild<QPushButton*>("btnShowBest")->click();
    return Save(*finder, folder, "word-finder");
}

bool SaveRecords(const QDir& folder) {
    ScoreRecords records;
    records.Enter({"Ann", "2026-12-01 20:15", 1840, 3, 24, "STRANGER", 197, "STRANGER", {}, "CAT"});
    records.Enter({"Bob", "2026-12-02 21:40", 655, 1, 9, "PLANET", 149, "PLANET", {}, "DOG"});
    TfrmRecords window(records);
    return Save(window, folder, "records");
}

bool SaveAboutPages(const QDir& folder) {
    TfrmDLGAbout about(nullptr, [](const std::string&) {});
    about.SetUpdateFileURL("http://127.0.0.1:9/ZentrelV2.norvaneUDF"); // nothing answers there
    about.show();
    QCoreApplication::processEvents();
    auto* pages = about.findChild<QStackedWidget*>("nbAbout");
    for (const char* page : {"pgAbout", "pgUpdates", "pgRules"}) {
        pages->setCurrentWidget(pages->findChild<QWidget*>(page));
        if (!Save(about, folder, (std::string("about-") + page).c_str()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool dark = argc == 3 && std::strcmp(argv[2], "dark") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !dark && std::strcmp(argv[2], "light") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER [light|dark]\n", argv[0]);
        return 2;
    }
    ZentrelApplication app(argc, argv);
    if (dark)
        QApplication::setPalette(QPalette(DarkWindow));
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    TfrmAsk ask("Game has changed, would you like to save first?");
    TfrmDLGWarning warning("Zentrel", "Words must be three letters or longer!");
    TfrmDLGOptions options({"Player 01", "/usr/share/zentrel/english.dict"}, nullptr);
    const bool saved = SaveMainWindow(folder) && Save(ask, folder, "question") &&
                       Save(warning, folder, "warning") && Save(options, folder, "settings") &&
                       SaveRecords(folder) && SaveAboutPages(folder);
    return saved ? 0 : 1;
}
